#pragma once

// Runs the real Quorrel in a folder of its own, with its three standard streams in files,
// for the golden cases and the hostile-file tests.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_files.h"

namespace quorrel_run {

namespace fs = std::filesystem;

// The user a root test runs Quorrel as, so that file permissions apply to it.
inline constexpr uid_t nobody = 65534;

struct options {
    std::vector<std::string> args;
    std::string stdin_bytes;
    // Runs Quorrel as nobody when the test runs as root.
    bool unprivileged = false;
    // A cap on the address space (bytes), when set.
    std::optional<rlim_t> memory_limit;
    // A cap on the size of any file written (bytes), when set: a write past it fails.
    std::optional<rlim_t> file_size_limit;
    // Sends kill_signal after this long, or once stop_now says so, when set.
    std::optional<std::chrono::microseconds> stop_after;
    std::function<bool()> stop_now;
    int kill_signal = SIGKILL;
    // Standard error is a terminal (its line ends come back as "\r\n").
    bool stderr_on_terminal = false;
    // Variables set (or, without a value, removed) for the program.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};

inline options with_args(std::vector<std::string> args) {
    options how;
    how.args = std::move(args);
    return how;
}

struct outcome {
    std::string stdout_bytes;
    std::string stderr_bytes;
    int exit_status = -1;  // 128 + the signal's number when a signal ended it
    bool stopped = false;  // ended by the signal of stop_after
    // The peak resident memory of the program, as last seen while it ran (the child's own
    // resource usage would count the test's memory from before the program started).
    long max_resident_kb = 0;
};

// The high-water mark of a running process's resident memory, or 0 once it has gone.
inline long resident_high_water_kb(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

inline outcome run(const fs::path& work, const fs::path& scratch, const options& how) {
    const fs::path in_path = scratch / "stdin";
    const fs::path out_path = scratch / "stdout";
    const fs::path err_path = scratch / "stderr";
    test_support::writeFile(in_path, how.stdin_bytes);

    std::vector<std::string> owned = how.args;
    std::string program = QUORREL_EXECUTABLE;
    std::vector<char*> argv{program.data()};
    for (std::string& arg : owned) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const bool drop_root = how.unprivileged && geteuid() == 0;
    int terminal = -1;
    std::string terminal_name;
    if (how.stderr_on_terminal) {
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0 ||
            ptsname(terminal) == nullptr) {
            throw std::runtime_error("no terminal for the test");
        }
        terminal_name = ptsname(terminal);
        fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
    }

    const pid_t child = fork();
    if (child == 0) {
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = how.stderr_on_terminal
                            ? open(terminal_name.c_str(), O_RDWR | O_NOCTTY)
                            : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(work.c_str()) != 0) {
            _exit(127);
        }
        if (drop_root &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(126);
        }
        if (how.memory_limit) {
            const rlimit limit{*how.memory_limit, *how.memory_limit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) {
                _exit(125);
            }
        }
        if (how.file_size_limit) {
            const rlimit limit{*how.file_size_limit, *how.file_size_limit};
            if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(125);
            }
        }
        for (const auto& [name, value] : how.environment) {
            if (value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str())) {
                _exit(124);
            }
        }
        execv(argv[0], argv.data());
        _exit(127);
    }

    outcome result;
    // What the terminal has received so far.
    const auto drain_terminal = [&] {
        char bytes[4096];
        ssize_t got = 0;
        while (terminal >= 0 && (got = read(terminal, bytes, sizeof bytes)) > 0) {
            result.stderr_bytes.append(bytes, static_cast<std::size_t>(got));
        }
    };
    int status = 0;
    if (child > 0) {
        const auto deadline = how.stop_after ? std::chrono::steady_clock::now() + *how.stop_after
                                             : std::chrono::steady_clock::time_point::max();
        pid_t ended = 0;
        while ((ended = waitpid(child, &status, WNOHANG)) == 0) {
            // Only a program that has exec'd counts, not the test's copy before it.
            std::error_code ignored;
            if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe", ignored) ==
                fs::weakly_canonical(program, ignored)) {
                result.max_resident_kb =
                    std::max(result.max_resident_kb, resident_high_water_kb(child));
            }
            if (std::chrono::steady_clock::now() >= deadline || (how.stop_now && how.stop_now())) {
                kill(child, how.kill_signal);
                result.stopped = true;
                ended = waitpid(child, &status, 0);
                break;
            }
            drain_terminal();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (ended == child) {
            result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
    result.stdout_bytes = test_support::readFileIfPresent(out_path).value_or("");
    if (terminal >= 0) {
        drain_terminal();
        close(terminal);
    } else {
        result.stderr_bytes = test_support::readFileIfPresent(err_path).value_or("");
    }
    return result;
}

// Hands a folder and everything in it to nobody, and lets nobody reach the scratch folder
// above it, for a run as nobody.
inline void give_to_nobody(const fs::path& scratch, const fs::path& work) {
    if (geteuid() != 0) {
        return;
    }
    fs::permissions(scratch, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    if (chown(work.c_str(), nobody, nobody) != 0) {
        throw std::runtime_error("cannot hand " + work.string() + " to nobody");
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(work)) {
        if (lchown(entry.path().c_str(), nobody, nobody) != 0) {
            throw std::runtime_error("cannot hand " + entry.path().string() + " to nobody");
        }
    }
}

}  // namespace quorrel_run
