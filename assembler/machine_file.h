#pragma once

namespace quorrel {

// Writes the 100 lines of the machine file.
void output_files();

}  // namespace quorrel
