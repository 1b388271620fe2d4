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
//   before/          files copied in before the run, such as old outputs
//   readonly         one folder per line, made read-only before the run
//   unreadable       one file per line, made unreadable before the run
//                    (with readonly or unreadable, a test run as root runs Quorrel as
//                    nobody, so that the permissions apply)
//   expected.stdout  expected.exit  always compared
//   expected.stderr  compared when present, else standard error must be empty
//   expected.zem  expected.dbg  expected.err
//                    compared when present; when absent the file must not be created,
//                    or must still hold its bytes from before/
// Nothing else may appear in the directory, and every other file from before/ must be
// unchanged.
//
// QUORREL_UPDATE_GOLDEN=1 rewrites the expected files from what the program did; review the
// result as a diff before keeping it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "golden_cases.h"
#include "quorrel_run.h"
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

std::vector<std::string> lines_of_file(const fs::path& path) {
    return lines_of(readFileIfPresent(path).value_or(""));
}

bool updating() {
    const char* update = std::getenv("QUORREL_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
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

    for (const std::string& directory : lines_of_file(dir / "directories")) {
        fs::create_directories(m_work / directory);
    }
    for (const std::string& file : lines_of_file(dir / "unwritable")) {
        fs::create_symlink("/dev/full", m_work / file);
    }
    std::map<fs::path, std::string> seeded;
    if (fs::is_directory(dir / "before")) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir / "before")) {
            if (entry.is_regular_file()) {
                const fs::path relative = fs::relative(entry.path(), dir / "before");
                fs::create_directories((m_work / relative).parent_path());
                seeded[relative] = test_support::readFile(entry.path());
                writeFile(m_work / relative, seeded[relative]);
            }
        }
    }
    std::set<fs::path> inputs;
    if (const std::optional<std::string> source = readFileIfPresent(dir / "input.asm")) {
        const fs::path source_path = m_work / (name + ".asm");
        fs::create_directories(source_path.parent_path());
        writeFile(source_path, *source);
        inputs.insert(fs::relative(source_path, m_work));
    }

    const std::vector<std::string> readonly = lines_of_file(dir / "readonly");
    const std::vector<std::string> unreadable = lines_of_file(dir / "unreadable");
    quorrel_run::options how;
    how.unprivileged = !readonly.empty() || !unreadable.empty();
    if (how.unprivileged) {
        quorrel_run::give_to_nobody(m_scratch.path(), m_work);
    }
    for (const std::string& file : unreadable) {
        fs::permissions(m_work / file, fs::perms::none);
    }
    for (const std::string& folder : readonly) {
        fs::permissions(m_work / folder,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    const std::optional<std::string> args_file = readFileIfPresent(dir / "args");
    how.args = args_file ? lines_of(*args_file) : std::vector<std::string>{name};
    how.stdin_bytes = readFileIfPresent(dir / "stdin").value_or("");
    const quorrel_run::outcome result = quorrel_run::run(m_work, m_scratch.path(), how);
    for (const std::string& folder : readonly) {
        fs::permissions(m_work / folder, fs::perms::owner_all, fs::perm_options::add);
    }
    for (const std::string& file : unreadable) {
        fs::permissions(m_work / file, fs::perms::owner_read, fs::perm_options::add);
    }

    std::set<fs::path> outputs;
    for (const char* extension : {"zem", "dbg", "err"}) {
        const fs::path output = fs::relative(m_work / (name + "." + extension), m_work);
        outputs.insert(output);
        const std::optional<std::string> actual = readFileIfPresent(m_work / output);
        const fs::path expected = dir / (std::string("expected.") + extension);
        if (seeded.count(output) != 0 && !fs::exists(expected) && !updating()) {
            EXPECT_EQ(actual, seeded[output]) << output << " was changed";
            continue;
        }
        expect_bytes(expected, actual, output.string());
    }
    expect_bytes(dir / "expected.stdout", result.stdout_bytes, "standard output");
    expect_bytes(dir / "expected.exit", std::to_string(result.exit_status) + "\n", "exit status");
    // No expected.stderr: nothing may go to standard error.
    expect_bytes(dir / "expected.stderr",
                 result.stderr_bytes.empty() ? std::nullopt : std::optional(result.stderr_bytes),
                 "standard error");

    for (const fs::path& file : regular_files_under(m_work)) {
        if (inputs.count(file) != 0 || outputs.count(file) != 0) {
            continue;
        }
        if (seeded.count(file) != 0) {
            EXPECT_EQ(readFileIfPresent(m_work / file), seeded[file]) << file << " was changed";
        } else {
            ADD_FAILURE() << "unexpected file " << file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(golden_cases::names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
