#include "file_loading.h"

#include <memory>
#include <optional>

#include "messages.h"
#include "number.h"

namespace {

constexpr std::size_t kBlock = 1 << 16;

loaded_file failedLoad(std::int32_t lastValue, load_failure why = load_failure::incorrectPath) {
    loaded_file failed;
    failed.failure = why;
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
    }
    return {};
}

loaded_file loadFile(const std::string& path, file_kind kind, std::int32_t lastValue,
                     const read_control& control) {
    // A folder opens, but its first read fails: it is no file.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (file == nullptr) {
        return failedLoad(lastValue);
    }
    // The blocks go straight into the reader's buffer.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    file_source input(file.get());
    return readValues(input, kind, lastValue, control);
}

loaded_file readValues(byte_source& input, file_kind kind, std::int32_t lastValue,
                       const read_control& control) {
    const std::int32_t lastValueBefore = lastValue;
    loaded_file result;
    const number range;
    line_scanner scanner(kind == file_kind::machine ? line_format::machine : line_format::inbox);
    bool tooLarge = false;
    const auto keep = [&](std::int32_t value) {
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
            keep(lastValue);
        } else if (result.failure == load_failure::none) {
            // The first illegal line condemns the file; the rest is only counted.
            lastValue = *value;
            if (range.outOfRange(lastValue)) {
                result.failure = load_failure::illegalNumber;
                result.illegalLine = result.lineCount;
            } else {
                keep(lastValue);
            }
        }
        ++result.lineCount;
    };

    const auto block = std::make_unique<char[]>(kBlock);
    while (!tooLarge) {
        const std::size_t got = input.read(block.get(), kBlock);
        if (got == 0) {
            break;
        }
        const char* at = block.get();
        const char* const end = at + got;
        while (at != end && !tooLarge) {
            at += scanner.scan(at, end);
            if (scanner.lineEnded()) {
                takeLine();
            }
        }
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
        return failedLoad(lastValueBefore, load_failure::tooLarge);
    }
    result.lastValue = lastValue;
    return result;
}
