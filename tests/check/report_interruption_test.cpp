// brimlow-check stopped by a signal while it writes a large report: the old report stays
// whole and no temporary copy is left beside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "test_files.h"

// Starts brimlow-check as a child process and watches its output folder from outside; a temporary
// report name appearing there is the cue to send the signal. An attempt puts the old report back,
// starts a child and reaps it with waitpid before the folder is searched for leftovers. The result
// is judged by the wait status, the folder's entries and the report's bytes.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::scratch_dir;
using test_support::writeFile;

constexpr const char* kEchoSource = ".zem\n        READ\n        PRINT\n        STOP\n.END\n";
constexpr const char* kOldReport = "{\"old\": true}\n";

bool temporaryPresent(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".r.json.")) {
            return true;
        }
    }
    return false;
}

// Returns the child's pid, or -1 if it could not be started. The caller must reap the child.
pid_t startCheck(const scratch_dir& dir) {
    const std::string report = (dir / "r.json").string();
    const std::string cases = (dir / "many.cases").string();
    const std::string program = (dir / "echo.asm").string();
    // These pointers borrow from the strings above, which must outlive the posix_spawn call; the
    // closing nullptr ends the list.
    std::vector<const char*> argv{BRIMLOW_CHECK,   "-q",   "--json", report.c_str(), cases.c_str(),
                                  program.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn hands back the error number itself instead of setting errno.
    const int error = posix_spawn(&pid, BRIMLOW_CHECK, &actions, nullptr,
                                  const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

TEST(ReportInterruption, SignalDuringTheWriteLeavesTheOldReportAndNoTemporary) {
    scratch_dir dir;
    writeFile(dir / "echo.asm", kEchoSource);
    std::string cases;
    for (int i = 0; i < 40'000; ++i) {
        // Runs from -450 to 449 and starts again: i = 899 gives 449, i = 900 gives -450. The echo
        // program prints what it reads, so each case expects its own input.
        const std::string value = std::to_string(i % 900 - 450);
        cases += value + " -> " + value + "\n";
    }
    writeFile(dir / "many.cases", cases);

    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        // The write is a few milliseconds of a run: try until the signal lands in it.
        bool landed = false;
        for (int attempt = 0; attempt < 50 && !landed; ++attempt) {
            writeFile(dir / "r.json", kOldReport);
            const pid_t pid = startCheck(dir);
            ASSERT_GT(pid, 0);
            int status = 0;
            // WNOHANG makes waitpid return 0 while the child runs. A child that finishes unseen is
            // reaped by this call, which ends the loop with landed still false, and another
            // attempt follows.
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (temporaryPresent(dir.path())) {
                    kill(pid, signal);
                    landed = true;
                    // Wait for the child to be gone: before that, status is not final and the
                    // folder could still change under the checks.
                    ASSERT_EQ(waitpid(pid, &status, 0), pid);
                    break;
                }
            }
            if (!landed) {
                continue;
            }
            // The child must die of the signal itself; one that caught it and exited with a code
            // of its own would fail here.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_FALSE(temporaryPresent(dir.path()));
            // The signal may come just after the rename: then the new report is whole.
            const std::string report = readFile(dir / "r.json");
            if (report != kOldReport) {
                EXPECT_TRUE(nlohmann::json::accept(report)) << report.size() << " bytes";
            }
        }
        EXPECT_TRUE(landed) << "no signal came while the report was written";
    }
}

}  // namespace
