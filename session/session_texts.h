#pragma once

// The texts of a debugging session that every front end shows: the status line, the
// loaded files, the source panel's notice and headings. UTF-8. "%1", "%2", ... stand for
// what is filled in (status_texts.h does the filling).
namespace session_texts {

// The loaded files, with their sizes, joined by a middle dot.
inline constexpr const char* kFilesSeparator = " \u00b7 ";
inline constexpr const char* kFileSize = "%1: %2 %3";  // name, count, noun
inline constexpr const char* kMailboxNoun[] = {"mailbox", "mailboxes"};
inline constexpr const char* kValueNoun[] = {"value", "values"};
inline constexpr const char* kEmptyFile = "%1: empty, nothing loaded";
inline constexpr const char* kIllegalInboxFile = "%1: illegal number, nothing loaded";

// Where a loaded test case's inbox came from: "case small: 2 values".
inline constexpr const char* kCaseInbox = "case %1";

// An inbox file that held an illegal number is thrown away.
inline constexpr const char* kCorrectInbox = "Correct your inbox file and reload";

// A run in slices, counting.
inline constexpr const char* kRunningFormat = "Running: %1 instructions";
inline constexpr const char* kAnimatingFormat = "Animating: %1 instructions";
// A pause says where it stopped as the machine words it (messages::stoppedBefore).
inline constexpr const char* kBackBefore = "Stepped back before mailbox %1";
// Stop says how far the press came: "... after 4,200,000,000 instructions".
inline constexpr const char* kAfterCount = " after %1 %2";  // count, noun
inline constexpr const char* kInstructionNoun[] = {"instruction", "instructions"};
// After any of them, where the source has the mailbox's line.
inline constexpr const char* kAtLine = " at line %1: %2";
inline constexpr const char* kAnimateLimit =
    "Animate paused at the instruction limit of %1; Continue goes on";
// A halt: what it was, and where.
inline constexpr const char* kHaltAtMailbox = "%1 at mailbox %2";
inline constexpr const char* kHaltProgramDone = "Program done";
inline constexpr const char* kHaltInvalidInstruction = "Invalid instruction";
inline constexpr const char* kHaltCalculatorOverflow = "Calculator overflow";
inline constexpr const char* kHaltInboxEmpty = "Inbox empty";
inline constexpr const char* kHaltInstructionLimit = "Instruction limit reached";
inline constexpr const char* kHistoryDropped =
    "Step Back reaches back %1 instructions; older ones were dropped";

// Animate's speed beside its slider, in instructions a second.
inline constexpr const char* kSpeedFormat = "%1/s";

// The counter's name: the form's label, and what its mailbox's row is besides its text.
inline constexpr const char* kInstructionCounterLabel = "Instruction Counter";
// What else a mailbox row is, for screen readers; joined by the separator.
inline constexpr const char* kBreakpointDescription = "Breakpoint";
inline constexpr const char* kChangedDescription = "Changed";
inline constexpr const char* kDescriptionSeparator = ", ";

// The zoom, while the form is not at its actual size.
inline constexpr const char* kZoomFormat = "%1%";

// The source beside the machine file, and its reassembly.
inline constexpr const char* kSourceNewer =
    "The source is newer than the machine file: Reassemble and Reload (Ctrl+R) brings them "
    "together.";
inline constexpr const char* kAssemblyFailed = "%1 did not assemble; nothing was loaded";
inline constexpr const char* kAssemblyFailedHeading =
    "%1 did not assemble; nothing was loaded. The assembler says:";
inline constexpr const char* kAssemblyWriteFailed = "Reassembly could not write its files: %1";
inline constexpr const char* kAssembled = "%1 assembled and reloaded";
// A message of the error list where the diagnostics place it, and their hint below it.
inline constexpr const char* kErrorAtLineColumn = "Line %1, column %2: %3";
inline constexpr const char* kErrorAtLine = "Line %1: %2";
inline constexpr const char* kErrorHint = "Hint: %1";

// The Tests menu: a case file, or a pair's inbox or outbox file, which stands for its folder.
inline constexpr const char* kCaseFilter =
    "Case Files (*.cases;*.inbox.txt;*.outbox.txt)|*.cases;*.inbox.txt;*.outbox.txt|"
    "All Files (*.*)|*.*||";
inline constexpr const char* kNoMachineFile = "Open a machine file before running tests";
inline constexpr const char* kTestResultsTitle = "Test Results";
// The title, then the case file's name or the folder's with a slash.
inline constexpr const char* kTestResultsOfFormat = "%1 - %2";
inline constexpr const char* kCaseColumn = "Case";
inline constexpr const char* kResultColumn = "Result";
inline constexpr const char* kInboxColumn = "Inbox";
inline constexpr const char* kExpectedColumn = "Expected";
inline constexpr const char* kActualColumn = "Actual";
inline constexpr const char* kCasesSummary = "%1 of %2 cases passed";  // passed, all

}  // namespace session_texts
