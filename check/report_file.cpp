#include "report_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace check {

namespace {

constexpr const char* kNotAFile = "not a regular file";
constexpr std::array kCleanedUpSignals{SIGINT, SIGTERM, SIGHUP};

std::string reason(int error) {
    return std::strerror(error);
}

// The temporary file being written, for a signal handler to remove: an interrupted run
// leaves the old report, never a stray copy of tens of megabytes beside it.
std::atomic<const char*> g_temporary{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void removeTemporaryAndDie(int signal) {
    if (const char* path = g_temporary.load()) {
        ::unlink(path);
    }
    // SA_RESETHAND put the default back: the signal ends the process once this returns.
    ::raise(signal);
}

void handleSignalsOnce() {
    static const bool installed = [] {
        for (const int signal : kCleanedUpSignals) {
            struct sigaction old {};
            // A signal the caller ignores (nohup) stays ignored.
            if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
                struct sigaction action {};
                action.sa_handler = removeTemporaryAndDie;
                action.sa_flags = SA_RESETHAND;
                sigemptyset(&action.sa_mask);
                ::sigaction(signal, &action, nullptr);
            }
        }
        return true;
    }();
    (void)installed;
}

// Holds the cleaned-up signals off while the temporary file comes or goes, so the handler
// never sees one that exists without its name or a name whose file is already renamed.
class signals_held {
  public:
    signals_held() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kCleanedUpSignals) {
            sigaddset(&held, signal);
        }
        pthread_sigmask(SIG_BLOCK, &held, &m_before);
    }
    ~signals_held() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;

  private:
    sigset_t m_before{};
};

// Writes through a buffer, keeping the first failure; later writes are dropped.
class file_sink final : public report_sink {
  public:
    explicit file_sink(int fd) : m_fd(fd) { m_buffer.reserve(kBufferBytes); }
    void write(std::string_view text) override {
        if (m_buffer.size() + text.size() > kBufferBytes) {
            flush();
            if (text.size() >= kBufferBytes) {
                writeAll(text);
                return;
            }
        }
        m_buffer.append(text);
    }
    // 0, or the first errno of a failed write.
    int flush() {
        writeAll(m_buffer);
        m_buffer.clear();
        return m_error;
    }

  private:
    static constexpr std::size_t kBufferBytes = 1 << 16;

    void writeAll(std::string_view text) {
        std::size_t written = 0;
        while (m_error == 0 && written < text.size()) {
            const ssize_t n = ::write(m_fd, text.data() + written, text.size() - written);
            if (n < 0) {
                if (errno != EINTR) {
                    m_error = errno;
                }
                continue;
            }
            written += static_cast<std::size_t>(n);
        }
    }

    int m_fd;
    std::string m_buffer;
    int m_error = 0;
};

}  // namespace

std::optional<std::string> writeReportFile(const std::string& path,
                                           const std::function<void(report_sink&)>& make) {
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
    handleSignalsOnce();
    int fd = -1;
    {
        const signals_held held;
        fd = mkstemp(name.data());
        if (fd < 0) {
            return reason(errno);
        }
        g_temporary.store(name.data());
    }
    const auto remove = [&] {
        const signals_held held;
        ::unlink(name.data());
        g_temporary.store(nullptr);
    };
    const auto give_up = [&](int error) -> std::optional<std::string> {
        ::close(fd);
        remove();
        return reason(error);
    };
    // mkstemp makes the file private; a report is as readable as any file the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) {
        return give_up(errno);
    }
    file_sink sink(fd);
    try {
        make(sink);
    } catch (...) {
        // Out of memory half-way leaves no half report behind.
        ::close(fd);
        remove();
        throw;
    }
    if (const int error = sink.flush(); error != 0) {
        return give_up(error);
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        return give_up(errno);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        remove();
        return reason(error);
    }
    const signals_held held;
    if (::rename(name.data(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(name.data());
        g_temporary.store(nullptr);
        return reason(error);
    }
    g_temporary.store(nullptr);
    return std::nullopt;
}

}  // namespace check
