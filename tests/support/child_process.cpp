/*
 * Runs a program as a child process for a test and reports its exit status or ending signal, its
 * captured output and its peak memory. runChild prepares the capture files, the environment and
 * the argument arrays first, then forks; the child sets its streams, signals, limits and user
 * before it becomes the program. The parent polls with pauses of 5 milliseconds, and in the same
 * loop drains a slow pipe, sends the wanted signal and keeps the time limit. Capture files are
 * read back only after the child has ended, while a slow pipe's output is gathered on the way.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "test_files.h"

extern char** environ;

namespace test_support {

// GCC defines a macro, Clang answers through __has_feature. The inner test stands on a line of its
// own because a compiler without __has_feature could not parse it as part of the #elif.
bool underAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

namespace {

// In the child, between fork and exec: only calls that are safe there.
void placeStream(int stream, const child_stream& where, int flags, int slowPipe) {
    if (where.use == stream_use::slowPipe) {
        ::dup2(slowPipe, stream);
        ::close(slowPipe);
        return;
    }
    // Works only once standard output is in place, which is why runChild places it before standard
    // error.
    if (where.use == stream_use::sameAsOutput) {
        ::dup2(STDOUT_FILENO, stream);
        return;
    }
    if (where.use == stream_use::closed) {
        ::close(stream);
        return;
    }
    // The read end is closed at once, so the child's first write raises SIGPIPE, or fails with
    // EPIPE if that is ignored.
    if (where.use == stream_use::brokenPipe) {
        int ends[2];
        if (::pipe(ends) != 0) {
            ::_exit(126);
        }
        ::close(ends[0]);
        ::dup2(ends[1], stream);
        ::close(ends[1]);
        return;
    }
    const int opened = ::open(where.path.c_str(), flags, 0600);
    if (opened < 0) {
        ::_exit(126);
    }
    // open gives the lowest free descriptor, which may be the wanted one already; closing it then
    // would undo the work.
    if (opened != stream) {
        ::dup2(opened, stream);
        ::close(opened);
    }
}

std::filesystem::path captureFile(const std::filesystem::path& folder, const char* name) {
    const std::filesystem::path path = folder / name;
    // Made empty at once, since the parent may ask for its size before the child has opened it.
    writeFile(path, "");
    return path;
}

}  // namespace

child_result runChild(const child_options& options) {
    scratch_dir captured;
    const child_stream output = options.output.value_or(
        child_stream{stream_use::file, captureFile(captured.path(), "out")});
    const child_stream error =
        options.error.value_or(child_stream{stream_use::file, captureFile(captured.path(), "err")});

    std::vector<std::string> environment = options.environment;
    // AddressSanitizer reserves far more address space than it uses, so its own resident limit
    // serves there instead of RLIMIT_AS. With detect_leaks=0 inherited and a cap of 512 the value
    // becomes detect_leaks=0:hard_rss_limit_mb=512.
    if (options.memoryCapMiB && underAddressSanitizer()) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                              ":hard_rss_limit_mb=" + std::to_string(*options.memoryCapMiB));
    }
    // Ours replace the inherited ones of the same name.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string inherited = *variable;
        // The "=" stays in the name, so PATH= does not match PATHS=.
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : options.environment) {
            replaced = replaced || own.rfind(name, 0) == 0;
        }
        if (!replaced &&
            !(name == "ASAN_OPTIONS=" && options.memoryCapMiB && underAddressSanitizer())) {
            environment.push_back(inherited);
        }
    }
    std::vector<char*> argv;
    for (const std::string& argument : options.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // These point into the strings of environment, which must not change from here on.
    std::vector<char*> envp;
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);

    int slowPipe[2] = {-1, -1};
    const bool slow = output.use == stream_use::slowPipe;
    if (slow && ::pipe(slowPipe) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid == 0) {
        if (slow) {
            ::close(slowPipe[0]);
        }
        placeStream(STDIN_FILENO, options.input, O_RDONLY, -1);
        placeStream(STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC, slowPipe[1]);
        placeStream(STDERR_FILENO, error, O_WRONLY | O_CREAT | O_TRUNC, -1);
        // An ignored signal stays ignored across exec, so the defaults are set again here.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGPIPE, options.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        if (options.memoryCapMiB && !underAddressSanitizer()) {
            const rlim_t bytes = static_cast<rlim_t>(*options.memoryCapMiB) << 20;
            const rlimit cap{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        // The group goes first: once the user is changed, the right to change the group may be
        // gone.
        if (options.user && (::setgid(*options.user) != 0 || ::setuid(*options.user) != 0)) {
            ::_exit(125);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    child_result result;
    std::string piped;
    if (slow) {
        ::close(slowPipe[1]);
        ::fcntl(slowPipe[0], F_SETFL, O_NONBLOCK);
    }
    // A little of the pipe at a time; all of it once the child has gone.
    const auto readPipe = [&](std::size_t most) {
        char block[4096];
        while (slow && most > 0) {
            const ssize_t got = ::read(slowPipe[0], block, std::min(most, sizeof block));
            if (got <= 0) {
                return;
            }
            piped.append(block, static_cast<std::size_t>(got));
            most -= static_cast<std::size_t>(got);
        }
    };
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = ::wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid) {
            break;
        }
        if (ended < 0 && errno != EINTR) {
            throw std::runtime_error("cannot wait for the child");
        }
        // Taking at most this much each round lets the pipe fill up, so that a child that writes
        // faster has to wait.
        readPipe(options.slowPipeBytes);
        if (options.signal != 0 && !result.signalSent) {
            // A stream that the caller chose and that is no slow pipe is not watched, so it never
            // counts as output here.
            const bool wrote = slow
                                   ? !piped.empty()
                                   : !options.output && std::filesystem::file_size(output.path) > 0;
            const bool due =
                options.signalWhenOutput
                    ? wrote
                    : options.signalAfterSeconds && elapsed() >= *options.signalAfterSeconds;
            if (due) {
                ::kill(pid, options.signal);
                result.signalSent = true;
            }
        }
        // Killing does not leave the loop: a later wait4 still has to collect the child and its
        // usage.
        if (elapsed() >= options.timeLimitSeconds && !result.killedAtTimeLimit) {
            ::kill(pid, SIGKILL);
            result.killedAtTimeLimit = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.endedBySignal = WTERMSIG(status);
    }
    result.peakKiB = usage.ru_maxrss;
    if (slow) {
        readPipe(SIZE_MAX);
        ::close(slowPipe[0]);
        result.out = piped;
    } else if (!options.output) {
        result.out = readFile(output.path);
    }
    if (!options.error) {
        result.err = readFile(error.path);
    }
    return result;
}

}  // namespace test_support
