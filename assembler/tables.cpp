#include "tables.h"

#include <cctype>

namespace quorrel {

std::array<file_data, mailbox_count> file_data_table;
std::array<MB_data, mailbox_count> MB_table;

long num_lines_in_file = 0;
long file_data_count = 0;
long DC_count = 0;

std::FILE* source_file = nullptr;
std::FILE* machine_file = nullptr;
std::FILE* debug_file = nullptr;
std::FILE* error_file = nullptr;

std::string source_file_name;
std::string machine_file_name;
std::string debug_file_name;
std::string error_file_name;

void reset_tables() {
    file_data_table = {};
    MB_table = {};
    num_lines_in_file = 0;
    file_data_count = 0;
    DC_count = 0;
}

void close_files() {
    for (std::FILE** file : {&source_file, &machine_file, &debug_file, &error_file}) {
        if (*file != nullptr) {
            std::fclose(*file);
            *file = nullptr;
        }
    }
}

void write_formatted(std::FILE* file, std::string_view format,
                     std::initializer_list<format_arg> args) {
    const format_arg* next = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        std::size_t percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            percent = format.size();
        }
        std::fwrite(format.data() + i, 1, percent - i, file);
        if (percent == format.size()) {
            break;
        }
        i = percent + 1;
        int width = 0;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
            width = width * 10 + (format[i] - '0');
            ++i;
        }
        if (i == format.size() || next == args.end()) {
            break;
        }
        const char conversion = format[i++];
        const format_arg& arg = *next++;
        if (conversion == 'd') {
            std::fprintf(file, "%*ld", width, arg.m_number);
        } else {
            std::fwrite(arg.m_text.data(), 1, arg.m_text.size(), file);
        }
    }
}

}  // namespace quorrel
