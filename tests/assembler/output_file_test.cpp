// Replacing an output file: the old file stays readable until the new one is complete,
// with either kind of temporary file, also when it cannot be moved into place, and nothing
// is left behind.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "output_file.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

using quorrel::output_file;
using test_support::readFile;
using test_support::writeFile;

// GetParam() gives the kind of temporary, and gtest builds a new fixture for each test and kind.
// names() therefore sees only what the running test has made in its own m_dir.
class OutputFile : public testing::TestWithParam<output_file::temporary> {
  protected:
    // Lists the top level only, so a file inside a subfolder does not appear. A directory iterator
    // promises no order, and the set makes the comparison independent of it. A named temporary
    // left in the folder would show up as an extra entry.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir.path())) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }
    std::string path(const char* name) const { return (m_dir / name).string(); }

    test_support::scratch_dir m_dir;
};

TEST_P(OutputFile, OldFileStaysUntilCommitted) {
    writeFile(path("a.zem"), "old\n");
    // Mode 0640 differs from what a newly created file usually gets (0644 under a umask of 022),
    // so the check after the commit can tell that the old file's mode was carried over.
    fs::permissions(path("a.zem"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    output_file file(path("a.zem"), GetParam());
    ASSERT_EQ(file.open(), "");
    ASSERT_EQ(std::fputs("new\n", file.stream()) >= 0, true);
    // finish() reports whether the writing went well but must not touch the old file yet, which is
    // why the old text is read back between finish() and commit().
    ASSERT_EQ(file.finish(), "");
    EXPECT_EQ(readFile(path("a.zem")), "old\n");

    EXPECT_EQ(file.commit(), "");
    EXPECT_EQ(readFile(path("a.zem")), "new\n");
    EXPECT_EQ(fs::status(path("a.zem")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), std::set<std::string>{"a.zem"});
}

TEST_P(OutputFile, CreatesNewFile) {
    output_file file(path("a.zem"), GetParam());
    ASSERT_EQ(file.open(), "");
    std::fputs("new\n", file.stream());
    // No finish() before this commit(): callers may leave it out, as most of these tests do.
    EXPECT_EQ(file.commit(), "");
    EXPECT_EQ(readFile(path("a.zem")), "new\n");
    EXPECT_EQ(names(), std::set<std::string>{"a.zem"});
}

TEST_P(OutputFile, UncommittedFileLeavesOldOneAndNothingElse) {
    writeFile(path("a.zem"), "old\n");
    {
        // The inner block ends the life of the output_file, so its destructor has run before the
        // folder is checked.
        output_file file(path("a.zem"), GetParam());
        ASSERT_EQ(file.open(), "");
        std::fputs("half", file.stream());
    }
    EXPECT_EQ(readFile(path("a.zem")), "old\n");
    EXPECT_EQ(names(), std::set<std::string>{"a.zem"});
}

TEST_P(OutputFile, MadeEmptyReplacesOldFileWithEmptyOne) {
    writeFile(path("a.zem"), "old\n");
    output_file file(path("a.zem"), GetParam());
    ASSERT_EQ(file.open(), "");
    std::fputs("new\n", file.stream());
    ASSERT_EQ(file.finish(), "");
    // Comes after finish(), when the new text is already written, so the text must be dropped
    // again and the commit must still replace the old file.
    file.make_empty();
    EXPECT_EQ(file.commit(), "");
    EXPECT_EQ(readFile(path("a.zem")), "");
}

TEST_P(OutputFile, LinkKeptAndItsTargetReplaced) {
    fs::create_directory(m_dir / "real");
    writeFile(m_dir / "real" / "a.zem", "old\n");
    // A relative link target counts from the folder of the link, not from the working directory.
    // Writing through the link must therefore end up in real/ wherever the tests are started.
    fs::create_symlink("real/a.zem", m_dir / "a.zem");
    fs::create_symlink("real/b.zem", m_dir / "b.zem");  // points to nothing yet
    for (const char* name : {"a.zem", "b.zem"}) {
        output_file file(path(name), GetParam());
        ASSERT_EQ(file.open(), "") << name;
        std::fputs("new\n", file.stream());
        EXPECT_EQ(file.commit(), "") << name;
        // Moving the new file onto the link's own name would turn the link into a plain file and
        // leave the one in real/ as it was.
        EXPECT_TRUE(fs::is_symlink(m_dir / name)) << name;
        EXPECT_EQ(readFile(m_dir / "real" / name), "new\n") << name;
    }
    EXPECT_EQ(names(), (std::set<std::string>{"a.zem", "b.zem", "real"}));
}

TEST_P(OutputFile, FolderInTheWayIsReported) {
    fs::create_directory(m_dir / "a.zem");
    output_file file(path("a.zem"), GetParam());
    // The refusal has to come from open(), before the caller has produced any output.
    EXPECT_EQ(file.open(), "cannot write " + path("a.zem") + ": Is a directory");
}

TEST_P(OutputFile, MissingFolderIsReported) {
    output_file file(path("none/a.zem"), GetParam());
    EXPECT_EQ(file.open(), "cannot write " + path("none/a.zem") + ": No such file or directory");
}

TEST_P(OutputFile, DeviceWrittenInPlace) {
    output_file file("/dev/null", GetParam());
    ASSERT_EQ(file.open(), "");
    std::fputs("anything\n", file.stream());
    EXPECT_EQ(file.commit(), "");
    // A device must be written directly. Moving a finished file over it, which root could do,
    // would leave a regular file in place of /dev/null.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_P(OutputFile, FullDeviceIsReported) {
    output_file file("/dev/full", GetParam());
    ASSERT_EQ(file.open(), "");
    std::fputs("anything\n", file.stream());
    // /dev/full can be opened, but writes to it fail with ENOSPC. The short fputs only fills the
    // stream's buffer, so the error first shows when finish() gets the bytes written out.
    EXPECT_EQ(file.finish(), "cannot write /dev/full: No space left on device");
}

// A move into place that fails, as on a failing disk.
int failing_rename(const char*, const char*) {
    // The message takes its reason from errno: EIO becomes the "Input/output error" the test below
    // expects.
    errno = EIO;
    return -1;
}

// Puts rename(2) back whatever the test does.
struct rename_fails {
    rename_fails() { quorrel::set_rename_call(failing_rename); }
    ~rename_fails() { quorrel::set_rename_call(nullptr); }
    // The destructor of a copy would put the real call back while the first object still counts on
    // the failing one.
    rename_fails(const rename_fails&) = delete;
    rename_fails& operator=(const rename_fails&) = delete;
};

TEST_P(OutputFile, FailedMoveIntoPlaceIsReportedAndKeepsTheOldFile) {
    writeFile(path("a.zem"), "old\n");
    // Declared before the output_file, so it is destroyed after it, and the file's own clean-up
    // still runs with the failing call in place.
    const rename_fails failing;
    output_file file(path("a.zem"), GetParam());
    ASSERT_EQ(file.open(), "");
    std::fputs("new\n", file.stream());
    EXPECT_EQ(file.commit(), "cannot write " + path("a.zem") + ": Input/output error");
    EXPECT_EQ(readFile(path("a.zem")), "old\n");
    // The output_file is still alive here, so the failed commit() itself has to remove the
    // temporary, not the destructor.
    EXPECT_EQ(names(), std::set<std::string>{"a.zem"});
}

INSTANTIATE_TEST_SUITE_P(Temporaries, OutputFile,
                         testing::Values(output_file::temporary::unnamed_where_possible,
                                         output_file::temporary::named),
                         [](const testing::TestParamInfo<output_file::temporary>& info) {
                             // These become the last part of the test name, where gtest takes only
                             // letters, digits and underscores.
                             return info.param == output_file::temporary::named ? "Named"
                                                                                : "Unnamed";
                         });

// What a signal handler does for a run that is stopped while it writes.
TEST(NamedTemporary, RemovedForSignal) {
    test_support::scratch_dir dir;
    output_file file((dir / "a.zem").string(), output_file::temporary::named);
    ASSERT_EQ(file.open(), "");
    // Without this check the test would also pass if no temporary had ever been there. The named
    // kind is used because it has an entry in the folder that can be seen.
    ASSERT_FALSE(fs::is_empty(dir.path()));
    quorrel::remove_temporary_files();
    // The output_file has not been destroyed yet, so an empty folder shows that
    // remove_temporary_files() did the work.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
