// Runs the real brimlow-run on small files and checks its three outputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct run_case {
    const char* name;
    const char* machineFile;  // nullptr: no file is written
    const char* inboxFile;    // nullptr: no inbox argument
    const char* options;
    const char* out;
    const char* err;
    int status;
};

std::string slurp(const fs::path& path) {
    std::ifstream input(path, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

class BrimlowRun : public testing::TestWithParam<run_case> {};

TEST_P(BrimlowRun, PrintsOutboxHaltAndState) {
    const run_case& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / (std::string("brimlow-run-") + c.name);
    fs::create_directories(dir);
    std::string command = std::string(BRIMLOW_RUN) + " " + c.options;
    if (c.machineFile != nullptr) {
        std::ofstream(dir / "program.zem", std::ios::binary) << c.machineFile;
        command += " " + (dir / "program.zem").string();
    }
    if (c.inboxFile != nullptr) {
        std::ofstream(dir / "inbox.txt", std::ios::binary) << c.inboxFile;
        command += " " + (dir / "inbox.txt").string();
    }
    command += " >" + (dir / "out").string() + " 2>" + (dir / "err").string() + " </dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << command;
    EXPECT_EQ(slurp(dir / "out"), c.out);
    std::string err = slurp(dir / "err");
    // Paths differ per machine; the tests name them as DIR.
    for (std::size_t at; (at = err.find(dir.string())) != std::string::npos;) {
        err.replace(at, dir.string().size(), "DIR");
    }
    if (c.err != nullptr) {
        EXPECT_EQ(err, c.err);
    } else {
        EXPECT_NE(err.find("usage: brimlow-run"), std::string::npos) << err;
    }
    fs::remove_all(dir);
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
        run_case{"empty_machine_file", "", nullptr, "", "",
                 "Invalid Instruction Program Will Halt\n"
                 "counter 0 calculator 000 zero 1 positive 1\n",
                 1},
        run_case{"instruction_limit", "0 902\n1 600\n", nullptr, "--max-steps 4", "000\n000\n",
                 "Instruction Limit Of 4 Reached Program Will Halt\n"
                 "counter 0 calculator 000 zero 1 positive 1\n",
                 3},
        run_case{"zero_steps", kSum, "1", "--max-steps 0", "",
                 "Instruction Limit Of 0 Reached Program Will Halt\n"
                 "counter 0 calculator 000 zero 1 positive 1\n",
                 3},
        run_case{"illegal_inbox_value", kSum, "1\n2\n500\n-501\n", "", "",
                 "You Entered An Illegal Number in your input file (line 3)\n", 2},
        run_case{"missing_machine_file", nullptr, nullptr, "DIR/none.zem", "",
                 "You Entered An Incorrect File Name or Path: DIR/none.zem\n", 2},
        run_case{"no_arguments", nullptr, nullptr, "", "", nullptr, 2},
        run_case{"bad_step_count", kSum, nullptr, "--max-steps ten", "", nullptr, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
