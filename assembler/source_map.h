#pragma once

#include <array>
#include <string_view>

#include "tables.h"

namespace quorrel {

// For each mailbox, the line of the source, counted from 1 as an editor counts them, that
// gives it its instruction or its data; 0 when no line does (the code generator fills the
// mailbox with 000). Lines end at a line feed.
using source_map = std::array<long, mailbox_count>;

// Reads `source` as get_data does, whatever faults it has, and maps every record and DC row
// that the reader files to the line it came from. Works on the calling thread's tables.
source_map map_source_lines(std::string_view source);

}  // namespace quorrel
