#pragma once

#include <string>

// What the programs share on the console after their command line is read, free of CLI11
// so that the WebAssembly module, which takes its options from JavaScript, builds without it.
namespace cli {

// Whether the output on file descriptor fd wants colour: a terminal, and NO_COLOR unset or
// empty.
bool colourWanted(int fd);

// "NAME: cannot write to standard output: REASON" on standard error.
void reportOutputFailure(const std::string& name, int error);

}  // namespace cli
