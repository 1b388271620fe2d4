#include "source_map.h"

#include <algorithm>

#include "memory_stream.h"
#include "source_reader.h"

namespace quorrel {

namespace {

// get_data on fresh tables, which it leaves filled; its faults go nowhere.
void read_source(std::string_view source) {
    const file_handle stream = read_from_memory(source);
    const stream_binding streams(stream.get(), nullptr, nullptr, nullptr);
    reset_tables();
    get_data();
}

}  // namespace

source_map map_source_lines(std::string_view source) {
    read_source(source);
    // The records take the first mailboxes, the DC rows the ones behind them.
    source_map lines{};
    const long records = std::min<long>(file_data_count, mailbox_count);
    for (long mailbox = 0; mailbox < mailbox_count; ++mailbox) {
        lines[static_cast<std::size_t>(mailbox)] = mailbox < records
                                                       ? file_data_table[mailbox].source_line
                                                       : MB_table[mailbox].source_line;
    }
    reset_tables();
    return lines;
}

}  // namespace quorrel
