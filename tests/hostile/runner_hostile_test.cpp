// brimlow-run on hostile input and output: what it prints and how it ends, under a memory
// cap, and that it creates, changes and empties no file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test_support::child_options;
using test_support::child_stream;
using test_support::stream_use;

// What a file argument is.
enum class file_form { text, folder, unreadable, zeros, none };

// A default-made value has the form none, which leaves the argument off the command line
// altogether; that differs from an empty text, which is passed as an empty file.
struct input_file {
    file_form form = file_form::none;
    std::string text;
};

input_file text(std::string content) {
    return {file_form::text, std::move(content)};
}
const input_file kFolder{file_form::folder, {}};
// The content is a well-formed machine line, so a refusal must come from the permissions and not
// from what the file says.
const input_file kUnreadable{file_form::unreadable, "0 0\n"};
// Stands for /dev/zero itself, which is passed by its own path; nothing is created in the test's
// folder for it.
const input_file kZeros{file_form::zeros, {}};
const input_file kNone{};

// Rows fill these fields by position, so moving a field means changing the whole table.
struct hostile_case {
    const char* name;
    input_file machine;
    input_file inbox;
    stream_use output = stream_use::file;  // file: captured, or /dev/full below
    bool fullOutput = false;
    // Sent after a second; the input never ends.
    int signal = 0;
    // For a signalled run this is 128 plus the signal's number, 130 for SIGINT and 143 for
    // SIGTERM, given by the program as an ordinary exit status.
    int status;
    std::string out;
    std::string err;  // DIR stands for the test's folder
    // Last and with a default, so rows can leave it out. The 50-megabyte inbox needs it: 25
    // million values at one READ and one B 00 apiece make 50 million steps, which fit under the
    // 60,000,000 it passes.
    std::vector<std::string> flags = {};
};

// googletest finds this function through the argument's namespace and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const hostile_case& c, std::ostream* os) {
    *os << c.name;
}

std::string repeated(const std::string& line, std::size_t times) {
    std::string text;
    // One allocation for the final size; the largest row asks for 25,000,000 times 2 bytes.
    text.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

const std::string kEcho = "00 901\n01 902\n02 000\n";  // READ, PRINT, STOP
// The counter stays at the STOP, which kEcho holds at address 2. Rows append the calculator and
// the two flags, which depend on the value read.
const std::string kDone = "Program Done\ncounter 2 calculator ";

class HostileInput : public testing::TestWithParam<hostile_case> {};

TEST_P(HostileInput, EndsAsItShouldAndTouchesNoFile) {
    const hostile_case& c = GetParam();
    if (c.fullOutput && !fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    test_support::scratch_dir dir;
    child_options options;
    // The command line is the program, then its flags, then the machine file and the inbox file in
    // that order.
    options.arguments = {BRIMLOW_RUN};
    options.arguments.insert(options.arguments.end(), c.flags.begin(), c.flags.end());
    bool unreadable = false;
    // Pairs of pointers, so that walking over the two files copies none of their text, which may
    // be 50 MB.
    for (const auto& [file, name] :
         {std::pair{&c.machine, "program.zem"}, std::pair{&c.inbox, "inbox.txt"}}) {
        const fs::path path = dir / name;
        switch (file->form) {
            case file_form::none:
                // Inside the switch, continue goes on with the next file and so skips the
                // push_back below it; break would pass a path that does not exist.
                continue;
            case file_form::text:
                test_support::writeFile(path, file->text);
                break;
            case file_form::folder:
                fs::create_directory(path);
                break;
            case file_form::unreadable:
                test_support::writeFile(path, file->text);
                // Comes after the write, since without permissions a plain user could no longer
                // open the file to fill it.
                fs::permissions(path, fs::perms::none);
                unreadable = true;
                break;
            case file_form::zeros:
                options.arguments.push_back("/dev/zero");
                continue;
        }
        options.arguments.push_back(path.string());
    }
    if (unreadable && ::geteuid() == 0) {
        // Root reads any file: the run is a plain user's.
        options.user = 65534;
    }
    if (c.output == stream_use::closed) {
        options.output = child_stream{stream_use::closed, {}};
    } else if (c.fullOutput) {
        options.output = child_stream{stream_use::file, "/dev/full"};
    }
    options.memoryCapMiB = 512;
    if (c.signal != 0) {
        // The signal comes after one second, well before the time limit, so a program that ignores
        // it is caught by the limit instead of running on.
        options.signal = c.signal;
        options.signalAfterSeconds = 1;
    }
    options.timeLimitSeconds = 60;

    // Taken once the input files exist and just before the run, so that a difference afterwards
    // can only stem from the run and not from the setup above.
    const auto before = test_support::folderState(dir.path());
    const test_support::child_result ran = test_support::runChild(options);
    // The status that tells of a failed switch to the other user. No row expects 125, so skipping
    // on it drops no row that would have passed.
    if (ran.status == 125) {
        GTEST_SKIP() << "cannot run as another user here";
    }
    EXPECT_FALSE(ran.killedAtTimeLimit);
    // Holds for the signalled rows too: the program has to handle the signal, print its message
    // and exit by itself.
    EXPECT_EQ(ran.endedBySignal, 0) << "ended by signal " << ran.endedBySignal;
    EXPECT_EQ(ran.status, c.status);
    // With standard output closed or sent to /dev/full there is nothing captured to compare. A
    // plain true-or-false check with a 200-character excerpt keeps a failure from printing a huge
    // output.
    if (c.output == stream_use::file && !c.fullOutput) {
        EXPECT_TRUE(ran.out == c.out) << ran.out.substr(0, 200);
    }
    std::string err = ran.err;
    // Turns the folder's path, which differs between runs, back into DIR. The loop ends because
    // the replacement does not contain the path.
    for (std::size_t at; (at = err.find(dir.path().string())) != std::string::npos;) {
        err.replace(at, dir.path().string().size(), "DIR");
    }
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(test_support::folderState(dir.path()), before);
}

// In nul_bytes the second line has no second number, so it stores the 901 before it again. The
// program thus reads -6, then 4, prints 004 and stops at address 3. In line_of_a_megabyte the
// value -5 is printed as -005, while the calculator shows 995, which is 1000 - 5. In the two rows
// that cannot write their output, the program still runs to its STOP and reports its final state
// before the write error, with status 4.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileInput,
    testing::Values(
        hostile_case{"empty_machine_file", text(""), kNone, stream_use::file, false, 0, 1, "",
                     "You must load or reload the machine file\n"
                     "counter 0 calculator 000 zero 0 positive 0\n"},
        hostile_case{"empty_inbox_file", text(kEcho), text(""), stream_use::file, false, 0, 1, "",
                     "Inbox Is Empty Program Will Halt\n"
                     "counter 0 calculator 000 zero 1 positive 1\n"},
        hostile_case{"machine_file_is_a_folder", kFolder, kNone, stream_use::file, false, 0, 2, "",
                     "You Entered An Incorrect File Name or Path: DIR/program.zem\n"},
        hostile_case{"inbox_file_is_a_folder", text(kEcho), kFolder, stream_use::file, false, 0, 2,
                     "", "You Entered An Incorrect File Name or Path: DIR/inbox.txt\n"},
        hostile_case{"unreadable_machine_file", kUnreadable, kNone, stream_use::file, false, 0, 2,
                     "", "You Entered An Incorrect File Name or Path: DIR/program.zem\n"},
        hostile_case{"unreadable_inbox_file", text(kEcho), kUnreadable, stream_use::file, false, 0,
                     2, "", "You Entered An Incorrect File Name or Path: DIR/inbox.txt\n"},
        // No digit, sign or blank: every line stores the value taken last, 000 (STOP).
        hostile_case{"binary_machine_file",
                     text(repeated("\x7f"
                                   "ELF\x80\x81\xfe\xff\x01\x02\x03\n",
                                   300)),
                     kNone, stream_use::file, false, 0, 0, "",
                     "brimlow-run: warning: DIR/program.zem has no machine-file lines\n"
                     "Program Done\ncounter 0 calculator 000 zero 1 positive 1\n"},
        hostile_case{"binary_inbox_file", text(kEcho), text("\x7f\x80\xff\n\x01\x02\n"),
                     stream_use::file, false, 0, 0, "000\n", kDone + "000 zero 1 positive 1\n"},
        // A NUL ends what a line says.
        hostile_case{"nul_bytes", text("00 901\0 7\n01\0 5\n01 902\n02 000"s), text("-6\0 9\n4\n"s),
                     stream_use::file, false, 0, 0, "004\n",
                     "Program Done\ncounter 3 calculator 004 zero 0 positive 1\n"},
        // 50 MB: 25 million values, all read by READ and B 00 until the inbox is empty.
        hostile_case{"inbox_of_50_megabytes",
                     text("00 901\n01 600\n"),
                     text(repeated("7\n", 25'000'000)),
                     stream_use::file,
                     false,
                     0,
                     1,
                     "",
                     "Inbox Is Empty Program Will Halt\n"
                     "counter 0 calculator 007 zero 0 positive 1\n",
                     {"--max-steps", "60000000"}},
        hostile_case{"line_of_a_megabyte",
                     text("00 901 " + std::string(1 << 20, 'x') + "\n" + "01 902 " +
                          std::string(1 << 20, ' ') + "\n02 0"),
                     text(std::string(1 << 20, ' ') + "-5\n"), stream_use::file, false, 0, 0,
                     "-005\n", kDone + "995 zero 0 positive 0\n"},
        hostile_case{"crlf_line_ends", text("00 901\r\n01 902\r\n02 000\r\n"), text("12\r\n"),
                     stream_use::file, false, 0, 0, "012\n", kDone + "012 zero 0 positive 1\n"},
        hostile_case{"last_lines_without_line_end", text("00 901\n01 902\n02 000"), text("3"),
                     stream_use::file, false, 0, 0, "003\n", kDone + "003 zero 0 positive 1\n"},
        // One endless line: read at constant memory until a signal ends the program.
        hostile_case{"machine_file_that_never_ends", kZeros, kNone, stream_use::file, false, SIGINT,
                     130, "", "Interrupted\n"},
        hostile_case{"inbox_file_that_never_ends", text(kEcho), kZeros, stream_use::file, false,
                     SIGTERM, 143, "", "Interrupted\n"},
        hostile_case{"standard_output_closed", text(kEcho), text("42\n"), stream_use::closed, false,
                     0, 4, "",
                     kDone + "042 zero 0 positive 1\n"
                             "brimlow-run: cannot write the outbox: Bad file descriptor\n"},
        hostile_case{"standard_output_full", text(kEcho), text("42\n"), stream_use::file, true, 0,
                     4, "",
                     kDone + "042 zero 0 positive 1\n"
                             "brimlow-run: cannot write the outbox: No space left on device\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
