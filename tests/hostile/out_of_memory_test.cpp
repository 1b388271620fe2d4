// The console programs with too little memory for what they are given: each ends with its
// name, what it was doing and its failure status, never with the library's abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "hostile_case.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

using hostile::withFolder;
using memory_case = hostile::program_case;

std::string repeated(const std::string& line, std::size_t times) {
    std::string text;
    // Reserving the exact size avoids regrowth: the case file below takes 10,000,000 times 7
    // bytes, 70 MB.
    text.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

class OutOfMemory : public testing::TestWithParam<memory_case> {};

TEST_P(OutOfMemory, EndsWithWhatItWasDoing) {
    if (test_support::underAddressSanitizer()) {
        GTEST_SKIP() << "the sanitizer's allocator ends the program itself when memory runs out";
    }
    const memory_case& c = GetParam();
    test_support::scratch_dir dir;
    // READ, B 00: reads the whole inbox.
    test_support::writeFile(dir / "reader.zem", "00 901\n01 600\n");
    test_support::writeFile(dir / "one.cases", "5 -> 5\n");
    // Under the limit of a case file, but far more cases than the memory holds, at some
    // 60 bytes a case.
    test_support::writeFile(dir / "many.cases", repeated("1 -> 1\n", 10'000'000));
    // Gives standard input a path ending in .zem, so that brimlow-check can be handed the endless
    // stream as a program.
    fs::create_symlink("/dev/stdin", dir / "stream.zem");

    test_support::child_options options;
    if (c.stream != nullptr) {
        // The shell takes the stream's text as $0 and the program with its arguments as "$@", so
        // the quotes keep each argument whole. A pipeline's status is that of its last command,
        // here the program and not yes, which loses its reader once the program ends.
        options.arguments = {"/bin/sh", "-c", "yes \"$0\" | exec \"$@\"", c.stream, c.program};
    } else {
        options.arguments = {c.program};
    }
    for (const std::string& argument : c.arguments) {
        options.arguments.push_back(withFolder(argument, dir.path()));
    }
    // Small enough for each input to exceed it: the ten million cases alone need about 600 MB.
    options.memoryCapMiB = 128;
    // The piped input has no end, so a program that kept reading without running out of memory
    // would otherwise hang the test.
    options.timeLimitSeconds = 60;
    const test_support::child_result ran = test_support::runChild(options);
    EXPECT_FALSE(ran.killedAtTimeLimit);
    // An uncaught std::bad_alloc ends in abort. Run directly, the program would show that here;
    // run behind the shell, it would show as a status above 128 and fail the next check instead.
    EXPECT_EQ(ran.endedBySignal, 0) << "ended by signal " << ran.endedBySignal;
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.out, withFolder(c.out, dir.path()));
    EXPECT_EQ(ran.err, withFolder(c.err, dir.path()));
}

// Losing an input that the whole run depends on gives status 2 and a message on standard error.
// Losing one program among those checked gives status 1, and the reason goes into the report on
// standard output, with standard error left empty.
INSTANTIATE_TEST_SUITE_P(
    Programs, OutOfMemory,
    testing::Values(
        memory_case{"machine_file_of_brimlow_run",
                    BRIMLOW_RUN,
                    "y",
                    {"/dev/stdin"},
                    2,
                    "",
                    "brimlow-run: out of memory while reading the machine file /dev/stdin\n"},
        memory_case{"inbox_file_of_brimlow_run",
                    BRIMLOW_RUN,
                    "5",
                    {"DIR/reader.zem", "/dev/stdin"},
                    2,
                    "",
                    "brimlow-run: out of memory while reading the inbox file /dev/stdin\n"},
        memory_case{"case_file_of_brimlow_check",
                    BRIMLOW_CHECK,
                    nullptr,
                    {"DIR/many.cases", "DIR/reader.zem"},
                    2,
                    "",
                    "brimlow-check: out of memory while reading the cases in DIR/many.cases\n"},
        // One program that cannot be checked fails alone.
        memory_case{"program_of_brimlow_check",
                    BRIMLOW_CHECK,
                    "y",
                    {"-j", "1", "DIR/one.cases", "DIR/stream.zem"},
                    1,
                    "DIR/stream.zem  0/1  FAIL  0/1 points\n  out of memory while checking DIR/stream.zem\n"
                    "0 passed, 1 failed\n",
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
