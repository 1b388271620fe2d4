#include "text_file.h"

#include <filesystem>
#include <fstream>

namespace check {

std::optional<std::string> readTextFile(const std::string& path, std::uintmax_t maxBytes,
                                        read_failure& failure) {
    failure = read_failure::cannotRead;
    std::error_code error;
    // The system would open a folder; it is no file.
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return std::nullopt;
    }
    std::string text;
    // A regular file's size is known: the text is stored once instead of grown by copies.
    if (const auto size = std::filesystem::file_size(path, error); !error && size <= maxBytes) {
        text.reserve(static_cast<std::size_t>(size));
    }
    char buffer[1 << 16];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        if (text.size() + static_cast<std::size_t>(file.gcount()) > maxBytes) {
            failure = read_failure::tooLarge;
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) {
        return std::nullopt;
    }
    failure = read_failure::none;
    return text;
}

}  // namespace check
