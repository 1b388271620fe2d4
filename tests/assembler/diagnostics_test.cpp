// The diagnostics of a source: each problem at its line and column with its text and hint,
// every stage's problems in one run, warnings for programs that assemble but are probably
// wrong, the compilers' format, and agreement with what the stages decide.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "assembly.h"
#include "diagnostics.h"
#include "golden_cases.h"
#include "test_files.h"

namespace {

using quorrel::diagnose_text;
using quorrel::diagnostic;
using quorrel::severity;

// "LINE:COLUMN:WIDTH TEXT | HINT", one diagnostic of one kind.
std::string summary(const diagnostic& found) {
    // A diagnostic without a hint still gets the separator, so its expected string ends in "| "
    // with the space.
    return std::to_string(found.line) + ":" + std::to_string(found.column) + ":" +
           std::to_string(found.width) + " " + found.text + " | " + found.hint;
}

// Keeps the diagnostics of one level in the order diagnose_text gives them. The tests compare
// whole vectors, so the order counts as much as the wording, and one problem too many or too few
// fails the case.
std::vector<std::string> summaries(const std::string& source, severity level) {
    std::vector<std::string> found;
    for (const diagnostic& one : diagnose_text(source)) {
        if (one.level == level) {
            found.push_back(summary(one));
        }
    }
    return found;
}

// One row of a parameterised suite. The lambda that closes each suite makes name part of the
// test's name, so it must be unique within its suite and hold only letters, digits and
// underscores. source is the complete text to analyse, header included, and expected holds strings
// in the form that summary writes, empty when nothing should be found.
struct diagnosis_case {
    std::string name;
    std::string source;
    std::vector<std::string> expected;
};

std::string program(const std::string& statements) {
    return ".zem\n" + statements + ".END\n";
}

class Errors : public testing::TestWithParam<diagnosis_case> {};

// Warnings that a source also causes are filtered out here, so a case lists its errors alone and
// may hold unused names without mentioning them.
TEST_P(Errors, EachAtItsPlaceWithItsHint) {
    EXPECT_EQ(summaries(GetParam().source, severity::error), GetParam().expected);
}

// One character more than the 79 that a word may have. It is defined ahead of the suite that uses
// it, so that it is initialised first.
const std::string w80(80, 'w');

INSTANTIATE_TEST_SUITE_P(
    Sources, Errors,
    testing::Values(
        diagnosis_case{
            "EmptySource",
            "",
            {"1:1:1 no header line `.zem` in the source | the program starts after a line that "
             "begins with `.zem` or `.ZEM`",
             "1:1:1 no terminator line `.end` in the source | "}},
        diagnosis_case{
            "HeaderInMixedCase",
            ".Zem\n        STOP\n.END\n",
            {"1:1:4 no header line: `.Zem` is not the header | the header is `.zem` or `.ZEM` at "
             "the start of a line"}},
        diagnosis_case{
            "IndentedHeader",
            "; first\n  .zem\n",
            {"2:3:4 no header line: `.zem` is not the header | the header is `.zem` or `.ZEM` at "
             "the start of a line",
             "2:7:1 no terminator line `.end` in the source | "}},
        diagnosis_case{
            "NoTerminator",
            ".zem\n        STOP\n        .END\n",
            {"3:9:4 too few parameters: `.END` is no mnemonic that stands without an operand | "
             "the terminator `.END` or `.end` starts in column 1",
             "3:13:1 no terminator line `.end` in the source | the program ends with a line that "
             "begins with `.END` or `.end`"}},
        diagnosis_case{
            "TooFewParameters",
            program(".DC\n.x\n.End\n        ADD\n.y      SUB\n        Stop\n        FOO\n"
                    "        STOP\n"),
            {"2:1:3 too few parameters: `.DC` needs a name | write `.DC NAME` or `.DC NAME VALUE`",
             "3:1:2 too few parameters: the label `.x` has no instruction | a label stands in "
             "front of an instruction on its line: `.x STOP`",
             "4:1:4 too few parameters: `.End` is read as a label | the terminator is `.END` or "
             "`.end`, all upper or all lower case",
             "5:9:3 too few parameters: `ADD` needs an operand | only STOP, READ and PRINT stand "
             "without an operand",
             "6:9:3 too few parameters: `SUB` needs an operand | only STOP, READ and PRINT stand "
             "without an operand",
             "7:9:4 too few parameters: `Stop` is no mnemonic that stands without an operand | "
             "mnemonics are upper or lower case, not mixed: `STOP` or `stop`",
             "8:9:3 too few parameters: `FOO` is no mnemonic that stands without an operand | the "
             "mnemonics are STOP, ADD, SUB, STO, STA, LOAD, B, BZ, BP, READ and PRINT, in upper "
             "or lower case"}},
        diagnosis_case{
            "TooManyParameters",
            program("loop    ADD x\n        LOAD x y ; z\n .DC x 5\n .x     LOAD a\n"
                    ".DC x 5 6\n.l      LOAD x y\n        STOP\n"),
            {"2:1:4 too many parameters: `loop` is read as a mnemonic | labels start with a dot: "
             "`.loop`",
             "3:16:1 too many parameters: an instruction holds a mnemonic and an operand | a "
             "comment starts with `;`",
             "4:2:3 too many parameters: an indented `.DC` is read as a mnemonic | a data "
             "definition starts in column 1",
             "5:2:2 too many parameters: an indented label is read as a mnemonic | a label starts "
             "in column 1",
             "6:9:1 too many parameters: `.DC` takes a name and a value | a comment starts with "
             "`;`",
             "7:16:1 too many parameters: a labelled line holds a label, a mnemonic and an "
             "operand | a comment starts with `;`"}},
        diagnosis_case{"WordTooLong",
                       program("        LOAD " + w80 + "\n        STOP\n"),
                       {"2:14:80 this word has 80 characters; a word has at most 79 | "}},
        diagnosis_case{
            "NoMailboxLeft",
            [] {
                std::string statements;
                for (int k = 0; k < 98; ++k) {
                    statements += "        LOAD d0\n";
                }
                return program(statements + ".DC d0\n.DC d1\n.DC d2\n.DC d3\n        STOP\n");
            }(),
            {"101:1:3 no mailbox is left for this line | the program needs 103 mailboxes; the "
             "machine has 100"}},
        diagnosis_case{
            "DataValues",
            program("        STOP\n.DC a 1000\n.DC b 12a\n.DC c +5\n.DC d -\n.DC e -501\n"
                    ".DC f -500\n.DC g 007\n.DC h -12x\n"),
            {"3:7:4 the value `1000` does not fit in a mailbox | a value is -500 to 499, or 0 to "
             "999 as a mailbox holds it",
             "4:7:3 the value `12a` is not a number | a value is written in decimal digits, with "
             "`-` in front when it is negative",
             "5:7:2 the value `+5` is not a number | a value is written without `+`",
             "6:7:1 the value `-` has no digits | a value is -500 to 499, or 0 to 999 as a mailbox "
             "holds it",
             "7:7:4 the value `-501` does not fit in a mailbox | a value is -500 to 499, or 0 to "
             "999 as a mailbox holds it",
             "10:7:4 the value `-12x` is not a number | a value is written in decimal digits, with "
             "`-` in front when it is negative"}},
        diagnosis_case{
            "DuplicateNames",
            program(".a      STOP\n.b      B a\n.a      B b\n.x      STOP\n.DC n\n.DC n\n"
                    ".DC .x\n"),
            {"4:1:2 the label `.a` is defined again | it is first defined on line 2",
             "7:5:1 the data item `n` is defined again | it is first defined on line 6",
             "8:5:2 `.x` names both a label and a data item | the label is on line 5; a data name "
             "is written without a dot"}},
        diagnosis_case{
            "Operands",
            program(".loop   LOAD Count\n        B .loop\n        LOAD 100\n        ADD 007\n"
                    "        SUB nothing\n        Load nothing\n        STOP\n.DC count\n"),
            {"2:14:5 `Count` names no data item, label or mailbox | did you mean `count`? "
             "(defined on line 9)",
             "3:11:5 `.loop` names no data item, label or mailbox | a label is used without its "
             "dot: `loop`",
             "4:14:3 `100` names no data item, label or mailbox | a mailbox number is 0 to 99, in "
             "at most three digits",
             "6:13:7 `nothing` names no data item, label or mailbox | define it with `.DC "
             "nothing`, or label an instruction `.nothing`",
             "7:9:4 unknown mnemonic `Load` | mnemonics are upper or lower case, not mixed: `LOAD` "
             "or `load`"}},
        diagnosis_case{
            "NearNames",
            program(".loop   LAOD one\n        ADD onee\n        B Loop\n        SUB tow\n"
                    "        LOAD loo\n        LOAD xyzzy\n        STOP\n.DC one\n.DC two\n"
                    ".DC too\n.DC look\n"),
            {"2:9:4 unknown mnemonic `LAOD` | did you mean `LOAD`? (one of the mnemonics)",
             "3:13:4 `onee` names no data item, label or mailbox | did you mean `one`? (defined "
             "on line 9)",
             "4:11:4 `Loop` names no data item, label or mailbox | did you mean `loop`? (defined "
             "on line 2)",
             // As close as `too`, but defined first.
             "5:13:3 `tow` names no data item, label or mailbox | did you mean `two`? (defined "
             "on line 10)",
             // As close as the data item `look`, but the label is defined first.
             "6:14:3 `loo` names no data item, label or mailbox | did you mean `loop`? (defined "
             "on line 2)",
             "7:14:5 `xyzzy` names no data item, label or mailbox | define it with `.DC xyzzy`, "
             "or label an instruction `.xyzzy`"}},
        diagnosis_case{"NearMnemonicsStandingAlone",
                       program("        STPO\n        REDA\n        ADDD\n"),
                       {"2:9:4 too few parameters: `STPO` is no mnemonic that stands without an "
                        "operand | did you mean `STOP`? (one of the mnemonics)",
                        "3:9:4 too few parameters: `REDA` is no mnemonic that stands without an "
                        "operand | did you mean `READ`? (one of the mnemonics)",
                        // `ADD` is near, but it needs an operand.
                        "4:9:4 too few parameters: `ADDD` is no mnemonic that stands without an "
                        "operand | the mnemonics are STOP, ADD, SUB, STO, STA, LOAD, B, BZ, BP, "
                        "READ and PRINT, in upper or lower case"}},
        diagnosis_case{"IndentedDefinitions",
                       program("        .DC y\n .x     STOP\n        STOP\n"),
                       {"2:9:3 unknown mnemonic `.DC` | a data definition starts in column 1: "
                        "`.DC NAME`",
                        "3:2:2 unknown mnemonic `.x` | a label starts in column 1"}}),
    [](const testing::TestParamInfo<diagnosis_case>& info) { return info.param.name; });

// Problems that the stages would find one stage at a time all come out of one run.
TEST(Diagnostics, EveryStageInOneRun) {
    // The source mixes lines short of an operand, an unknown mnemonic that has one, and a value
    // too large for a mailbox. Between them these belong to three different stages.
    const std::string source = program(
        "        ADD\n        LOAD x\n        Foo\n        FOO x\n        STOP\n"
        ".DC x 1000\n");
    std::set<quorrel::stage> stages;
    for (const diagnostic& found : diagnose_text(source)) {
        // found_by is optional, so a finding that belongs to no stage adds nothing to the set.
        if (found.found_by) {
            stages.insert(*found.found_by);
        }
    }
    EXPECT_EQ(stages,
              (std::set<quorrel::stage>{quorrel::stage::get_data, quorrel::stage::error_check,
                                        quorrel::stage::assemble_data}));
    // Assembling the same source names a single stage, the earliest of the three, which shows that
    // the diagnostics went on past the point where the run stops.
    EXPECT_EQ(quorrel::assemble_in_memory(source).failed, quorrel::stage::get_data);
}

// The checker never looks at the data rows past the 100th mailbox, so the error file holds
// only the capacity message: the duplicate name and the value there are no errors.
TEST(Diagnostics, NoErrorsOnRowsPastTheLastMailbox) {
    std::string statements;
    for (int k = 0; k < 60; ++k) {
        statements += "        STOP\n";
    }
    for (int k = 0; k < 45; ++k) {
        statements += ".DC d" + std::to_string(k) + "\n";
    }
    statements += ".DC dup\n.DC dup\n.DC bad 1x\n";
    const std::string source = program(statements);
    // The assembler's own error file is checked first, because it is the reason why the
    // diagnostics below must stop at one message.
    EXPECT_EQ(quorrel::assemble_in_memory(source).error_file_text,
              "too many mailboxes to assign in input file\n");
    EXPECT_EQ(summaries(source, severity::error),
              std::vector<std::string>{"102:1:3 no mailbox is left for this line | the program "
                                       "needs 108 mailboxes; the machine has 100"});
}

// A fixture of its own, because gtest runs a suite's tests on each of its values: under Errors,
// these sources would be compared by their errors instead of their warnings.
class Warnings : public testing::TestWithParam<diagnosis_case> {};

TEST_P(Warnings, ForProgramsThatAssemble) {
    const diagnosis_case& c = GetParam();
    EXPECT_EQ(summaries(c.source, severity::warning), c.expected);
    // Warnings are no errors: each of these programs assembles.
    EXPECT_EQ(summaries(c.source, severity::error), std::vector<std::string>{});
    // The line above asks the analysis, this one the assembler itself. Both are needed, since an
    // analysis that missed an error would pass the first check.
    EXPECT_FALSE(quorrel::assemble_in_memory(c.source).failed);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Warnings,
    testing::Values(
        diagnosis_case{"None",
                       program(".top    READ\n        BZ done\n        STO n\n        B top\n"
                               ".done   LOAD n\n        PRINT\n        STOP\n.DC n\n"),
                       {}},
        diagnosis_case{"UnusedNames",
                       program(".start  READ\n        STO n\n        STOP\n.DC n\n.DC spare 4\n"),
                       {"2:1:6 the label `.start` is never used | ",
                        "6:5:5 the data item `spare` is never used | "}},
        diagnosis_case{"LabelHiddenByDataName",
                       program(".x      READ\n        B x\n.DC x\n"),
                       {"2:1:2 the label `.x` is never used | the operand `x` names the data "
                        "item on line 4, which goes first",
                        "3:11:1 `B x` continues at the data item `x`, which holds a value, not an "
                        "instruction | a branch goes to a label in front of an instruction"}},
        diagnosis_case{"RunsIntoData",
                       program("        READ\n        STO n\n        PRINT\n.DC n\n"),
                       {"4:9:5 the program can run on past this line into the data item `n` | "
                        "end the program with STOP, or branch back with B"}},
        diagnosis_case{"BranchIntoData",
                       program("        READ\n        BP 4\n        STOP\n.DC n 5\n        "
                               "B n\n"),
                       {"3:12:1 `BP 4` continues at the data item `n`, which holds a value, not an "
                        "instruction | a branch goes to a label in front of an instruction",
                        "6:9:1 this line can never run | it follows `STOP` on line 4, and no "
                        "branch leads here",
                        "6:11:1 `B n` continues at the data item `n`, which holds a value, not an "
                        "instruction | a branch goes to a label in front of an instruction"}},
        diagnosis_case{"UnreachableAfterBranch",
                       program(".top    READ\n        B top\n        PRINT\n        STOP\n"),
                       {"4:9:5 this line can never run | it follows `B top` on line 3, and no "
                        "branch leads here"}},
        diagnosis_case{"UnreachableAfterStop",
                       program("        STOP\n.l      PRINT\n        STOP\n"),
                       {"3:1:2 the label `.l` is never used | ",
                        "3:1:2 this line can never run | it follows `STOP` on line 2, and no "
                        "branch leads here"}},
        diagnosis_case{"IgnoredOperand",
                       program("        PRINT x\n        STOP\n.DC x\n"),
                       {"2:15:1 the operand of `PRINT` is ignored | STOP, READ and PRINT take no "
                        "operand",
                        "4:5:1 the data item `x` is never used | "}},
        // 500 to 999 are the machine's negative numbers: written as such, they are probably
        // meant as positive.
        diagnosis_case{"NegativeReadings",
                       program("        LOAD a\n        ADD b\n        ADD c\n        ADD d\n"
                               "        ADD e\n        STOP\n.DC a 500\n.DC b 999\n.DC c 499\n"
                               ".DC d -400\n.DC e 007\n"),
                       {"8:7:3 `500` is stored as 500, which the machine reads as -500 | write "
                        "`-500` if a negative number is meant",
                        "9:7:3 `999` is stored as 999, which the machine reads as -1 | write `-1` "
                        "if a negative number is meant"}},
        // A program that changes its own code may go anywhere: no flow is guessed.
        diagnosis_case{"SelfModifyingCode",
                       program(".top    LOAD op\n        STA jump\n.jump   B top\n        PRINT\n"
                               "        STOP\n.DC op 4\n"),
                       {}}),
    [](const testing::TestParamInfo<diagnosis_case>& info) { return info.param.name; });

// The analysis and the stages decide alike on every source the tests hold: errors exactly
// when the run fails, and the first stage among them is the one that stops it.
TEST(Diagnostics, AgreeWithTheStages) {
    // Gathers the golden cases that have an input.asm and the example programs, so both broken and
    // working sources can take part. No expected texts are needed, because the assembler's own
    // result is the reference.
    std::vector<std::filesystem::path> sources;
    for (const std::string& name : golden_cases::names()) {
        if (std::filesystem::exists(golden_cases::dir / name / "input.asm")) {
            sources.push_back(golden_cases::dir / name / "input.asm");
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(QUORREL_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".asm") {
            sources.push_back(entry.path());
        }
    }
    // Guards against a wrong or empty directory, with which the loop below would have nothing to
    // compare and the test would pass.
    ASSERT_GT(sources.size(), 20u);
    for (const std::filesystem::path& path : sources) {
        const std::string source = test_support::readFile(path);
        std::optional<quorrel::stage> first;
        for (const diagnostic& found : diagnose_text(source)) {
            // Finds the lowest stage among the errors, whatever order they come in: assemble_data
            // followed by get_data leaves get_data. This relies on the stage values being declared
            // in the order in which the stages run. The level is tested first so that found_by is
            // read for errors alone, and an error must therefore name its stage.
            if (found.level == severity::error && (!first || *found.found_by < *first)) {
                first = found.found_by;
            }
        }
        // Both sides are optionals, and two empty ones are equal. So a source without errors must
        // assemble, and one with errors must fail at exactly that stage. The path is printed
        // because a single test covers the whole list.
        EXPECT_EQ(first, quorrel::assemble_in_memory(source).failed) << path;
    }
}

TEST(Format, LineCaretAndHint) {
    diagnostic found;
    found.line = 12;
    found.column = 7;
    found.width = 4;
    found.text = "unknown mnemonic `Loda`";
    found.hint = "a hint";
    // The column counts bytes: the tab is 1, the two bytes of the accented letter are 2 and 3, and
    // `Loda` starts at 7. The caret line has to match what is seen instead, so it repeats the tab
    // and gives the accented letter one blank, which makes four blanks before the caret. The width
    // of 4 becomes one caret and three tildes.
    found.shown = "\t\xc3\xa9 x Loda y";
    EXPECT_EQ(quorrel::format_diagnostic(found, "dir/prog.asm", false),
              "dir/prog.asm:12:7: error: unknown mnemonic `Loda`\n"
              "   12 | \t\xc3\xa9 x Loda y\n"
              "      | \t    ^~~~\n"
              "      = hint: a hint\n");

    // The same object is used again, so its line number and text carry over from the first half.
    // Clearing the hint must remove the whole hint line, not leave an empty one.
    found.level = severity::warning;
    found.hint.clear();
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The 8 characters are a, escape, the four of `[31m`, the zero byte and b.
    found.shown = std::string("a\x1b[31m\0b", 8);
    found.column = 1;
    found.width = 1;
    // With the last argument true the formatter writes its own colour sequences. The escape and
    // the zero byte from the source come out as question marks, so a source line cannot change the
    // terminal's colours itself.
    EXPECT_EQ(quorrel::format_diagnostic(found, "p.asm", true),
              "\033[1mp.asm:12:1:\033[0m \033[1;35mwarning:\033[0m unknown mnemonic `Loda`\n"
              "   12 | a?[31m?b\n"
              "      | \033[1;32m^\033[0m\n");
}

TEST(Format, FirstLinesAreWhatCompilersWrite) {
    // The groups are file, line, column, level and message. The file part stops at the first
    // colon, so the name passed below must not contain one, while the message may, as in "too few
    // parameters: ...".
    const std::regex gnu("^([^:]+):([0-9]+):([0-9]+): (error|warning): (.*)$");
    long checked = 0;
    for (const std::string& name : golden_cases::names()) {
        const std::filesystem::path path = golden_cases::dir / name / "input.asm";
        if (!std::filesystem::exists(path)) {
            continue;
        }
        for (const diagnostic& found : diagnose_text(test_support::readFile(path))) {
            const std::string text = quorrel::format_diagnostic(found, "prog.asm", false);
            // A diagnostic's text runs over several lines, with the source line, the caret and
            // perhaps a hint below. The pattern describes the first line, and its `$` needs the
            // rest cut off.
            const std::string first = text.substr(0, text.find('\n'));
            std::smatch parts;
            // An assertion that ends the test, because the groups read below mean something only
            // after a match.
            ASSERT_TRUE(std::regex_match(first, parts, gnu)) << first;
            EXPECT_EQ(parts[1], "prog.asm");
            EXPECT_EQ(parts[2], std::to_string(found.line));
            EXPECT_EQ(parts[3], std::to_string(found.column));
            ++checked;
        }
    }
    // The checks sit inside two loops and a skip, so without this floor the test would also pass
    // if hardly any diagnostics came out of the golden cases.
    EXPECT_GT(checked, 50);
}

}  // namespace
