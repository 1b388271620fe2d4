// Runs the real Quorrel on each folder of cases/ in a fresh directory and compares every
// byte it leaves behind.
//
// A case folder holds:
//   input.asm        the source, copied in as <name>.asm (no source when absent)
//   name             first line: the base name (default "prog"); may hold a directory path
//   args             one argument per line (default: the base name alone)
//   stdin            fed to standard input (default: empty)
//   directories      one path per line, created before the run (to block an open)
//   unwritable       one path per line, made a link to /dev/full before the run (every
//                    write to it fails)
//   expected.stdout  expected.exit  always compared
//   expected.stderr  compared when present, else standard error must be empty
//   expected.zem  expected.dbg  expected.err
//                    compared when present; when absent the file must not be created
// Nothing else may appear in the directory.
//
// QUORREL_UPDATE_GOLDEN=1 rewrites the expected files from what the program did; review the
// result as a diff before keeping it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "golden_cases.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

using test_support::readFileIfPresent;
using test_support::writeFile;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool updating() {
    const char* update = std::getenv("QUORREL_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

struct outcome {
    std::string stdout_bytes;
    std::string stderr_bytes;
    int exit_status = -1;
};

outcome run_quorrel(const fs::path& work, const fs::path& scratch,
                    const std::vector<std::string>& args, const std::string& stdin_bytes) {
    const fs::path in_path = scratch / "stdin";
    const fs::path out_path = scratch / "stdout";
    const fs::path err_path = scratch / "stderr";
    writeFile(in_path, stdin_bytes);

    std::vector<char*> argv;
    std::string program = QUORREL_EXECUTABLE;
    argv.push_back(program.data());
    std::vector<std::string> owned = args;
    for (std::string& arg : owned) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(work.c_str()) != 0) {
            _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    outcome result;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.stdout_bytes = readFileIfPresent(out_path).value_or("");
    result.stderr_bytes = readFileIfPresent(err_path).value_or("");
    return result;
}

std::set<fs::path> regular_files_under(const fs::path& root) {
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), root));
        }
    }
    return files;
}

class Golden : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override { fs::create_directory(m_work); }

    // Compares one expected file, or rewrites it in update mode.
    void expect_bytes(const fs::path& expected_path, const std::optional<std::string>& actual,
                      const std::string& what) {
        if (updating()) {
            if (actual) {
                writeFile(expected_path, *actual);
            } else {
                fs::remove(expected_path);
            }
            return;
        }
        const std::optional<std::string> expected = readFileIfPresent(expected_path);
        if (!expected) {
            EXPECT_FALSE(actual.has_value()) << what << " was created";
        } else if (!actual) {
            ADD_FAILURE() << what << " was not created";
        } else {
            EXPECT_EQ(*expected, *actual) << what << " differs";
        }
    }

    test_support::scratch_dir m_scratch;
    const fs::path m_work = m_scratch / "work";
};

TEST_P(Golden, OutputsMatch) {
    const fs::path dir = golden_cases::dir / GetParam();
    const std::optional<std::string> name_file = readFileIfPresent(dir / "name");
    std::string name = "prog";
    if (name_file) {
        const std::vector<std::string> lines = lines_of(*name_file);
        name = lines.empty() ? "" : lines.front();
    }

    for (const std::string& directory :
         lines_of(readFileIfPresent(dir / "directories").value_or(""))) {
        fs::create_directories(m_work / directory);
    }
    for (const std::string& file : lines_of(readFileIfPresent(dir / "unwritable").value_or(""))) {
        fs::create_symlink("/dev/full", m_work / file);
    }
    std::set<fs::path> inputs;
    if (const std::optional<std::string> source = readFileIfPresent(dir / "input.asm")) {
        const fs::path source_path = m_work / (name + ".asm");
        fs::create_directories(source_path.parent_path());
        writeFile(source_path, *source);
        inputs.insert(fs::relative(source_path, m_work));
    }

    const std::optional<std::string> args_file = readFileIfPresent(dir / "args");
    const std::vector<std::string> args =
        args_file ? lines_of(*args_file) : std::vector<std::string>{name};
    const outcome result =
        run_quorrel(m_work, m_scratch.path(), args, readFileIfPresent(dir / "stdin").value_or(""));

    std::set<fs::path> allowed = inputs;
    for (const char* extension : {"zem", "dbg", "err"}) {
        const fs::path output = m_work / (name + "." + extension);
        const std::optional<std::string> actual = readFileIfPresent(output);
        if (actual) {
            allowed.insert(fs::relative(output, m_work));
        }
        expect_bytes(dir / (std::string("expected.") + extension), actual, name + "." + extension);
    }
    expect_bytes(dir / "expected.stdout", result.stdout_bytes, "standard output");
    expect_bytes(dir / "expected.exit", std::to_string(result.exit_status) + "\n", "exit status");
    // No expected.stderr: nothing may go to standard error.
    expect_bytes(dir / "expected.stderr",
                 result.stderr_bytes.empty() ? std::nullopt : std::optional(result.stderr_bytes),
                 "standard error");

    for (const fs::path& file : regular_files_under(m_work)) {
        if (inputs.count(file) == 0) {
            EXPECT_EQ(allowed.count(file), 1u) << "unexpected file " << file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(golden_cases::names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
