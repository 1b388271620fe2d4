// Times brimlow-check on a class's worth of submissions against the loop it replaces:
// one brimlow-run process a case; then its time and peak memory on the shapes that cost
// most: --similar over the class, 10^5 cases, and a case with a large expected outbox.
// Prints figures; asserts nothing.
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Passed to posix_spawnp, so that the measured programs run in this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSubmissions = 1000;
constexpr int kCases = 10;
// An odd count gives median a true middle value: of five sorted times it takes index 2.
constexpr int kRepeats = 5;

// Variations of "read numbers until 0, print their sum"; every seventh one prints the
// last number instead, so some fail.
std::string submission(int i) {
    const std::string total = "t" + std::to_string(i);
    // Holds for i = 3, 10, 17 up to 997, which is 143 of the 1000. Without the ADD, STO overwrites
    // the total on each round, so the last number before the 0 is what remains.
    if (i % 7 == 3) {
        return ".zem\n.loop   READ\n        BZ done\n        STO " + total +
               "\n        B loop\n.done   LOAD " + total + "\n        PRINT\n        STOP\n.DC " +
               total + " 0\n.END\n";
    }
    return "; submission " + std::to_string(i) + "\n.zem\n.loop   READ\n        BZ done\n" +
           "        ADD " + total + "\n        STO " + total + "\n        B loop\n" +
           ".done   LOAD " + total + "\n        PRINT\n        STOP\n.DC " + total + " 0\n.END\n";
}

// The inbox includes the closing 0 that ends the program's loop; sum is the one number a correct
// submission prints.
struct bench_case {
    std::vector<int> inbox;
    int sum;
};

std::vector<bench_case> makeCases() {
    std::vector<bench_case> cases;
    for (int c = 0; c < kCases; ++c) {
        bench_case bc{{}, 0};
        for (int v = 0; v < 3 + c; ++v) {
            // Values run from -25 to 34. A 0 in the middle would end the reading early, so it
            // becomes 1: case 2 has (74 + 11) % 60 - 25 = 0 at v = 1. The sum adds what was
            // stored, so it counts the replacement.
            const int value = (c * 37 + v * 11) % 60 - 25;
            bc.inbox.push_back(value == 0 ? 1 : value);
            bc.sum += bc.inbox.back();
        }
        bc.inbox.push_back(0);
        cases.push_back(bc);
    }
    return cases;
}

struct run_figures {
    // Stays -1 for a child that did not exit normally, for example one ended by a signal.
    int status = -1;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs a program to its end with its output in a file: its exit status, time and peak
// resident memory.
run_figures measure(const std::vector<std::string>& arguments, const std::string& output) {
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which must stay unchanged until the child has
    // started. The null pushed after them marks the end of the list.
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating lets successive runs reuse one output path without leftovers from a longer
    // earlier output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The clock starts before the spawn, so the cost of creating the process counts; that cost is
    // a large part of what the one-process-a-case loop pays.
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child. RUSAGE_CHILDREN would give the largest peak among
    // the children waited for so far, and a small run after a big one would show the wrong memory.
    wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            usage.ru_maxrss};
}

int spawn(const std::vector<std::string>& arguments, const std::string& output) {
    return measure(arguments, output).status;
}

void printShape(const char* shape, const run_figures& figures) {
    std::printf("  %-52s %7.3f s  %8.1f MiB peak  (exit %d)\n", shape, figures.seconds,
                static_cast<double>(figures.peakKiB) / 1024, figures.status);
}

// The shapes whose memory could grow with the input: one line each, time beside memory.
void costlyShapes(const fs::path& dir, const std::vector<std::string>& sources) {
    // Relies on main having written sum.cases and the sources into dir before the call.
    std::printf("time and peak memory of one brimlow-check run:\n");
    std::vector<std::string> similar{BRIMLOW_CHECK, "-j",        "2",
                                     "--quiet",     "--similar", (dir / "sum.cases").string()};
    similar.insert(similar.end(), sources.begin(), sources.end());
    printShape("1,000 programs x 10 cases, --similar", measure(similar, (dir / "x.out").string()));
    std::vector<std::string> plain = similar;
    // Index 4 is "--similar", after the program, "-j", "2" and "--quiet". Adding an option before
    // it means changing this index, or the two runs no longer differ by --similar alone.
    plain.erase(plain.begin() + 4);
    printShape("1,000 programs x 10 cases", measure(plain, (dir / "x.out").string()));

    // This program prints each number it reads until the 0, so a case's expected outbox is its
    // inbox without that 0.
    const std::string copy = (dir / "copy.asm").string();
    std::ofstream(copy) << ".zem\n.loop READ\n BZ done\n PRINT\n B loop\n.done STOP\n.END\n";
    {
        // The block closes the stream, so the file is complete on disk before its size is taken
        // and a child reads it. The values cycle through 1 to 400: case 399 uses 400 and case 400
        // uses 1 again.
        std::ofstream many(dir / "many.cases");
        for (int c = 0; c < 100000; ++c) {
            many << "c" << c << ": " << c % 400 + 1 << " 0 -> " << c % 400 + 1 << "\n";
        }
    }
    // What any run costs: the program, its libraries and a thread; the rest is the input's.
    std::ofstream(dir / "one.cases") << "one: 1 0 -> 1\n";
    const run_figures baseline = measure(
        {BRIMLOW_CHECK, "--quiet", (dir / "one.cases").string(), copy}, (dir / "x.out").string());
    printShape("1 case, 1 program (the baseline of a run)", baseline);
    const auto manySize = static_cast<double>(fs::file_size(dir / "many.cases")) / (1 << 20);
    char label[96];
    for (const bool json : {false, true}) {
        std::vector<std::string> command{BRIMLOW_CHECK, "--quiet", (dir / "many.cases").string(),
                                         copy};
        if (json) {
            // Inserted right behind the program's name, so the option and its path stand ahead of
            // the case file and the source.
            command.insert(command.begin() + 1, {"--json", (dir / "r.json").string()});
        }
        std::snprintf(label, sizeof label, "10^5 cases (case file %.1f MiB), 1 program%s", manySize,
                      json ? ", --json" : "");
        const run_figures many = measure(command, (dir / "x.out").string());
        printShape(label, many);
        // Peaks are in KiB, so dividing the difference by 1024 gives MiB, the unit of manySize,
        // and the ratio below has no unit.
        const double above = static_cast<double>(many.peakKiB - baseline.peakKiB) / 1024;
        std::printf("    %.1f MiB above the baseline: %.1f times the case file\n", above,
                    above / manySize);
    }

    {
        std::ofstream big(dir / "big.cases");
        std::string values;
        for (int v = 0; v < 2000000; ++v) {
            values += std::to_string(v % 400 + 1) + " ";
        }
        // The copy loop takes four instructions a value (READ, BZ, PRINT, B) and three more at the
        // end, about 8 million steps for two million values, well below the 100000000 given here.
        // Each value already ends in a space, which separates the fields.
        big << "big: " << values << "0 -> " << values << "max-steps=100000000\n";
    }
    for (const int programs : {1, 8}) {
        std::vector<std::string> command{BRIMLOW_CHECK, "--quiet", "-j", "8",
                                         (dir / "big.cases").string()};
        // The same source is listed repeatedly, so the runs with 1 and 8 programs differ in the
        // number of programs and not in their content.
        for (int p = 0; p < programs; ++p) {
            command.push_back(copy);
        }
        std::snprintf(label, sizeof label, "2x10^6 expected values, %d program%s", programs,
                      programs == 1 ? "" : "s");
        printShape(label, measure(command, (dir / "x.out").string()));
        // Changes the command in place, so the run without --json has to be measured first.
        command.insert(command.begin() + 1, {"--json", (dir / "r.json").string()});
        std::snprintf(label, sizeof label, "2x10^6 expected values, %d program%s, --json", programs,
                      programs == 1 ? "" : "s");
        printShape(label, measure(command, (dir / "x.out").string()));
    }
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Takes a copy, so sorting leaves the caller's times in their order. The list must not be empty;
// an even count would give the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// Writes the cases and sources, pins the process, times brimlow-check, then times the loop and
// finally measures the costly shapes. An argument that is not a number reads as 0 and is clamped
// to a loop of 1 submission.
int main(int argc, char** argv) {
    // A smaller class for the slow loop, scaled up, when a number is given.
    const int loopSubmissions =
        argc > 1 ? std::clamp(std::atoi(argv[1]), 1, kSubmissions) : kSubmissions;
    // The process id keeps the files of benchmarks running at the same time apart.
    const fs::path dir =
        fs::temp_directory_path() / ("brimlow-check-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::vector<bench_case> cases = makeCases();
    {
        std::ofstream file(dir / "sum.cases");
        // One line a case, such as "c0: -25 -14 -3 0 -> -42".
        for (int c = 0; c < kCases; ++c) {
            file << "c" << c << ":";
            for (const int v : cases[c].inbox) {
                file << " " << v;
            }
            file << " -> " << cases[c].sum << "\n";
        }
        // The same inboxes again, one number a line and one file a case, as input for the
        // brimlow-run loop.
        for (int c = 0; c < kCases; ++c) {
            std::ofstream inbox(dir / ("c" + std::to_string(c) + ".txt"));
            for (const int v : cases[c].inbox) {
                inbox << v << "\n";
            }
        }
    }
    std::vector<std::string> sources;
    for (int i = 0; i < kSubmissions; ++i) {
        const std::string name = (dir / ("s" + std::to_string(i) + ".asm")).string();
        std::ofstream(name) << submission(i);
        sources.push_back(name);
    }

    // As taskset -c 0,1 would, for this process and every one it starts.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(0, &cores);
    CPU_SET(1, &cores);
    // Children inherit the affinity, so both sides of the comparison get the same two cores. A
    // refusal is no error: the benchmark goes on unpinned and the heading leaves out the cores.
    const bool pinned = sched_setaffinity(0, sizeof cores, &cores) == 0;
    std::vector<std::string> command{BRIMLOW_CHECK, "-j", "2", "--quiet",
                                     (dir / "sum.cases").string()};
    command.insert(command.end(), sources.begin(), sources.end());

    std::vector<double> checkTimes;
    for (int r = 0; r < kRepeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        spawn(command, (dir / "check.out").string());
        checkTimes.push_back(seconds(std::chrono::steady_clock::now() - start));
    }
    std::string summary;
    // Each repeat overwrote check.out, so this is the first line of the last repeat's output.
    std::getline(std::ifstream(dir / "check.out"), summary);

    // The loop: each source assembled by Quorrel once (not timed), then one brimlow-run a
    // case, its outbox compared.
    for (int i = 0; i < loopSubmissions; ++i) {
        // Quorrel takes the path without ".asm"; the loop below reads the ".zem" file of the same
        // name, so this has to finish first.
        spawn({QUORREL, (dir / ("s" + std::to_string(i))).string()}, "/dev/null");
    }
    int loopPassed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < loopSubmissions; ++i) {
        bool all = true;
        for (int c = 0; c < kCases; ++c) {
            // Runs even after an earlier case has failed, so each submission costs kCases
            // processes and the scaled time stays proportional.
            spawn({BRIMLOW_RUN, (dir / ("s" + std::to_string(i) + ".zem")).string(),
                   (dir / ("c" + std::to_string(c) + ".txt")).string()},
                  (dir / "run.out").string());
            std::string line;
            std::getline(std::ifstream(dir / "run.out"), line);
            // The empty check must come before std::stoi, which throws on an empty line; a run
            // that printed nothing thus counts as failed.
            all = all && !line.empty() && std::stoi(line) == cases[c].sum;
        }
        loopPassed += all ? 1 : 0;
    }
    // With 100 submissions the measured time is multiplied by 1000 / 100 = 10, to stand beside the
    // full class that brimlow-check handled.
    const double loop =
        seconds(std::chrono::steady_clock::now() - start) * kSubmissions / loopSubmissions;
    const double check = median(checkTimes);

    std::printf("submissions %d x cases %d, from sources%s\n", kSubmissions, kCases,
                pinned ? ", on cores 0 and 1" : "");
    std::printf("brimlow-check -j 2: %.3f s (median of %d; min %.3f s)  [%s]\n", check, kRepeats,
                *std::min_element(checkTimes.begin(), checkTimes.end()), summary.c_str());
    std::printf("one brimlow-run a case: %.3f s%s (%d of %d submissions passed)\n", loop,
                loopSubmissions < kSubmissions ? " (scaled from a smaller class)" : "", loopPassed,
                loopSubmissions);
    std::printf("ratio: %.1f times faster\n", loop / check);
    // The affinity set above still holds here, so the runs with "-j 8" also share the two cores
    // when pinning succeeded.
    costlyShapes(dir, sources);
    fs::remove_all(dir);
    return 0;
}
