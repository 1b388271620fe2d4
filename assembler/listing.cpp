#include "listing.h"

#include <algorithm>
#include <string>

#include "tables.h"

namespace quorrel {

namespace {

// The last column of a listing line with source lines: the line, or nothing for a row
// that came from no line.
void end_line(long source_line) {
    if (listing_with_source_lines) {
        const std::string line = source_line > 0 ? std::to_string(source_line) : "";
        write_formatted(debug_file, "\t%s", {line});
    }
    write_formatted(debug_file, "\n");
}

}  // namespace

void write_debug_file() {
    const long code_records = std::min<long>(file_data_count, mailbox_count);
    for (long k = 0; k < code_records; ++k) {
        const file_data& record = file_data_table[k];
        write_formatted(debug_file, "%d\t%s\t%s\t%s\t%s\t%s",
                        {k, record.jump_name, record.action, record.action_pointer,
                         record.mailbox_name, record.value});
        end_line(record.source_line);
    }
    for (long k = code_records; k < mailbox_count; ++k) {
        write_formatted(debug_file, "%d\t%s\t%s", {k, MB_table[k].MB_name, MB_table[k].MB_value});
        end_line(MB_table[k].source_line);
    }
}

}  // namespace quorrel
