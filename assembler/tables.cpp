/*
 * Holds the per-thread state that the assembler's stages share, next to the mnemonic lookup and
 * the text formatting that go with it. A run starts with reset_tables, which empties both tables
 * and sets the counters back to zero together. Text for a stream passes through write_formatted,
 * which has formatted build it in memory and then writes it by length.
 */
#include "tables.h"

#include <algorithm>
#include <cctype>

namespace quorrel {

const command* find_command(std::string_view action) {
    const command* found = nullptr;
    for (const command& row : commands) {
        if (action == row.word) {
            found = &row;
        }
    }
    return found;
}

// The length of the code tells the two kinds apart: "5" for LOAD still needs a mailbox, while
// "901" for READ is complete. Null, find_command's answer to an unknown mnemonic, gives false.
bool takes_mailbox(const command* operation) {
    return operation != nullptr && operation->code_num.size() == 1;
}

thread_local std::array<file_data, mailbox_count> file_data_table;
thread_local std::array<MB_data, mailbox_count> MB_table;

thread_local long num_lines_in_file = 0;
thread_local long file_data_count = 0;
thread_local long DC_count = 0;

thread_local std::FILE* source_file = nullptr;
thread_local std::FILE* machine_file = nullptr;
thread_local std::FILE* debug_file = nullptr;
thread_local std::FILE* error_file = nullptr;

thread_local bool listing_with_source_lines = false;

// The streams and listing_with_source_lines keep their values.
void reset_tables() {
    file_data_table = {};
    MB_table = {};
    num_lines_in_file = 0;
    file_data_count = 0;
    DC_count = 0;
}

std::string two_digits(long mailbox) {
    std::string text = std::to_string(mailbox);
    return mailbox < 10 ? "0" + text : text;
}

std::string formatted(std::string_view format, std::initializer_list<format_arg> args) {
    std::string text;
    const format_arg* next = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        std::size_t percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            percent = format.size();
        }
        text.append(format, i, percent - i);
        if (percent == format.size()) {
            break;
        }
        i = percent + 1;
        int width = 0;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
            width = width * 10 + (format[i] - '0');
            ++i;
        }
        // A format that ends inside a conversion, or that has more conversions than arguments,
        // ends the text here, and the rest of the format is dropped.
        if (i == format.size() || next == args.end()) {
            break;
        }
        const char conversion = format[i++];
        const format_arg& arg = *next++;
        if (conversion == 'd') {
            char number[32];
            // Width 0 pads nothing, so "%d" and "%3d" share this call: 7 becomes "7" or "  7".
            // snprintf returns the length the number would need, hence the clamp to the 31
            // characters that fit.
            const int length = std::snprintf(number, sizeof number, "%*ld", width, arg.m_number);
            text.append(number, static_cast<std::size_t>(std::clamp<int>(
                                    length, 0, static_cast<int>(sizeof number) - 1)));
        } else {
            text += arg.m_text;
        }
    }
    return text;
}

void write_formatted(std::FILE* file, std::string_view format,
                     std::initializer_list<format_arg> args) {
    if (file == nullptr) {
        return;
    }
    const std::string text = formatted(format, args);
    std::fwrite(text.data(), 1, text.size(), file);
}

}  // namespace quorrel
