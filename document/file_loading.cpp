#include "file_loading.h"

#include <memory>
#include <optional>

#include "number.h"

namespace {

constexpr std::size_t kBlock = 1 << 16;

loaded_file failedLoad(std::int32_t lastValue) {
    loaded_file failed;
    failed.failure = load_failure::incorrectPath;
    failed.lastValue = lastValue;
    return failed;
}

}  // namespace

std::size_t file_source::read(char* buffer, std::size_t size) {
    return std::fread(buffer, 1, size, m_file);
}

std::size_t stream_source::read(char* buffer, std::size_t size) {
    if (m_input.rdbuf() == nullptr) {
        return 0;
    }
    const std::streamsize got = m_input.rdbuf()->sgetn(buffer, static_cast<std::streamsize>(size));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

loaded_file loadFile(const std::string& path, file_kind kind, std::int32_t lastValue) {
    // A folder opens, but its first read fails: it is no file.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (file == nullptr) {
        return failedLoad(lastValue);
    }
    // The blocks go straight into the reader's buffer.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    file_source input(file.get());
    return readValues(input, kind, lastValue);
}

loaded_file readValues(byte_source& input, file_kind kind, std::int32_t lastValue) {
    const std::int32_t lastValueBefore = lastValue;
    loaded_file result;
    const number range;
    line_scanner scanner(kind == file_kind::machine ? line_format::machine : line_format::inbox);
    const auto takeLine = [&] {
        const std::optional<std::int32_t> value = scanner.takeLine();
        if (kind == file_kind::machine) {
            if (value) {
                lastValue = *value;
                ++result.valueLines;
            }
            result.values.push_back(lastValue);
        } else if (result.failure == load_failure::none) {
            // The first illegal line condemns the file; the rest is only counted.
            lastValue = *value;
            if (range.outOfRange(lastValue)) {
                result.failure = load_failure::illegalNumber;
                result.illegalLine = result.lineCount;
            } else {
                result.values.push_back(lastValue);
            }
        }
        ++result.lineCount;
    };

    const auto block = std::make_unique<char[]>(kBlock);
    for (;;) {
        const std::size_t got = input.read(block.get(), kBlock);
        if (got == 0) {
            break;
        }
        const char* at = block.get();
        const char* const end = at + got;
        while (at != end) {
            at += scanner.scan(at, end);
            if (scanner.lineEnded()) {
                takeLine();
            }
        }
    }
    // Half a file is no file: nothing of it is kept.
    if (input.failed()) {
        return failedLoad(lastValueBefore);
    }
    // A last line without a line end still counts.
    if (scanner.midLine()) {
        takeLine();
    }
    result.lastValue = lastValue;
    return result;
}
