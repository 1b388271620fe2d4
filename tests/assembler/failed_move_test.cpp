// Quorrel when the finished machine file cannot be moved into place: the run fails with a
// message and a non-zero status, and the old machine file stays as it was, with nothing
// left beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "quorrel_run.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

using test_support::readFile;
using test_support::writeFile;

const std::string good_source =
    ".zem\n        READ\n        STO first\n        PRINT\n        STOP\n.DC first\n.END\n";

std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        found.insert(entry.path().filename().string());
    }
    return found;
}

TEST(FailedMove, FailsTheRunAndKeepsTheOldMachineFile) {
    test_support::scratch_dir scratch;
    const fs::path work = scratch / "work";
    fs::create_directory(work);
    writeFile(work / "prog.asm", good_source);
    writeFile(work / "prog.zem", "the old machine file\n");

    for (const quorrel_run::options& how :
         {quorrel_run::with_args({"prog"}), quorrel_run::with_args({"prog.asm"})}) {
        SCOPED_TRACE(how.args.front());
        const quorrel_run::outcome result = quorrel_run::run(work, scratch.path(), how);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.stdout_bytes, "");
        EXPECT_EQ(result.stderr_bytes, "Quorrel: cannot write prog.zem: Input/output error\n");
        EXPECT_EQ(readFile(work / "prog.zem"), "the old machine file\n");
        EXPECT_EQ(names(work),
                  (std::set<std::string>{"prog.asm", "prog.dbg", "prog.err", "prog.zem"}));
    }
    // The name typed at the prompt takes the same way.
    quorrel_run::options typed;
    typed.stdin_bytes = "prog\n";
    const quorrel_run::outcome result = quorrel_run::run(work, scratch.path(), typed);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.stderr_bytes, "Quorrel: cannot write prog.zem: Input/output error\n");
    EXPECT_EQ(readFile(work / "prog.zem"), "the old machine file\n");
}

}  // namespace
