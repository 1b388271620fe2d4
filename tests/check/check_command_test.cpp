// The brimlow-check program as a grading platform runs it: exit statuses, the terminal
// report, every report file read back, parallel order and hostile input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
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

// The 0 ends the input and is not added. For 3 4 0 the total goes from 0 to 3 to 7, then BZ jumps
// to done and 7 is printed.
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

// A word for sh, whatever it holds.
std::string shellQuoted(const std::string& word) {
    // Inside single quotes the shell takes every character literally except the quote itself. That
    // one closes the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

constexpr const char* kBrokenSource = ".zem\n        JUMP nowhere\n.END\n";

constexpr const char* kCases =
    "# sum up to a 0\n"
    "small: 3 4 0 -> 7\n"
    "empty: 0 -> 0\n"
    "one: 5 0 -> 5 weight=2\n";

// The status stays -1 when the shell did not exit normally, a value that no test expects.
struct command_result {
    int status = -1;
    std::string out;
    std::string err;
};

// GoogleTest builds a new fixture for each test, so every test gets its own scratch_dir and SetUp
// fills it again. Files that a test adds or overwrites do not reach the next one.
class CheckCommand : public testing::Test {
  protected:
    // These files are the common ground of the tests: sum.asm and sum.zem earn 4 of 4 points on
    // sum.cases, last.asm earns 3 and broken.asm 0.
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
        // The command runs inside the scratch folder, so reports show bare file names. A text
        // passed as before must end in && to join the chain, and a limit or umask set there holds
        // for the check too. The shell applies redirections from left to right, so one given in
        // after wins over the capture file.
        const std::string command = "cd '" + m_dir.path().string() + "' && " + before +
                                    " env -u NO_COLOR " + BRIMLOW_CHECK + " " + arguments + " >'" +
                                    out() + "' 2>'" + err() + "' </dev/null" + after;
        // std::system returns a wait status, not the exit status, so it has to be unpacked before
        // it can be compared.
        const int raw = std::system(command.c_str());
        command_result result;
        if (WIFEXITED(raw)) {
            result.status = WEXITSTATUS(raw);
        }
        // A capture file may be missing if the shell stopped before it reached the redirections.
        // That reads as empty text, and the status tells the failure.
        result.out = readFileIfPresent(out()).value_or("");
        result.err = readFileIfPresent(err()).value_or("");
        // Removed after each run, so a later call in the same test cannot read the output of an
        // earlier one.
        fs::remove(out());
        fs::remove(err());
        return result;
    }

    // Lists the names directly in the scratch folder, without descending into subfolders. Tests
    // compare the set before and after a run to show that nothing was left behind.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The captures lie beside the scratch folder, not in it, so files() does not count them. They
    // carry the folder's name, which keeps those of different folders apart.
    std::string out() const { return (m_dir.path().parent_path() / (name() + ".out")).string(); }
    std::string err() const { return (m_dir.path().parent_path() / (name() + ".err")).string(); }
    std::string name() const { return m_dir.path().filename().string(); }

    scratch_dir m_dir;
};

// Status 0 means every program passed, and also answers --help and --version. Status 1 means some
// program failed, could not be read or did not assemble. Status 2 means the arguments or the case
// file were no good.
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
    // One program that passes, one that fails a case and one that does not assemble show the three
    // forms a program can take in the report.
    const command_result r = check("sum.cases sum.asm last.asm broken.asm");
    EXPECT_EQ(r.status, 1);
    // The 13 instructions are two laps of READ, BZ, STO, B for 3 and 4, which is 8, then READ, BZ,
    // LOAD, PRINT and STOP. The terminal counts values from 1, where the JSON report counts from
    // 0.
    EXPECT_EQ(r.out,
              "sum.asm  3/3  PASS  4/4 points\n"
              "last.asm  2/3  FAIL  3/4 points\n"
              "  small (sum.cases:2)\n"
              "    inbox:    3 4 0\n"
              "    expected: [007]\n"
              "    actual:   [004]\n"
              "    why:      printed a different value (value 1)\n"
              "    halt:     Program Done after 13 instructions\n"
              "broken.asm  0/3  FAIL  0/4 points\n"
              "  does not assemble\n"
              "  unknown mnemonic JUMP on line 0\n"
              "  assemble_data failed, program aborted\n"
              "1 passed, 2 failed\n");
    // Failed programs are results, not errors of the command, so their messages stay in the report
    // and standard error is empty.
    EXPECT_EQ(r.err, "");
}

// On a terminal the verdicts are coloured, unless NO_COLOR says otherwise.
TEST_F(CheckCommand, ColourOnlyOnATerminalWithoutNoColor) {
    // The script tool runs the command on a pseudo-terminal, and its -e option hands on the
    // command's exit status. What the terminal showed goes to the capture file. A terminal may
    // also change line endings, so the tests look for pieces of text and not for the whole.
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
    // The sequences are the usual terminal codes: 32 turns the text green, 31 red, and 0 goes back
    // to normal.
    EXPECT_NE(coloured.find("\033[32mPASS\033[0m"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\033[31mFAIL\033[0m"), std::string::npos) << coloured;
    // With NO_COLOR set there may be no escape character at all, which also rules out sequences
    // around other words.
    EXPECT_EQ(onTerminal("NO_COLOR=1").find('\033'), std::string::npos);
    // Not a terminal: no colour either.
    EXPECT_EQ(check("sum.cases sum.asm last.asm").out.find('\033'), std::string::npos);
}

TEST_F(CheckCommand, QuietPrintsOnlyTheSummary) {
    EXPECT_EQ(check("--quiet sum.cases sum.asm last.asm").out, "1 passed, 1 failed\n");
}

// Runs the same 40 programs with one job and with eight. Whichever finishes first, the results
// must come out in the order of the arguments.
TEST_F(CheckCommand, OrderOfResultsDoesNotDependOnTheNumberOfJobs) {
    std::string programs;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "p" + std::to_string(i) + ".asm";
        // Every third program, beginning with p0, is the faulty one. That gives 14 failures among
        // 26 passes, so a result in the wrong place changes the text.
        writeFile(m_dir / name, i % 3 == 0 ? kLastSource : kSumSource);
        programs += " " + name;
    }
    const command_result one = check("-j 1 --json one.json sum.cases" + programs);
    const command_result many = check("-j 8 --json many.json sum.cases" + programs);
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.out, many.out);
    // Compared byte for byte, so this report can hold nothing that varies between runs, such as
    // elapsed times.
    EXPECT_EQ(readFile(m_dir / "one.json"), readFile(m_dir / "many.json"));
    // rfind with position 0 can match only at the very start, so this checks that the first
    // argument is reported first.
    EXPECT_EQ(one.out.rfind("p0.asm  2/3  FAIL  3/4 points\n", 0), 0u);
}

TEST_F(CheckCommand, JunitReportIsValidAndReadsBack) {
    ASSERT_EQ(check("--junit report.xml sum.cases sum.asm last.asm broken.asm").status, 1);
    // xmllint checks the report against the JUnit schema and exits with 0 only if it is valid. Its
    // messages are dropped, and the report itself is shown on failure instead.
    const std::string lint = "xmllint --noout --schema '" + std::string(JUNIT_XSD) + "' '" +
                             (m_dir / "report.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(lint.c_str()), 0) << readFile(m_dir / "report.xml");

    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((m_dir / "report.xml").c_str()));
    const pugi::xml_node all = document.child("testsuites");
    // The program that does not assemble is one error, not a failure of each case.
    EXPECT_EQ(all.attribute("tests").as_int(), 7);
    // Three cases each for sum.asm and last.asm and one entry for broken.asm make the 7 tests. The
    // one failure is the case small of last.asm.
    EXPECT_EQ(all.attribute("failures").as_int(), 1);
    EXPECT_EQ(all.attribute("errors").as_int(), 1);
    std::vector<std::string> suites;
    for (const pugi::xml_node suite : all.children("testsuite")) {
        suites.push_back(suite.attribute("name").value());
        // broken.asm has a single testcase that carries the error, whereas the other suites have
        // one for each of the three cases.
        EXPECT_EQ(
            std::distance(suite.children("testcase").begin(), suite.children("testcase").end()),
            suites.back() == "broken.asm" ? 1 : 3);
    }
    EXPECT_EQ(suites, (std::vector<std::string>{"sum.asm", "last.asm", "broken.asm"}));
    const pugi::xml_node last = all.find_child_by_attribute("testsuite", "name", "last.asm");
    EXPECT_EQ(last.attribute("failures").as_int(), 1);
    const pugi::xml_node small = last.find_child_by_attribute("testcase", "name", "small");
    EXPECT_STREQ(small.child("failure").attribute("message").value(), "printed a different value");
    EXPECT_NE(std::string(small.child("failure").text().get()).find("actual:   [004]"),
              std::string::npos);
    // A pugixml node that does not exist converts to false. The same null nodes answer lookups
    // with empty values, so a missing element fails an expectation here and does not crash the
    // test.
    EXPECT_FALSE(last.find_child_by_attribute("testcase", "name", "empty").child("failure"));
    const pugi::xml_node broken = all.find_child_by_attribute("testsuite", "name", "broken.asm");
    EXPECT_EQ(broken.attribute("tests").as_int(), 1);
    EXPECT_EQ(broken.attribute("failures").as_int(), 0);
    EXPECT_EQ(broken.attribute("errors").as_int(), 1);
    const pugi::xml_node error = broken.child("testcase").child("error");
    EXPECT_STREQ(error.attribute("message").value(), "does not assemble");
    EXPECT_NE(std::string(error.text().get()).find("unknown mnemonic JUMP on line 0"),
              std::string::npos);
    EXPECT_FALSE(broken.child("testcase").child("failure"));
}

// The name holds a control character and a byte that is not UTF-8, neither of which XML can carry
// even when escaped, besides the characters that do need escaping.
TEST_F(CheckCommand, JunitReportStaysValidForAnyFileName) {
    const std::string odd = "odd \x01<&>\"\xff name.asm";
    writeFile(m_dir / odd, kSumSource);
    // The shell's printf rebuilds the two odd bytes from their octal forms, 001 and 377. The
    // double quotes around it keep the name, which has spaces, one argument.
    ASSERT_EQ(
        check("--junit report.xml sum.cases \"$(printf 'odd \\001<&>\"\\377 name.asm')\"").status,
        0);
    const std::string lint = "xmllint --noout --schema '" + std::string(JUNIT_XSD) + "' '" +
                             (m_dir / "report.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(lint.c_str()), 0) << readFile(m_dir / "report.xml");
}

// The weight of a case becomes its max_score. last.asm fails small, so it gets 0 of 1, 1 of 1 and
// 2 of 2, which adds up to 3.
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

// With several programs the same case name would occur more than once, so the program goes before
// it. Tests follow the programs and then the cases: index 5 is the third case of the second
// program. The program that does not assemble adds nothing to the 4 points of sum.asm.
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
    // The three programs are one that passes, one that fails a case and one that cannot be read,
    // so the summary counts 1 passed and 2 failed.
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
    // Counted from zero. The same difference appears as value 1 in the terminal report.
    EXPECT_EQ(small["first_difference"], 0);
    EXPECT_EQ(small["halt"], "done");
    EXPECT_EQ(small["halt_message"], "Program Done");
    // STOP is the seventh instruction of last.asm and lies at address 6, where the counter is
    // left. The calculator still holds the 4 that LOAD brought in for PRINT.
    EXPECT_EQ(small["counter"], 6);
    EXPECT_EQ(small["calculator"], 4);
    EXPECT_EQ(small["positive_light"], true);
    EXPECT_EQ(report["programs"][2]["error"], "You Entered An Incorrect File Name or Path");
    // A program that could not run still has a result a case, each failed for its reason.
    for (const auto& program : report["programs"]) {
        // Checked for all three programs, so a reader can match results to cases by index without
        // treating a program that did not run as special. It also ensures that the loop below has
        // something to go through.
        EXPECT_EQ(program["results"].size(), program["cases_total"].get<std::size_t>())
            << program["program"];
    }
    const auto& missing = report["programs"][2]["results"];
    for (std::size_t i = 0; i < missing.size(); ++i) {
        EXPECT_EQ(missing[i]["name"], report["cases"][i]["name"]);
        EXPECT_EQ(missing[i]["passed"], false);
        EXPECT_EQ(missing[i]["reason"], "You Entered An Incorrect File Name or Path");
        EXPECT_EQ(missing[i]["outbox"], nlohmann::json::array());
        // Null and not a halt name, because no instruction of this program was ever run.
        EXPECT_TRUE(missing[i]["halt"].is_null());
    }
}

// A name with a comma has to be quoted to stay one field. The student is the file name without its
// extension, and it is quoted by the same rule.
TEST_F(CheckCommand, CsvHasOneRowAProgram) {
    writeFile(m_dir / "a,b.asm", kSumSource);
    ASSERT_EQ(check("--csv r.csv sum.cases sum.asm last.asm a,b.asm").status, 1);
    EXPECT_EQ(readFile(m_dir / "r.csv"),
              "name,passed,total,score,max_score,student\n"
              "sum.asm,3,3,4,4,sum\n"
              "last.asm,2,3,3,4,last\n"
              "\"a,b.asm\",3,3,4,4,\"a,b\"\n");
}

// A spreadsheet would run a name that starts like a formula; a name is always text there,
// and the counts and scores beside it stay numbers.
TEST_F(CheckCommand, CsvNamesThatLookLikeFormulasAreText) {
    // An apostrophe goes in front when a name begins with =, +, -, @, a tab or a carriage return,
    // and the field is then quoted. Quotes inside it are doubled as CSV requires. In the last row
    // the = is not the first character, so the name stays as it is.
    const struct {
        const char* file;
        const char* row;
    } rows[] = {
        {"=HYPERLINK(\"x\").asm",
         "\"'=HYPERLINK(\"\"x\"\").asm\",3,3,4,4,\"'=HYPERLINK(\"\"x\"\")\"\n"},
        {"=1+2.asm", "\"'=1+2.asm\",3,3,4,4,\"'=1+2\"\n"},
        {"+1.asm", "\"'+1.asm\",3,3,4,4,\"'+1\"\n"},
        {"-1.asm", "\"'-1.asm\",3,3,4,4,\"'-1\"\n"},
        {"@SUM(A1).asm", "\"'@SUM(A1).asm\",3,3,4,4,\"'@SUM(A1)\"\n"},
        {"\tx.asm", "\"'\tx.asm\",3,3,4,4,\"'\tx\"\n"},
        {"\rx.asm", "\"'\rx.asm\",3,3,4,4,\"'\rx\"\n"},
        {"a=1-2.asm", "a=1-2.asm,3,3,4,4,a=1-2\n"},
    };
    for (const auto& row : rows) {
        writeFile(m_dir / row.file, kSumSource);
        // These names hold quotes, brackets and control characters that the shell would otherwise
        // interpret or split at.
        ASSERT_EQ(check("--csv r.csv sum.cases " + shellQuoted(row.file)).status, 0) << row.file;
        EXPECT_EQ(readFile(m_dir / "r.csv"),
                  std::string("name,passed,total,score,max_score,student\n") + row.row)
            << row.file;
    }
}

TEST_F(CheckCommand, CsvScoresAreWeightedAndNameTheStudent) {
    // Decimal weights add up as written, not as their binary sums.
    writeFile(m_dir / "tenths.cases",
              "a: 1 0 -> 1 weight=0.1\nb: 2 0 -> 2 weight=0.2\nc: 3 4 0 -> 7 weight=0\n");
    // In binary, 0.1 + 0.2 gives 0.30000000000000004, but the row must say 0.3. Case c has no
    // weight: last.asm fails it, keeps its full score and still counts 2 of 3, and the exit status
    // is still 1.
    ASSERT_EQ(check("--csv r.csv tenths.cases sum.asm last.asm").status, 1);
    EXPECT_EQ(readFile(m_dir / "r.csv"),
              "name,passed,total,score,max_score,student\n"
              "sum.asm,3,3,0.3,0.3,sum\n"
              "last.asm,2,3,0.3,0.3,last\n");

    // Everyone handed in sum.asm in a folder of their own: the folder names the student.
    for (const char* student : {"ana", "ben"}) {
        // Both files have the same name, so the file name alone could not tell the students apart.
        fs::create_directories(m_dir / "class" / student);
        writeFile(m_dir / "class" / student / "sum.asm",
                  student == std::string("ana") ? kSumSource : kLastSource);
    }
    // broken.asm is the only file with its name, so its row still takes the student from the file
    // name while the other two take theirs from the folder.
    ASSERT_EQ(check("--csv r.csv sum.cases class/ana/sum.asm class/ben/sum.asm broken.asm").status,
              1);
    EXPECT_EQ(readFile(m_dir / "r.csv"),
              "name,passed,total,score,max_score,student\n"
              "class/ana/sum.asm,3,3,4,4,ana\n"
              "class/ben/sum.asm,2,3,3,4,ben\n"
              "broken.asm,0,3,0,4,broken\n");
}

TEST_F(CheckCommand, TableShowsEachProgramOnOneRowWithTheClassAverages) {
    const command_result r = check("--table sum.cases sum.asm last.asm broken.asm");
    EXPECT_EQ(r.status, 1);
    // The points are 4, 3 and 0. The median is the middle one, 3, and the mean is 7 / 3, shown as
    // 2.33, which is 58.3% of 4.
    EXPECT_EQ(r.out,
              "program     cases  points  percent  failed\n"
              "sum.asm       3/3     4/4     100%\n"
              "last.asm      2/3     3/4      75%  small\n"
              "broken.asm    0/3     0/4       0%  (does not assemble)\n"
              "median 3/4 points (75%), mean 2.33/4 points (58.3%)\n"
              "1 passed, 2 failed\n");
    // Quiet wins over the table and leaves only the summary.
    EXPECT_EQ(check("--table --quiet sum.cases sum.asm last.asm").out, "1 passed, 1 failed\n");

    // An even class has the middle two's mean for its median; columns count characters, so
    // a name in UTF-8 lines up; a row names the first ten failed cases and counts the rest.
    std::string many;
    // last.asm prints 2 where 3 is expected, so it fails all twelve cases: ten are named and 2
    // more are counted.
    for (int i = 1; i <= 12; ++i) {
        many += "c" + std::to_string(i) + ": 1 2 0 -> 3\n";
    }
    writeFile(m_dir / "many.cases", many);
    // The letter takes two bytes but one column. Padding by bytes would shift the rest of its row
    // by one place. Its 12 points and the 0 of last.asm give a median of 6.
    writeFile(m_dir / "\xc3\xbc.asm", kSumSource);
    EXPECT_EQ(
        check("--table many.cases last.asm \xc3\xbc.asm").out,
        "program   cases  points  percent  failed\n"
        "last.asm   0/12    0/12       0%  c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, and 2 more\n"
        "\xc3\xbc.asm     12/12   12/12     100%\n"
        "median 6/12 points (50%), mean 6/12 points (50%)\n"
        "1 passed, 1 failed\n");
}

TEST_F(CheckCommand, JunitTimesEverySuiteAndCase) {
    // B 00 runs to its limit: a case that takes measurable time.
    writeFile(m_dir / "loop.zem", machineFileText({600}));
    // Both cases expect the limit, so loop.zem passes them. quick ends after one instruction and
    // spin after three million.
    writeFile(m_dir / "spin.cases",
              "quick: -> ! limit max-steps=1\nspin: -> ! limit max-steps=3000000\n");
    // The status is 1 because missing.zem cannot be read. It is there so that a suite that never
    // ran must have a valid time as well.
    ASSERT_EQ(check("--junit r.xml spin.cases loop.zem missing.zem").status, 1);
    const std::string lint = "xmllint --noout --schema '" + std::string(JUNIT_XSD) + "' '" +
                             (m_dir / "r.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(lint.c_str()), 0) << readFile(m_dir / "r.xml");

    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((m_dir / "r.xml").c_str()));
    // Reads the time of a node and checks its form on the way, so every suite, case and total
    // passed through here is checked for plain decimals.
    const auto seconds = [](pugi::xml_node node) {
        const std::string time = node.attribute("time").value();
        // Seconds in plain decimals, as JUnit readers parse them: no exponent, no unit.
        EXPECT_TRUE(!time.empty() && time.find_first_not_of("0123456789.") == std::string::npos)
            << node.name() << " " << node.attribute("name").value() << ": \"" << time << "\"";
        return node.attribute("time").as_double();
    };
    const pugi::xml_node all = document.child("testsuites");
    double suites = 0;
    for (const pugi::xml_node suite : all.children("testsuite")) {
        const double suiteTime = seconds(suite);
        double cases = 0;
        for (const pugi::xml_node testcase : suite.children("testcase")) {
            cases += seconds(testcase);
        }
        // A suite takes at least as long as its cases together. The small slack allows for the
        // rounding of each printed time.
        EXPECT_GE(suiteTime + 1e-5, cases) << suite.attribute("name").value();
        suites += suiteTime;
    }
    // The total is the sum of the suites' times, not a separate measurement of the whole run,
    // within the same rounding.
    EXPECT_NEAR(seconds(all), suites, 1e-5);
    const pugi::xml_node loop = all.find_child_by_attribute("testsuite", "name", "loop.zem");
    // Only spin has to show a time above zero. quick may be too short for the printed digits.
    EXPECT_GT(
        loop.find_child_by_attribute("testcase", "name", "spin").attribute("time").as_double(),
        0.0);
}

TEST_F(CheckCommand, HtmlPageNeedsNothingFromOutside) {
    ASSERT_EQ(check("--html r.html sum.cases sum.asm last.asm broken.asm").status, 1);
    const std::string page = readFile(m_dir / "r.html");
    // The document type must be the very first text of the page, or browsers fall back to their
    // quirks mode.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    // These are the usual ways for a page to load something: scripts, linked styles, images, style
    // imports and absolute addresses. None may occur even as text, which the file names used here
    // do not bring in.
    for (const char* outside : {"<script", "<link", "src=", "url(", "@import", "http:", "https:"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    EXPECT_NE(page.find("@media print"), std::string::npos);
}

// A long outbox shows the stretch around its first difference, and where the actual one
// ended.
TEST_F(CheckCommand, HtmlOutboxesShowTheStretchAroundTheFirstDifference) {
    // With the 7 in front, 31 values are expected, but the program prints only the 7. The first
    // difference is therefore row 2, where the actual outbox has already ended.
    std::string expected;
    for (int i = 1; i <= 30; ++i) {
        expected += " " + std::to_string(i);
    }
    writeFile(m_dir / "long.cases", "long: 3 4 0 -> 7" + expected + "\n");
    ASSERT_EQ(check("--html r.html long.cases sum.asm").status, 1);
    const std::string page = readFile(m_dir / "r.html");
    // Builds the cells of one row without its opening tag, so that a check can put a plain or a
    // marked tag in front. Row numbers count from 1, and since a 7 comes first, row n expects n -
    // 1.
    const auto row = [](int number, const std::string& expectedValue,
                        const std::string& actualValue) {
        return "<td class=\"number\">" + std::to_string(number) + "</td><td>" + expectedValue +
               "</td><td>" + actualValue + "</td></tr>";
    };
    EXPECT_NE(page.find("<tr>" + row(1, "007", "007")), std::string::npos) << page;
    // Only the first missing value is marked and says (end). The rows after it leave the actual
    // cell empty.
    EXPECT_NE(page.find("<tr class=\"difference\">" + row(2, "001", "(end)")), std::string::npos);
    EXPECT_NE(page.find("<tr>" + row(3, "002", "")), std::string::npos);
    EXPECT_NE(page.find("<tr>" + row(12, "011", "")), std::string::npos);
    EXPECT_EQ(page.find(row(13, "012", "")), std::string::npos);
    // Row 12 is the last one shown, ten rows after the difference. A row with an ellipsis must
    // follow it directly in place of the remaining values.
    EXPECT_NE(page.find(row(12, "011", "") + "<tr><td>…</td>"), std::string::npos);
}

// The page as a browser reads it: every name is text, nothing of it markup.
TEST_F(CheckCommand, HtmlReportReadsInABrowser) {
    if (std::string(CHROMIUM).empty()) {
        GTEST_SKIP() << "chromium is not installed (scripts/install-dependencies installs it): "
                        "the HTML report is not opened in a browser";
    }
    // The case that trips most programs comes last in the file and first on the page.
    writeFile(m_dir / "order.cases",
              "empty: 0 -> 0\n<one>: 5 0 -> 5 weight=2\nsmall: 3 4 0 -> 7\n");
    // The name would open an italic element if it reached the page unescaped, and the case <one>
    // would do the same with an unknown element.
    const std::string odd = "<i>odd&name.asm";
    writeFile(m_dir / odd, kLastSource);
    ASSERT_EQ(
        check("--html r.html order.cases sum.asm last.asm broken.asm " + shellQuoted(odd)).status,
        1);
    // The browser parses the page and writes out the resulting document. Text is escaped again on
    // the way out, while anything that had been read as markup would appear as an element. Its
    // profile is kept in the scratch folder.
    const std::string command = "cd '" + m_dir.path().string() + "' && '" + CHROMIUM +
                                "' --headless --no-sandbox --disable-gpu --user-data-dir=profile "
                                "--dump-dom file://" +
                                (m_dir / "r.html").string() + " >dom.html 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string dom = readFile(m_dir / "dom.html");
    const auto has = [&dom](const std::string& text) {
        return dom.find(text) != std::string::npos;
    };
    // Compares the first places where the two texts occur, and needs the first text to be there at
    // all.
    const auto before = [&dom](const std::string& a, const std::string& b) {
        return dom.find(a) != std::string::npos && dom.find(a) < dom.find(b);
    };
    EXPECT_TRUE(has("<title>brimlow-check: order.cases</title>")) << dom;
    EXPECT_TRUE(has("<td>&lt;i&gt;odd&amp;name.asm</td>"));
    EXPECT_FALSE(has("<i>"));
    EXPECT_FALSE(has("<one>"));
    // The class table, in the programs' order, with points and the failed cases' names.
    EXPECT_TRUE(
        has("<tr class=\"pass\"><td>sum.asm</td><td class=\"number\">3/3</td>"
            "<td class=\"number\">4/4</td><td class=\"number\">100%</td>"));
    EXPECT_TRUE(
        has("<td>last.asm</td><td class=\"number\">2/3</td><td class=\"number\">3/4</td>"
            "<td class=\"number\">75%</td><td class=\"verdict\">FAIL</td><td>small</td>"));
    EXPECT_TRUE(before("<td>sum.asm</td>", "<td>last.asm</td>"));
    EXPECT_TRUE(before("<td>last.asm</td>", "<td>broken.asm</td>"));
    // The four programs earn 4, 3, 0 and 3 points, the oddly named one being a copy of last.asm.
    // The middle two are both 3, and the mean is 10 / 4 = 2.5, which is 62.5%.
    EXPECT_TRUE(has("median 3/4 points (75%), mean 2.5/4 points (62.5%)"));
    // The histogram: ten bars, the two at 75% and the one at 100% among them.
    std::size_t bars = 0;
    // Each search starts one character after the last match, so every bar is counted once.
    for (std::size_t at = 0; (at = dom.find("<rect class=\"bar\"", at)) != std::string::npos;
         ++at) {
        ++bars;
    }
    EXPECT_EQ(bars, 10u);
    // Both copies of the faulty program have 75% and fall into this bar. The last bar includes
    // 100%, so sum.asm has a place there, and broken.asm is alone in the first.
    EXPECT_TRUE(has("<title>70–79%: 2</title>"));
    EXPECT_TRUE(has("<title>90–100%: 1</title>"));
    EXPECT_TRUE(has("<title>0–9%: 1</title>"));
    // The pass rates, the case that tripped most first.
    const std::size_t cases = dom.find("<section id=\"cases\">");
    ASSERT_NE(cases, std::string::npos);
    // small is passed by sum.asm only, 1 of 4, and empty by all but broken.asm, 3 of 4. The lower
    // rate must come first although empty is the first case in the file. The search starts at this
    // section, so the class table above cannot answer for it.
    EXPECT_LT(dom.find("<td>small</td><td>order.cases:3</td><td class=\"number\">1/4</td>", cases),
              dom.find("<td>empty</td><td>order.cases:1</td><td class=\"number\">3/4</td>", cases));
    // Each failed case with both outboxes, the first difference marked; no passed program.
    const std::size_t failures = dom.find("<section id=\"failures\">");
    ASSERT_NE(failures, std::string::npos);
    // Searched from the failures section onwards, because sum.asm does appear earlier, in the
    // class table.
    EXPECT_EQ(dom.find("<h3>sum.asm</h3>", failures), std::string::npos);
    EXPECT_NE(dom.find("<h3>last.asm</h3>", failures), std::string::npos);
    EXPECT_NE(
        dom.find(
            "<tr class=\"difference\"><td class=\"number\">1</td><td>007</td><td>004</td></tr>",
            failures),
        std::string::npos);
    // A program that does not assemble gets its reason once under its name, not once for each
    // case.
    EXPECT_NE(dom.find("<h3>broken.asm</h3><p class=\"fail-text\">does not assemble</p>", failures),
              std::string::npos);
}

// Each pair of name.inbox.txt and name.outbox.txt is one case worth a point. Values stand one to a
// line, with either kind of line ending, and may be written with leading zeros as the machine
// prints them: 007 is 7 and -007 is the sum of -3 and -4.
TEST_F(CheckCommand, FolderOfPairsWorksLikeACaseFile) {
    fs::create_directory(m_dir / "cases");
    writeFile(m_dir / "cases/small.inbox.txt", "3\r\n4\r\n0\r\n");
    writeFile(m_dir / "cases/small.outbox.txt", "007\r\n");
    writeFile(m_dir / "cases/negative.inbox.txt", "-3\n-4\n0\n");
    writeFile(m_dir / "cases/negative.outbox.txt", "-007\n");
    EXPECT_EQ(check("cases sum.asm").out, "sum.asm  2/2  PASS  2/2 points\n1 passed, 0 failed\n");
}

TEST_F(CheckCommand, SimilarListsCopiesBeforeTheSummaryAndInTheJson) {
    // sum.zem is sum.asm by hand; last.asm leaves out the ADD; broken.asm has no code.
    const command_result r = check(
        "--similar --json r.json --html r.html sum.cases sum.asm last.asm broken.asm "
        "sum.zem");
    // The exit status still speaks of the cases alone: it is 1 because last.asm and broken.asm
    // fail, not because two programs are alike.
    EXPECT_EQ(r.status, 1);
    const std::string pairs =
        "Similar programs (the same code once names, comments and the order of data are set "
        "aside):\n"
        "  100%  sum.asm  sum.zem  (same code)\n"
        "   77%  sum.asm  last.asm  (2 changes)\n"
        "   77%  last.asm  sum.zem  (2 changes)\n"
        "2 passed, 2 failed\n";
    // Only the end of the output is compared, since the results of the programs come before it.
    // The size is checked first because the subtraction below would wrap around on a shorter text.
    ASSERT_GE(r.out.size(), pairs.size());
    EXPECT_EQ(r.out.substr(r.out.size() - pairs.size()), pairs);
    const auto report = nlohmann::json::parse(readFile(m_dir / "r.json"));
    // Three programs have code, which makes three pairs. broken.asm is in none of them.
    ASSERT_EQ(report["similar"].size(), 3u);
    EXPECT_EQ(report["similar"][0]["programs"], nlohmann::json({"sum.asm", "sum.zem"}));
    // No changes and a score of 1.0 are the JSON form of the line that says same code.
    EXPECT_EQ(report["similar"][0]["changes"], 0);
    EXPECT_EQ(report["similar"][0]["score"], 1.0);
    const std::string page = readFile(m_dir / "r.html");
    const auto similarAt = page.find("<section id=\"similar\">");
    ASSERT_NE(similarAt, std::string::npos);
    EXPECT_NE(page.find("<tr><td>sum.asm</td><td>sum.zem</td><td class=\"number\">100%</td>"
                        "<td>same code</td></tr>",
                        similarAt),
              std::string::npos);

    // Only sum.asm has code here, so there is no pair to compare. The heading still appears, with
    // none after it.
    const std::string none = check("--similar sum.cases sum.asm broken.asm").out;
    EXPECT_EQ(none.substr(none.rfind("Similar")), "Similar programs: none\n1 passed, 1 failed\n");

    // Without it, nothing changes.
    EXPECT_EQ(check("--json r.json sum.cases sum.asm sum.zem").out.find("Similar"),
              std::string::npos);
    // The run just above wrote r.json anew, so this reads a report made without the option. The
    // key is absent, not an empty list.
    EXPECT_FALSE(nlohmann::json::parse(readFile(m_dir / "r.json")).contains("similar"));
}

// Editors on Windows begin a file with a byte-order mark; whichever file has one, the
// check goes as without it.
TEST_F(CheckCommand, AByteOrderMarkOnAnyFileChangesNothing) {
    // These three bytes are the byte-order mark in UTF-8.
    const std::string mark = "\xEF\xBB\xBF";
    // Drops the comment on the first line so that the mark comes right before the .zem header. In
    // front of a comment it might pass unnoticed.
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
        {"marked.cases", mark + kCases, "marked.cases sum.asm", "sum.asm  3/3  PASS  4/4 points\n"},
        {"marked.asm", mark + sourceFromItsHeader, "sum.cases marked.asm",
         "marked.asm  3/3  PASS  4/4 points\n"},
        {"marked.zem", mark + machineFileText({901, 705, 108, 308, 600, 508, 902, 0, 0}),
         "sum.cases marked.zem", "marked.zem  3/3  PASS  4/4 points\n"},
        {"pair/small.inbox.txt", mark + "3\n4\n0\n", "pair sum.asm", "sum.asm  1/1  PASS  1/1 points\n"},
        {"pair/small.outbox.txt", mark + "007\n", "pair sum.asm", "sum.asm  1/1  PASS  1/1 points\n"},
    };
    // An unmarked pair comes first, because the last two rows mark one half of it each and need
    // the other half as it is.
    writeFile(m_dir / "pair/small.inbox.txt", "3\n4\n0\n");
    writeFile(m_dir / "pair/small.outbox.txt", "007\n");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // The earlier bytes are put back at the end of the turn, so exactly one file of the pair
        // has a mark at a time.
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
    // The second line is wrong because 1000 lies outside the range of -500 to 499. The first line
    // is a good case, and yet it must not run either.
    writeFile(m_dir / "bad.cases", "ok: 1 0 -> 1\r\nbig: 1000 0 -> 1\r\n");
    const std::set<std::string> before = files();
    const command_result r = check("--json r.json --junit r.xml bad.cases sum.asm");
    EXPECT_EQ(r.status, 2);
    // Nothing on standard output shows that no program was graded before the error was found.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "bad.cases:2: inbox values must be -500 to 499\n");
    EXPECT_EQ(files(), before);
}

TEST_F(CheckCommand, HostileProgramsFailWithAMessageAndNothingIsWritten) {
    fs::create_directory(m_dir / "folder.asm");
    // The multiplier is odd, so every stretch of 256 bytes holds each byte value once, the zero
    // byte and all control characters included.
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>(i * 7919 % 256);
    }
    writeFile(m_dir / "binary.asm", binary);
    writeFile(m_dir / "binary.zem", binary);
    writeFile(m_dir / "notes.txt", "hello");
    writeFile(m_dir / "empty.zem", "");
    const std::set<std::string> before = files();
    // Six programs that cannot run: one is missing, one is a folder, two hold binary data, one has
    // an unknown extension and one is empty. Each must count as failed without keeping the others
    // from being tried.
    const command_result r = check(
        "-q --json r.json sum.cases missing.asm folder.asm binary.asm binary.zem notes.txt "
        "empty.zem");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "0 passed, 6 failed\n");
    std::set<std::string> after = files();
    // r.json is the only new name allowed. Once it is taken out, the folder must look as it did
    // before the run.
    EXPECT_EQ(after.erase("r.json"), 1u);
    EXPECT_EQ(after, before);
    const auto report = nlohmann::json::parse(readFile(m_dir / "r.json"));
    EXPECT_EQ(report["programs"][0]["error"], "You Entered An Incorrect File Name or Path");
    // A folder gets the same message as a file that does not exist.
    EXPECT_EQ(report["programs"][1]["error"], "You Entered An Incorrect File Name or Path");
    EXPECT_EQ(report["programs"][2]["error"], "does not assemble");
    EXPECT_EQ(report["programs"][4]["error"],
              "is neither a source (.asm) nor a machine file (.zem)");
}

// Whatever keeps the case file from giving any case ends with status 2, before a program is
// graded. The last row passes a source file as the case file, and its first line has no arrow.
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
        // Only the start is compared, as a file with several bad lines may report more of them
        // after the first.
        EXPECT_EQ(r.err.substr(0, std::string(row.message).size()), row.message) << r.err;
    }
}

TEST_F(CheckCommand, AHundredThousandCasesGiveACorrectReport) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) {
        // The first number runs from -100 to 99, with 1 in place of 0, because a 0 there would end
        // the input at once. For i = 100 the case is 1 2 0 -> 3. A second number of 0 does no
        // harm: the sum is then the first number alone.
        const int a = i % 200 - 100 == 0 ? 1 : i % 200 - 100;
        const int b = i % 7;
        text +=
            std::to_string(a) + " " + std::to_string(b) + " 0 -> " + std::to_string(a + b) + "\r\n";
    }
    writeFile(m_dir / "many.cases", text);
    const command_result r = check("--csv r.csv many.cases sum.asm last.asm");
    EXPECT_EQ(r.status, 1);
    // last.asm fails every case whose second number is not 0, so its part of the report is very
    // long. Only the beginning and the summary are checked.
    EXPECT_EQ(r.out.rfind("sum.asm  100000/100000  PASS  100000/100000 points\nlast.asm  ", 0), 0u);
    EXPECT_NE(r.out.find("\n1 passed, 1 failed\n"), std::string::npos);
}

TEST_F(CheckCommand, RunawayAndEndlessPrintersAreStopped) {
    // PRINT, B 00; B 00.
    writeFile(m_dir / "printer.zem", machineFileText({902, 600}));
    writeFile(m_dir / "loop.zem", machineFileText({600}));
    writeFile(m_dir / "short.cases", "quiet: 0 -> 0\n");
    // The two ways not to stop are told apart: printer.zem is cut off at its second value because
    // one is expected, while loop.zem prints nothing and has to use up the whole limit.
    const command_result r =
        check("--max-steps 100000 --json r.json short.cases printer.zem loop.zem");
    EXPECT_EQ(r.status, 1);
    const auto report = nlohmann::json::parse(readFile(m_dir / "r.json"));
    const auto& printer = report["programs"][0]["results"][0];
    EXPECT_EQ(printer["halt"], "printed-more");
    EXPECT_EQ(printer["reason"], "printed more than expected");
    // The value past the end is kept, so the report can show what was printed too much.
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
    // Running out of memory would end the command in another way than with the status for a failed
    // case. The limit is given to the shell in units of 1024 bytes, so 262144 is 256 MB.
    EXPECT_EQ(r.status, 1) << r.err;
    const auto report = nlohmann::json::parse(readFile(m_dir / "r.json"));
    // The program is stopped at its second value, long before the limit of 200 million
    // instructions, so next to nothing has to be stored.
    EXPECT_EQ(report["programs"][0]["results"][0]["halt"], "printed-more");
}

TEST_F(CheckCommand, ManyProgramsWithAJsonReportHoldTheExpectedOutboxOnce) {
#ifdef CHECK_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    // READ, BZ 04, PRINT, B 00; STOP: prints its inbox up to the 0.
    writeFile(m_dir / "copy.zem", machineFileText({901, 704, 902, 600, 0}));
    std::string values;
    // The values run from 1 to 400 over and over and are never 0, which would end the copying
    // early. The single 0 is added after the last one.
    for (int v = 0; v < 1'000'000; ++v) {
        values += std::to_string(v % 400 + 1) + " ";
    }
    // Each value takes the four instructions of one lap, and the 0 takes three more, about 4
    // million in all. The case therefore sets its own limit of 10 million.
    writeFile(m_dir / "big.cases", "big: " + values + "0 -> " + values + "max-steps=10000000\n");
    // A report built whole would hold each program's outbox, some 500 MB for the eight;
    // the address space is 256 MB.
    std::string arguments = "-q -j 2 --json r.json big.cases";
    // The same file is given eight times. Each mention counts as a program of its own, with its
    // own result.
    for (int p = 0; p < 8; ++p) {
        arguments += " copy.zem";
    }
    const command_result r = check(arguments, "ulimit -v 262144 &&");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "8 passed, 0 failed\n");
    // The report is large, so only its first 200 and last 6 bytes are read.
    std::ifstream report(m_dir / "r.json");
    std::string head(200, '\0');
    report.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_NE(head.find("\"programs\": 8,\n    \"passed\": 8,"), std::string::npos) << head;
    // The closing bracket and brace with their spaces and line ends are exactly 6 bytes. Finding
    // them at the end shows that the report was written to its end.
    report.seekg(-6, std::ios::end);
    std::string tail(6, '\0');
    report.read(tail.data(), 6);
    EXPECT_EQ(tail, "  ]\n}\n");
}

TEST_F(CheckCommand, EndlessInboxOfAFolderPairStopsAtTheCaseFileCap) {
    // Long lines of one value each: the value cap alone would read gigabytes first.
    fs::create_directory(m_dir / "pairs");
    writeFile(m_dir / "pairs/a.outbox.txt", "5\n");
    // A named pipe has no size to look up beforehand, so the limit has to act while the file is
    // being read.
    ASSERT_EQ(mkfifo((m_dir / "pairs/a.inbox.txt").c_str(), 0600), 0);
    // The writer repeats a 5 padded with zeros to 400 digits, so each value costs 401 bytes and
    // the limit on size is reached before the one on values. It runs in the background, since
    // opening the pipe waits for a reader, and it ends once the check closes its side.
    const command_result r =
        check("pairs sum.asm", "(yes $(printf %0400d 5) >pairs/a.inbox.txt 2>/dev/null &) &&");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "pairs/a.inbox.txt: is too large for an inbox file\n");
}

TEST_F(CheckCommand, ReportsNeverOverwriteInputsOrEachOther) {
    // Kept to show at the end that no refused command line has touched the source.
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
        {"--html sum.asm sum.cases sum.asm",
         "the report \"sum.asm\" would overwrite an input file"},
        {"--csv r.html --html r.html sum.cases sum.asm",
         "two reports would be written to \"r.html\""},
        // Neither exists yet: the same file by its normalised path.
        {"--json r.json --csv ./r.json sum.cases sum.asm",
         "two reports would be written to \"./r.json\""},
        {"--json r.json --csv sub/../r.json sum.cases sum.asm",
         "two reports would be written to \"sub/../r.json\""},
    };
    // The folder exists so that sub/../r.json is a path that really leads to r.json.
    fs::create_directory(m_dir / "sub");
    for (const auto& row : rows) {
        const command_result r = check(row.arguments);
        EXPECT_EQ(r.status, 2) << row.arguments;
        // The message repeats the path as it was typed, not in its normalised form.
        EXPECT_EQ(r.err, std::string("brimlow-check: ") + row.message + "\n");
    }
    EXPECT_EQ(readFile(m_dir / "sum.asm"), source);
    // The conflict is found before anything is written, so not even the first of two clashing
    // reports exists.
    EXPECT_FALSE(fs::exists(m_dir / "r.json"));
}

TEST_F(CheckCommand, AReportThroughALinkReplacesTheFileItPointsAt) {
    fs::create_directory(m_dir / "reports");
    writeFile(m_dir / "reports/marks.csv", "old");
    // The link's target is relative, so it has to be resolved from the folder of the link.
    fs::create_symlink("reports/marks.csv", m_dir / "marks.csv");
    ASSERT_EQ(check("--csv marks.csv sum.cases sum.asm").status, 0);
    // Renaming a finished report over the link itself would leave a regular file here and the old
    // text in the folder.
    EXPECT_TRUE(fs::is_symlink(m_dir / "marks.csv"));
    EXPECT_EQ(readFile(m_dir / "reports/marks.csv"),
              "name,passed,total,score,max_score,student\nsum.asm,3,3,4,4,sum\n");
}

// A teacher's marks are read by the rest of the group, or by the grading platform's other
// user: a report is as readable as any new file of the user, not private as its temporary.
TEST_F(CheckCommand, ReportsFollowTheUmaskLikeAnyNewFile) {
    // A new file is asked for with 0666 and the umask takes bits away: 022 leaves 0644, 002 leaves
    // 0664 and 077 leaves 0600.
    const struct {
        const char* umask;
        int mode;
    } rows[] = {{"022", 0644}, {"002", 0664}, {"077", 0600}};
    for (const auto& [umask, mode] : rows) {
        SCOPED_TRACE(umask);
        // The umask is set in the shell that starts the check, so the test program keeps its own.
        const command_result r = check("--csv marks.csv --junit r.xml sum.cases sum.asm",
                                       std::string("umask ") + umask + " &&");
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* report : {"marks.csv", "r.xml"}) {
            const auto permissions = static_cast<int>(fs::status(m_dir / report).permissions());
            EXPECT_EQ(permissions, mode) << std::oct << report << " has " << permissions;
            // Removed so that the next umask applies to a new file and not to one that already has
            // permissions.
            fs::remove(m_dir / report);
        }
    }
}

TEST_F(CheckCommand, FailedWritesAreErrors) {
    const command_result noFolder = check("--json nowhere/r.json sum.cases sum.asm");
    EXPECT_EQ(noFolder.status, 2);
    // Only the start is compared, since the system's own reason follows it.
    EXPECT_EQ(noFolder.err.rfind("brimlow-check: cannot write nowhere/r.json: ", 0), 0u);

    // The report's temporary file is not left behind when the rename fails.
    fs::create_directory(m_dir / "taken");
    // A file inside makes the folder impossible to replace by a rename.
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
    // Run as root, a rename over /dev/null would succeed and leave a regular file there, so the
    // device itself is checked as well.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // Every write to /dev/full fails as if the disk were full. All cases pass here, but a report
    // that could not be printed must still give status 2.
    const command_result full = check("sum.cases sum.asm", "", " >/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "brimlow-check: cannot write standard output: No space left on device\n");
}

// contrib/gradescope/run_autograder, in a folder laid out as Gradescope lays out its own.
TEST_F(CheckCommand, GradescopeAutograderScoresASubmission) {
    fs::create_directories(m_dir / "grader/source");
    // The submission lies in a subfolder, so the script has to look for it below the top folder.
    fs::create_directories(m_dir / "grader/submission/work");
    fs::copy_file(m_dir / "sum.cases", m_dir / "grader/source/exercise.cases");
    fs::copy_file(m_dir / "last.asm", m_dir / "grader/submission/work/last.asm");
    // The two variables point the script at this folder and at the program under test, in place of
    // the places it would use on the platform.
    const std::string autograder = "AUTOGRADER_ROOT='" + (m_dir / "grader").string() +
                                   "' BRIMLOW_CHECK='" + BRIMLOW_CHECK + "' '" + CONTRIB_DIR +
                                   "/gradescope/run_autograder' >/dev/null 2>&1";
    // The script must exit with 0 although a case fails and brimlow-check itself gives 1: the
    // score is in the results file.
    ASSERT_EQ(std::system(autograder.c_str()), 0);
    auto results = nlohmann::json::parse(readFile(m_dir / "grader/results/results.json"));
    EXPECT_DOUBLE_EQ(results["score"].get<double>(), 3.0);
    EXPECT_EQ(results["tests"].size(), 3u);
    EXPECT_EQ(results["tests"][0]["name"], "small");

    fs::remove(m_dir / "grader/submission/work/last.asm");
    // With nothing handed in, the script still succeeds and replaces the earlier results by a
    // score of 0 and an empty list of tests.
    ASSERT_EQ(std::system(autograder.c_str()), 0);
    results = nlohmann::json::parse(readFile(m_dir / "grader/results/results.json"));
    EXPECT_EQ(results["score"], 0);
    EXPECT_TRUE(results["tests"].empty());
}

}  // namespace
