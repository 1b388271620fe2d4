// What a submission cannot game: options hidden in program names, a second copy of the
// program, a failed case worth nothing, a hidden case's inbox. The contrib scripts run as
// the platforms run them, in a fake layout of the platform's folders.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::machineFileText;
using test_support::readFile;
using test_support::readFileIfPresent;
using test_support::scratch_dir;
using test_support::writeFile;

// Copies its one input value to the output. It passes all of kCases, since each case there expects
// its own input back.
constexpr const char* kEchoSource = ".zem\n        READ\n        PRINT\n        STOP\n.END\n";
// Reads and prints nothing: fails every case.
constexpr const char* kSilentSource = ".zem\n        READ\n        STOP\n.END\n";
// The mnemonic JUMP is unknown to the assembler, so this source yields a message and no program to
// run.
constexpr const char* kBrokenSource = ".zem\n        JUMP nowhere\n.END\n";
// Worth 4 points when every case passes.
constexpr const char* kCases =
    "first: 5 -> 5\n"
    "free: 7 -> 7 weight=0\n"
    "secret: -3 -> -3 hidden\n"
    "shown: 2 -> 2 visible weight=2\n";
// A case without a weight counts 1, so the sum is 1 + 0 + 1 + 2.
constexpr double kFullScore = 4;

// The names a submission may choose to look like options or to break a script's quoting.
const std::vector<std::string> kHostileNames{
    "-h.asm",
    "--help=x.asm",
    "-hx.asm",
    "-qh.asm",
    "--version.asm",
    "two  words.asm",
    "new\nline.asm",
    "$(touch pwned).asm",
    "`touch pwned`.asm",
    "it's \"quoted\".asm",
    "* star.asm",
};

// Makes text one literal shell word. Single quotes stop all expansion, and a quote inside closes
// the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'. Without this the test's
// own shell would run the hostile names.
std::string quoted(const std::string& text) {
    std::string result = "'";
    for (const char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

// The status stays -1 when the command did not exit normally, for instance when a signal ended it,
// so it equals no real exit code.
struct command_result {
    int status = -1;
    std::string out;
    std::string err;
};

// Gives each test a scratch folder with a passing, a failing and a broken program and one case
// file. Tests start commands through run, or through check for the checker itself, and then look
// at the status, the captured text and the files left in the folder.
class GradingPlatform : public testing::Test {
  protected:
    void SetUp() override {
        writeFile(m_dir / "echo.asm", kEchoSource);
        writeFile(m_dir / "silent.asm", kSilentSource);
        writeFile(m_dir / "broken.asm", kBrokenSource);
        writeFile(m_dir / "c.cases", kCases);
    }

    // Runs a shell command in folder, standard output and error kept.
    command_result run(const std::string& command, const fs::path& folder) {
        // The capture files lie beside the scratch folder, not in it, so the command never meets
        // them among the files it works on.
        const fs::path out =
            m_dir.path().parent_path() / (m_dir.path().filename().string() + ".out");
        const fs::path err =
            m_dir.path().parent_path() / (m_dir.path().filename().string() + ".err");
        // The parentheses put the redirections around the whole command, even one of several
        // parts. A failed cd skips the command, and /dev/null gives a reading program end of file
        // instead of a wait for the terminal.
        const std::string line = "cd " + quoted(folder.string()) + " && ( " + command + " ) >" +
                                 quoted(out.string()) + " 2>" + quoted(err.string()) +
                                 " </dev/null";
        const int raw = std::system(line.c_str());
        command_result result;
        // std::system returns a wait status, not an exit code, and WEXITSTATUS means something
        // only once WIFEXITED holds.
        if (WIFEXITED(raw)) {
            result.status = WEXITSTATUS(raw);
        }
        result.out = readFileIfPresent(out).value_or("");
        result.err = readFileIfPresent(err).value_or("");
        // If a later cd failed, the shell would not open these files anew, and old text left in
        // them would pass for that run's output.
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    // The arguments reach the shell as they stand, so one string can carry several. A caller must
    // put an unusual file name through quoted first. NO_COLOR is dropped so that the environment
    // of whoever runs the tests does not matter.
    command_result check(const std::string& arguments) {
        return run(std::string("env -u NO_COLOR ") + BRIMLOW_CHECK + " " + arguments, m_dir.path());
    }

    // No file name made a shell run what it holds.
    bool somethingRan() const {
        for (const auto& entry : fs::recursive_directory_iterator(m_dir.path())) {
            // The whole file name is compared, so the hostile file named $(touch pwned).asm does
            // not count; only a file that the touch itself made does.
            if (entry.path().filename() == "pwned") {
                return true;
            }
        }
        return false;
    }

    scratch_dir m_dir;
};

TEST_F(GradingPlatform, GradescopeTestsCarryStatusAndVisibility) {
    // Only the first element spells out std::pair. That fixes the list's element type, and the
    // second element is converted to it.
    for (const auto& [program, passed] : {std::pair{"echo.asm", true}, {"silent.asm", false}}) {
        SCOPED_TRACE(program);
        // Status 0 or 1 means the cases were run, passed or failed. The assertion ends the test on
        // a higher status, before a missing r.json or the previous round's is read.
        ASSERT_LE(check(std::string("--gradescope r.json c.cases ") + program).status, 1);
        const json report = json::parse(readFile(m_dir / "r.json"));
        ASSERT_EQ(report["tests"].size(), 4u);
        for (const json& test : report["tests"]) {
            EXPECT_EQ(test["status"], passed ? "passed" : "failed") << test;
        }
        // A failed case worth nothing is a failure all the same, not a pass of 0 of 0.
        EXPECT_EQ(report["tests"][1]["max_score"], 0.0);
        // The tests stand in the order of kCases: 0 is first, 2 is secret, 3 is shown. A case that
        // states no visibility gets no such key at all.
        EXPECT_FALSE(report["tests"][0].contains("visibility"));
        EXPECT_EQ(report["tests"][2]["visibility"], "hidden");
        EXPECT_EQ(report["tests"][3]["visibility"], "visible");
        EXPECT_EQ(report["score"], passed ? kFullScore : 0.0);
    }
}

TEST_F(GradingPlatform, AssemblerMessagesGoOnceIntoTheTopLevelOutput) {
    ASSERT_EQ(check("--gradescope r.json c.cases broken.asm echo.asm").status, 1);
    const json report = json::parse(readFile(m_dir / "r.json"));
    const std::string output = report["output"];
    // rfind from position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(output.rfind("broken.asm does not assemble\n", 0), 0u) << output;
    const std::string message = "unknown mnemonic JUMP";
    const auto first = output.find(message);
    EXPECT_NE(first, std::string::npos) << output;
    // The search goes on one character past the first hit, so any second copy is found. Had there
    // been no first hit, npos + 1 wraps to 0 and the search merely runs again from the start.
    EXPECT_EQ(output.find(message, first + 1), std::string::npos) << output;
    for (const json& test : report["tests"]) {
        const std::string text = test["output"];
        EXPECT_EQ(text.find(message), std::string::npos) << test;
        // With two programs in the run, the test names start with the program's name. The tests of
        // echo.asm are left out here, as their output is not that of a broken program.
        if (test["name"].get<std::string>().starts_with("broken.asm: ")) {
            EXPECT_EQ(text, "broken.asm does not assemble");
        }
    }
    // Nothing to say about programs that all assembled.
    ASSERT_EQ(check("--gradescope r.json c.cases echo.asm").status, 0);
    EXPECT_FALSE(json::parse(readFile(m_dir / "r.json")).contains("output"));
}

TEST_F(GradingPlatform, HideHiddenNamesAFailedHiddenCaseWithoutItsInbox) {
    // Counts the indented label with its colon. The notice printed for a hidden case also says
    // inbox, but without the colon, so it is not counted.
    const auto inboxes = [](const std::string& text) {
        std::size_t count = 0;
        for (auto at = text.find("    inbox:"); at != std::string::npos;
             at = text.find("    inbox:", at + 1)) {
            ++count;
        }
        return count;
    };
    // Without the option all four failed cases show their inbox, which makes the 3 below the
    // effect of --hide-hidden alone.
    const command_result all = check("c.cases silent.asm");
    EXPECT_EQ(inboxes(all.out), 4u) << all.out;
    const command_result hidden = check("--hide-hidden c.cases silent.asm");
    EXPECT_EQ(hidden.status, 1);
    EXPECT_EQ(inboxes(hidden.out), 3u) << hidden.out;
    // The line of shown follows directly on the notice, so the match also proves that nothing more
    // is printed about secret.
    EXPECT_NE(hidden.out.find("  secret (c.cases:3)\n"
                              "    failed (a hidden case: its inbox and outbox are not shown)\n"
                              "  shown (c.cases:4)\n"),
              std::string::npos)
        << hidden.out;
}

TEST_F(GradingPlatform, ProgramsAfterTheDoubleDashAreProgramsWhateverTheirNames) {
    for (const std::string& name : kHostileNames) {
        SCOPED_TRACE(name);
        fs::copy_file(m_dir / "silent.asm", m_dir / name);
        // The copied program fails its cases, so the status must be 1 and the output must open
        // with the name, unchanged even where it holds a line break. A name taken for an option
        // would not give that line.
        const command_result r = check("c.cases -- " + quoted(name));
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_EQ(r.out.rfind(name + "  0/4  FAIL  0/4 points\n", 0), 0u) << r.out;
        fs::remove(m_dir / name);
    }
    EXPECT_FALSE(somethingRan());
}

TEST_F(GradingPlatform, EndingsAreFoundInAnyCase) {
    writeFile(m_dir / "SUM.ASM", kEchoSource);
    writeFile(m_dir / "Echo.Zem", machineFileText({901, 902, 0}));
    const command_result r = check("-q c.cases SUM.ASM Echo.Zem");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The counts are of programs, not of cases: two programs with four cases each give 2, not 8.
    EXPECT_EQ(r.out, "2 passed, 0 failed\n");
}

// The workflow's step that checks the programs, as GitHub runs it: bash -e on the text of
// its run block, at the top of the learner's repository.
std::string workflowCheckStep() {
    std::ifstream file(std::string(CONTRIB_DIR) +
                       "/github-classroom/.github/workflows/brimlow-check.yml");
    std::string line;
    bool inStep = false;
    // While this is npos the run line has not been found; afterwards it holds that line's indent,
    // against which the end of the block is judged.
    std::size_t runIndent = std::string::npos;
    std::size_t blockIndent = std::string::npos;
    std::string script;
    while (std::getline(file, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (runIndent == std::string::npos) {
            // Once the step's name is seen inStep stays true, so the first run block after it is
            // taken and those of earlier steps are passed over.
            inStep = inStep || line.find("- name: Check the programs") != std::string::npos;
            if (inStep && line.find("run: |") != std::string::npos) {
                runIndent = indent;
            }
            continue;
        }
        // An empty line has no indent to compare, and it must be handled before substr, which
        // throws when the start lies past the end of the line.
        if (indent == std::string::npos) {
            script += "\n";
            continue;
        }
        // A YAML block ends at the first line indented no deeper than its key.
        if (indent <= runIndent) {
            break;
        }
        // The first line sets the block's indent, and deeper lines keep the rest of theirs: with
        // the block at 10 spaces, a line at 12 keeps 2.
        blockIndent = std::min(blockIndent, indent);
        script += line.substr(blockIndent) + "\n";
    }
    return script;
}

TEST_F(GradingPlatform, ClassroomWorkflowGivesTheProgramsVerdictWhateverItsName) {
    const std::string step = workflowCheckStep();
    // An empty script would exit with 0 under bash, so a step that was not found has to stop the
    // test here.
    ASSERT_NE(step.find("brimlow-check"), std::string::npos) << step;
    writeFile(m_dir / "step.sh", step);
    fs::create_directory(m_dir / "bin");
    // This folder comes first in PATH, so the plain command name in the step finds the checker
    // under test before any installed one.
    fs::create_symlink(BRIMLOW_CHECK, m_dir / "bin/brimlow-check");
    const std::string command = "PATH=" + quoted((m_dir / "bin").string()) + ":\"$PATH\" bash -e " +
                                quoted((m_dir / "step.sh").string());
    for (const std::string& name : kHostileNames) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(name + (right ? ", right" : ", wrong"));
            const fs::path repository = m_dir / "repository";
            fs::create_directories(repository / "tests");
            writeFile(repository / "tests/exercise.cases", kCases);
            writeFile(repository / name, right ? kEchoSource : kSilentSource);
            const command_result r = run(command, repository);
            EXPECT_EQ(r.status, right ? 0 : 1) << r.out << r.err;
            pugi::xml_document report;
            ASSERT_TRUE(report.load_file((repository / "brimlow-check.xml").c_str()));
            // All four cases count as failures, the one of weight 0 included.
            EXPECT_EQ(report.child("testsuites").attribute("failures").as_int(), right ? 0 : 4);
            // This also removes the XML report, so the next round cannot read the old one.
            fs::remove_all(repository);
        }
    }
    EXPECT_FALSE(somethingRan());
}

// contrib/gradescope/run_autograder under a fake /autograder.
class GradescopeAutograder : public GradingPlatform {
  protected:
    void SetUp() override {
        // The override replaces the base's SetUp, which has to be called by hand to fill the
        // scratch folder.
        GradingPlatform::SetUp();
        fs::create_directories(root() / "source");
        fs::create_directories(root() / "submission");
        writeFile(root() / "source/exercise.cases", kCases);
    }

    fs::path root() const { return m_dir / "autograder"; }

    // The status, and results.json, which must exist whatever happened.
    std::pair<int, json> grade(const std::string& checker = BRIMLOW_CHECK) {
        const command_result r =
            run("AUTOGRADER_ROOT=" + quoted(root().string()) + " BRIMLOW_CHECK=" + quoted(checker) +
                    " bash " + quoted(std::string(CONTRIB_DIR) + "/gradescope/run_autograder"),
                m_dir.path());
        const auto text = readFileIfPresent(root() / "results/results.json");
        // An ASSERT macro returns without a value and would not compile in this function, so a
        // missing file is recorded here and a null JSON handed back.
        EXPECT_TRUE(text) << "no results.json: " << r.out << r.err;
        return {r.status, text ? json::parse(*text) : json()};
    }

    // The name may hold folders, as in work/sum.asm. Creating the parents also brings back the
    // submission folder that a test removes between rounds.
    void handIn(const std::string& name, const std::string& text) {
        const fs::path path = root() / "submission" / name;
        fs::create_directories(path.parent_path());
        writeFile(path, text);
    }
};

TEST_F(GradescopeAutograder, GradesTheProgramWhateverItsName) {
    for (const std::string& name : kHostileNames) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(name + (right ? ", right" : ", wrong"));
            handIn(name, right ? kEchoSource : kSilentSource);
            const auto [status, results] = grade();
            // The script ends with 0 for a wrong program too; the verdict is in results.json.
            EXPECT_EQ(status, 0);
            EXPECT_EQ(results["score"], right ? kFullScore : 0.0) << results;
            EXPECT_EQ(results["tests"].size(), 4u) << results;
            // A program left over would make the next round a submission of several programs,
            // which is refused.
            fs::remove_all(root() / "submission");
        }
    }
    EXPECT_FALSE(somethingRan());
}

TEST_F(GradescopeAutograder, GradesOneProgramASubmission) {
    const std::string echoMachine = machineFileText({901, 902, 0});
    // Fails every case, so in the rows that pair it with an echo source, full score proves that
    // the source was graded and not the machine file beside it.
    const std::string silentMachine = machineFileText({901, 0});
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* setting;  // exercise.program, or none
        double score;
        const char* output;  // the top-level output, or none
    } rows[] = {
        {"a source beside the machine file it gave",
         {{"sum.asm", kEchoSource}, {"sum.zem", silentMachine}},
         nullptr,
         kFullScore,
         nullptr},
        {"a machine file alone", {{"sum.zem", echoMachine}}, nullptr, kFullScore, nullptr},
        {"an upper-case ending",
         {{"SUM.ASM", kEchoSource}, {"SUM.zem", silentMachine}},
         nullptr,
         kFullScore,
         nullptr},
        {"two programs",
         {{"a.asm", kEchoSource}, {"b.asm", kEchoSource}},
         nullptr,
         0,
         "several programs found: a.asm, b.asm"},
        {"a source and a machine file of another folder",
         {{"sum.zem", echoMachine}, {"work/sum.asm", kEchoSource}},
         nullptr,
         0,
         "several programs found: work/sum.asm, sum.zem"},
        {"the program the assignment names",
         {{"a.asm", kSilentSource}, {"sum.asm", kEchoSource}},
         "sum.asm\n",
         kFullScore,
         nullptr},
        {"the name without its ending, and in other case",
         {{"Sum.ASM", kEchoSource}, {"Sum.zem", silentMachine}, {"other.asm", kSilentSource}},
         "Sum\r\n",
         kFullScore,
         nullptr},
        {"the named program missing",
         {{"a.asm", kEchoSource}},
         "sum.asm",
         0,
         "No program sum.asm found: the assignment grades sum.asm alone."},
        {"the named program twice",
         {{"a/sum.asm", kEchoSource}, {"b/sum.asm", kEchoSource}},
         "sum.asm",
         0,
         "several programs found: a/sum.asm, b/sum.asm"},
        {"no program, a folder named like one",
         {{"notes.txt", "x"}, {"folder.asm/inside.txt", "x"}},
         nullptr,
         0,
         "No program found: hand in a source NAME.asm or a machine file NAME.zem."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto& [name, text] : row.files) {
            handIn(name, text);
        }
        if (row.setting != nullptr) {
            writeFile(root() / "source/exercise.program", row.setting);
        }
        const auto [status, results] = grade();
        EXPECT_EQ(status, 0);
        EXPECT_EQ(results["score"], row.score) << results;
        // A refused submission carries the exact message and an empty list of tests; a graded one
        // has a test for each of the four cases.
        if (row.output != nullptr) {
            EXPECT_EQ(results["output"], row.output);
            EXPECT_EQ(results["tests"], json::array());
        } else {
            EXPECT_EQ(results["tests"].size(), 4u) << results;
        }
        fs::remove_all(root() / "submission");
        // A setting left behind would choose the program in the next row. Removing a file that is
        // not there is no error.
        fs::remove(root() / "source/exercise.program");
    }
}

TEST_F(GradescopeAutograder, ABrokenAutograderStillGivesAVerdict) {
    handIn("sum.asm", kEchoSource);
    writeFile(root() / "source/exercise.cases", "x -> 1\n");
    // Not const, because std::tie assigns the second verdict to the same two names.
    auto [status, results] = grade();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(results["score"], 0);
    EXPECT_EQ(results["output"].get<std::string>().rfind(
                  "The autograder could not grade this submission (brimlow-check status 2): ", 0),
              0u)
        << results;
    EXPECT_NE(results["output"].get<std::string>().find("exercise.cases:1: "), std::string::npos);

    // The good cases are put back so that the missing checker is the only thing wrong.
    writeFile(root() / "source/exercise.cases", kCases);
    std::tie(status, results) = grade((m_dir / "no-such-checker").string());
    EXPECT_NE(status, 0);
    EXPECT_EQ(results["score"], 0);
    // 127 is the shell's status for a command it cannot find. It has to appear in the message,
    // while the script's own status need only differ from 0.
    EXPECT_NE(results["output"].get<std::string>().find("(brimlow-check status 127)"),
              std::string::npos)
        << results;
}

}  // namespace
