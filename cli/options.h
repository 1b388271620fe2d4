#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "console.h"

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

// Parses argv; returns the exit status to leave with when the program should stop
// (0 after --help or --version, outputStatus when they cannot be written, usageStatus
// after an error, which goes to standard error as "NAME: MESSAGE" and the usage), or
// nothing to go on.
std::optional<int> parse(CLI::App& app, int argc, const char* const* argv, int usageStatus,
                         int outputStatus = 1);

}  // namespace cli
