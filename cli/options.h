#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

// The command-line rules that every program shares, so that an option means the same
// thing wherever it is given.
namespace cli {

// The one version of all programs, from the project.
std::string version();

// Gives the application (made as CLI::App(DESCRIPTION, NAME)) a --version flag that
// prints "NAME VERSION".
void addVersion(CLI::App& app);

// --max-steps N: a whole number of instructions from 1 up; maxSteps holds the default
// when called, which --help shows.
CLI::Option* addMaxSteps(CLI::App& app, std::uint64_t& maxSteps);

// Whether the output on file descriptor fd wants colour: a terminal, and NO_COLOR unset or
// empty.
bool colourWanted(int fd);

// "NAME: cannot write to standard output: REASON" on standard error.
void reportOutputFailure(const std::string& name, int error);

// Parses argv; returns the exit status to leave with when the program should stop
// (0 after --help or --version, outputStatus when they cannot be written, usageStatus
// after an error, which goes to standard error as "NAME: MESSAGE" and the usage), or
// nothing to go on.
std::optional<int> parse(CLI::App& app, int argc, const char* const* argv, int usageStatus,
                         int outputStatus = 1);

}  // namespace cli
