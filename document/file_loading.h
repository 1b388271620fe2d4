#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <istream>
#include <string>

#include "line_parsing.h"

// Reading machine files and inbox files, for the document and the console runner alike.
// The bytes are read block by block, so memory grows with the values kept, never with the
// length of a line: an endless line (a device of zeros) is read at constant memory for as
// long as it lasts. A byte-order mark at the file's start is skipped (byte_order_mark.h).

enum class file_kind { machine, inbox };

enum class load_failure {
    none,
    // The file cannot be opened or read to its end (a folder counts as none).
    incorrectPath,
    // An inbox line holds a value outside -500..499.
    illegalNumber,
    // More values than kMaxFileValues: nothing of the file is kept.
    tooLarge,
    // The read was cancelled before its end: nothing of the file is kept.
    cancelled,
};

// The most values a machine file or an inbox file gives. A program has 100 mailboxes and
// a Run of the default limit reads at most 10 million values, so no file that is meant
// comes near; a stream or a device given by mistake stops here, at 4 bytes a value kept,
// instead of taking all the memory there is.
inline constexpr std::int64_t kMaxFileValues = 50'000'000;

// What a read may keep, and how another thread may watch it and end it.
struct read_control {
    std::int64_t maxValues = kMaxFileValues;
    // Set: the values kept so far, updated block by block.
    std::atomic<std::int64_t>* valuesRead = nullptr;
    // Set: once true the read ends as cancelled, within a tenth of a second even while it
    // waits for a FIFO's writer or for data that does not come.
    const std::atomic<bool>* cancel = nullptr;
};

// What reading a file gave. A reader that shows the file line by line replays values:
// one stored line each, in file order, then, after an illegal number, that line.
struct loaded_file {
    load_failure failure = load_failure::none;
    // Machine file: the second integer of every line (a line without one repeats the
    // integer taken last). Inbox file: the legal values before the first illegal line.
    // A deque: a long file's values are never moved while it grows, and become the inbox
    // as they are.
    std::deque<std::int32_t> values;
    // Lines read, the lines after an illegal one included.
    std::int64_t lineCount = 0;
    // Machine file: how many lines held two integers. None at all in a file with lines
    // suggests it is no machine file (a source given by mistake).
    std::int64_t valueLines = 0;
    // The integer taken from a line last, for the next read to carry on from.
    std::int32_t lastValue = 0;
    // illegalNumber: the index (from 0) of the first illegal line.
    std::int64_t illegalLine = -1;

    bool loaded() const { return failure == load_failure::none; }
};

// Where a file's bytes come from.
class byte_source {
  public:
    virtual ~byte_source() = default;
    // Up to size bytes; 0 at the end of the input, and once reading has failed.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    virtual bool failed() const = 0;
};

// A file opened by its path. Opening waits for nothing, not even a FIFO's writer; reading
// waits for data as long as it takes, or until cancel (when set) turns true.
class file_source final : public byte_source {
  public:
    explicit file_source(const std::string& path, const std::atomic<bool>* cancel = nullptr);
    ~file_source() override;
    file_source(const file_source&) = delete;
    file_source& operator=(const file_source&) = delete;

    bool opened() const { return m_fd >= 0; }
    std::size_t read(char* buffer, std::size_t size) override;
    bool failed() const override { return m_failed; }

  private:
    // Until there is something to read, the end, or a cancel; false after a cancel.
    bool waitForData();

    int m_fd = -1;
    // Its reads never wait: a regular file.
    bool m_ready = false;
    bool m_failed = false;
    const std::atomic<bool>* m_cancel;
};

// A stream, which cannot tell a failed read from the end.
class stream_source final : public byte_source {
  public:
    explicit stream_source(std::istream& input) : m_input(input) {}
    std::size_t read(char* buffer, std::size_t size) override;
    bool failed() const override { return false; }

  private:
    std::istream& m_input;
};

// What the document says of a file that it did not load; empty for none.
std::string failureMessage(load_failure failure);

// Opens the file at path and reads it. lastValue is what a machine-file line without a
// value stores until a line gives one. A FIFO is read once its writer comes, and reading
// waits for its data, as any reader of one does.
loaded_file loadFile(const std::string& path, file_kind kind, std::int32_t lastValue = 0,
                     const read_control& control = {});

// The reading part of loadFile, for a source that is open already.
loaded_file readValues(byte_source& input, file_kind kind, std::int32_t lastValue = 0,
                       const read_control& control = {});
