/*
 * Checks how machine and inbox files become a loaded_file, with loadFile on real paths and
 * readValues on byte sources made for the purpose. The sources control what a disk file cannot
 * easily show: short reads, a failure after good data, and a stream without end. Apart from an
 * illegal inbox number, which keeps the values before it, the failures tested here return no
 * values and hand back the caller's last value. The tests with a FIFO or a device use a second
 * thread, because loadFile blocks the test until the stream ends or the read is cancelled.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_loading.h"
#include "test_files.h"

namespace {

using test_support::writeFile;
using values = std::deque<std::int32_t>;

class FileLoading : public testing::Test {
  protected:
    // There is one file name, so each call overwrites the content of the call before. Load a file
    // before making the next.
    std::string file(const std::string& content) {
        writeFile(dir / "file", content);
        return (dir / "file").string();
    }

    test_support::scratch_dir dir;
};

TEST_F(FileLoading, MachineFileGivesEveryLinesSecondIntegerAndCarriesTheLastOn) {
    // The line x comes before any value and takes the 37 passed in. The line "1 six" has no second
    // integer and repeats 5. The last line counts without a line end.
    const loaded_file loaded =
        loadFile(file("x\n0 5 *** ADD\n1 six\n2 -4"), file_kind::machine, 37);
    EXPECT_TRUE(loaded.loaded());
    EXPECT_EQ(loaded.values, (values{37, 5, 5, -4}));
    EXPECT_EQ(loaded.lineCount, 4);
    EXPECT_EQ(loaded.lastValue, -4);
}

TEST_F(FileLoading, EmptyMachineFileStoresNothing) {
    // With no line to read, the 9 passed in comes back as the last value, ready for the next load.
    const loaded_file loaded = loadFile(file(""), file_kind::machine, 9);
    EXPECT_TRUE(loaded.loaded());
    EXPECT_TRUE(loaded.values.empty());
    EXPECT_EQ(loaded.lineCount, 0);
    EXPECT_EQ(loaded.lastValue, 9);
}

TEST_F(FileLoading, InboxStopsStoringAtTheFirstIllegalLineButCountsThemAll) {
    struct inbox_case {
        std::string text;
        load_failure failure;
        values stored;
        std::int64_t illegalLine;
        std::int64_t lineCount;
        // Stays at the first illegal number: with 500 and later -501 the result is 500. A number
        // too large for 32 bits is held at INT32_MAX, which is still illegal.
        std::int32_t lastValue;
    };
    const std::vector<inbox_case> cases = {
        {"5\n-7\n499\n-500\n", load_failure::none, {5, -7, 499, -500}, -1, 4, -500},
        {"12abc\n\nletters", load_failure::none, {12, 0, 0}, -1, 3, 0},
        {"1\n500\n3\n-501\n", load_failure::illegalNumber, {1}, 1, 4, 500},
        {"-501", load_failure::illegalNumber, {}, 0, 1, -501},
        {"2\n99999999999\n", load_failure::illegalNumber, {2}, 1, 2, INT32_MAX},
    };
    for (const inbox_case& c : cases) {
        const loaded_file loaded = loadFile(file(c.text), file_kind::inbox);
        EXPECT_EQ(loaded.failure, c.failure) << c.text;
        EXPECT_EQ(loaded.values, c.stored) << c.text;
        EXPECT_EQ(loaded.illegalLine, c.illegalLine) << c.text;
        EXPECT_EQ(loaded.lineCount, c.lineCount) << c.text;
        EXPECT_EQ(loaded.lastValue, c.lastValue) << c.text;
    }
}

TEST_F(FileLoading, NoFileOrAFolderIsAnIncorrectPath) {
    // A folder may well open for reading on some systems, so it needs a case of its own beside the
    // missing file.
    for (const std::string& path : {(dir / "none").string(), dir.path().string()}) {
        for (const file_kind kind : {file_kind::machine, file_kind::inbox}) {
            const loaded_file loaded = loadFile(path, kind, 6);
            EXPECT_EQ(loaded.failure, load_failure::incorrectPath) << path;
            EXPECT_TRUE(loaded.values.empty());
            EXPECT_EQ(loaded.lastValue, 6);
        }
    }
}

TEST_F(FileLoading, AFifoIsReadOnceItsWriterComesAndEndsWithIt) {
    const std::string path = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The writer comes after the reader has begun to wait.
    std::thread writer([&path] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The temporary stream is closed at the end of this statement, and that close is what the
        // reader sees as the end of the file.
        std::ofstream(path) << "1\n2\n";
    });
    const loaded_file loaded = loadFile(path, file_kind::inbox);
    // Joined before the checks, since a std::thread destroyed while joinable ends the program and
    // the lambda refers to path.
    writer.join();
    EXPECT_TRUE(loaded.loaded());
    EXPECT_EQ(loaded.values, (values{1, 2}));
}

TEST_F(FileLoading, AReadThatWaitsEndsWhenCancelled) {
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes the FIFO; the device never ends.
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // Atomic because the canceller thread sets it while loadFile reads it. It has to outlive
        // both, so the thread is joined inside the loop body.
        std::atomic<bool> cancel{false};
        std::thread canceller([&cancel] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancel.store(true);
        });
        read_control control;
        control.cancel = &cancel;
        const loaded_file loaded = loadFile(path, file_kind::machine, 6, control);
        canceller.join();
        EXPECT_EQ(loaded.failure, load_failure::cancelled);
        EXPECT_TRUE(loaded.values.empty());
        EXPECT_EQ(loaded.lastValue, 6);
    }
}

TEST_F(FileLoading, TellsHowManyValuesItHasKept) {
    // Starts at -1, a count no read can report, so the final 3 must have been written by the read.
    std::atomic<std::int64_t> valuesRead{-1};
    read_control control;
    control.valuesRead = &valuesRead;
    const loaded_file loaded = loadFile(file("0 1\n1 2\n2 3\n"), file_kind::machine, 0, control);
    EXPECT_EQ(loaded.values.size(), 3u);
    EXPECT_EQ(valuesRead.load(), 3);
}

// Reads are a block long; a line may end on either side of where one does.
TEST(ReadValues, LineEndsAcrossTheBlocksItReads) {
    // The first line's text is length bytes long, so the break moves through it. At 65535 the \r
    // is the last byte of the first block and the \n the first of the second, and they must count
    // as one line end. At 65537 the break falls between the 1 and the 2.
    for (std::size_t length = (1 << 16) - 4; length <= (1 << 16) + 4; ++length) {
        SCOPED_TRACE(length);
        // The final \r has no \n after it. It still makes a third line, which has no number and so
        // stores 0.
        std::istringstream input(std::string(length - 2, ' ') + "12\r\n-3\r\n\r");
        stream_source bytes(input);
        const loaded_file loaded = readValues(bytes, file_kind::inbox);
        EXPECT_EQ(loaded.values, (values{12, -3, 0}));
        EXPECT_EQ(loaded.lineCount, 3);
    }
}

// Gives its bytes, then fails as a disk or a vanished file system does.
class failing_source final : public byte_source {
  public:
    explicit failing_source(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t given = std::min(size, m_bytes.size() - m_at);
        std::copy_n(m_bytes.data() + m_at, given, buffer);
        m_at += given;
        // The bytes are all given first. The failure shows with the read that returns nothing, so
        // a reader that takes zero bytes for a normal end without asking failed() would accept the
        // file.
        m_failed = given == 0;
        return given;
    }
    bool failed() const override { return m_failed; }

  private:
    std::string m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

TEST(ReadValues, AFileThatCannotBeReadToItsEndGivesNothing) {
    for (const file_kind kind : {file_kind::machine, file_kind::inbox}) {
        // Three complete lines arrive before the failure, yet none may be kept: a machine file cut
        // short would otherwise pass for a shorter program.
        failing_source bytes("0 901\n1 902\n2 0\n");
        const loaded_file loaded = readValues(bytes, kind, 6);
        EXPECT_EQ(loaded.failure, load_failure::incorrectPath);
        EXPECT_TRUE(loaded.values.empty());
        EXPECT_EQ(loaded.lastValue, 6);
    }
}

// Hands its bytes over a few at a time, as a pipe may.
class piecewise_source final : public byte_source {
  public:
    piecewise_source(std::string bytes, std::size_t piece)
        : m_bytes(std::move(bytes)), m_piece(piece) {}
    std::size_t read(char* buffer, std::size_t size) override {
        // Never more than m_piece bytes, even when the buffer has room. At the end the remaining
        // count is zero, and with failed() false that means a normal end.
        const std::size_t given = std::min({size, m_piece, m_bytes.size() - m_at});
        std::copy_n(m_bytes.data() + m_at, given, buffer);
        m_at += given;
        return given;
    }
    bool failed() const override { return false; }

  private:
    std::string m_bytes;
    std::size_t m_piece;
    std::size_t m_at = 0;
};

// Editors on Windows begin a file with EF BB BF: only there is it no part of the text.
TEST(ReadValues, AByteOrderMarkAtTheStartIsSkippedHoweverTheBytesCome) {
    const std::string mark = "\xEF\xBB\xBF";
    struct mark_case {
        const char* name;
        std::string text;
        file_kind kind;
        values stored;
        std::int64_t lineCount;
    };
    // After a mark that counts as data, the line does not begin with a number, so an inbox stores
    // 0 even though 42 follows. The half mark is written as two literals because a hex escape
    // takes in all hex digits after it, and 42 would become part of \xBB.
    const std::vector<mark_case> cases = {
        {"inbox", mark + "42\r\n-7", file_kind::inbox, {42, -7}, 2},
        {"machine file", mark + "  0 503 *** LOAD\n  1 902", file_kind::machine, {503, 902}, 2},
        {"only the mark", mark, file_kind::inbox, {}, 0},
        {"mark and a line end", mark + "\n", file_kind::inbox, {0}, 1},
        {"a second mark is data", mark + mark + "42\n", file_kind::inbox, {0}, 1},
        {"a mark on a later line is data", "5\n" + mark + "7\n", file_kind::inbox, {5, 0}, 2},
        {"half a mark is data",
         "\xEF\xBB"
         "42\n",
         file_kind::inbox,
         {0},
         1},
        {"half a mark alone is a line", "\xEF\xBB", file_kind::machine, {4}, 1},
    };
    for (const mark_case& c : cases) {
        // In pieces of one or two bytes the mark is split over several reads, so the reader must
        // gather three bytes before it decides. If the stream ends sooner, as with half a mark
        // alone, the bytes held back still have to count as a line.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{1} << 16}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            piecewise_source bytes(c.text, piece);
            // The 4 separates the two kinds: a machine line without a value stores it, an inbox
            // line without a number stores 0.
            const loaded_file loaded = readValues(bytes, c.kind, 4);
            EXPECT_TRUE(loaded.loaded());
            EXPECT_EQ(loaded.values, c.stored);
            EXPECT_EQ(loaded.lineCount, c.lineCount);
        }
    }
}

TEST(ReadValues, MoreValuesThanTheCapGiveNothing) {
    struct cap_case {
        file_kind kind;
        std::string text;
        load_failure failure;
        values stored;
    };
    // Exactly three values fit the cap of 3; a fourth drops them all. The fourth may be a line
    // without a line end, or an empty inbox line, which would store 0.
    const std::vector<cap_case> cases = {
        {file_kind::machine, "0 1\n1 2\n2 3\n", load_failure::none, {1, 2, 3}},
        {file_kind::machine, "0 1\n1 2\n2 3\n3", load_failure::tooLarge, {}},
        // A line without a value stores the one before: it counts.
        {file_kind::machine, "x\nx\nx\nx\n", load_failure::tooLarge, {}},
        {file_kind::inbox, "1\n2\n3\n", load_failure::none, {1, 2, 3}},
        {file_kind::inbox, "1\n2\n3\n\n", load_failure::tooLarge, {}},
        // After an illegal line nothing more is kept.
        {file_kind::inbox, "1\n2\n3\n500\n4\n5\n", load_failure::illegalNumber, {1, 2, 3}},
        {file_kind::inbox, "1\n-501\n2\n3\n4\n", load_failure::illegalNumber, {1}},
    };
    for (const cap_case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream input(c.text);
        stream_source bytes(input);
        const loaded_file loaded = readValues(bytes, c.kind, 6, {.maxValues = 3});
        EXPECT_EQ(loaded.failure, c.failure);
        EXPECT_EQ(loaded.values, c.stored);
        if (c.failure == load_failure::tooLarge) {
            EXPECT_EQ(loaded.lastValue, 6);
        }
    }
}

// The same short line for ever, as a stream that nobody ends.
class endless_source final : public byte_source {
  public:
    std::size_t read(char* buffer, std::size_t size) override {
        for (std::size_t i = 0; i < size; ++i) {
            // The text is 5 and a line end in turn, a legal value for the inbox as well, so no
            // illegal line can stop the storing before the cap is reached.
            buffer[i] = i % 2 == 0 ? '5' : '\n';
        }
        m_given += size;
        return size;
    }
    bool failed() const override { return false; }
    std::size_t given() const { return m_given; }

  private:
    std::size_t m_given = 0;
};

TEST(ReadValues, AStreamOfTooManyValuesIsReadNoFurther) {
    for (const file_kind kind : {file_kind::machine, file_kind::inbox}) {
        endless_source stream;
        const loaded_file loaded = readValues(stream, kind, 0, {.maxValues = 100'000});
        EXPECT_EQ(loaded.failure, load_failure::tooLarge);
        EXPECT_TRUE(loaded.values.empty());
        // Two bytes a value, and what is left of the block being read.
        EXPECT_LT(stream.given(), 200'000u + (1u << 17));
    }
}

}  // namespace
