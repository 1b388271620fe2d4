#pragma once

#include <string_view>

// brimlow-run's own texts, written once; what the machine and the document say comes from
// messages.h.
namespace messages {

// What it says about its files, and the line after the halt.
// A file that cannot be opened or is too large.
inline constexpr const char* kRunnerFileFailureFormat = "%s: %s\n";  // message, path
inline constexpr const char* kRunnerIllegalNumberFormat = "%s (line %lld)\n";
inline constexpr const char* kRunnerStateFormat =
    "counter %d calculator %.3d zero %d positive %d\n";
inline constexpr const char* kRunnerCannotWriteFormat = "%s: cannot write the outbox: %s\n";
// The halt line after SIGINT or SIGTERM.
inline constexpr std::string_view kRunnerInterrupted = "Interrupted";
// A machine file none of whose lines holds two integers; the second form names the machine
// file that the file's name suggests.
inline constexpr const char* kRunnerNoMachineLinesFormat =
    "%s: warning: %s has no machine-file lines\n";
inline constexpr const char* kRunnerNoMachineLinesGuessFormat =
    "%s: warning: %s has no machine-file lines; did you mean %s?\n";

inline constexpr const char* kRunnerDescription =
    "Runs MACHINE_FILE as the Run button does, reading INBOX_FILE (none: an empty inbox).";
inline constexpr const char* kRunnerMachineFileHelp = "The machine file to run";
inline constexpr const char* kRunnerInboxFileHelp =
    "The inbox file; without one the inbox is empty";
inline constexpr const char* kRunnerTraceHelp =
    "Before each instruction, print \"NN III\" (mailbox, instruction) on standard error";
inline constexpr const char* kRunnerFooter =
    "Standard output: one line per printed value (042, -001).\n"
    "Standard error: the halt message, then: counter N calculator NNN zero Z positive P.\n"
    "An empty machine file stores nothing, so the machine is not ready.\n"
    "SIGINT or SIGTERM ends the run after whole lines, with the halt line Interrupted.\n"
    "Exit status: 0 program done, 1 any other halt, 2 bad arguments or input files,\n"
    "3 instruction limit, 4 the outbox could not be written, 130 SIGINT, 143 SIGTERM.";

}  // namespace messages
