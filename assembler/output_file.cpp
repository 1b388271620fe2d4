#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "messages.h"

namespace quorrel {

namespace {

namespace fs = std::filesystem;

std::string reason(int error) {
    return std::generic_category().message(error);
}

int system_rename(const char* from, const char* to) {
    return ::rename(from, to);
}

rename_call rename_into_place = system_rename;

// The named temporary files being written, for removal from a signal handler.
std::array<std::atomic<char*>, 16> pending_names{};

void add_pending(const std::string& name) {
    char* copy = strdup(name.c_str());
    if (copy == nullptr) {
        return;
    }
    for (std::atomic<char*>& slot : pending_names) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy)) {
            return;
        }
    }
    std::free(copy);
}

void drop_pending(const std::string& name) {
    for (std::atomic<char*>& slot : pending_names) {
        char* held = slot.load();
        if (held != nullptr && name == held && slot.compare_exchange_strong(held, nullptr)) {
            std::free(held);
            return;
        }
    }
}

// The name with the links of its last part followed; a link to a link is followed too.
std::string follow_links(const std::string& name) {
    fs::path path = name;
    std::error_code error;
    for (int depth = 0; depth < 40 && fs::is_symlink(path, error); ++depth) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            break;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

std::string folder_of(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

// A hidden name beside the file, for a temporary file; a new one each call.
std::string hidden_name(const std::string& target) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::minstd_rand random(std::random_device{}());
    std::string suffix;
    for (int k = 0; k < 8; ++k) {
        suffix += letters[random() % (sizeof letters - 1)];
    }
    const fs::path path = target;
    std::string name(1, '.');
    name.append(path.filename().string()).append(".").append(suffix).append(".tmp");
    return (path.parent_path() / name).string();
}

// Tries hidden names until make(name) gives something other than EEXIST; true when it
// succeeded, with the name noted for removal by a signal handler.
template <typename Make>
bool make_hidden(const std::string& target, std::string& temporary_name, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = hidden_name(target);
        if (make(candidate)) {
            temporary_name = candidate;
            add_pending(temporary_name);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

int create_named(const std::string& target, std::string& temporary_name) {
    int fd = -1;
    make_hidden(target, temporary_name, [&fd](const std::string& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    return fd;
}

// A file without a name in the folder, when the file system can make one and /proc can
// later give it a name.
int create_unnamed(const std::string& folder) {
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0) {
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    return -1;
#endif
}

// Makes the durable bytes of the folder's entries durable too; a folder that cannot be
// synced leaves the file in place all the same.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

output_file::output_file(std::string name, temporary kind)
    : m_name(std::move(name)), m_kind(kind) {}

output_file::~output_file() {
    discard();
}

std::string output_file::open() {
    m_target = follow_links(m_name);
    struct stat old {};
    const bool exists = ::stat(m_target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        return cannot_write(EISDIR);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0) {
            return cannot_write(errno);
        }
        m_in_place = true;
    } else {
        // A file that could not be opened for writing is not replaced either.
        if (exists && ::access(m_target.c_str(), W_OK) != 0) {
            return cannot_write(errno);
        }
        const std::string folder = folder_of(m_target);
        if (m_kind == temporary::unnamed_where_possible) {
            m_fd = create_unnamed(folder);
            m_unnamed = m_fd >= 0;
        }
        if (m_fd < 0) {
            m_fd = create_named(m_target, m_temporary_name);
        }
        if (m_fd < 0) {
            const int error = errno;
            if (!exists) {
                return cannot_write(error);
            }
            return formatted(console_message::cannot_replace, {m_name, folder, reason(error)});
        }
        if (exists) {
            // The new file keeps the old one's permissions, and its owner where allowed.
            ::fchmod(m_fd, old.st_mode & 0777);
            if (::geteuid() == 0) {
                [[maybe_unused]] const int ignored = ::fchown(m_fd, old.st_uid, old.st_gid);
            }
        }
    }
    const int stream_fd = ::dup(m_fd);
    if (stream_fd < 0 || (m_stream = ::fdopen(stream_fd, "w")) == nullptr) {
        const int error = errno;
        if (stream_fd >= 0) {
            ::close(stream_fd);
        }
        discard();
        return cannot_write(error);
    }
    return {};
}

std::string output_file::finish() {
    if (m_stream == nullptr) {
        return {};
    }
    // A failed write leaves only the stream's error flag, not always a reason.
    errno = 0;
    int error = 0;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream) != 0) {
        error = errno != 0 ? errno : EIO;
    }
    if (std::fclose(std::exchange(m_stream, nullptr)) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    if (error == 0 && !m_in_place && ::fsync(m_fd) != 0) {
        error = errno;
    }
    return error == 0 ? std::string() : cannot_write(error);
}

void output_file::make_empty() {
    if (m_fd >= 0 && !m_in_place) {
        // Nothing is written past this, so the file stays empty.
        [[maybe_unused]] const int ignored = ::ftruncate(m_fd, 0);
    }
}

std::string output_file::commit() {
    if (m_fd < 0) {
        return {};
    }
    if (m_stream != nullptr) {
        if (std::string error = finish(); !error.empty()) {
            return error;
        }
    }
    int error = 0;
    if (m_in_place) {
        // Nothing to rename.
    } else if (m_unnamed) {
        const std::string proc = "/proc/self/fd/" + std::to_string(m_fd);
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, m_target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno != EEXIST) {
                error = errno;
            } else if (!make_hidden(m_target, m_temporary_name, [&proc](const std::string& name) {
                           // A name cannot be linked over an old file: link beside it,
                           // then rename over it.
                           return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(),
                                           AT_SYMLINK_FOLLOW) == 0;
                       })) {
                error = errno;
            }
        }
    }
    if (error == 0 && !m_temporary_name.empty()) {
        if (rename_into_place(m_temporary_name.c_str(), m_target.c_str()) != 0) {
            error = errno;
            ::unlink(m_temporary_name.c_str());
        }
        drop_pending(m_temporary_name);
        m_temporary_name.clear();
    }
    if (error == 0 && !m_in_place) {
        sync_folder(folder_of(m_target));
    }
    ::close(std::exchange(m_fd, -1));
    return error == 0 ? std::string() : cannot_write(error);
}

std::string output_file::cannot_write(int error) const {
    return formatted(console_message::cannot_write, {m_name, reason(error)});
}

void output_file::discard() {
    if (m_stream != nullptr) {
        std::fclose(std::exchange(m_stream, nullptr));
    }
    if (!m_temporary_name.empty()) {
        ::unlink(m_temporary_name.c_str());
        drop_pending(m_temporary_name);
        m_temporary_name.clear();
    }
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
    }
}

void set_rename_call(rename_call call) noexcept {
    rename_into_place = call != nullptr ? call : system_rename;
}

void remove_temporary_files() noexcept {
    // The names stay noted: their owners free them, if the program goes on at all.
    for (std::atomic<char*>& slot : pending_names) {
        if (const char* name = slot.load()) {
            ::unlink(name);
        }
    }
}

}  // namespace quorrel
