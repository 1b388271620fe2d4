#include "checker.h"

#include <cstddef>
#include <string>
#include <utility>

#include "messages.h"
#include "tables.h"

namespace quorrel {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Saturates, since only whether it exceeds 500 matters past that.
long spelled_number(const std::string& digits) {
    long m = 0;
    for (char c : digits) {
        m = m * 10 + (c - '0');
        if (m > 1000) {
            return 1001;
        }
    }
    return m;
}

message_place place_of(long source_line, const word_place& word) {
    return {source_line, word.column, word.width};
}

bool check_value(MB_data& data, long n) {
    if (data.MB_value.empty()) {
        return false;
    }
    const message_place at = place_of(data.source_line, data.MB_value_place);
    value_check check = check_data_value(data.MB_value);
    if (check.too_long) {
        report(message_kind::value_too_large, at, {n});
    }
    const message_kind non_numeric =
        check.negative ? message_kind::non_numeric_negative_value : message_kind::non_numeric_value;
    for (long k = 0; k < check.non_numeric; ++k) {
        report(non_numeric, at, {check.value, n});
    }
    if (check.too_negative()) {
        report(message_kind::value_too_large, at, {n});
    }
    if (check.bad_length) {
        report(message_kind::value_assignment, at);
    }
    data.MB_value = std::move(check.value);
    return check.failed();
}

}  // namespace

value_check check_data_value(std::string value) {
    value_check check;
    check.negative = !value.empty() && value[0] == '-';
    check.too_long = (!check.negative && value.size() > 3) || (check.negative && value.size() > 4);
    if (check.negative) {
        value.erase(0, 1);
    }
    for (char c : value) {
        if (!is_digit(c)) {
            ++check.non_numeric;
        }
    }
    if (check.negative && check.non_numeric == 0) {
        if (value.empty()) {
            // A bare "-" spells no number; it stays an error through the length test.
            value = "1000";
        } else {
            const long m = spelled_number(value);
            if (m == 0) {
                value = "0";
            } else if (m <= 500) {
                value = std::to_string(1000 - m);
            } else {
                // Below -500: the digits stay unconverted, so a magnitude of four or more
                // digits also fails the length test, as it does for a positive value.
                check.below_range = true;
            }
        }
    }
    check.bad_length = value.size() > 3;
    check.value = std::move(value);
    return check;
}

void store_mailbox_numbers() {
    for (int t = 0; t < mailbox_count; ++t) {
        file_data_table[t].mailbox_name = two_digits(t);
    }
}

int error_check() {
    int error_flag = 0;
    store_mailbox_numbers();

    if (DC_count + file_data_count > mailbox_count) {
        report(message_kind::too_many_mailboxes, {});
        error_flag = 1;
    }

    for (int j = 0; j < mailbox_count; ++j) {
        if (check_value(MB_table[j], j + 1)) {
            error_flag = 1;
        }
    }

    // A label is reported once for each occurrence that has a later twin, a data name once
    // for each equal pair, a label once for each data name it equals; each message is about
    // the later of the two definitions, the data name for a label.
    for (int a = 0; a < mailbox_count; ++a) {
        const std::string& jump_name = file_data_table[a].jump_name;
        if (jump_name.empty()) {
            continue;
        }
        for (int c = a + 1; c < mailbox_count; ++c) {
            const file_data& twin = file_data_table[c];
            if (twin.jump_name == jump_name) {
                report(message_kind::duplicate_jump_name,
                       place_of(twin.source_line, twin.jump_name_place), {jump_name});
                error_flag = 1;
                break;
            }
        }
    }
    for (int a = 0; a < mailbox_count; ++a) {
        const std::string& MB_name = MB_table[a].MB_name;
        if (MB_name.empty()) {
            continue;
        }
        for (int c = a + 1; c < mailbox_count; ++c) {
            const MB_data& twin = MB_table[c];
            if (twin.MB_name == MB_name) {
                report(message_kind::duplicate_dc_name,
                       place_of(twin.source_line, twin.MB_name_place), {MB_name});
                error_flag = 1;
            }
        }
    }
    for (int a = 0; a < mailbox_count; ++a) {
        const std::string& jump_name = file_data_table[a].jump_name;
        if (jump_name.empty()) {
            continue;
        }
        for (const MB_data& data : MB_table) {
            if (data.MB_name == jump_name) {
                report(message_kind::duplicate_dc_and_jump_name,
                       place_of(data.source_line, data.MB_name_place), {jump_name});
                error_flag = 1;
            }
        }
    }

    return error_flag;
}

}  // namespace quorrel
