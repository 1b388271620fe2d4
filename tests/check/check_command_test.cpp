// The brimlow-check program as a grading platform runs it: exit statuses, the terminal
// report, every report file read back, parallel order and hostile input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::machineFileText;
using test_support::readFile;
using test_support::readFileIfPresent;
using test_support::scratch_dir;
using test_support::writeFile;

constexpr const char* kSumSource =
    "; sum: numbers up to a 0 in, their sum out\n"
    ".zem\n"
    ".loop   READ\n"
    "        BZ done\n"
    "        ADD total\n"
    "        STO total\n"
    "        B loop\n"
    ".done   LOAD total\n"
    "        PRINT\n"
    "        STOP\n"
    ".DC total 0\n"
    ".END\n";

// Prints the last number read instead of the sum.
constexpr const char* kLastSource =
    ".zem\n"
    ".loop   READ\n"
    "        BZ done\n"
    "        STO last\n"
    "        B loop\n"
    ".done   LOAD last\n"
    "        PRINT\n"
    "        STOP\n"
    ".DC last 0\n"
    ".END\n";

constexpr const char* kBrokenSource = ".zem\n        JUMP nowhere\n.END\n";

constexpr const char* kCases =
    "# sum up to a 0\n"
    "small: 3 4 0 -> 7\n"
    "empty: 0 -> 0\n"
    "one: 5 0 -> 5 weight=2\n";

struct command_result {
    int status = -1;
    std::string out;
    std::string err;
};

class CheckCommand : public testing::Test {
  protected:
    void SetUp() override {
        writeFile(m_dir / "sum.asm", kSumSource);
        writeFile(m_dir / "last.asm", kLastSource);
        writeFile(m_dir / "broken.asm", kBrokenSource);
        writeFile(m_dir / "sum.cases", kCases);
        // The summing program by hand: READ, BZ 05, ADD 08, STO 08, B 00, LOAD 08, PRINT, STOP.
        writeFile(m_dir / "sum.zem", machineFileText({901, 705, 108, 308, 600, 508, 902, 0, 0}));
    }

    // Runs brimlow-check in the scratch folder, with NO_COLOR unset and no terminal.
    // before: shell commands first (a ulimit); after: redirections that replace these.
    command_result check(const std::string& arguments, const std::string& before = "",
                         const std::string& after = "") {
        const std::string command = "cd '" + m_dir.path().string() + "' && " + before +
                                    " env -u NO_COLOR " + BRIMLOW_CHECK + " " + arguments + " >'" +
                                    out() + "' 2>'" + err() + "' </dev/null" + after;
        const int raw = std::system(command.c_str());
        command_result result;
        if (WIFEXITED(raw)) {
            result.status = WEXITSTATUS(raw);
        }
        result.out = readFileIfPresent(out()).value_or("");
        result.err = readFileIfPresent(err()).value_or("");
        fs::remove(out());
        fs::remove(err());
        return result;
    }

    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::string out() const { return (m_dir.path().parent_path() / (name() + ".out")).string(); }
    std::string err() const { return (m_dir.path().parent_path() / (name() + ".err")).string(); }
    std::string name() const { return m_dir.path().filename().string(); }

    scratch_dir m_dir;
};

TEST_F(CheckCommand, ExitStatusTellsWhetherEveryCaseOfEveryProgramPassed) {
    const struct {
        const char* arguments;
        int status;
    } rows[] = {
        {"sum.cases sum.asm", 0},
        {"sum.cases sum.asm sum.zem", 0},
        {"sum.cases sum.asm last.asm", 1},
        {"sum.cases broken.asm", 1},
        {"sum.cases missing.asm", 1},
        {"missing.cases sum.asm", 2},
        {"sum.cases", 2},
        {"", 2},
        {"--jobs 0 sum.cases sum.asm", 2},
        {"-j x sum.cases sum.asm", 2},
        {"--max-steps 0 sum.cases sum.asm", 2},
        {"--unknown sum.cases sum.asm", 2},
        {"--help", 0},
        {"--version", 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(check(row.arguments).status, row.status) << row.arguments;
    }
}

TEST_F(CheckCommand, TerminalReportShowsEachFailedCase) {
    const command_result r = check("sum.cases sum.asm last.asm broken.asm");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "sum.asm  3/3  PASS\n"
              "last.asm  2/3  FAIL\n"
              "  small (sum.cases:2)\n"
              "    inbox:    3 4 0\n"
              "    expected: [007]\n"
              "    actual:   [004]\n"
              "    why:      printed a different value (value 1)\n"
              "    halt:     Program Done after 13 instructions\n"
              "broken.asm  0/3  FAIL\n"
              "  does not assemble\n"
              "  unknown mnemonic JUMP on line 0\n"
              "  assemble_data failed, program aborted\n"
              "1 passed, 2 failed\n");
    EXPECT_EQ(r.err, "");
}

// On a terminal the verdicts are coloured, unless NO_COLOR says otherwise.
TEST_F(CheckCommand, ColourOnlyOnATerminalWithoutNoColor) {
    const auto onTerminal = [this](const std::string& environment) {
        const std::string command = "cd '" + m_dir.path().string() + "' && " + environment +
                                    " script -qec \"" + BRIMLOW_CHECK +
                                    " sum.cases sum.asm last.asm\" /dev/null >'" + out() + "'";
        // One of the programs fails its cases.
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << command;
        return readFile(out());
    };
    const std::string coloured = onTerminal("env -u NO_COLOR");
    EXPECT_NE(coloured.find("\033[32mPASS\033[0m"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\033[31mFAIL\033[0m"), std::string::npos) << coloured;
    EXPECT_EQ(onTerminal("NO_COLOR=1").find('\033'), std::string::npos);
    // Not a terminal: no colour either.
    EXPECT_EQ(check("sum.cases sum.asm last.asm").out.find('\033'), std::string::npos);
}

TEST_F(CheckCommand, QuietPrintsOnlyTheSummary) {
    EXPECT_EQ(check("--quiet sum.cases sum.asm last.asm").out, "1 passed, 1 failed\n");
}

TEST_F(CheckCommand, OrderOfResultsDoesNotDependOnTheNumberOfJobs) {
    std::string programs;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "p" + std::to_string(i) + ".asm";
        writeFile(m_dir / name, i % 3 == 0 ? kLastSource : kSumSource);
        programs += " " + name;
    }
    const command_result one = check("-j 1 --json one.json sum.cases" + programs);
    const command_result many = check("-j 8 --json many.json sum.cases" + programs);
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(readFile(m_dir / "one.json"), readFile(m_dir / "many.json"));
    EXPECT_EQ(one.out.rfind("p0.asm  2/3  FAIL\n", 0), 0u);
}

TEST_F(CheckCommand, JunitReportIsValidAndReadsBack) {
    ASSERT_EQ(check("--junit report.xml sum.cases sum.asm last.asm broken.asm").status, 1);
    const std::string lint = "xmllint --noout --schema '" + std::string(JUNIT_XSD) + "' '" +
                             (m_dir / "report.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(lint.c_str()), 0) << readFile(m_dir / "report.xml");

    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((m_dir / "report.xml").c_str()));
    const pugi::xml_node all = document.child("testsuites");
    EXPECT_EQ(all.attribute("tests").as_int(), 9);
    EXPECT_EQ(all.attribute("failures").as_int(), 4);
    std::vector<std::string> suites;
    for (const pugi::xml_node suite : all.children("testsuite")) {
        suites.push_back(suite.attribute("name").value());
        EXPECT_EQ(
            std::distance(suite.children("testcase").begin(), suite.children("testcase").end()), 3);
    }
    EXPECT_EQ(suites, (std::vector<std::string>{"sum.asm", "last.asm", "broken.asm"}));
    const pugi::xml_node last = all.find_child_by_attribute("testsuite", "name", "last.asm");
    EXPECT_EQ(last.attribute("failures").as_int(), 1);
    const pugi::xml_node small = last.find_child_by_attribute("testcase", "name", "small");
    EXPECT_STREQ(small.child("failure").attribute("message").value(), "printed a different value");
    EXPECT_NE(std::string(small.child("failure").text().get()).find("actual:   [004]"),
              std::string::npos);
    EXPECT_FALSE(last.find_child_by_attribute("testcase", "name", "empty").child("failure"));
    const pugi::xml_node broken = all.find_child_by_attribute("testsuite", "name", "broken.asm");
    EXPECT_NE(std::string(broken.first_child().child("failure").text().get())
                  .find("unknown mnemonic JUMP on line 0"),
              std::string::npos);
}

TEST_F(CheckCommand, JunitReportStaysValidForAnyFileName) {
    const std::string odd = "odd \x01<&>\"\xff name.asm";
    writeFile(m_dir / odd, kSumSource);
    ASSERT_EQ(
        check("--junit report.xml sum.cases \"$(printf 'odd \\001<&>\"\\377 name.asm')\"").status,
        0);
    const std::string lint = "xmllint --noout --schema '" + std::string(JUNIT_XSD) + "' '" +
                             (m_dir / "report.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(lint.c_str()), 0) << readFile(m_dir / "report.xml");
}

TEST_F(CheckCommand, GradescopeResultsReadBackWithWeights) {
    ASSERT_EQ(check("--gradescope results.json sum.cases last.asm").status, 1);
    const auto results = nlohmann::json::parse(readFile(m_dir / "results.json"));
    EXPECT_DOUBLE_EQ(results["score"].get<double>(), 3.0);
    ASSERT_EQ(results["tests"].size(), 3u);
    const auto& small = results["tests"][0];
    EXPECT_EQ(small["name"], "small");
    EXPECT_DOUBLE_EQ(small["score"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(small["max_score"].get<double>(), 1.0);
    EXPECT_NE(small["output"].get<std::string>().find("expected: [007]"), std::string::npos);
    const auto& one = results["tests"][2];
    EXPECT_EQ(one["name"], "one");
    EXPECT_DOUBLE_EQ(one["score"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(one["max_score"].get<double>(), 2.0);
}

TEST_F(CheckCommand, GradescopeNamesTestsByProgramWhenThereAreSeveral) {
    ASSERT_EQ(check("--gradescope results.json sum.cases sum.asm broken.asm").status, 1);
    const auto results = nlohmann::json::parse(readFile(m_dir / "results.json"));
    EXPECT_DOUBLE_EQ(results["score"].get<double>(), 4.0);
    EXPECT_EQ(results["tests"][0]["name"], "sum.asm: small");
    EXPECT_EQ(results["tests"][5]["name"], "broken.asm: one");
    EXPECT_NE(results["tests"][5]["output"].get<std::string>().find("does not assemble"),
              std::string::npos);
}

TEST_F(CheckCommand, JsonReportHoldsEveryResult) {
    ASSERT_EQ(check("--json r.json sum.cases sum.zem last.asm missing.zem").status, 1);
    const auto report = nlohmann::json::parse(readFile(m_dir / "r.json"));
    EXPECT_EQ(report["cases_file"], "sum.cases");
    EXPECT_EQ(report["summary"], nlohmann::json({{"programs", 3}, {"passed", 1}, {"failed", 2}}));
    EXPECT_EQ(report["cases"][2]["weight"], 2.0);
    const auto& last = report["programs"][1];
    EXPECT_EQ(last["program"], "last.asm");
    EXPECT_EQ(last["cases_passed"], 2);
    const auto& small = last["results"][0];
    EXPECT_EQ(small["passed"], false);
    EXPECT_EQ(small["reason"], "printed a different value");
    EXPECT_EQ(small["outbox"], nlohmann::json::array({4}));
    EXPECT_EQ(small["first_difference"], 0);
    EXPECT_EQ(small["halt"], "done");
    EXPECT_EQ(small["halt_message"], "Program Done");
    EXPECT_EQ(small["counter"], 6);
    EXPECT_EQ(small["calculator"], 4);
    EXPECT_EQ(small["positive_light"], true);
    EXPECT_EQ(report["programs"][2]["error"], "You Entered An Incorrect File Name or Path");
    EXPECT_EQ(report["programs"][2]["results"], nlohmann::json::array());
}

TEST_F(CheckCommand, CsvHasOneRowAProgram) {
    writeFile(m_dir / "a,b.asm", kSumSource);
    ASSERT_EQ(check("--csv r.csv sum.cases sum.asm last.asm a,b.asm").status, 1);
    EXPECT_EQ(readFile(m_dir / "r.csv"),
              "name,passed,total\nsum.asm,3,3\nlast.asm,2,3\n\"a,b.asm\",3,3\n");
}

TEST_F(CheckCommand, FolderOfPairsWorksLikeACaseFile) {
    fs::create_directory(m_dir / "cases");
    writeFile(m_dir / "cases/small.inbox.txt", "3\r\n4\r\n0\r\n");
    writeFile(m_dir / "cases/small.outbox.txt", "007\r\n");
    writeFile(m_dir / "cases/negative.inbox.txt", "-3\n-4\n0\n");
    writeFile(m_dir / "cases/negative.outbox.txt", "-007\n");
    EXPECT_EQ(check("cases sum.asm").out, "sum.asm  2/2  PASS\n1 passed, 0 failed\n");
}

// Editors on Windows begin a file with a byte-order mark; whichever file has one, the
// check goes as without it.
TEST_F(CheckCommand, AByteOrderMarkOnAnyFileChangesNothing) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string sourceFromItsHeader =
        std::string(kSumSource).substr(std::string(kSumSource).find('\n') + 1);
    fs::create_directory(m_dir / "pair");
    const struct {
        const char* file;
        std::string bytes;
        const char* arguments;
        const char* out;
    } rows[] = {
        // Its first line is a comment, which the mark would make a case.
        {"marked.cases", mark + kCases, "marked.cases sum.asm", "sum.asm  3/3  PASS\n"},
        {"marked.asm", mark + sourceFromItsHeader, "sum.cases marked.asm",
         "marked.asm  3/3  PASS\n"},
        {"marked.zem", mark + machineFileText({901, 705, 108, 308, 600, 508, 902, 0, 0}),
         "sum.cases marked.zem", "marked.zem  3/3  PASS\n"},
        {"pair/small.inbox.txt", mark + "3\n4\n0\n", "pair sum.asm", "sum.asm  1/1  PASS\n"},
        {"pair/small.outbox.txt", mark + "007\n", "pair sum.asm", "sum.asm  1/1  PASS\n"},
    };
    writeFile(m_dir / "pair/small.inbox.txt", "3\n4\n0\n");
    writeFile(m_dir / "pair/small.outbox.txt", "007\n");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string before = readFileIfPresent(m_dir / row.file).value_or("");
        writeFile(m_dir / row.file, row.bytes);
        const command_result r = check(row.arguments);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string(row.out) + "1 passed, 0 failed\n");
        EXPECT_EQ(r.err, "");
        writeFile(m_dir / row.file, before);
    }
}

TEST_F(CheckCommand, BadCaseFileRunsNothingAndWritesNoReport) {
    writeFile(m_dir / "bad.cases", "ok: 1 0 -> 1\r\nbig: 1000 0 -> 1\r\n");
    const std::set<std::string> before = files();
    const command_result r = check("--json r.json --junit r.xml bad.cases sum.asm");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "bad.cases:2: inbox values must be -500 to 499\n");
    EXPECT_EQ(files(), before);
}

TEST_F(CheckCommand, HostileProgramsFailWithAMessageAndNothingIsWritten) {
    fs::create_directory(m_dir / "folder.asm");
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>(i * 7919 % 256);
    }
    writeFile(m_dir / "binary.asm", binary);
    writeFile(m_dir / "binary.zem", binary);
    writeFile(m_dir / "notes.txt", "hello");
    writeFile(m_dir / "empty.zem", "");
    const std::set<std::string> before = files();
    const command_result r = check(
        "-q --json r.json sum.cases missing.asm folder.asm binary.asm binary.zem notes.txt "
        "empty.zem");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "0 passed, 6 failed\n");
    std::set<std::string> after = files();
    EXPECT_EQ(after.erase("r.json"), 1u);
    EXPECT_EQ(after, before);
    const auto report = nlohmann::json::parse(readFile(m_dir / "r.json"));
    EXPECT_EQ(report["programs"][0]["error"], "You Entered An Incorrect File Name or Path");
    EXPECT_EQ(report["programs"][1]["error"], "You Entered An Incorrect File Name or Path");
    EXPECT_EQ(report["programs"][2]["error"], "does not assemble");
    EXPECT_EQ(report["programs"][4]["error"],
              "is neither a source (.asm) nor a machine file (.zem)");
}

TEST_F(CheckCommand, EmptyAndMissingCaseFilesAreBadArguments) {
    writeFile(m_dir / "empty.cases", "");
    fs::create_directory(m_dir / "nothing");
    const struct {
        const char* cases;
        const char* message;
    } rows[] = {
        {"empty.cases", "empty.cases: holds no cases\n"},
        {"nothing", "nothing: holds no cases\n"},
        {"missing.cases", "missing.cases: cannot be read\n"},
        {"sum.asm", "sum.asm:1: a case needs \"->\" between the inbox and the outbox\n"},
    };
    for (const auto& row : rows) {
        const command_result r = check(std::string(row.cases) + " sum.asm");
        EXPECT_EQ(r.status, 2) << row.cases;
        EXPECT_EQ(r.err.substr(0, std::string(row.message).size()), row.message) << r.err;
    }
}

TEST_F(CheckCommand, AHundredThousandCasesGiveACorrectReport) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) {
        const int a = i % 200 - 100 == 0 ? 1 : i % 200 - 100;
        const int b = i % 7;
        text +=
            std::to_string(a) + " " + std::to_string(b) + " 0 -> " + std::to_string(a + b) + "\r\n";
    }
    writeFile(m_dir / "many.cases", text);
    const command_result r = check("--csv r.csv many.cases sum.asm last.asm");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("sum.asm  100000/100000  PASS\nlast.asm  ", 0), 0u);
    EXPECT_NE(r.out.find("\n1 passed, 1 failed\n"), std::string::npos);
}

TEST_F(CheckCommand, RunawayAndEndlessPrintersAreStopped) {
    // PRINT, B 00; B 00.
    writeFile(m_dir / "printer.zem", machineFileText({902, 600}));
    writeFile(m_dir / "loop.zem", machineFileText({600}));
    writeFile(m_dir / "short.cases", "quiet: 0 -> 0\n");
    const command_result r =
        check("--max-steps 100000 --json r.json short.cases printer.zem loop.zem");
    EXPECT_EQ(r.status, 1);
    const auto report = nlohmann::json::parse(readFile(m_dir / "r.json"));
    const auto& printer = report["programs"][0]["results"][0];
    EXPECT_EQ(printer["halt"], "printed-more");
    EXPECT_EQ(printer["reason"], "printed more than expected");
    EXPECT_EQ(printer["outbox"], nlohmann::json::array({0, 0}));
    const auto& loop = report["programs"][1]["results"][0];
    EXPECT_EQ(loop["halt"], "limit");
    EXPECT_EQ(loop["instructions"], 100000);
    EXPECT_EQ(loop["halt_message"], "Instruction Limit Of 100000 Reached Program Will Halt");
}

TEST_F(CheckCommand, EndlessPrinterCostsNoMoreMemoryThanTheExpectedOutbox) {
#ifdef CHECK_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    writeFile(m_dir / "printer.zem", machineFileText({902, 600}));
    writeFile(m_dir / "short.cases", "quiet: 0 -> 0\n");
    // Kept, 10^8 printed values would take 400 MB; the address space is 256 MB.
    const command_result r = check(
        "-j 1 --max-steps 200000000 --json r.json short.cases printer.zem", "ulimit -v 262144 &&");
    EXPECT_EQ(r.status, 1) << r.err;
    const auto report = nlohmann::json::parse(readFile(m_dir / "r.json"));
    EXPECT_EQ(report["programs"][0]["results"][0]["halt"], "printed-more");
}

TEST_F(CheckCommand, ReportsNeverOverwriteInputsOrEachOther) {
    const std::string source = readFile(m_dir / "sum.asm");
    const struct {
        const char* arguments;
        const char* message;
    } rows[] = {
        {"--json sum.asm sum.cases sum.asm",
         "the report \"sum.asm\" would overwrite an input file"},
        {"--csv ./sum.cases sum.cases sum.asm",
         "the report \"./sum.cases\" would overwrite an input file"},
        {"--json r.json --junit r.json sum.cases sum.asm",
         "two reports would be written to \"r.json\""},
    };
    for (const auto& row : rows) {
        const command_result r = check(row.arguments);
        EXPECT_EQ(r.status, 2) << row.arguments;
        EXPECT_EQ(r.err, std::string("brimlow-check: ") + row.message + "\n");
    }
    EXPECT_EQ(readFile(m_dir / "sum.asm"), source);
    EXPECT_FALSE(fs::exists(m_dir / "r.json"));
}

TEST_F(CheckCommand, AReportThroughALinkReplacesTheFileItPointsAt) {
    fs::create_directory(m_dir / "reports");
    writeFile(m_dir / "reports/marks.csv", "old");
    fs::create_symlink("reports/marks.csv", m_dir / "marks.csv");
    ASSERT_EQ(check("--csv marks.csv sum.cases sum.asm").status, 0);
    EXPECT_TRUE(fs::is_symlink(m_dir / "marks.csv"));
    EXPECT_EQ(readFile(m_dir / "reports/marks.csv"), "name,passed,total\nsum.asm,3,3\n");
}

// A teacher's marks are read by the rest of the group, or by the grading platform's other
// user: a report is as readable as any new file of the user, not private as its temporary.
TEST_F(CheckCommand, ReportsFollowTheUmaskLikeAnyNewFile) {
    const struct {
        const char* umask;
        int mode;
    } rows[] = {{"022", 0644}, {"002", 0664}, {"077", 0600}};
    for (const auto& [umask, mode] : rows) {
        SCOPED_TRACE(umask);
        const command_result r = check("--csv marks.csv --junit r.xml sum.cases sum.asm",
                                       std::string("umask ") + umask + " &&");
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* report : {"marks.csv", "r.xml"}) {
            const auto permissions = static_cast<int>(fs::status(m_dir / report).permissions());
            EXPECT_EQ(permissions, mode) << std::oct << report << " has " << permissions;
            fs::remove(m_dir / report);
        }
    }
}

TEST_F(CheckCommand, FailedWritesAreErrors) {
    const command_result noFolder = check("--json nowhere/r.json sum.cases sum.asm");
    EXPECT_EQ(noFolder.status, 2);
    EXPECT_EQ(noFolder.err.rfind("brimlow-check: cannot write nowhere/r.json: ", 0), 0u);

    // The report's temporary file is not left behind when the rename fails.
    fs::create_directory(m_dir / "taken");
    writeFile(m_dir / "taken/x", "");
    const std::set<std::string> before = files();
    const command_result folder = check("--csv taken sum.cases sum.asm");
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "brimlow-check: cannot write taken: not a regular file\n");
    EXPECT_EQ(files(), before);

    // A device is not replaced, even by root.
    const command_result device = check("--json /dev/null sum.cases sum.asm");
    EXPECT_EQ(device.status, 2);
    EXPECT_EQ(device.err, "brimlow-check: cannot write /dev/null: not a regular file\n");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const command_result full = check("sum.cases sum.asm", "", " >/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "brimlow-check: cannot write standard output: No space left on device\n");
}

// contrib/gradescope/run_autograder, in a folder laid out as Gradescope lays out its own.
TEST_F(CheckCommand, GradescopeAutograderScoresASubmission) {
    fs::create_directories(m_dir / "grader/source");
    fs::create_directories(m_dir / "grader/submission/work");
    fs::copy_file(m_dir / "sum.cases", m_dir / "grader/source/exercise.cases");
    fs::copy_file(m_dir / "last.asm", m_dir / "grader/submission/work/last.asm");
    const std::string autograder = "AUTOGRADER_ROOT='" + (m_dir / "grader").string() +
                                   "' BRIMLOW_CHECK='" + BRIMLOW_CHECK + "' '" + CONTRIB_DIR +
                                   "/gradescope/run_autograder' >/dev/null 2>&1";
    ASSERT_EQ(std::system(autograder.c_str()), 0);
    auto results = nlohmann::json::parse(readFile(m_dir / "grader/results/results.json"));
    EXPECT_DOUBLE_EQ(results["score"].get<double>(), 3.0);
    EXPECT_EQ(results["tests"].size(), 3u);
    EXPECT_EQ(results["tests"][0]["name"], "small");

    fs::remove(m_dir / "grader/submission/work/last.asm");
    ASSERT_EQ(std::system(autograder.c_str()), 0);
    results = nlohmann::json::parse(readFile(m_dir / "grader/results/results.json"));
    EXPECT_EQ(results["score"], 0);
    EXPECT_TRUE(results["tests"].empty());
}

}  // namespace
