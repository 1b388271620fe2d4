#include "text_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace check {

std::optional<std::string> readTextFile(const std::string& path, std::uintmax_t maxBytes,
                                        read_failure& failure) {
    failure = read_failure::cannotRead;
    std::error_code error;
    // The system would open a folder; it is no file.
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    // C's files rather than a file stream, which would bring the C++ library's locales into
    // the WebAssembly module.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    // A regular file's size is known: the text is stored once instead of grown by copies.
    if (const auto size = std::filesystem::file_size(path, error); !error && size <= maxBytes) {
        text.reserve(static_cast<std::size_t>(size));
    }
    char buffer[1 << 16];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
        if (text.size() + got > maxBytes) {
            failure = read_failure::tooLarge;
            return std::nullopt;
        }
        text.append(buffer, got);
    }
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;
    }
    failure = read_failure::none;
    return text;
}

}  // namespace check
