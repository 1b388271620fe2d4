#include "report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace check {

namespace {

constexpr const char* kNotAFile = "not a regular file";

std::string reason(int error) {
    return std::strerror(error);
}

}  // namespace

std::optional<std::string> writeReportFile(const std::string& path, std::string_view text) {
    std::filesystem::path target(path);
    std::error_code error;
    // A link keeps pointing at the report; a device or a folder is never replaced.
    if (std::filesystem::is_symlink(target, error)) {
        target = std::filesystem::weakly_canonical(target, error);
        if (error) {
            return error.message();
        }
    }
    const auto status = std::filesystem::status(target, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return kNotAFile;
    }
    std::string hidden(1, '.');
    hidden.append(target.filename().string()).append(".XXXXXX");
    std::string pattern = (target.parent_path() / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        return reason(errno);
    }
    const auto give_up = [&](int error) -> std::optional<std::string> {
        ::close(fd);
        ::unlink(name.data());
        return reason(error);
    };
    // mkstemp makes the file private; a report is as readable as any file the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
        return give_up(errno);
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return give_up(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        return give_up(errno);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(name.data());
        return reason(error);
    }
    if (::rename(name.data(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(name.data());
        return reason(error);
    }
    return std::nullopt;
}

}  // namespace check
