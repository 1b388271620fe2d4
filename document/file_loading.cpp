#include "file_loading.h"

#include <filesystem>
#include <string>

#include "number.h"

bool openForReading(const std::string& path, std::ifstream& file) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return false;
    }
    file.open(path, std::ios::binary);
    return file.is_open();
}

next_line linesOf(line_reader& reader) {
    return [&reader](std::string& line) { return reader.next(line); };
}

void loadMachineLines(const next_line& lines, mailbox_array& mailboxes, std::int32_t& lastValue,
                      std::int64_t& lineCount, const std::function<void()>& afterStore) {
    std::string line;
    while (lines(line)) {
        if (const auto value = machineLineValue(line)) {
            lastValue = *value;
        }
        mailboxes.push_back(lastValue);
        afterStore();
        ++lineCount;
    }
}

void loadInboxLines(const next_line& lines, inbox_queue& inbox, std::int32_t& lastValue,
                    std::int64_t& lineCount, const std::function<void(std::int64_t)>& onIllegal,
                    const std::function<void()>& afterStore) {
    const number range;
    bool illegalSeen = false;
    std::string line;
    while (lines(line)) {
        if (!illegalSeen) {
            lastValue = inboxLineValue(line);
            if (range.outOfRange(lastValue)) {
                illegalSeen = true;
                onIllegal(lineCount);
            } else {
                inbox.push_back(lastValue);
            }
            afterStore();
        }
        ++lineCount;
    }
}
