// A stream of short lines that never ends, as `yes` writes it, given as a machine file or
// an inbox file: brimlow-run and brimlow-check refuse it once it holds too many values,
// with a message and their status for bad input, within a memory cap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_loading.h"
#include "hostile_case.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

using hostile::withFolder;
using stream_case = hostile::program_case;

const std::string kTooMany =
    "The file holds more than " + std::to_string(kMaxFileValues) + " values, too many to load";

class EndlessStream : public testing::TestWithParam<stream_case> {};

TEST_P(EndlessStream, IsRefusedAsTooLargeWithinAMemoryCap) {
    const stream_case& c = GetParam();
    test_support::scratch_dir dir;
    // READ, B 00: reads the whole inbox.
    test_support::writeFile(dir / "reader.zem", "00 901\n01 600\n");
    test_support::writeFile(dir / "one.cases", "5 -> 5\n");
    fs::create_directory(dir / "pairs");
    test_support::writeFile(dir / "pairs" / "a.outbox.txt", "5\n");
    // Names a checker accepts, for the stream.
    fs::create_symlink("/dev/stdin", dir / "pairs" / "a.inbox.txt");
    fs::create_symlink("/dev/stdin", dir / "stream.zem");

    test_support::child_options options;
    options.arguments = {"/bin/sh", "-c", "yes \"$0\" | exec \"$@\"", c.stream, c.program};
    for (const std::string& argument : c.arguments) {
        options.arguments.push_back(withFolder(argument, dir.path()));
    }
    options.memoryCapMiB = 512;
    options.timeLimitSeconds = 100;
    const test_support::child_result ran = test_support::runChild(options);
    EXPECT_FALSE(ran.killedAtTimeLimit);
    EXPECT_EQ(ran.endedBySignal, 0) << "ended by signal " << ran.endedBySignal;
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.out, withFolder(c.out, dir.path()));
    EXPECT_EQ(ran.err, withFolder(c.err, dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Streams, EndlessStream,
                         testing::Values(
                             // Not one line holds a value: each stores the one before, 000.
                             stream_case{"machine_file_of_brimlow_run",
                                         BRIMLOW_RUN,
                                         "y",
                                         {"/dev/stdin"},
                                         2,
                                         "",
                                         kTooMany + ": /dev/stdin\n"},
                             stream_case{"inbox_file_of_brimlow_run",
                                         BRIMLOW_RUN,
                                         "5",
                                         {"DIR/reader.zem", "/dev/stdin"},
                                         2,
                                         "",
                                         kTooMany + ": /dev/stdin\n"},
                             stream_case{"inbox_file_of_a_pair",
                                         BRIMLOW_CHECK,
                                         "5",
                                         {"DIR/pairs", "DIR/reader.zem"},
                                         2,
                                         "",
                                         "DIR/pairs/a.inbox.txt: is too large for an inbox file\n"},
                             // A program that cannot be loaded fails alone, as a missing one does.
                             stream_case{
                                 "machine_file_of_brimlow_check",
                                 BRIMLOW_CHECK,
                                 "y",
                                 {"-j", "1", "DIR/one.cases", "DIR/stream.zem"},
                                 1,
                                 "DIR/stream.zem  0/1  FAIL  0/1 points\n  is too large for a machine file\n"
                                 "0 passed, 1 failed\n",
                                 ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
