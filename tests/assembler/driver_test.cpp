// Quorrel's command-line conveniences, run for real: several names in one run, a name
// given with .asm, and --diagnostics with -Werror and colour, which leave the machine file,
// the error file and the exit status as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "quorrel_run.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

using test_support::readFile;
using test_support::readFileIfPresent;
using test_support::writeFile;

// Each test writes sources into its own work folder, starts Quorrel there through quorrel_run and
// checks the exit status, the two output streams and the files beside the source. The Driver
// fixture owns the folder and the shorthand for a run; the parameterised fixtures derive from it
// and add a table of cases. The sources below differ in how far they get: one assembles without a
// message, one draws a warning, and three fail, each at a different stage. Where two runs over the
// same name are compared, the files of the first are read into strings before the second starts,
// because both write to the same paths.
const std::string good_source =
    ".zem\n        READ\n        STO first\n        PRINT\n        STOP\n.DC first\n.END\n";
// Assembles, with a warning: the data item is never used.
const std::string warned_source =
    ".zem\n        READ\n        PRINT\n        STOP\n.DC spare\n.END\n";
const std::string reader_fails = ".zem\n        ADD\n.END\n";
// 1000 is one more than the largest value a mailbox can hold, 999.
const std::string checker_fails = ".zem\n        STOP\n.DC x 1000\n.END\n";
// No .DC line declares `nothing`, so the statement is well formed but its operand has no address.
const std::string generator_fails = ".zem\n        LOAD nothing\n        STOP\n.END\n";

class Driver : public testing::Test {
  protected:
    void SetUp() override { fs::create_directory(m_work); }

    quorrel_run::outcome run(std::vector<std::string> args) {
        return quorrel_run::run(m_work, m_scratch.path(), quorrel_run::with_args(std::move(args)));
    }
    // A missing file gives "(none)" and an empty one gives "", so a test can tell a run that never
    // wrote the machine file from a failed one that left it empty.
    std::string machine_file(const std::string& name) {
        return readFileIfPresent(m_work / (name + ".zem")).value_or("(none)");
    }

    // The order of these two members matters: m_work is built from m_scratch, and members are
    // initialised in the order they are declared.
    test_support::scratch_dir m_scratch;
    const fs::path m_work = m_scratch / "work";
};

// The source b.asm is missing and c.asm fails in the reader. Standard output holds one message for
// b and then one for c, which shows that a failed name does not stop the names after it, while the
// single status still reports the failure.
TEST_F(Driver, SeveralNamesEachInTurnWithOneStatus) {
    writeFile(m_work / "a.asm", good_source);
    writeFile(m_work / "c.asm", reader_fails);
    const quorrel_run::outcome result = run({"a", "b", "c"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.stdout_bytes,
              "open_files failed, program aborted\nget_data failed, program aborted\n");
    EXPECT_EQ(result.stderr_bytes, "Quorrel: cannot open b.asm: No such file or directory\n");
    const std::string a = machine_file("a");
    // The machine file has one line for each of the 100 mailboxes, however short the program is.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 100);
    EXPECT_EQ(machine_file("c"), "");
    EXPECT_EQ(readFile(m_work / "c.err"), "Too few parameters on line 1\n");

    // Once b.asm exists the same folder gives status 0. Equal sources must give equal machine
    // files, so the base name may not find its way into the contents.
    writeFile(m_work / "b.asm", good_source);
    EXPECT_EQ(run({"a", "b"}).exit_status, 0);
    EXPECT_EQ(machine_file("b"), machine_file("a"));
}

struct suffix_case {
    std::string name;
    std::vector<std::string> sources;  // written with good_source
    std::vector<std::string> args;
    std::string assembled;  // the base name whose machine file is written
};

// Taking Driver as a base next to WithParamInterface gives the parameterised tests the same folder
// and helpers as the plain TEST_F ones.
class GivenWithSuffix : public Driver, public testing::WithParamInterface<suffix_case> {};

TEST_P(GivenWithSuffix, TakesTheSourceThatIsThere) {
    const suffix_case& c = GetParam();
    // Made for every case, though only InFolder puts a source there, because writing dir/x.asm
    // needs the folder first.
    fs::create_directory(m_work / "dir");
    for (const std::string& source : c.sources) {
        writeFile(m_work / source, good_source);
    }
    const quorrel_run::outcome result = run(c.args);
    EXPECT_EQ(result.exit_status, 0) << result.stdout_bytes << result.stderr_bytes;
    const std::string assembled = machine_file(c.assembled);
    EXPECT_EQ(std::count(assembled.begin(), assembled.end(), '\n'), 100);
    for (const std::string& source : c.sources) {
        // Cutting four characters removes ".asm": "x.asm.asm" becomes "x.asm" and "x.asm" becomes
        // "x". In DoubleSuffixFirst the assembled base is "x.asm", so x.zem must be absent, which
        // proves that x.asm was passed over. The other cases have a single source, the assembled
        // one, and check nothing here.
        const std::string base = source.substr(0, source.size() - 4);
        if (base != c.assembled) {
            EXPECT_FALSE(fs::exists(m_work / (base + ".zem"))) << base;
        }
    }
}

// DoubleSuffixFirst settles the order of the search: the argument x.asm is first tried as a base
// name, giving x.asm.asm, and is taken as the source itself only when that is not there. The name
// of a case becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Names, GivenWithSuffix,
    testing::Values(suffix_case{"SourceItself", {"x.asm"}, {"x.asm"}, "x"},
                    suffix_case{"InFolder", {"dir/x.asm"}, {"dir/x.asm"}, "dir/x"},
                    suffix_case{"DoubleSuffixFirst", {"x.asm", "x.asm.asm"}, {"x.asm"}, "x.asm"},
                    suffix_case{"WithoutSuffix", {"x.asm"}, {"x"}, "x"}),
    [](const testing::TestParamInfo<suffix_case>& info) { return info.param.name; });

// A typed name keeps the console's rule: the name without extension.
TEST_F(Driver, TypedNameIsTakenAsItStands) {
    // The source x.asm does exist, so the failure below comes from the name alone: the suffix is
    // added to what was typed and x.asm.asm is looked for. As an argument, the same name would
    // assemble.
    writeFile(m_work / "x.asm", good_source);
    quorrel_run::options how = quorrel_run::with_args({});
    // The prompt ends without a line end, and piped input is not echoed, so the failure message
    // follows on the same line of standard output.
    how.stdin_bytes = "x.asm\n";
    const quorrel_run::outcome result = quorrel_run::run(m_work, m_scratch.path(), how);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.stdout_bytes,
              "Enter the name of the input file without extension: open_files failed, program "
              "aborted\n");
    EXPECT_EQ(result.stderr_bytes, "Quorrel: cannot open x.asm.asm: No such file or directory\n");
}

// Editors on Windows begin a file with a byte-order mark: a source saved so assembles, and
// is diagnosed, exactly as without it.
TEST_F(Driver, AByteOrderMarkChangesNothing) {
    const std::string mark = "\xEF\xBB\xBF";
    // The defaulted comparison goes through every member, so one EXPECT_EQ covers the status, both
    // streams and all three files.
    struct outputs {
        int exit_status;
        std::string stdout_bytes, stderr_bytes, zem, dbg, err;
        bool operator==(const outputs&) const = default;
    };
    const auto assemble = [&](const std::string& source, const std::vector<std::string>& args) {
        writeFile(m_work / "prog.asm", source);
        const quorrel_run::outcome ran = run(args);
        return outputs{ran.exit_status,
                       ran.stdout_bytes,
                       ran.stderr_bytes,
                       readFile(m_work / "prog.zem"),
                       readFile(m_work / "prog.dbg"),
                       readFile(m_work / "prog.err")};
    };
    // Four sources with two argument lists make eight pairs, each assembled without and then with
    // the mark. With --diagnostics the positions in the messages are compared too.
    for (const std::string& source : {good_source, warned_source, reader_fails, checker_fails}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"prog"},
              std::vector<std::string>{"--diagnostics", "prog"}}) {
            SCOPED_TRACE(args.front() + " on " + source);
            const outputs plain = assemble(source, args);
            EXPECT_EQ(assemble(mark + source, args), plain);
        }
    }
    // The mark is no line of its own either.
    EXPECT_EQ(assemble(mark, {"--diagnostics", "prog"}), assemble("", {"--diagnostics", "prog"}));
}

// The listing without its last column, the source line.
std::string without_source_lines(const std::string& listing) {
    std::istringstream lines(listing);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // A row "0\tin\tREAD\t\t00\t901\t3" keeps everything before its last tab, so "\t3" goes.
        // An unused mailbox has an empty last column, and "4\t\t\t" becomes "4\t\t". A line
        // without a tab would be kept whole, because rfind then gives npos.
        kept += line.substr(0, line.rfind('\t')) + "\n";
    }
    return kept;
}

struct unchanged_case {
    std::string name;
    std::string source;
};

class DiagnosticsLeaveFiles : public Driver, public testing::WithParamInterface<unchanged_case> {};

TEST_P(DiagnosticsLeaveFiles, AndExitStatusAsTheyAre) {
    writeFile(m_work / "prog.asm", GetParam().source);
    const quorrel_run::outcome plain = run({"prog"});
    // Read before the second run, which writes the same three names.
    const std::string zem = readFile(m_work / "prog.zem");
    const std::string dbg = readFile(m_work / "prog.dbg");
    const std::string err = readFile(m_work / "prog.err");

    const quorrel_run::outcome diagnosed = run({"--diagnostics", "prog"});
    EXPECT_EQ(diagnosed.exit_status, plain.exit_status);
    EXPECT_EQ(diagnosed.stdout_bytes, plain.stdout_bytes);
    EXPECT_EQ(readFile(m_work / "prog.zem"), zem);
    EXPECT_EQ(readFile(m_work / "prog.err"), err);
    // The listing is the one file that may differ, and only by the added column. With that column
    // cut off it must match the plain listing exactly.
    EXPECT_EQ(without_source_lines(readFile(m_work / "prog.dbg")), dbg);
    // Every source here must draw a message. Without one, the comparisons above could pass with
    // the option doing nothing.
    EXPECT_NE(diagnosed.stderr_bytes, "");
    EXPECT_EQ(plain.stderr_bytes, "");
}

INSTANTIATE_TEST_SUITE_P(Sources, DiagnosticsLeaveFiles,
                         testing::Values(unchanged_case{"Warned", warned_source},
                                         unchanged_case{"ReaderFails", reader_fails},
                                         unchanged_case{"CheckerFails", checker_fails},
                                         unchanged_case{"GeneratorFails", generator_fails}),
                         [](const testing::TestParamInfo<unchanged_case>& info) {
                             return info.param.name;
                         });

TEST_F(Driver, ListingGetsSourceLines) {
    writeFile(m_work / "prog.asm",
              "; sum\n.zem\n.in     READ\n\n        STO first\n"
              "        B in\n.DC first 5\n.END\n");
    ASSERT_EQ(run({"--diagnostics", "prog"}).exit_status, 0);
    std::string expected =
        "0\tin\tREAD\t\t00\t901\t3\n1\t\tSTO\tfirst\t01\t303\t5\n2\t\tB\tin\t02\t600\t6\n"
        "3\tfirst\t5\t7\n";
    // The 96 mailboxes left over, 4 to 99, still have rows, with name, value and source line
    // empty.
    for (int k = 4; k < 100; ++k) {
        expected += std::to_string(k) + "\t\t\t\n";
    }
    EXPECT_EQ(readFile(m_work / "prog.dbg"), expected);
}

// What the stages after the failing one would report comes as warnings: the error file
// holds only the reader's messages.
TEST_F(Driver, DiagnosticsOfEveryStageNameTheSourceAsGiven) {
    fs::create_directory(m_work / "sub");
    writeFile(m_work / "sub" / "prog.asm",
              ".zem\n        ADD\n        Add x\n.DC x 1000\n        STOP\n.END\n");
    const quorrel_run::outcome result = run({"--diagnostics", "sub/prog.asm"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.stdout_bytes, "get_data failed, program aborted\n");
    EXPECT_EQ(result.stderr_bytes,
              "sub/prog.asm:2:9: error: too few parameters: `ADD` needs an operand\n"
              "    2 |         ADD\n"
              "      |         ^~~\n"
              "      = hint: only STOP, READ and PRINT stand without an operand\n"
              "sub/prog.asm:3:9: warning: unknown mnemonic `Add`\n"
              "    3 |         Add x\n"
              "      |         ^~~\n"
              "      = hint: mnemonics are upper or lower case, not mixed: `ADD` or `add`\n"
              "sub/prog.asm:4:7: warning: the value `1000` does not fit in a mailbox\n"
              "    4 | .DC x 1000\n"
              "      |       ^~~~\n"
              "      = hint: a value is -500 to 499, or 0 to 999 as a mailbox holds it\n");
}

TEST_F(Driver, WerrorFailsOnWarnings) {
    writeFile(m_work / "warned.asm", warned_source);
    writeFile(m_work / "good.asm", good_source);
    // The option brings out the diagnostics without --diagnostics beside it. The message is still
    // called a warning and standard output stays empty; only the status changes.
    const quorrel_run::outcome warned = run({"-Werror", "warned"});
    EXPECT_EQ(warned.exit_status, 1);
    EXPECT_EQ(warned.stdout_bytes, "");
    EXPECT_EQ(warned.stderr_bytes,
              "warned.asm:5:5: warning: the data item `spare` is never used\n"
              "    5 | .DC spare\n"
              "      |     ^~~~~\n");
    EXPECT_EQ(run({"--diagnostics", "warned"}).exit_status, 0);
    // The two-word spelling must take `error` as part of the option. Read as a source name, it
    // would fail for want of error.asm.
    EXPECT_EQ(run({"-W", "error", "good"}).exit_status, 0);
    // One warned source is enough to fail the whole run, even with a good one before it.
    EXPECT_EQ(run({"-Werror", "good", "warned"}).exit_status, 1);

    const quorrel_run::outcome unknown = run({"-Wall", "good"});
    // Wrong usage has a status of its own, 2, apart from the 1 of a failed assembly. Only the
    // beginning of the message is checked.
    EXPECT_EQ(unknown.exit_status, 2);
    EXPECT_TRUE(unknown.stderr_bytes.starts_with(
        "Quorrel: -Wall is unknown; the warning option is -Werror\n"))
        << unknown.stderr_bytes;
}

struct colour_case {
    std::string name;
    bool terminal;
    // An absent value and an empty one are separate cases, which a plain string could not tell
    // apart.
    std::optional<std::string> no_color;
    bool coloured;
};

class Colour : public Driver, public testing::WithParamInterface<colour_case> {};

TEST_P(Colour, OnlyOnATerminalWithoutNoColor) {
    const colour_case& c = GetParam();
    writeFile(m_work / "prog.asm", reader_fails);
    quorrel_run::options how = quorrel_run::with_args({"--diagnostics", "prog"});
    how.stderr_on_terminal = c.terminal;
    how.environment = {{"NO_COLOR", c.no_color}};
    const quorrel_run::outcome result = quorrel_run::run(m_work, m_scratch.path(), how);
    std::string shown = result.stderr_bytes;
    // A terminal turns each "\n" into "\r\n". Dropping the "\r" lets one expected text serve for
    // both the terminal and the file.
    shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
    const std::string first_line = shown.substr(0, shown.find('\n'));
    // The position is bold and the word `error:` bold red. Each is reset before the next text, so
    // the message itself has no colour.
    EXPECT_EQ(first_line,
              c.coloured
                  ? "\033[1mprog.asm:2:9:\033[0m \033[1;31merror:\033[0m too few parameters: "
                    "`ADD` needs an operand"
                  : "prog.asm:2:9: error: too few parameters: `ADD` needs an operand");
    EXPECT_EQ(result.exit_status, 1);
}

// An empty NO_COLOR counts as not set and leaves the colours on; only a value with something in it
// turns them off. Away from a terminal there is no colour even without the variable.
INSTANTIATE_TEST_SUITE_P(Terminals, Colour,
                         testing::Values(colour_case{"Terminal", true, std::nullopt, true},
                                         colour_case{"TerminalNoColor", true, "1", false},
                                         colour_case{"TerminalEmptyNoColor", true, "", true},
                                         colour_case{"File", false, std::nullopt, false}),
                         [](const testing::TestParamInfo<colour_case>& info) {
                             return info.param.name;
                         });

}  // namespace
