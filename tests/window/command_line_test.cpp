// Brimlow's command line: the optional machine file and the instruction limit, with
// --help, --version and bad values answered before Qt starts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "options.h"

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Puts the program name in front, so the vector's size serves as argc and the arguments under test
// start at index 1. Only pointers are copied: the strings must outlive the returned vector, as the
// literals in the tables do.
std::vector<const char*> argvOf(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv{"Brimlow"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

// Everything one parse leaves behind. An empty status means the program should go on starting; a
// number is the code to exit with, 0 once help is shown and 2 after bad arguments.
struct parsed {
    std::optional<int> status;
    command_line_info info;
    std::string out;
    std::string err;
};

// Runs parseCommandLine with both output streams captured. GoogleTest allows one capture per
// stream at a time, so a test must end its own captures before calling this.
parsed parse(const std::vector<const char*>& arguments) {
    const auto argv = argvOf(arguments);
    parsed result;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    result.status = parseCommandLine(static_cast<int>(argv.size()), argv.data(), result.info);
    result.out = ::testing::internal::GetCapturedStdout();
    result.err = ::testing::internal::GetCapturedStderr();
    return result;
}

TEST(CommandLine, TakesTheFileAndTheInstructionLimit) {
    struct command_line_case {
        std::vector<const char*> arguments;
        std::optional<QString> fileName;
        std::uint64_t maxSteps;
    };
    // Rows that give no limit must come back with the machine's default, so the table follows that
    // constant if it changes.
    const std::uint64_t standard = machine::kDefaultMaxSteps;
    // The options may stand before or after the file, with the value apart or joined by "=".
    // 18446744073709551615 is the largest 64-bit unsigned value and must arrive unclipped. After
    // "--", a name starting with a dash is a file.
    const command_line_case cases[] = {
        {{}, std::nullopt, standard},
        {{"prog.zem"}, "prog.zem", standard},
        {{"--max-steps", "50", "prog.zem"}, "prog.zem", 50},
        {{"prog.zem", "--max-steps=7"}, "prog.zem", 7},
        {{"--max-steps", "18446744073709551615"}, std::nullopt, 18446744073709551615u},
        {{"--", "-odd.zem"}, "-odd.zem", standard},
    };
    for (const auto& [arguments, fileName, maxSteps] : cases) {
        // Names the row in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const parsed result = parse(arguments);
        EXPECT_EQ(result.status, std::nullopt);
        EXPECT_EQ(result.info.fileName, fileName);
        EXPECT_EQ(result.info.maxSteps, maxSteps);
        EXPECT_THAT(result.out, IsEmpty());
        EXPECT_THAT(result.err, IsEmpty());
    }
}

TEST(CommandLine, BadArgumentsEndWithTheUsage) {
    // One row for each way to be wrong: value missing, zero, negative, in exponent form, not a
    // number, one above the 64-bit maximum, an unknown option, a second file. Accepted limits
    // therefore run from 1 to 18446744073709551615.
    const std::vector<std::vector<const char*>> cases = {
        {"--max-steps"},       {"--max-steps", "0"},
        {"--max-steps", "-3"}, {"--max-steps", "1e3"},
        {"--max-steps=ten"},   {"--max-steps", "18446744073709551616"},
        {"--bogus"},           {"a.zem", "b.zem"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const parsed result = parse(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.err, HasSubstr("Brimlow: "));
        // Expected even for "--bogus" and for two files, where no argument mentions it, so the
        // usage has to follow the complaint.
        EXPECT_THAT(result.err, HasSubstr("--max-steps"));
        EXPECT_THAT(result.out, IsEmpty());
    }
}

TEST(CommandLine, HelpVersionAndBadValuesAreAnsweredWithoutADisplay) {
    struct answer_case {
        std::vector<const char*> arguments;
        std::optional<int> status;
        std::string shows;  // on standard output after 0, on standard error after 2
    };
    // An empty status hands the arguments on to the normal start. "-reverse" takes no value, so in
    // "a.zem -reverse b.zem" the last word counts as a second file and gives 2.
    const answer_case cases[] = {
        {{"--help"}, 0, "--max-steps N"},
        {{"prog.zem", "-h"}, 0, "FILE"},
        // Qt's options, which only Qt knows, do not keep the answer away.
        {{"-platform", "offscreen", "--help"}, 0, "Usage"},
        {{"--version"}, 0, "Brimlow " + cli::version()},
        {{"-style", "fusion", "--max-steps", "0"}, 2, "--max-steps"},
        // Qt's own options are left for Qt.
        {{"-platform", "offscreen", "prog.zem"}, std::nullopt, ""},
        {{"--reverse", "prog.zem", "--qwindowtitle", "x", "-style=fusion"}, std::nullopt, ""},
        // Taken by Qt as the style's name.
        {{"-style", "--bogus"}, std::nullopt, ""},
        // Known to neither: wrong before Qt starts, as after.
        {{"--bogus"}, 2, "--bogus"},
        {{"-platform", "offscreen", "--bogus"}, 2, "--bogus"},
        {{"a.zem", "-reverse", "b.zem"}, 2, "b.zem"},
        {{}, std::nullopt, ""},
    };
    for (const auto& [arguments, status, shows] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto argv = argvOf(arguments);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(answerWithoutDisplay(static_cast<int>(argv.size()), argv.data()), status);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // An empty optional compares unequal to 2, so those rows look at standard output, where
        // the empty text matches anything, and require standard error to be empty.
        EXPECT_THAT(status == 2 ? err : out, HasSubstr(shows));
        EXPECT_THAT(status == 2 ? out : err, IsEmpty());
    }
    // The help names the machine's own default limit.
    EXPECT_THAT(parse({"--help"}).out, HasSubstr(std::to_string(machine::kDefaultMaxSteps)));
}

TEST(CommandLine, LeavesQtItsOwnOptionsWithTheirValues) {
    struct qt_case {
        std::vector<const char*> arguments;
        std::vector<std::string> left;
    };
    // One dash or two makes no difference. An option with a separate value takes the next word
    // along: "--style fusion --max-steps 5" leaves "--max-steps 5". Unknown words stay, in their
    // order, for the program's own parser to judge.
    const qt_case cases[] = {
        {{"-platform", "offscreen", "prog.zem"}, {"prog.zem"}},
        {{"--style", "fusion", "--max-steps", "5"}, {"--max-steps", "5"}},
        {{"-stylesheet=a.qss", "-reverse", "-widgetcount"}, {}},
        {{"-display", ":1", "-name", "x", "-title", "t", "--nograb"}, {}},
        {{"--bogus", "-platformtheme", "gtk3", "-x"}, {"--bogus", "-x"}},
        // Not Qt's: a value joined by "=" only where Qt takes one so.
        {{"-platform=offscreen", "--styles", "-", "--"},
         {"-platform=offscreen", "--styles", "-", "--"}},
        // A last option without its value.
        {{"a.zem", "-session"}, {"a.zem"}},
    };
    for (const auto& [arguments, left] : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto argv = argvOf(arguments);
        const std::vector<const char*> kept =
            withoutQtOptions(static_cast<int>(argv.size()), argv.data());
        // The program name is kept in front, so the result can itself be parsed as an argv.
        std::vector<std::string> expected{"Brimlow"};
        expected.insert(expected.end(), left.begin(), left.end());
        // Converted to strings so that the texts are compared, not the pointers.
        EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.end()), expected);
    }
}

// Found by fuzzing: a limit given before --help made the help name it as the default.
TEST(CommandLine, HelpNamesTheDefaultLimitWhateverComesBefore) {
    // In the second row help is asked for by a longer word that merely begins with "-h".
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"--max-steps", "49", "--help"},
          std::vector<const char*>{"--max-steps", "49", "p", "-heroM-g.teps"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto argv = argvOf(arguments);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(answerWithoutDisplay(static_cast<int>(argv.size()), argv.data()), 0);
        const std::string out = ::testing::internal::GetCapturedStdout();
        // Comparing the whole text with help asked for alone catches a 49 anywhere in it, and also
        // holds both functions to the same help. The capture above has ended, so parse can start
        // its own.
        EXPECT_EQ(out, parse({"--help"}).out);
    }
}

}  // namespace
