#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "machine.h"

// brimlow-run's command line and exit statuses.

inline constexpr const char* kRunnerName = "brimlow-run";

namespace run_status {
inline constexpr int kDone = 0;
inline constexpr int kFaultyHalt = 1;
inline constexpr int kUsageOrInput = 2;
inline constexpr int kLimitReached = 3;
inline constexpr int kCannotWrite = 4;
// Plus the signal's number, as a shell reports a program that a signal ended.
inline constexpr int kSignalled = 128;
}  // namespace run_status

struct run_options {
    std::uint64_t maxSteps = machine::kDefaultMaxSteps;
    bool trace = false;
    std::string machineFile;
    // Without one the inbox is empty.
    std::optional<std::string> inboxFile;
};

// Parses argv (argv[0] is the program). Returns the exit status to leave with once the
// help, the version or what is wrong has been written, or nothing to go on with options
// filled in.
std::optional<int> parseRunOptions(int argc, const char* const* argv, run_options& options);
