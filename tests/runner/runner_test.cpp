// Runs the real brimlow-run on small files and checks its three outputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

using test_support::readFile;
using test_support::writeFile;

struct finished {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs brimlow-run with the arguments (a shell word list) in the folder, its standard
// output going to stdoutPath (or a file of the folder's). Paths of the folder in the
// error text read DIR.
finished runBrimlow(const test_support::scratch_dir& dir, const std::string& arguments,
                    const std::string& stdoutPath = "") {
    const std::string out = stdoutPath.empty() ? (dir / "out").string() : stdoutPath;
    const std::string command = std::string(BRIMLOW_RUN) + " " + arguments + " >" + out + " 2>" +
                                (dir / "err").string() + " </dev/null";
    const int raw = std::system(command.c_str());
    finished result;
    if (WIFEXITED(raw)) {
        result.status = WEXITSTATUS(raw);
    }
    if (stdoutPath.empty()) {
        result.out = readFile(dir / "out");
    }
    result.err = readFile(dir / "err");
    const std::string folder = dir.path().string();
    for (std::size_t at; (at = result.err.find(folder)) != std::string::npos;) {
        result.err.replace(at, folder.size(), "DIR");
    }
    return result;
}

struct run_case {
    const char* name;
    const char* machineFile;  // nullptr: no file is written
    const char* inboxFile;    // nullptr: no inbox argument
    const char* options;
    const char* out;
    const char* err;  // nullptr: a usage error, which shows the usage
    int status;
};

class BrimlowRun : public testing::TestWithParam<run_case> {};

TEST_P(BrimlowRun, PrintsOutboxHaltAndState) {
    const run_case& c = GetParam();
    test_support::scratch_dir dir;
    std::string arguments = c.options;
    if (c.machineFile != nullptr) {
        writeFile(dir / "program.zem", c.machineFile);
        arguments += " " + (dir / "program.zem").string();
    }
    if (c.inboxFile != nullptr) {
        writeFile(dir / "inbox.txt", c.inboxFile);
        arguments += " " + (dir / "inbox.txt").string();
    }
    const finished run = runBrimlow(dir, arguments);
    EXPECT_EQ(run.status, c.status) << arguments;
    EXPECT_EQ(run.out, c.out);
    if (c.err != nullptr) {
        EXPECT_EQ(run.err, c.err);
    } else {
        EXPECT_NE(run.err.find("Usage: brimlow-run"), std::string::npos) << run.err;
    }
}

constexpr const char* kSum =
    "  0 901 *** READ\n  1 304 *** STO\n  2 902 *** PRINT\n  3   0 *** STOP\n  4   0 *** \n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrimlowRun,
    testing::Values(
        run_case{"program_done", kSum, "42\n", "", "042\n",
                 "Program Done\ncounter 3 calculator 042 zero 0 positive 1\n", 0},
        run_case{"negative_output", "0 901\n1 902\n2 0\n", "-1\n", "", "-001\n",
                 "Program Done\ncounter 2 calculator 999 zero 0 positive 0\n", 0},
        run_case{"trace", kSum, "7", "--trace", "007\n",
                 "00 901\n01 304\n02 902\n03 000\nProgram Done\n"
                 "counter 3 calculator 007 zero 0 positive 1\n",
                 0},
        run_case{"empty_inbox_without_inbox_file", kSum, nullptr, "", "",
                 "Inbox Is Empty Program Will Halt\ncounter 0 calculator 000 zero 1 positive 1\n",
                 1},
        run_case{"overflow_keeps_display", "0 503\n1 103\n2 0\n3 499\n", nullptr, "", "",
                 "Calculator Overflow Program Will Halt\n"
                 "counter 1 calculator 499 zero 0 positive 1\n",
                 1},
        run_case{"invalid_instruction", "0 950\n", nullptr, "", "",
                 "Invalid Instruction Program Will Halt\n"
                 "counter 0 calculator 000 zero 1 positive 1\n",
                 1},
        // No line stored, so the machine is as a fresh window finds it: not ready.
        run_case{"empty_machine_file", "", "5\n", "", "",
                 "You must load or reload the machine file\n"
                 "counter 0 calculator 000 zero 0 positive 0\n",
                 1},
        run_case{"instruction_limit", "0 902\n1 600\n", nullptr, "--max-steps 4", "000\n000\n",
                 "Instruction Limit Of 4 Reached Program Will Halt\n"
                 "counter 0 calculator 000 zero 1 positive 1\n",
                 3},
        run_case{"one_step", "0 902\n1 600\n", nullptr, "--max-steps=1", "000\n",
                 "Instruction Limit Of 1 Reached Program Will Halt\n"
                 "counter 1 calculator 000 zero 1 positive 1\n",
                 3},
        run_case{"illegal_inbox_value", kSum, "1\n2\n500\n-501\n", "", "",
                 "You Entered An Illegal Number in your input file (line 3)\n", 2},
        run_case{"missing_machine_file", nullptr, nullptr, "DIR/none.zem", "",
                 "You Entered An Incorrect File Name or Path: DIR/none.zem\n", 2},
        run_case{"no_arguments", nullptr, nullptr, "", "", nullptr, 2},
        run_case{"zero_steps", kSum, "1", "--max-steps 0", "", nullptr, 2},
        run_case{"bad_step_count", kSum, nullptr, "--max-steps ten", "", nullptr, 2},
        run_case{"unknown_option", kSum, nullptr, "--fast", "", nullptr, 2},
        run_case{"three_files", kSum, "1", "DIR/third", "", nullptr, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrimlowRun, MissingInboxFileIsAnIncorrectPath) {
    test_support::scratch_dir dir;
    writeFile(dir / "program.zem", kSum);
    const finished run =
        runBrimlow(dir, (dir / "program.zem").string() + " " + (dir / "none.txt").string());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "You Entered An Incorrect File Name or Path: DIR/none.txt\n");
}

TEST(BrimlowRun, HelpAndVersionGoToStandardOutput) {
    test_support::scratch_dir dir;
    const finished help = runBrimlow(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: brimlow-run"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--max-steps N"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("(default 10000000)"), std::string::npos) << help.out;
    const finished version = runBrimlow(dir, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("brimlow-run ", 0), 0u) << version.out;
}

// More rows than one block of output holds, in order and complete.
TEST(BrimlowRun, ALongOutboxArrivesWhole) {
    test_support::scratch_dir dir;
    std::vector<int> inbox;
    std::string expected;
    for (int i = 0; i < 40000; ++i) {
        inbox.push_back(i % 1000 - 500);
        char row[16];
        std::snprintf(row, sizeof row, "%.3d\n", inbox.back());
        expected += row;
    }
    writeFile(dir / "program.zem", test_support::machineFileText({901, 902, 600}));
    writeFile(dir / "inbox.txt", test_support::valueLines(inbox));
    const finished run =
        runBrimlow(dir, (dir / "program.zem").string() + " " + (dir / "inbox.txt").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out == expected) << run.out.size() << " bytes instead of " << expected.size();
    EXPECT_EQ(run.err,
              "Inbox Is Empty Program Will Halt\n"
              "counter 0 calculator 499 zero 0 positive 1\n");
}

TEST(BrimlowRun, AnOutboxThatCannotBeWrittenIsAnError) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    test_support::scratch_dir dir;
    writeFile(dir / "program.zem", kSum);
    writeFile(dir / "inbox.txt", "42\n");
    const finished run = runBrimlow(
        dir, (dir / "program.zem").string() + " " + (dir / "inbox.txt").string(), "/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "Program Done\ncounter 3 calculator 042 zero 0 positive 1\n"
              "brimlow-run: cannot write the outbox: No space left on device\n");
}

}  // namespace
