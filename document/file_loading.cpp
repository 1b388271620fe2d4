#include "file_loading.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "number.h"

loaded_file loadFile(const std::string& path, file_kind kind, std::int32_t lastValue) {
    std::error_code error;
    // The system would open a folder; it is no file.
    std::ifstream file;
    if (!std::filesystem::is_directory(path, error)) {
        file.open(path, std::ios::binary);
    }
    if (!file.is_open()) {
        loaded_file failed;
        failed.failure = load_failure::incorrectPath;
        failed.lastValue = lastValue;
        return failed;
    }
    line_reader lines(file);
    return readLines(lines, kind, lastValue);
}

loaded_file readLines(line_reader& lines, file_kind kind, std::int32_t lastValue) {
    loaded_file result;
    const number range;
    std::string_view line;
    while (lines.next(line)) {
        if (kind == file_kind::machine) {
            if (const auto value = machineLineValue(line)) {
                lastValue = *value;
            }
            result.values.push_back(lastValue);
        } else if (result.failure == load_failure::none) {
            // The first illegal line condemns the file; the rest is only counted.
            lastValue = inboxLineValue(line);
            if (range.outOfRange(lastValue)) {
                result.failure = load_failure::illegalNumber;
                result.illegalLine = result.lineCount;
            } else {
                result.values.push_back(lastValue);
            }
        }
        ++result.lineCount;
    }
    result.lastValue = lastValue;
    return result;
}
