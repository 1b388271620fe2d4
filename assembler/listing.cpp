#include "listing.h"

#include <algorithm>

#include "tables.h"

namespace quorrel {

void write_debug_file() {
    const long code_records = std::min<long>(file_data_count, mailbox_count);
    for (long k = 0; k < code_records; ++k) {
        const file_data& record = file_data_table[k];
        write_formatted(debug_file, "%d\t%s\t%s\t%s\t%s\t%s\n",
                        {k, record.jump_name, record.action, record.action_pointer,
                         record.mailbox_name, record.value});
    }
    for (long k = code_records; k < mailbox_count; ++k) {
        write_formatted(debug_file, "%d\t%s\t%s\n", {k, MB_table[k].MB_name, MB_table[k].MB_value});
    }
}

}  // namespace quorrel
