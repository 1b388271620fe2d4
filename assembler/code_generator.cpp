/*
 * Turns each mailbox's mnemonic and operand into its three-digit value, then lays the data values
 * over the result. assemble_data drives the work: remove_dots makes labels comparable with
 * operands, resolve_operand looks an operand up among the data names and then the labels, and
 * target_of falls back to a direct mailbox number. They share file_data_table and MB_table, where
 * index k stands for mailbox k, and note_target leaves there what an operand named. An error sets
 * a flag and the loop goes on, so one run reports the errors of all records.
 */
#include "code_generator.h"

#include <string>

#include "listing.h"
#include "messages.h"
#include "source_reader.h"
#include "tables.h"

namespace quorrel {

namespace {

message_place operand_place(const file_data& record) {
    return {record.source_line, record.action_pointer_place.column,
            record.action_pointer_place.width};
}

// Notes what the operand names first, unless something was noted before.
void note_target(file_data& record, operand_target target, long mailbox) {
    if (record.target == operand_target::nothing) {
        record.target = target;
        record.target_mailbox = mailbox;
    }
}

// Resolves the operand of record a through the data names, then the labels.
// Returns whether anything matched; an empty operand names nothing.
bool resolve_operand(int a, int& error_flag) {
    file_data& record = file_data_table[a];
    const std::string& operand = record.action_pointer;
    // Unused rows have empty names, so without this exit an empty operand would match the first of
    // them.
    if (operand.empty()) {
        return false;
    }
    std::string& value = record.value;

    bool match_flag = false;
    for (int c = 0; c < mailbox_count; ++c) {
        if (MB_table[c].MB_name != operand) {
            continue;
        }
        note_target(record, operand_target::data_item, c);
        // The length tells how far the value has come: operation code 6 with a match in row 12
        // gives 612, no code gives 012, and a full code such as 000 stays. A second row of the
        // same name finds three digits and changes nothing.
        switch (value.size()) {
            case 0:
                value += '0';
                [[fallthrough]];
            case 1:
                value += two_digits(c);
                break;
            case 3:
                break;
            default:
                // No operation code has this length: the record is corrupt, not assembled.
                report(message_kind::error_303, operand_place(record), {a});
                error_flag = 1;
                break;
        }
        match_flag = true;
    }
    if (match_flag) {
        return true;
    }

    for (int c = 0; c < mailbox_count; ++c) {
        if (file_data_table[c].jump_name != operand) {
            continue;
        }
        match_flag = true;
        note_target(record, operand_target::label, c);
        if (value.size() == 1) {
            value += two_digits(c);
        } else if (value.empty()) {
            copy_string(std::to_string(c), value);
        }
    }
    return match_flag;
}

}  // namespace

bool is_direct_operand(std::string_view operand) {
    // Three digits allow leading zeros, so 007 is mailbox 7 while 100 is refused; the length limit
    // also keeps number from overflowing.
    if (operand.empty() || operand.size() > 3) {
        return false;
    }
    int number = 0;
    for (char c : operand) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    return number < mailbox_count;
}

operand_target target_of(bool names_data_item, bool names_label, std::string_view operand) {
    // Names go before numbers: a data item called 12 wins over mailbox 12.
    if (names_data_item) {
        return operand_target::data_item;
    }
    if (names_label) {
        return operand_target::label;
    }
    return is_direct_operand(operand) ? operand_target::mailbox_number : operand_target::nothing;
}

void remove_dots() {
    for (file_data& record : file_data_table) {
        if (!record.jump_name.empty()) {
            // Must run once per assembly, since a second call would cut the first letter off each
            // name.
            record.jump_name.erase(0, 1);
        }
    }
}

int assemble_data() {
    int error_flag = 0;
    remove_dots();

    // Record by record, so that a record's messages stand together.
    for (int a = 0; a < mailbox_count; ++a) {
        file_data& record = file_data_table[a];
        const command* operation = find_command(record.action);
        if (operation != nullptr) {
            record.value += operation->code_num;
        } else if (!record.action.empty()) {
            report(message_kind::unknown_mnemonic,
                   {record.source_line, record.action_place.column, record.action_place.width},
                   {record.action, a});
            error_flag = 1;
        }

        const bool match_flag = resolve_operand(a, error_flag);
        // match_flag covers data names and labels alike; data_item stands for either here, as only
        // mailbox_number and nothing are acted on below.
        const operand_target target = target_of(match_flag, false, record.action_pointer);
        if (target == operand_target::mailbox_number) {
            note_target(record, target, std::stol(record.action_pointer));
        }
        if (takes_mailbox(operation) && target == operand_target::nothing) {
            report(message_kind::undefined_operand, operand_place(record),
                   {record.action_pointer, a});
            error_flag = 1;
        }
    }

    write_debug_file();

    // Only an unresolved operation code is still one digit long here.
    for (file_data& record : file_data_table) {
        if (record.value.size() == 1 && is_direct_operand(record.action_pointer)) {
            record.value += two_digits(std::stoi(record.action_pointer));
        }
    }

    for (int j = 0; j < mailbox_count; ++j) {
        // Row j belongs to mailbox j, so a data value replaces what the record held.
        if (!MB_table[j].MB_value.empty()) {
            copy_string(MB_table[j].MB_value, file_data_table[j].value);
        }
    }

    for (file_data& record : file_data_table) {
        if (record.value.empty()) {
            record.value = "000";
        }
    }

    return error_flag;
}

}  // namespace quorrel
