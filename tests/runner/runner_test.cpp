// Runs the real brimlow-run on small files and checks its three outputs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "options.h"
#include "test_files.h"

namespace {

using test_support::child_options;
using test_support::child_stream;
using test_support::readFile;
using test_support::stream_use;
using test_support::writeFile;

struct finished {
    int status = -1;
    std::string out;
    std::string err;
};

// The arguments split at blanks; a word DIR/... names a file of the folder.
std::vector<std::string> wordsOf(const test_support::scratch_dir& dir, const std::string& text) {
    std::vector<std::string> words{BRIMLOW_RUN};
    std::istringstream split(text);
    for (std::string word; split >> word;) {
        if (word.rfind("DIR/", 0) == 0) {
            word = (dir / word.substr(4)).string();
        }
        words.push_back(word);
    }
    return words;
}

// Runs brimlow-run with the arguments; standard output goes where output says (captured
// when unset). Paths of the folder in the error text read DIR.
finished runBrimlow(const test_support::scratch_dir& dir, const std::string& arguments,
                    std::optional<child_stream> output = std::nullopt) {
    child_options options;
    options.arguments = wordsOf(dir, arguments);
    options.output = std::move(output);
    const test_support::child_result ran = test_support::runChild(options);
    finished result{ran.status, ran.out, ran.err};
    const std::string folder = dir.path().string();
    for (std::size_t at; (at = result.err.find(folder)) != std::string::npos;) {
        result.err.replace(at, folder.size(), "DIR");
    }
    return result;
}

// What --help prints, which every usage error repeats after its own line.
const std::string& helpText() {
    static const std::string help = [] {
        test_support::scratch_dir dir;
        return runBrimlow(dir, "--help").out;
    }();
    return help;
}

struct run_case {
    const char* name;
    const char* machineFile;  // nullptr: no file is written
    const char* inboxFile;    // nullptr: no inbox argument
    const char* options;
    const char* out;
    const char* err;
    int status;
    // A usage error: its line, which the usage follows, in place of err.
    const char* usage = nullptr;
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
    if (c.usage != nullptr) {
        EXPECT_EQ(run.err, "brimlow-run: " + std::string(c.usage) + "\n" + helpText());
    } else {
        EXPECT_EQ(run.err, c.err);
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
        // Editors on Windows begin a file with a byte-order mark; it is no part of a value.
        run_case{"machine_file_with_byte_order_mark",
                 "\xEF\xBB\xBF  0 901 *** READ\n  1 304 *** STO\n  2 902 *** PRINT\n"
                 "  3   0 *** STOP\n  4   0 *** \n",
                 "42\n", "", "042\n", "Program Done\ncounter 3 calculator 042 zero 0 positive 1\n",
                 0},
        run_case{"inbox_with_byte_order_mark", kSum,
                 "\xEF\xBB\xBF"
                 "42\n",
                 "", "042\n", "Program Done\ncounter 3 calculator 042 zero 0 positive 1\n", 0},
        run_case{"inbox_of_only_a_byte_order_mark", kSum, "\xEF\xBB\xBF", "", "",
                 "Inbox Is Empty Program Will Halt\ncounter 0 calculator 000 zero 1 positive 1\n",
                 1},
        // Only the very start: a second mark is the line's text, which gives 0.
        run_case{"two_byte_order_marks", kSum,
                 "\xEF\xBB\xBF\xEF\xBB\xBF"
                 "42\n",
                 "", "000\n", "Program Done\ncounter 3 calculator 000 zero 1 positive 1\n", 0},
        // Counts of 19 and 20 digits, up to the largest that 64 bits hold.
        run_case{"count_of_19_digits", kSum, "8", "--max-steps 9999999999999999999", "008\n",
                 "Program Done\ncounter 3 calculator 008 zero 0 positive 1\n", 0},
        run_case{"largest_count", kSum, "8", "--max-steps 18446744073709551615", "008\n",
                 "Program Done\ncounter 3 calculator 008 zero 0 positive 1\n", 0},
        run_case{"count_beyond_64_bits", kSum, "1", "--max-steps 18446744073709551616", "", "", 2,
                 "--max-steps: needs a whole number of instructions from 1 to "
                 "18446744073709551615, not \"18446744073709551616\""},
        run_case{"count_of_20_nines", kSum, "1", "--max-steps 99999999999999999999", "", "", 2,
                 "--max-steps: needs a whole number of instructions from 1 to "
                 "18446744073709551615, not \"99999999999999999999\""},
        run_case{"no_arguments", nullptr, nullptr, "", "", "", 2, "MACHINE_FILE is required"},
        run_case{"zero_steps", kSum, "1", "--max-steps 0", "", "", 2,
                 "--max-steps: needs a whole number of instructions from 1 to "
                 "18446744073709551615, not \"0\""},
        run_case{"bad_step_count", kSum, nullptr, "--max-steps ten", "", "", 2,
                 "--max-steps: needs a whole number of instructions from 1 to "
                 "18446744073709551615, not \"ten\""},
        run_case{"negative_step_count", kSum, nullptr, "--max-steps -1", "", "", 2,
                 "--max-steps: needs a whole number of instructions from 1 to "
                 "18446744073709551615, not \"-1\""},
        run_case{"missing_count", nullptr, nullptr, "DIR/program.zem --max-steps", "", "", 2,
                 "--max-steps: 1 required N missing"},
        run_case{"unknown_option", kSum, nullptr, "--fast", "", "", 2,
                 "The following argument was not expected: --fast"},
        // The files come after the options: the inbox file is the third.
        run_case{"three_files", kSum, "1", "DIR/first", "", "", 2,
                 "The following argument was not expected: DIR/inbox.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrimlowRun, MissingInboxFileIsAnIncorrectPath) {
    test_support::scratch_dir dir;
    writeFile(dir / "program.zem", kSum);
    const finished run = runBrimlow(dir, "DIR/program.zem DIR/none.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "You Entered An Incorrect File Name or Path: DIR/none.txt\n");
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(BrimlowRun, HelpAndVersionGoToStandardOutput) {
    test_support::scratch_dir dir;
    const finished help = runBrimlow(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    const std::vector<std::string> lines = linesOf(help.out);
    for (const char* line :
         {"Usage: brimlow-run [OPTIONS] MACHINE_FILE [INBOX_FILE]",
          "  --max-steps N               Stop a Run after N instructions (default 10000000)",
          "3 instruction limit, 4 the outbox could not be written, 130 SIGINT, 143 SIGTERM."}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line << "\n" << help.out;
    }
    const finished version = runBrimlow(dir, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "brimlow-run " + cli::version() + "\n");
}

// Whatever standard output is meant to carry, a write that fails is the program's failure,
// with a status of its own; an outbox that stays empty loses nothing.
TEST(BrimlowRun, StandardOutputThatCannotBeWrittenFailsWithStatusFour) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    struct output_case {
        const char* name;
        const char* arguments;
        child_stream output;
        int status;
        std::string err;
    };
    const child_stream full{stream_use::file, "/dev/full"};
    const child_stream closed{stream_use::closed, {}};
    const std::string done = "Program Done\ncounter 3 calculator 042 zero 0 positive 1\n";
    const output_case cases[] = {
        {"outbox on /dev/full", "DIR/program.zem DIR/inbox.txt", full, 4,
         done + "brimlow-run: cannot write the outbox: No space left on device\n"},
        {"outbox on a closed stream", "DIR/program.zem DIR/inbox.txt", closed, 4,
         done + "brimlow-run: cannot write the outbox: Bad file descriptor\n"},
        {"nothing printed on a closed stream", "DIR/stop.zem", closed, 0,
         "Program Done\ncounter 0 calculator 000 zero 1 positive 1\n"},
        {"help on /dev/full", "--help", full, 4,
         "brimlow-run: cannot write to standard output: No space left on device\n"},
        {"version on a closed stream", "--version", closed, 4,
         "brimlow-run: cannot write to standard output: Bad file descriptor\n"},
    };
    for (const auto& [name, arguments, output, status, err] : cases) {
        SCOPED_TRACE(name);
        test_support::scratch_dir dir;
        writeFile(dir / "program.zem", kSum);
        writeFile(dir / "stop.zem", "0 0\n");
        writeFile(dir / "inbox.txt", "42\n");
        const finished run = runBrimlow(dir, arguments, output);
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.err, err);
    }
}

// LOAD 10 (-1), then PRINT and B 01 for ever: "-001" a line, five bytes, which blocks of
// a power of two cut in the middle of a line.
const std::string kEndless =
    "00 510\n01 902\n02 601\n03 0\n04 0\n05 0\n06 0\n07 0\n08 0\n09 0\n10 999\n";

// The reader of the outbox has gone: by SIGPIPE as any program, or, when the caller
// ignores SIGPIPE, at the first failed write, also in the middle of a run that prints for
// ever; the halt line is then the write's failure.
TEST(BrimlowRun, ABrokenPipeEndsTheRun) {
    struct pipe_case {
        const char* program;
        bool ignoreSigpipe;
        int status;
        int signal;
        std::string err;
    };
    const pipe_case cases[] = {
        {kSum, false, -1, SIGPIPE, ""},
        {kEndless.c_str(), false, -1, SIGPIPE, ""},
        {kSum, true, 4, 0,
         "Program Done\ncounter 3 calculator 042 zero 0 positive 1\n"
         "brimlow-run: cannot write the outbox: Broken pipe\n"},
        {kEndless.c_str(), true, 4, 0, ""},
    };
    for (const auto& [program, ignoreSigpipe, status, signal, err] : cases) {
        SCOPED_TRACE(std::string(program == kSum ? "sum" : "endless") +
                     (ignoreSigpipe ? ", SIGPIPE ignored" : ""));
        test_support::scratch_dir dir;
        writeFile(dir / "program.zem", program);
        writeFile(dir / "inbox.txt", "42\n");
        child_options options;
        options.arguments =
            wordsOf(dir, "--max-steps 18446744073709551615 DIR/program.zem DIR/inbox.txt");
        options.output = child_stream{stream_use::brokenPipe, {}};
        options.ignoreSigpipe = ignoreSigpipe;
        options.timeLimitSeconds = 30;
        const test_support::child_result ran = test_support::runChild(options);
        EXPECT_FALSE(ran.killedAtTimeLimit);
        EXPECT_EQ(ran.status, status);
        EXPECT_EQ(ran.endedBySignal, signal);
        if (!err.empty()) {
            EXPECT_EQ(ran.err, err);
        } else if (status == 4) {
            // Stopped where the write failed: no halt of its own.
            EXPECT_TRUE(ran.err.starts_with("counter ")) << ran.err;
            EXPECT_TRUE(
                ran.err.ends_with(" calculator 999 zero 0 positive 0\n"
                                  "brimlow-run: cannot write the outbox: Broken pipe\n"))
                << ran.err;
        }
    }
}

// Every line of the outbox whole, and each the same.
void expectWholeLines(const std::string& out, const std::string& line) {
    EXPECT_TRUE(out.empty() || out.back() == '\n')
        << out.substr(out.size() > 20 ? out.size() - 20 : 0);
    std::istringstream split(out);
    std::size_t lines = 0;
    for (std::string got; std::getline(split, got); ++lines) {
        if (got != line) {
            ADD_FAILURE() << "line " << lines + 1 << " is \"" << got << '"';
            return;
        }
    }
}

// SIGINT or SIGTERM in the middle of a run that prints for ever, while the machine runs
// (the outbox thrown away) or while a write waits for a slow reader: the outbox ends with
// a whole line, and the halt line says why.
TEST(BrimlowRun, ASignalEndsARunAfterWholeLines) {
    struct signal_case {
        const char* name;
        int signal;
        bool slowReader;
        int status;
    };
    const signal_case cases[] = {
        {"SIGINT while running", SIGINT, false, 130},
        {"SIGTERM while running", SIGTERM, false, 143},
        {"SIGINT while a write waits", SIGINT, true, 130},
        {"SIGTERM while a write waits", SIGTERM, true, 143},
    };
    for (const auto& [name, signal, slowReader, status] : cases) {
        SCOPED_TRACE(name);
        test_support::scratch_dir dir;
        writeFile(dir / "program.zem", kEndless);
        child_options options;
        options.arguments = wordsOf(dir, "--max-steps 18446744073709551615 DIR/program.zem");
        options.output = slowReader ? child_stream{stream_use::slowPipe, {}}
                                    : child_stream{stream_use::file, "/dev/null"};
        options.signal = signal;
        // Late enough for the reader to have fallen behind, so that a write waits.
        options.signalAfterSeconds = slowReader ? 0.6 : 0.3;
        options.timeLimitSeconds = 30;
        const test_support::child_result ran = test_support::runChild(options);
        EXPECT_TRUE(ran.signalSent);
        EXPECT_FALSE(ran.killedAtTimeLimit);
        EXPECT_EQ(ran.status, status);
        EXPECT_TRUE(ran.err == "Interrupted\ncounter 1 calculator 999 zero 0 positive 0\n" ||
                    ran.err == "Interrupted\ncounter 2 calculator 999 zero 0 positive 0\n")
            << ran.err;
        if (slowReader) {
            EXPECT_FALSE(ran.out.empty());
            expectWholeLines(ran.out, "-001");
        }
    }
}

// Reading a FIFO that nobody writes waits, as for any reader; a signal still ends it.
TEST(BrimlowRun, ASignalEndsAWaitForInput) {
    struct waiting_case {
        const char* arguments;
        int signal;
        int status;
    };
    for (const auto& [arguments, signal, status] :
         {waiting_case{"DIR/fifo", SIGINT, 130},
          waiting_case{"DIR/program.zem DIR/fifo", SIGTERM, 143}}) {
        SCOPED_TRACE(arguments);
        test_support::scratch_dir dir;
        writeFile(dir / "program.zem", kSum);
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        child_options options;
        options.arguments = wordsOf(dir, arguments);
        options.signal = signal;
        options.signalAfterSeconds = 0.3;
        options.timeLimitSeconds = 30;
        const test_support::child_result ran = test_support::runChild(options);
        EXPECT_FALSE(ran.killedAtTimeLimit);
        EXPECT_EQ(ran.status, status);
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ran.err, "Interrupted\n");
    }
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
    const finished run = runBrimlow(dir, "DIR/program.zem DIR/inbox.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out == expected) << run.out.size() << " bytes instead of " << expected.size();
    EXPECT_EQ(run.err,
              "Inbox Is Empty Program Will Halt\n"
              "counter 0 calculator 499 zero 0 positive 1\n");
}

// What --trace writes for a READ, PRINT, B 00 loop over these values, and what it prints.
struct traced_loop {
    std::string trace;
    std::string outbox;
    // Both in the order they are made in, as one file holds them.
    std::string together;
};

traced_loop tracedLoop(const std::vector<int>& inbox) {
    traced_loop expected;
    for (const int value : inbox) {
        char row[16];
        std::snprintf(row, sizeof row, "%.3d\n", value);
        expected.trace += "00 901\n01 902\n02 600\n";
        expected.outbox += row;
        expected.together += std::string("00 901\n01 902\n") + row + "02 600\n";
    }
    expected.trace += "00 901\n";
    expected.together += "00 901\n";
    return expected;
}

// Trace and outbox lines come in blocks, and where both go to one file (2>&1, a terminal,
// a pipe) in the order they were made in, across many blocks too; apart, each is whole.
TEST(BrimlowRun, TraceAndOutboxKeepTheirOrderInOneFile) {
    for (const int values : {2, 30000}) {
        SCOPED_TRACE(std::to_string(values) + " values");
        test_support::scratch_dir dir;
        std::vector<int> inbox;
        for (int i = 0; i < values; ++i) {
            inbox.push_back(i % 1000 - 500);
        }
        writeFile(dir / "program.zem", test_support::machineFileText({901, 902, 600}));
        writeFile(dir / "inbox.txt", test_support::valueLines(inbox));
        const traced_loop expected = tracedLoop(inbox);
        const std::string halt = "Inbox Is Empty Program Will Halt\ncounter 0 calculator " +
                                 std::string(values == 2 ? "501" : "499") + " zero 0 positive " +
                                 (values == 2 ? "0" : "1") + "\n";

        child_options options;
        options.arguments = wordsOf(dir, "--trace DIR/program.zem DIR/inbox.txt");
        const test_support::child_result apart = test_support::runChild(options);
        EXPECT_EQ(apart.status, 1);
        EXPECT_TRUE(apart.out == expected.outbox) << apart.out.size() << " bytes";
        EXPECT_TRUE(apart.err == expected.trace + halt) << apart.err.size() << " bytes";

        options.error = child_stream{stream_use::sameAsOutput, {}};
        const test_support::child_result together = test_support::runChild(options);
        EXPECT_EQ(together.status, 1);
        EXPECT_TRUE(together.out == expected.together + halt)
            << together.out.substr(0, std::min<std::size_t>(together.out.size(), 80));
    }
}

// Every line whole and one of these, then the halt line and the state.
void expectWholeLinesThenInterrupted(const std::string& text,
                                     const std::vector<std::string>& allowed) {
    std::istringstream split(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(split, line);) {
        lines.push_back(line);
    }
    EXPECT_TRUE(text.ends_with("\n"));
    ASSERT_GE(lines.size(), 2u) << text;
    EXPECT_EQ(lines[lines.size() - 2], "Interrupted");
    EXPECT_TRUE(lines.back().starts_with("counter ")) << lines.back();
    for (std::size_t k = 0; k + 2 < lines.size(); ++k) {
        if (std::find(allowed.begin(), allowed.end(), lines[k]) == allowed.end()) {
            ADD_FAILURE() << "line " << k + 1 << " is \"" << lines[k] << '"';
            return;
        }
    }
}

// A stop signal in the middle of an endless traced run: the trace ends with a whole line,
// on its own and where it shares a slow pipe with the outbox.
TEST(BrimlowRun, ASignalEndsATracedRunAfterWholeLines) {
    struct signal_case {
        const char* name;
        int signal;
        bool shared;
        int status;
    };
    const signal_case cases[] = {
        {"trace on its own", SIGINT, false, 130},
        {"trace and outbox in one slow pipe", SIGTERM, true, 143},
    };
    for (const auto& [name, signal, shared, status] : cases) {
        SCOPED_TRACE(name);
        test_support::scratch_dir dir;
        writeFile(dir / "program.zem", kEndless);
        child_options options;
        options.arguments =
            wordsOf(dir, "--trace --max-steps 18446744073709551615 DIR/program.zem");
        options.signal = signal;
        if (shared) {
            options.output = child_stream{stream_use::slowPipe, {}};
            options.error = child_stream{stream_use::sameAsOutput, {}};
            options.signalAfterSeconds = 0.6;
        } else {
            // Soon after the first block, before the trace grows large.
            options.signalWhenOutput = true;
        }
        options.timeLimitSeconds = 30;
        const test_support::child_result ran = test_support::runChild(options);
        EXPECT_TRUE(ran.signalSent);
        EXPECT_FALSE(ran.killedAtTimeLimit);
        EXPECT_EQ(ran.status, status);
        const std::vector<std::string> traceLines = {"00 510", "01 902", "02 601"};
        if (shared) {
            EXPECT_FALSE(ran.out.empty());
            std::vector<std::string> allowed = traceLines;
            allowed.push_back("-001");
            expectWholeLinesThenInterrupted(ran.out, allowed);
        } else {
            expectWholeLines(ran.out, "-001");
            expectWholeLinesThenInterrupted(ran.err, traceLines);
        }
    }
}

// A trace that cannot be written is no failure of the program, as before; an outbox that
// cannot be, also where it shares the file with the trace, is.
TEST(BrimlowRun, ATracedRunThatCannotWriteFailsOnlyForItsOutbox) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    struct full_case {
        const char* name;
        const char* program;
        std::optional<child_stream> output;
        std::optional<child_stream> error;
        int status;
        const char* out;
        const char* err;
    };
    const child_stream full{stream_use::file, "/dev/full"};
    const child_stream sameFile{stream_use::sameAsOutput, {}};
    const char* const trace = "00 901\n01 304\n02 902\n03 000\n";
    const std::string done = "Program Done\ncounter 3 calculator 042 zero 0 positive 1\n";
    const std::string outboxLost =
        std::string(trace) + done +
        "brimlow-run: cannot write the outbox: No space left on device\n";
    const full_case cases[] = {
        {"outbox on /dev/full", "program.zem", full, std::nullopt, 4, nullptr, outboxLost.c_str()},
        {"trace on /dev/full", "program.zem", std::nullopt, full, 0, "042\n", nullptr},
        {"both on /dev/full", "program.zem", full, sameFile, 4, nullptr, nullptr},
        {"both on /dev/full, nothing printed", "stop.zem", full, sameFile, 0, nullptr, nullptr},
    };
    for (const full_case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::scratch_dir dir;
        writeFile(dir / "program.zem", kSum);
        writeFile(dir / "stop.zem", "0 0\n");
        writeFile(dir / "inbox.txt", "42\n");
        child_options options;
        options.arguments =
            wordsOf(dir, std::string("--trace DIR/") + c.program + " DIR/inbox.txt");
        options.output = c.output;
        options.error = c.error;
        const test_support::child_result ran = test_support::runChild(options);
        EXPECT_EQ(ran.status, c.status);
        if (c.out != nullptr) {
            EXPECT_EQ(ran.out, c.out);
        }
        if (c.err != nullptr) {
            EXPECT_EQ(ran.err, c.err);
        }
    }
}

// A file none of whose lines holds two integers still runs as the document would load it,
// after a warning; a machine file that holds such lines gets none.
TEST(BrimlowRun, WarnsOfAFileWithoutMachineFileLines) {
    struct warning_case {
        const char* file;
        const char* content;
        const char* warning;
    };
    const warning_case cases[] = {
        {"sum.asm", ".zem\n        READ\n        PRINT\n        STOP\n.END\n",
         "brimlow-run: warning: DIR/sum.asm has no machine-file lines; did you mean "
         "DIR/sum.zem?\n"},
        {"notes.zem", "nothing to see\n",
         "brimlow-run: warning: DIR/notes.zem has no machine-file lines\n"},
        {"good.zem", "  0 901 *** READ\nno values here\n", ""},
        {"empty.zem", "", ""},
    };
    for (const warning_case& c : cases) {
        SCOPED_TRACE(c.file);
        test_support::scratch_dir dir;
        writeFile(dir / c.file, c.content);
        const finished run = runBrimlow(dir, std::string("DIR/") + c.file);
        EXPECT_EQ(run.err.substr(0, std::string(c.warning).size()), c.warning);
        const std::string rest = run.err.substr(std::string(c.warning).size());
        EXPECT_EQ(rest.find("warning"), std::string::npos) << run.err;
    }
}

}  // namespace
