// Every report's bytes on one small class, against files kept from a run that was read
// and found right: passes, failures of every kind, a program that cannot run, one that
// prints without end, names that are not UTF-8, weights, halts and visibility.
//
// CHECK_UPDATE_REPORT_BYTES=1 rewrites the kept files from what the program did; review the
// result as a diff before keeping it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <regex>

#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::machineFileText;
using test_support::readFile;
using test_support::scratch_dir;
using test_support::writeFile;

constexpr const char* kSumSource =
    ".zem\n.loop   READ\n        BZ done\n        ADD total\n        STO total\n"
    "        B loop\n.done   LOAD total\n        PRINT\n        STOP\n.DC total 0\n.END\n";
constexpr const char* kLastSource =
    ".zem\n.loop   READ\n        BZ done\n        STO last\n        B loop\n"
    ".done   LOAD last\n        PRINT\n        STOP\n.DC last 0\n.END\n";

constexpr const char* kCases =
    "small: 3 4 0 -> 7\n"
    "empty: 0 -> 0 weight=2\n"
    "over: 499 1 0 -> ! overflow hidden\n"
    "quick: 1 2 0 -> 3 max-steps=50 visible\n"
    "caf\xe9: 5 0 -> 5 weight=0.25\n"
    "3 3 0 -> 6\n"
    "long: 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 -> 22\n"
    // The printer goes wrong at its 13th value, sum.asm after its first.
    "zeros: 0 -> 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0\n";

bool updating() {
    const char* update = std::getenv("CHECK_UPDATE_REPORT_BYTES");
    return update != nullptr && std::string(update) == "1";
}

// Times are the one thing that differs from run to run.
std::string withoutTimes(const std::string& xml) {
    return std::regex_replace(xml, std::regex("time=\"[0-9.]+\""), "time=\"T\"");
}

int run(const scratch_dir& dir, const std::string& arguments, const std::string& out) {
    const std::string command = "cd '" + dir.path().string() + "' && env -u NO_COLOR " +
                                BRIMLOW_CHECK + " " + arguments + " >" + out +
                                " 2>/dev/null </dev/null";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(ReportBytes, EveryReportKeepsItsBytes) {
    scratch_dir dir;
    writeFile(dir / "sum.asm", kSumSource);
    writeFile(dir / "last.asm", kLastSource);
    writeFile(dir / "broken.asm", ".zem\n        JUMP nowhere\n.END\n");
    writeFile(dir / "\xff-last.asm", kLastSource);
    // PRINT, B 00: prints without end.
    writeFile(dir / "printer.zem", machineFileText({902, 600}));
    // The summing program by hand, the same code as sum.asm.
    writeFile(dir / "sum.zem", machineFileText({901, 705, 108, 308, 600, 508, 902, 0, 0}));
    writeFile(dir / "g.cases", kCases);
    const std::string programs =
        "-- g.cases sum.asm last.asm broken.asm printer.zem $(printf '\\377')-last.asm "
        "missing.zem sum.zem";
    ASSERT_EQ(run(dir,
                  "-j 3 --similar --json r.json --gradescope g.json --csv r.csv --html r.html "
                  "--junit r.xml " +
                      programs,
                  "terminal.txt"),
              1);
    ASSERT_EQ(run(dir, "--table " + programs, "table.txt"), 1);

    const fs::path kept = REPORT_BYTES_DIR;
    for (const char* name :
         {"r.json", "g.json", "r.csv", "r.html", "r.xml", "terminal.txt", "table.txt"}) {
        SCOPED_TRACE(name);
        std::string bytes = readFile(dir / name);
        if (std::string(name) == "r.xml") {
            bytes = withoutTimes(bytes);
        }
        if (updating()) {
            writeFile(kept / name, bytes);
            continue;
        }
        EXPECT_EQ(bytes, readFile(kept / name));
    }
}

}  // namespace
