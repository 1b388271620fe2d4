#pragma once

#include <functional>
#include <optional>

#include "run_options.h"

// brimlow-run from its options to its exit status. readOptions fills the options in (main
// from the command line, the WebAssembly module from JavaScript's call) or gives the status
// to leave with once it has answered: the help, the version, a usage error.
int brimlowRun(const std::function<std::optional<int>(run_options&)>& readOptions);
