/*
 * Holds the wording of the program in one place, so that the terminal and the reports can say the
 * same thing in the same words. Fixed texts are inline constants, which any number of sources may
 * include without a second definition; texts with a value in them are functions that return a new
 * string. Many are only part of a line: the caller puts a file name, a line number or a path
 * before them, so their first word and their lack of a full stop matter.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "messages.h"

// Every text that brimlow-check writes, written once.
namespace check::messages {

inline constexpr const char* kProgram = "brimlow-check";

// Case files and folders: each message follows "FILE:LINE: " or "FILE: ".
inline constexpr const char* kInboxRange = "inbox values must be -500 to 499";
// The limits are spelled out in the text, so a change of the accepted range has to be made here
// too.
inline constexpr const char* kOutboxRange = "outbox values must be -500 to 499";
inline constexpr const char* kNoArrow = "a case needs \"->\" between the inbox and the outbox";
inline constexpr const char* kTwoArrows = "a case has one \"->\"";
inline constexpr const char* kEmptyName = "the name before \":\" is empty";
// This and the next three take the file's name as their subject ("FILE: holds no cases"), so they
// begin with a verb.
inline constexpr const char* kNoCases = "holds no cases";
inline constexpr const char* kCannotRead = "cannot be read";
inline constexpr const char* kTooLarge = "is too large for a case file";
inline constexpr const char* kInboxTooLarge = "is too large for an inbox file";
inline constexpr const char* kOutboxLine = "an outbox line holds one whole number";
inline constexpr const char* kHaltMissing = "\"!\" needs a halt after it";
inline constexpr const char* kOneHalt = "a case expects one halt";
inline constexpr const char* kValuesFirst =
    "outbox values come before \"!\" and the settings";
// A case without this setting runs with the default limit that runCase is given, so leaving it out
// is not the same as 0.
inline constexpr const char* kMaxStepsValue =
    "max-steps= needs a whole number of instructions from 1 up";
// Unlike max-steps, 0 is allowed here.
inline constexpr const char* kWeightValue = "weight= needs a number of 0 or more";
inline constexpr const char* kOneVisibility = "a case is hidden or visible, once";
// These take views and return strings of their own, so the viewed text only has to live through
// the call.
std::string notANumber(std::string_view word);
std::string unknownHalt(std::string_view word);
std::string unknownSetting(std::string_view word);
std::string repeatedSetting(std::string_view word);
// The line number is printed as given, with no 1 added, so it must already count the way the
// reader does.
std::string duplicateName(std::string_view name, std::size_t firstLine);
std::string missingPartner(std::string_view partner);
std::string moreErrors(std::size_t count);

// Programs that cannot be checked.
inline constexpr const char* kNotAProgram =
    "is neither a source (.asm) nor a machine file (.zem)";
// A missing program is told as the document tells a missing machine file.
inline constexpr const char* kIncorrectPath = ::messages::kIncorrectPath;
// Worded to follow a path and a space, which is how programErrorText joins a path and its error.
inline constexpr const char* kSourceTooLarge = "is too large for a source";
inline constexpr const char* kMachineFileTooLarge = "is too large for a machine file";
inline constexpr const char* kDoesNotAssemble = "does not assemble";

// Why a case failed.
inline constexpr const char* kPrintedMore = "printed more than expected";
// runCase takes a case as passed when its reason is empty, so no text in this group may be empty.
// This one is chosen when the outbox ends early with every printed value right: 2 of 3 expected
// values, for example.
inline constexpr const char* kPrintedLess = "printed less than expected";
// Goes before the other two: a wrong value inside both outboxes is told as such even when the
// lengths differ as well.
inline constexpr const char* kWrongValue = "printed a different value";
// Used only when the outbox is right but the halt is not. Both arguments have the same type, so
// the compiler does not notice if they are swapped.
std::string wrongHalt(std::string_view expected, std::string_view actual);

// The command line.
inline constexpr const char* kDescription =
    "Checks programs against test cases: runs every case on every PROGRAM as brimlow-run "
    "would, from a fresh load, and reports which passed.";
inline constexpr const char* kCasesHelp =
    "a case file (NAME.cases) or a folder of NAME.inbox.txt and NAME.outbox.txt pairs";
inline constexpr const char* kProgramsHelp =
    "sources (.asm, assembled in memory) or machine files (.zem)";
inline constexpr const char* kJobsHelp = "check N programs at once (default: the number of cores)";
inline constexpr const char* kQuietHelp = "print only the summary line";
inline constexpr const char* kJunitHelp = "write a JUnit XML report to FILE";
inline constexpr const char* kJsonHelp = "write every result as JSON to FILE";
inline constexpr const char* kGradescopeHelp = "write Gradescope's results.json to FILE";
// The column names are repeated here for the user, so they have to change together with the rows
// that are written.
inline constexpr const char* kCsvHelp =
    "write one row a program (name,passed,total,score,max_score,student) to FILE";
// Adjacent literals are joined with nothing between them, so a piece that is continued needs its
// own space at the end.
inline constexpr const char* kTableHelp =
    "print one aligned row a program and the class's median and mean instead of every "
    "failed case";
inline constexpr const char* kHtmlHelp =
    "write a page with the class table, a histogram of the scores, each case's pass rate "
    "and every failed case to FILE";
inline constexpr const char* kHideHiddenHelp =
    "report a failed hidden case without its inbox and outbox";
// Breaks its lines itself, unlike the option helps above. The numbers are a promise to scripts and
// have to agree with the statuses the program returns.
inline constexpr const char* kFooter =
    "Exit status: 0 every case of every program passed, 1 some failed, 2 bad arguments, an\n"
    "unreadable or malformed case file, or a report that could not be written.";
inline constexpr const char* kJobsRange = "-j needs a number of programs from 1 up";
// Here and in the next one the path is quoted, so control bytes in it show; cannotWrite puts it in
// plain.
std::string reportIsInput(std::string_view report);
std::string sameReportTwice(std::string_view report);
std::string cannotWrite(std::string_view path, std::string_view why);

// The JUnit test that stands for a program that could not be run.
inline constexpr const char* kLoadTestName = "load";

// The terminal report.
inline constexpr const char* kPass = "PASS";
// As long as kPass, so what follows either word starts in the same column.
inline constexpr const char* kFail = "FAIL";
// Gives no value, position or halt, since each of them would tell something about the hidden case.
inline constexpr const char* kHiddenCaseFailed =
    "failed (a hidden case: its inbox and outbox are not shown)";
std::string summary(std::size_t passed, std::size_t failed);              // "N passed, N failed"
std::string points(std::string_view points, std::string_view maxPoints);  // "3/4 points"

// The class table (--table) and the page (--html).
inline constexpr const char* kProgramHeading = "program";
inline constexpr const char* kCasesHeading = "cases";
inline constexpr const char* kPointsHeading = "points";
inline constexpr const char* kPercentHeading = "percent";
inline constexpr const char* kFailedHeading = "failed";
std::string moreNotShown(std::size_t count);  // "and N more"
// "median 3/4 points (75%), mean 2.33/4 points (58.3%)"
std::string medianAndMean(std::string_view median, std::string_view medianPercent,
                          std::string_view mean, std::string_view meanPercent,
                          std::string_view maxPoints);

// --similar.
inline constexpr const char* kSimilarHelp =
    "list pairs of programs whose assembled code is the same or nearly the same, once "
    "names, labels, comments, spacing and the order of data are set aside";
inline constexpr const char* kSimilarHeading =
    "Similar programs (the same code once names, comments and the order of data are set "
    "aside):";
// Stands alone as a full line, while kSimilarHeading ends in a colon and needs a list after it.
inline constexpr const char* kNoSimilar = "Similar programs: none";
inline constexpr const char* kSimilarTitle = "Similar programs";
// A short word for a column, not another form of the sentence in kSimilarHeading.
inline constexpr const char* kSimilarHeading2 = "similar";
inline constexpr const char* kChangesHeading = "changes";
std::string pairChanges(std::size_t changes);  // "same code", "1 change", "2 changes"
// Takes a fraction, not a percentage: 0.92 gives "92%".
std::string pairPercent(double score);         // "92%", rounded down: only the same code is 100%

}  // namespace check::messages
