#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Which message the machine gives. A display that treats one of them differently asks
// the kind, never the text.
enum class machine_message {
    notReady,
    reloadToDoAgain,
    programDone,
    shouldBeReloaded,
    invalidInstruction,
    calculatorOverflow,
    inboxEmpty,
    instructionLimit,
};

// Every text that the machine, the document and the console runner show, written once.
namespace messages {

// The machine's messages. A halt under Step ends in "Step Will Halt", under Run in
// "Program Will Halt".
inline constexpr std::string_view kNotReady = "You must load or reload the machine file";
inline constexpr std::string_view kReloadToDoAgain = "Reload Machine File To Do Again";
inline constexpr std::string_view kProgramDone = "Program Done";
inline constexpr std::string_view kShouldBeReloaded = "Machine File Should Be Reloaded";
inline constexpr std::string_view kInvalidInstructionStep = "Invalid Instruction Step Will Halt";
inline constexpr std::string_view kInvalidInstructionRun = "Invalid Instruction Program Will Halt";
inline constexpr std::string_view kCalculatorOverflowStep = "Calculator Overflow Step Will Halt";
inline constexpr std::string_view kCalculatorOverflowRun = "Calculator Overflow Program Will Halt";
inline constexpr std::string_view kInboxEmptyStep = "Inbox Is Empty Step Will Halt";
inline constexpr std::string_view kInboxEmptyRun = "Inbox Is Empty Program Will Halt";

// Run stopped a runaway program after this many instructions.
inline std::string instructionLimit(std::uint64_t maxSteps) {
    return "Instruction Limit Of " + std::to_string(maxSteps) + " Reached Program Will Halt";
}

// A Run or Continue paused before a mailbox: "Stopped before mailbox 07".
inline constexpr const char* kStoppedBeforeFormat = "Stopped before mailbox %.2d";
inline std::string stoppedBefore(std::int32_t mailbox) {
    char text[48];
    std::snprintf(text, sizeof text, kStoppedBeforeFormat, static_cast<int>(mailbox));
    return text;
}

// The document's messages and its two open-file dialogs' filters.
inline constexpr const char* kIncorrectPath = "You Entered An Incorrect File Name or Path";
inline constexpr const char* kIllegalNumber = "You Entered An Illegal Number in your input file";
inline constexpr const char* kMachineFileFilter = "ZEM Files (*.zem)|*.zem|All Files (*.*)|*.*||";
inline constexpr const char* kInboxFileFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// brimlow-run: what it says about its files, and the line after the halt.
inline constexpr const char* kRunnerIncorrectPathFormat = "%s: %s\n";  // message, path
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
