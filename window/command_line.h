#pragma once

// Brimlow's command line, [--max-steps N] [FILE] with --help and --version, on the
// rules that every program shares.

#include <optional>
#include <vector>

#include "brimlow_app.h"

// Answers --help, --version and a wrong command line before Qt starts, and so without a
// display: returns the exit status to leave with, or nothing. Qt's own options are left
// for Qt.
std::optional<int> answerWithoutDisplay(int argc, const char* const* argv);

// argv without the options that Qt may take out of it (-platform NAME, -style=NAME, ...),
// each with its value, in either of the forms Qt reads (-style, --style).
std::vector<const char*> withoutQtOptions(int argc, const char* const* argv);

// Parses the arguments that Qt has left (argv[0] is the program). Returns the exit
// status to leave with, once the help, the version or what is wrong has been printed,
// or nothing to go on with info filled in.
std::optional<int> parseCommandLine(int argc, const char* const* argv, command_line_info& info);
