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

// Every text that the machine and the document show, written once.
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
// A file of more values than the document loads.
inline std::string tooManyValues(std::int64_t most) {
    return "The file holds more than " + std::to_string(most) + " values, too many to load";
}
inline constexpr const char* kMachineFileFilter = "ZEM Files (*.zem)|*.zem|All Files (*.*)|*.*||";
inline constexpr const char* kInboxFileFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

}  // namespace messages
