// brimlow-check must see what brimlow-run shows: the same outbox, halt, final counter,
// calculator and lights, for every kind of program and halt.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "case_loading.h"
#include "case_run.h"
#include "program_loading.h"
#include "row_format.h"
#include "test_files.h"

namespace {

using test_support::machineFileText;
using test_support::readFile;
using test_support::scratch_dir;
using test_support::valueLines;
using test_support::writeFile;

// Each row is run twice: by brimlow-run as a separate process, whose output goes to files, and by
// loadProgram and runCase inside the test. What the first run printed becomes the expected outbox
// of the second, so a difference in printed values shows up in the case outcome. The halt message,
// the machine state and the exit status are then compared one by one. Both runs read the same
// program file and get the same inbox and step limit.
struct agreement_row {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* title;
    std::string machineFile;
    std::vector<int> inbox;
    std::uint64_t maxSteps;
};

// Reads one value per line; no output gives an empty vector. A line that does not start with a
// number makes stoi throw, which fails the test.
std::vector<std::int32_t> outboxOf(const std::string& text) {
    std::vector<std::int32_t> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        values.push_back(std::stoi(line));
    }
    return values;
}

class RunnerAgreement : public testing::TestWithParam<agreement_row> {};

TEST_P(RunnerAgreement, SameOutboxHaltAndState) {
    const agreement_row& row = GetParam();
    const scratch_dir dir;
    writeFile(dir / "p.zem", row.machineFile);
    writeFile(dir / "in.txt", valueLines(row.inbox));
    // The two streams go to separate files, so the printed values do not mix with the halt and
    // state lines.
    const std::string command = std::string(BRIMLOW_RUN) + " --max-steps " +
                                std::to_string(row.maxSteps) + " " + (dir / "p.zem").string() +
                                " " + (dir / "in.txt").string() + " >" +
                                (dir / "out").string() + " 2>" + (dir / "err").string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code; WEXITSTATUS below has a meaning only
    // after this check.
    ASSERT_TRUE(WIFEXITED(status));
    const std::vector<std::int32_t> runOutbox = outboxOf(readFile(dir / "out"));
    std::istringstream err(readFile(dir / "err"));
    std::string runHalt;
    std::string runState;
    // The order matters: the halt message is the first line of the error stream and the state is
    // the second. A missing line leaves its string empty.
    std::getline(err, runHalt);
    std::getline(err, runState);

    const check::loaded_program program = check::loadProgram((dir / "p.zem").string());
    // Every row's file has to load, even the empty one and the one with junk lines.
    ASSERT_TRUE(program.loaded);
    check::test_case c;
    c.inbox = row.inbox;
    c.outbox = runOutbox;
    const check::case_outcome outcome = check::runCase(program.mailboxes, c, row.maxSteps);

    // Together these two say the outboxes agree: no value beyond those brimlow-run printed, and no
    // position where the values differ.
    EXPECT_FALSE(outcome.printedMore);
    EXPECT_FALSE(outcome.firstDifference);
    EXPECT_EQ(outcome.haltMessage, runHalt);
    char state[128];
    // The text must match brimlow-run's state line character for character. %.3d pads to at least
    // three digits, so 7 reads 007 and -1 reads -001.
    std::snprintf(state, sizeof state, "counter %d calculator %.3d zero %d positive %d",
                  outcome.state.m_instructionCounter, outcome.state.m_calculatorDisplay,
                  outcome.state.m_zeroLight ? 1 : 0, outcome.state.m_positiveLight ? 1 : 0);
    EXPECT_EQ(state, runState);
    // brimlow-run's status: 0 done, 3 limit, 1 any other halt.
    const int expectedStatus = outcome.halted == halt::programDone        ? 0
                               : outcome.halted == halt::instructionLimit ? 3
                                                                          : 1;
    EXPECT_EQ(WEXITSTATUS(status), expectedStatus);
}

// The rows differ in how they end. "sum" reads 42, stores it in mailbox 6, reads 17, adds and
// prints 59; "overflow" runs the same code on 499 and 1, whose sum 500 is too large. "inbox_empty"
// reads a second time with one value given, and "runaway" loops over PRINT until the limit of 51
// stops it.
INSTANTIATE_TEST_SUITE_P(
    Programs, RunnerAgreement,
    testing::Values(
        agreement_row{"sum", machineFileText({901, 306, 901, 106, 902, 0, 0}), {42, 17}, 100},
        agreement_row{"negative", machineFileText({901, 902, 0}), {-1}, 100},
        agreement_row{"overflow", machineFileText({901, 306, 901, 106, 902, 0, 0}), {499, 1}, 100},
        agreement_row{"inbox_empty", machineFileText({901, 902, 901, 0}), {5}, 100},
        agreement_row{"invalid", machineFileText({901, 902, 903}), {3}, 100},
        agreement_row{"negative_instruction", machineFileText({-5}), {}, 100},
        agreement_row{"above_999", machineFileText({1234, 0}), {}, 100},
        agreement_row{"store_and_sta", machineFileText({901, 405, 505, 902, 0, 512}), {347}, 100},
        // Count down from the inbox value with BZ and BP.
        agreement_row{"branches",
                      machineFileText({901, 902, 707, 208, 801, 0, 0, 0, 1}),
                      {4},
                      1000},
        agreement_row{"runaway", machineFileText({902, 600}), {}, 51},
        agreement_row{"short_file_runs_off_the_end", "0 901\n1 902\n", {7}, 100},
        agreement_row{"lines_without_values", "0 901\njunk\n\n2 902\n3 0\n", {9}, 100},
        agreement_row{"empty_machine_file", "", {}, 100}),
    [](const testing::TestParamInfo<agreement_row>& info) { return info.param.title; });

}  // namespace
