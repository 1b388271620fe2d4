#pragma once

#include <optional>

#include "driver.h"

// Parses Quorrel's command line (argv[0] is the program) into options. Returns the exit
// status to leave with once the help, the version or what is wrong has been written, or
// nothing to go on.
std::optional<int> parse_command_line(int argc, const char* const* argv, quorrel_options& options);
