#include "machine_file.h"

#include <cstdio>

#include "tables.h"

namespace quorrel {

namespace {

// A text that does not begin with a number reads as 0, never as the line before's value.
int read_number(const std::string& text) {
    int number = 0;
    if (std::sscanf(text.c_str(), "%3d", &number) != 1) {
        number = 0;
    }
    return number;
}

}  // namespace

void output_files() {
    for (const file_data& record : file_data_table) {
        write_formatted(
            machine_file, "%3d %3d *** %s\n",
            {read_number(record.mailbox_name), read_number(record.value), record.action});
    }
}

}  // namespace quorrel
