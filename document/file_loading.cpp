/*
 * Turns the bytes of a machine file or an inbox file into a list of values. loadFile() opens a
 * path as a file_source and passes it to readValues(), which works on any byte_source and feeds
 * its blocks to a line_scanner, taking a value at each line end. A source returns 0 bytes for its
 * end, an error or a cancel alike, so readValues() sorts these out after its loop. The caller's
 * cancel flag is watched both there and in file_source while it waits for data.
 */
#include "file_loading.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "byte_order_mark.h"
#include "messages.h"
#include "number.h"

namespace {

constexpr std::size_t kBlock = 1 << 16;

// Starts from an empty result, so no values or counts gathered before the failure reach the
// caller.
loaded_file failedLoad(std::int32_t lastValue, load_failure why = load_failure::incorrectPath) {
    loaded_file failed;
    failed.failure = why;
    failed.lastValue = lastValue;
    return failed;
}

}  // namespace

file_source::file_source(const std::string& path, const std::atomic<bool>* cancel)
    : m_cancel(cancel) {
    // Without O_NONBLOCK, opening a FIFO would wait for its writer, beyond any cancel.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    struct stat status {};
    // A folder opens, but its first read fails: it is no file.
    if (::fstat(m_fd, &status) == 0 && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))) {
        // Regular files and folders skip waitForData() and go back to blocking reads. Anything
        // else stays non-blocking and is polled before each read.
        m_ready = true;
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    }
}

file_source::~file_source() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool file_source::waitForData() {
    // A FIFO whose writer has not come yet reports nothing, neither data nor its end.
    pollfd wanted{m_fd, POLLIN, 0};
    const int tenthOfASecond = 100;
    for (;;) {
        if (m_cancel != nullptr && m_cancel->load()) {
            return false;
        }
        // With a cancel flag, poll wakes every 100 ms so the flag is looked at again; without one,
        // -1 waits with no limit. A timeout or an interrupting signal just goes round again.
        const int ready = ::poll(&wanted, 1, m_cancel != nullptr ? tenthOfASecond : -1);
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            // The read tells what came: data, the end, or an error.
            return true;
        }
    }
}

std::size_t file_source::read(char* buffer, std::size_t size) {
    if (m_fd < 0 || m_failed) {
        return 0;
    }
    for (;;) {
        if (!m_ready && !waitForData()) {
            // A cancel looks like the end of the file here and does not set m_failed.
            return 0;
        }
        const ssize_t got = ::read(m_fd, buffer, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        // EAGAIN means nothing was there after all and EINTR that a signal came first: both try
        // again. Other errors are final, and later calls return 0 at once.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            m_failed = true;
            return 0;
        }
    }
}

std::size_t stream_source::read(char* buffer, std::size_t size) {
    if (m_input.rdbuf() == nullptr) {
        return 0;
    }
    // Reading from the buffer directly leaves the stream's own eof and fail flags as they were.
    const std::streamsize got = m_input.rdbuf()->sgetn(buffer, static_cast<std::streamsize>(size));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

std::string failureMessage(load_failure failure) {
    switch (failure) {
        case load_failure::none:
            break;
        case load_failure::incorrectPath:
            return messages::kIncorrectPath;
        case load_failure::illegalNumber:
            return messages::kIllegalNumber;
        case load_failure::tooLarge:
            return messages::tooManyValues(kMaxFileValues);
        case load_failure::cancelled:
            // The user knows.
            break;
    }
    return {};
}

loaded_file loadFile(const std::string& path, file_kind kind, std::int32_t lastValue,
                     const read_control& control) {
    file_source input(path, control.cancel);
    if (!input.opened()) {
        return failedLoad(lastValue);
    }
    return readValues(input, kind, lastValue, control);
}

loaded_file readValues(byte_source& input, file_kind kind, std::int32_t lastValue,
                       const read_control& control) {
    // Each line overwrites lastValue, so the caller's value is set aside for the failed results.
    const std::int32_t lastValueBefore = lastValue;
    loaded_file result;
    const number range;
    line_scanner scanner(kind == file_kind::machine ? line_format::machine : line_format::inbox);
    bool tooLarge = false;
    const auto keep = [&](std::int32_t value) {
        // Checked before storing, so exactly maxValues values are still accepted: with a limit of
        // 3, the fourth sets tooLarge.
        if (static_cast<std::int64_t>(result.values.size()) >= control.maxValues) {
            tooLarge = true;
            return;
        }
        result.values.push_back(value);
    };
    const auto takeLine = [&] {
        const std::optional<std::int32_t> value = scanner.takeLine();
        if (kind == file_kind::machine) {
            if (value) {
                lastValue = *value;
                ++result.valueLines;
            }
            // A line without a second integer repeats the value before it: "0 5", "x", "2 7" store
            // 5, 5, 7 and count 2 value lines.
            keep(lastValue);
        } else if (result.failure == load_failure::none) {
            // The first illegal line condemns the file; the rest is only counted.
            lastValue = *value;
            if (range.outOfRange(lastValue)) {
                result.failure = load_failure::illegalNumber;
                // The line is not counted yet, so this is an index from 0: an illegal third line
                // gives 2.
                result.illegalLine = result.lineCount;
            } else {
                keep(lastValue);
            }
        }
        ++result.lineCount;
    };

    const auto cancelled = [&control] {
        return control.cancel != nullptr && control.cancel->load();
    };
    const auto block = std::make_unique<char[]>(kBlock);
    bool atStart = true;
    while (!tooLarge && !cancelled()) {
        std::size_t got = input.read(block.get(), kBlock);
        if (got == 0) {
            break;
        }
        const char* at = block.get();
        if (atStart) {
            atStart = false;
            // A pipe may deliver the mark in pieces. After a lone first byte 0xEF, more is read
            // behind it until the mark is complete or ruled out, or the input ends.
            while (byteOrderMarkUndecided({at, got})) {
                const std::size_t more = input.read(block.get() + got, kBlock - got);
                if (more == 0) {
                    break;
                }
                got += more;
            }
            at += byteOrderMarkLength({at, got});
        }
        const char* const end = block.get() + got;
        // A line that runs past the block stays half read in the scanner, and the next block
        // carries on with it.
        while (at != end && !tooLarge) {
            at += scanner.scan(at, end);
            if (scanner.lineEnded()) {
                takeLine();
            }
        }
        // A last line without a line end is taken after the loop and is not in this number.
        if (control.valuesRead != nullptr) {
            control.valuesRead->store(static_cast<std::int64_t>(result.values.size()));
        }
    }
    // Tested before the last line is taken, since a cancelled read would otherwise pass for a
    // complete file.
    if (cancelled()) {
        return failedLoad(lastValueBefore, load_failure::cancelled);
    }
    // Half a file is no file: nothing of it is kept.
    if (!tooLarge && input.failed()) {
        return failedLoad(lastValueBefore);
    }
    // A last line without a line end still counts.
    if (!tooLarge && scanner.midLine()) {
        takeLine();
    }
    // The rest of the file is not read: it might never end.
    if (tooLarge) {
        // Tested after the last line, which may itself be the one value too many.
        return failedLoad(lastValueBefore, load_failure::tooLarge);
    }
    result.lastValue = lastValue;
    return result;
}
