// The real Quorrel on sources too big for a golden folder, on input that never ends, and
// killed in the middle of a run: memory stays bounded, and the files beside the source
// are at every moment either the old ones or the new complete ones.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "quorrel_run.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

using test_support::readFile;
using test_support::readFileIfPresent;
using test_support::writeFile;

// Quorrel is run as a child process under limits on memory, time or file size, and judged by its
// peak resident memory, its exit status and the names and contents left in the work folder. Large
// sources are built as strings, endless ones come from /dev/zero or from a pipe that a writer
// thread keeps full, and the kill tests stop a run at a random moment or read its output while it
// works. The small program below is the common core: wherever a run succeeds, its machine file
// must equal the text built by program_machine_file.
constexpr const char* program =
    ".zem\n        READ\n        STO first\n        PRINT\n        STOP\n.DC first\n.END\n";

// The machine file of `program`.
std::string program_machine_file() {
    // Builds the expected text on its own, without Quorrel. The data item `first` follows the four
    // statements in mailbox 4, so STO becomes 304. Mailboxes 4 to 99 hold 0 and no mnemonic, and
    // their lines end in the blank after the stars.
    std::string text;
    char line[32];
    const int values[] = {901, 304, 902, 0};
    const char* mnemonics[] = {"READ", "STO", "PRINT", "STOP"};
    for (int k = 0; k < 100; ++k) {
        // The first line comes out as "  0 901 *** READ", with the code at offsets 4 to 6;
        // KilledRun relies on that position.
        std::snprintf(line, sizeof line, "%3d %3d *** %s\n", k, k < 4 ? values[k] : 0,
                      k < 4 ? mnemonics[k] : "");
        text += line;
    }
    return text;
}

// Peak resident memory that Quorrel may reach on any input, far below what the inputs
// below would take if they were held; and how much endless input it is fed before it is
// stopped. The sanitizers need more memory and read more slowly.
#ifdef QUORREL_SANITIZED
constexpr long resident_limit_kb = 48 * 1024;
constexpr long long endless_bytes = 32LL << 20;
#else
// 24 MiB, in the kilobytes that max_resident_kb counts; the 50 MiB comment source alone is more
// than twice that.
constexpr long resident_limit_kb = 24 * 1024;
constexpr long long endless_bytes = 256LL << 20;
#endif

// The cap of 256 MiB is far wider than the resident limit the tests check. It stops a run that
// grows without bound, while the measured peak decides whether a test passes.
quorrel_run::options with_memory_cap(std::vector<std::string> args) {
    quorrel_run::options how = quorrel_run::with_args(std::move(args));
#ifndef QUORREL_SANITIZED
    // The sanitizers reserve far more address space than they use.
    how.memory_limit = rlim_t{256} << 20;
#endif
    return how;
}

// Hidden names are listed too, so a temporary file such as .prog.*.tmp left behind makes the exact
// comparisons fail.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class HostileInput : public testing::Test {
  protected:
    void SetUp() override { fs::create_directory(m_work); }

    test_support::scratch_dir m_scratch;
    const fs::path m_work = m_scratch / "work";
};

// With expected_exit 0 the machine file must be that of `program`, so whatever a source adds to
// the program may not change its meaning. With any other status the machine file must be empty.
struct large_case {
    std::string name;
    std::string source;
    std::string expected_err;
    int expected_exit;
};

class LargeSource : public HostileInput, public testing::WithParamInterface<large_case> {};

TEST_P(LargeSource, AssemblesInBoundedMemory) {
    const large_case& c = GetParam();
    writeFile(m_work / "prog.asm", c.source);
    const quorrel_run::outcome result =
        quorrel_run::run(m_work, m_scratch.path(), with_memory_cap({"prog"}));

    EXPECT_EQ(result.exit_status, c.expected_exit);
    // Even the failing case keeps standard error empty; its message goes to prog.err.
    EXPECT_EQ(result.stderr_bytes, "");
    EXPECT_EQ(readFile(m_work / "prog.err"), c.expected_err);
    EXPECT_EQ(readFile(m_work / "prog.zem"), c.expected_exit == 0 ? program_machine_file() : "");
    EXPECT_LT(result.max_resident_kb, resident_limit_kb);
    EXPECT_EQ(names_in(m_work),
              (std::set<std::string>{"prog.asm", "prog.zem", "prog.dbg", "prog.err"}));
}

// Adds whole units of 2005 bytes, a long comment and two blank lines, until the size is reached.
// 50 MiB therefore takes 26150 units and ends 1950 bytes over. Stopping at a line end lets the
// program be appended directly, and the reserve leaves room for the last unit.
std::string comment_lines(std::size_t bytes) {
    const std::string line = "; " + std::string(2000, 'c') + "\n\n\n";
    std::string text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes) {
        text += line;
    }
    return text;
}

const std::string megabyte(std::size_t{1} << 20, 'x');

std::string after_header(const std::string& line) {
    std::string text = program;
    return text.insert(5, line);
}

// The long stretch falls in a different place each time: in comments, before the header, as blanks
// after a statement, in a word, and after .END. Offset 17 in the fourth case is the line end after
// READ, replaced by a megabyte of spaces, a tab and a new line end. Only the overlong word is an
// error.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LargeSource,
    testing::Values(
        large_case{"FiftyMegabytesOfComments", comment_lines(50u << 20) + program, "", 0},
        large_case{"MegabyteLineBeforeHeader", megabyte + "\n" + program, "", 0},
        large_case{"MegabyteComment", after_header("; " + megabyte + "\n"), "", 0},
        large_case{"MegabyteOfSpaceInStatement",
                   std::string(program).replace(17, 1, std::string(1u << 20, ' ') + "\t\n"), "", 0},
        large_case{"MegabyteWord", after_header("        LOAD " + megabyte + "\n"),
                   "Word longer than 79 characters on line 1\n", 1},
        large_case{"MegabyteLineWithoutLineEnd", std::string(program) + megabyte, "", 0}),
    [](const testing::TestParamInfo<large_case>& info) { return info.param.name; });

// A disk that fills up while the machine file is written, with a good old one beside it.
TEST_F(HostileInput, FullDiskLeavesNoGoodLookingMachineFile) {
    writeFile(m_work / "prog.asm", program);
    writeFile(m_work / "prog.zem", program_machine_file());
    quorrel_run::options how = quorrel_run::with_args({"prog"});
    // The machine file takes 1316 bytes: 100 lines of 13 bytes, plus 16 for the four mnemonics.
    // Going over the limit reports "File too large".
    how.file_size_limit = 1000;  // the listing fits, the machine file does not
    const quorrel_run::outcome result = quorrel_run::run(m_work, m_scratch.path(), how);

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.stdout_bytes, "");
    EXPECT_EQ(result.stderr_bytes, "Quorrel: cannot write prog.zem: File too large\n");
    // The old program is gone as well. Had it stayed, a simulator could load it as if it were the
    // result of this run.
    EXPECT_EQ(readFile(m_work / "prog.zem"), "");
    EXPECT_EQ(readFile(m_work / "prog.err"), "");
    EXPECT_EQ(names_in(m_work),
              (std::set<std::string>{"prog.asm", "prog.zem", "prog.dbg", "prog.err"}));
}

// Input that never ends: Quorrel keeps reading at constant memory until it is stopped, and
// leaves nothing behind.
struct endless_case {
    std::string name;
    std::string start;   // written first
    std::string repeat;  // then written again and again
};

class EndlessSource : public HostileInput, public testing::WithParamInterface<endless_case> {};

TEST_F(HostileInput, DevZeroRunsAtConstantMemoryUntilStopped) {
    // Zero bytes without end, and so never a line end or a header.
    fs::create_symlink("/dev/zero", m_work / "prog.asm");
    quorrel_run::options how = with_memory_cap({"prog"});
    how.stop_after = std::chrono::seconds(2);
    how.kill_signal = SIGTERM;
    const quorrel_run::outcome result = quorrel_run::run(m_work, m_scratch.path(), how);

    EXPECT_TRUE(result.stopped) << "ended by itself with status " << result.exit_status << ": "
                                << result.stderr_bytes;
    // A run ended by a signal is reported as 128 plus the signal's number, as shells do: 143 for
    // SIGTERM.
    EXPECT_EQ(result.exit_status, 128 + SIGTERM);
    EXPECT_LT(result.max_resident_kb, resident_limit_kb);
    // Only the link is left, so a run stopped while reading has made neither outputs nor temporary
    // files.
    EXPECT_EQ(names_in(m_work), std::set<std::string>{"prog.asm"});
}

TEST_P(EndlessSource, RunsAtConstantMemoryUntilStopped) {
    const endless_case& c = GetParam();
    // When Quorrel is stopped the pipe loses its reader. By default the next write would then end
    // the whole test program; with the signal ignored, fwrite fails and the writer's loop ends.
    std::signal(SIGPIPE, SIG_IGN);
    const fs::path fifo = m_work / "prog.asm";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // The writer thread counts in `written`, which the stop condition reads while the run goes on.
    // `ended` goes the other way and tells the writer that no reader will come.
    std::atomic<long long> written{0};
    std::atomic<bool> ended{false};
    // Writes once Quorrel has opened the pipe, until it has gone and the pipe breaks.
    std::thread writer([&] {
        int fd = -1;
        // Opening a pipe for writing without blocking fails until a reader has it open, hence the
        // retries. A blocking open would wait for ever if Quorrel ended without opening its
        // source, and the join below would never return.
        while ((fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && !ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (fd < 0) {
            return;
        }
        // Back to blocking writes: a full pipe must make the writer wait, whereas a non-blocking
        // write would fail and end the stream early.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::FILE* out = fdopen(fd, "w");
        if (out == nullptr) {
            close(fd);
            return;
        }
        std::string block = c.repeat;
        while (block.size() < 65536) {
            block += c.repeat;
        }
        // An empty start passes: fwrite of no bytes returns 0, which equals the size.
        bool ok = std::fwrite(c.start.data(), 1, c.start.size(), out) == c.start.size();
        while (ok) {
            ok = std::fwrite(block.data(), 1, block.size(), out) == block.size();
            written += static_cast<long long>(block.size());
        }
        std::fclose(out);
    });
    quorrel_run::options how = with_memory_cap({"prog"});
    how.stop_after = std::chrono::seconds(60);
    // A pipe holds only a limited amount, so the count follows what Quorrel has really read. The
    // 60 seconds above are just the outer bound, and the check of `written` after the run fails if
    // they ended it first.
    how.stop_now = [&] { return written.load() > endless_bytes; };
    how.kill_signal = SIGTERM;
    const quorrel_run::outcome result = quorrel_run::run(m_work, m_scratch.path(), how);
    // Set before the join, since a writer still waiting for a reader leaves its loop only on this
    // flag.
    ended = true;
    writer.join();

    EXPECT_TRUE(result.stopped) << "ended by itself with status " << result.exit_status << ": "
                                << result.stderr_bytes;
    EXPECT_EQ(result.exit_status, 128 + SIGTERM);
    EXPECT_LT(result.max_resident_kb, resident_limit_kb);
    EXPECT_GT(written.load(), endless_bytes);
    EXPECT_EQ(names_in(m_work), std::set<std::string>{"prog.asm"});
}

// Each stream holds the reader in a different place: inside a word, in blanks, in a comment, among
// statements, among data items, or still looking for the header. The zero byte is built by count
// because the literal "\0" would convert to an empty string.
INSTANTIATE_TEST_SUITE_P(
    Streams, EndlessSource,
    testing::Values(endless_case{"NulWordAfterHeader", ".zem\n        LOAD ", std::string(1, '\0')},
                    endless_case{"SpaceAfterHeader", ".zem\n        STOP", " "},
                    endless_case{"CommentAfterHeader", ".zem\n        STOP ;", "c"},
                    endless_case{"StatementLines", ".zem\n", "        STOP\n"},
                    endless_case{"DataLines", ".zem\n", ".DC x 1\n"},
                    endless_case{"LinesBeforeHeader", "", "ADD\n"}),
    [](const testing::TestParamInfo<endless_case>& info) { return info.param.name; });

// Every snapshot of a file is one of the allowed texts.
bool one_of(const std::optional<std::string>& text, const std::string& a, const std::string& b) {
    // A missing file counts as wrong, so a moment with no file under the name is caught just like
    // a half-written one.
    return text && (*text == a || *text == b);
}

class KilledRun : public HostileInput {
  protected:
    void SetUp() override {
        HostileInput::SetUp();
        // The 20 MiB of comments make the run long enough for a kill or a second reader to fall
        // inside it.
        writeFile(m_work / "prog.asm", comment_lines(20u << 20) + program);
        // A good program of its own, unlike the one assembled.
        m_old_zem = program_machine_file();
        // Changes the code of mailbox 0 from 901 to 902, leaving a complete file of the same
        // length that can still be told from the new one.
        m_old_zem.replace(4, 3, "902");
        m_new_zem = program_machine_file();
    }

    void put_old_outputs() {
        writeFile(m_work / "prog.zem", m_old_zem);
        writeFile(m_work / "prog.dbg", "old listing\n");
        writeFile(m_work / "prog.err", "old errors\n");
    }

    std::string m_old_zem;
    std::string m_new_zem;
};

TEST_F(KilledRun, LeavesOldOrNewCompleteFiles) {
    put_old_outputs();
    // The undisturbed run is timed to know the span in which a kill can land, and its listing
    // becomes the text that later rounds accept as new.
    const auto started = std::chrono::steady_clock::now();
    const quorrel_run::outcome full =
        quorrel_run::run(m_work, m_scratch.path(), quorrel_run::with_args({"prog"}));
    const auto run_time = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    ASSERT_EQ(full.exit_status, 0);
    const std::string new_dbg = readFile(m_work / "prog.dbg");
    ASSERT_EQ(readFile(m_work / "prog.zem"), m_new_zem);

    std::mt19937 random(8);
    for (int round = 0; round < 12; ++round) {
        // Restored in every round, since an earlier one may have finished and put the new files in
        // place.
        put_old_outputs();
        quorrel_run::options how = quorrel_run::with_args({"prog"});
        // The remainder gives a delay from 0 up to and including the measured time; adding 1 also
        // keeps the divisor from being 0. The fixed seed repeats the same draws each time, though
        // the delays still vary with the measured time.
        how.stop_after = std::chrono::microseconds(random() % (run_time.count() + 1));
        // SIGKILL cannot be caught, so Quorrel gets no chance to tidy up and the files must be
        // right at every step.
        how.kill_signal = SIGKILL;
        const quorrel_run::outcome result = quorrel_run::run(m_work, m_scratch.path(), how);
        SCOPED_TRACE("killed after " + std::to_string(how.stop_after->count()) + " us");

        // Status 0 is allowed because a late kill may find the run already finished. Each file is
        // then judged by itself, so a new listing beside an old machine file passes.
        EXPECT_TRUE(result.exit_status == 0 || result.exit_status == 128 + SIGKILL);
        EXPECT_TRUE(one_of(readFileIfPresent(m_work / "prog.zem"), m_old_zem, m_new_zem));
        EXPECT_TRUE(one_of(readFileIfPresent(m_work / "prog.dbg"), "old listing\n", new_dbg));
        EXPECT_TRUE(one_of(readFileIfPresent(m_work / "prog.err"), "old errors\n", ""));
        for (const std::string& name : names_in(m_work)) {
            // Only a kill between naming a finished file and renaming it leaves that name.
            const bool finished_copy = name.starts_with(".prog.") && name.ends_with(".tmp");
            EXPECT_TRUE(name.starts_with("prog.") || finished_copy) << name;
        }
    }
}

// What a simulator loading the machine file during an assembly would see.
TEST_F(KilledRun, ReaderDuringRunSeesOldOrNewFile) {
    put_old_outputs();
    std::atomic<bool> done{false};
    std::atomic<long> reads{0};
    std::atomic<long> torn{0};
    // Reads the machine file over and over while the main thread waits for Quorrel, counting each
    // text that is neither the old nor the new one.
    std::thread reader([&] {
        while (!done) {
            if (!one_of(readFileIfPresent(m_work / "prog.zem"), m_old_zem, m_new_zem)) {
                ++torn;
            }
            ++reads;
        }
    });
    const quorrel_run::outcome result =
        quorrel_run::run(m_work, m_scratch.path(), quorrel_run::with_args({"prog"}));
    // Must come before the join, as the reader stops only on this flag.
    done = true;
    reader.join();

    EXPECT_EQ(result.exit_status, 0);
    // Without at least one read, a count of no torn files would prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(readFile(m_work / "prog.zem"), m_new_zem);
}

}  // namespace
