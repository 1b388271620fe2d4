#pragma once

namespace quorrel {

// Writes the 100 lines of the listing: the code records, then the data rows behind them.
void write_debug_file();

}  // namespace quorrel
