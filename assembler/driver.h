#pragma once

#include <optional>
#include <string>

namespace quorrel {

// Asks for the base name unless it was given, then opens the source for reading and the
// machine file, the listing and the error file for writing, stopping at the first that
// fails. 0 when all four are open, else 1.
int open_files(const std::optional<std::string>& given_base_name);

// The whole program: returns the process exit status.
int quorrel_main(int argc, char* argv[]);

}  // namespace quorrel
