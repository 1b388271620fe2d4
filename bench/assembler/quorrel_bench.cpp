// Assembles generated sources of growing size with the real Quorrel, then a short program:
// long comment lines with many blank lines between them, and blank lines alone (the most
// lines a size can hold). The time must grow linearly with the source.
// Then a full-size program in memory on 1 to 8 threads at once: the runs share nothing, so
// the programs per second should grow with the threads; and its diagnostics.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assembly.h"
#include "diagnostics.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct source {
    fs::path base;  // without ".asm"
    long bytes = 0;
    long lines = 0;  // line ends, as wc -l counts them
};

class scratch_dir {
  public:
    scratch_dir() {
        std::string pattern = (fs::temp_directory_path() / "quorrel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~scratch_dir() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

scratch_dir& scratch() {
    static scratch_dir dir;
    return dir;
}

enum class shape { comments, blank_lines };

// Each block is one long comment line and 40 blank lines, or blank lines only.
const source& source_of(long kilobytes, shape kind) {
    static std::map<std::pair<long, shape>, source> made;
    auto found = made.find({kilobytes, kind});
    if (found != made.end()) {
        return found->second;
    }
    source& s = made[{kilobytes, kind}];
    s.base = scratch().path() /
             ("source" + std::to_string(kilobytes) + (kind == shape::comments ? "c" : "b"));
    const std::string comment =
        kind == shape::comments ? "; " + std::string(2000, 'c') + "\n" : std::string();
    const std::string blanks(kind == shape::comments ? 40 : 4096, '\n');
    const std::string program =
        ".zem\n        READ\n        STO first\n        PRINT\n        STOP\n.DC first\n.END\n";

    std::ofstream out(s.base.string() + ".asm", std::ios::binary);
    const long target = kilobytes * 1024;
    while (s.bytes + static_cast<long>(program.size()) < target) {
        out << comment << blanks;
        s.bytes += static_cast<long>(comment.size() + blanks.size());
        s.lines += 1 + static_cast<long>(blanks.size());
    }
    out << program;
    s.bytes += static_cast<long>(program.size());
    s.lines += static_cast<long>(std::count(program.begin(), program.end(), '\n'));
    return s;
}

bool assemble(const fs::path& base) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = QUORREL_EXECUTABLE;
    std::string name = base.string();
    char* argv[] = {program.data(), name.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void assemble_source(benchmark::State& state, shape kind) {
    const source& s = source_of(state.range(0), kind);
    for (auto _ : state) {
        if (!assemble(s.base)) {
            state.SkipWithError("Quorrel did not assemble the generated source");
            break;
        }
    }
    state.SetComplexityN(s.bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * s.bytes);
    state.counters["source_bytes"] = static_cast<double>(s.bytes);
    state.counters["wc_l"] = static_cast<double>(s.lines);
}

void BM_CommentLines(benchmark::State& state) {
    assemble_source(state, shape::comments);
}
void BM_BlankLines(benchmark::State& state) {
    assemble_source(state, shape::blank_lines);
}

// Sizes in KiB, up to 10 MiB.
void sizes(benchmark::internal::Benchmark* run) {
    run->Arg(1280)->Arg(2560)->Arg(5120)->Arg(10240);
    run->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);
}
BENCHMARK(BM_CommentLines)->Apply(sizes);
BENCHMARK(BM_BlankLines)->Apply(sizes);

// 80 instructions over labels and data names, and 20 data definitions: every mailbox used.
std::string full_program() {
    std::string text = ".zem\n";
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        text += ".l" + n + " LOAD d" + n + " ; load\n        ADD d" + std::to_string((i + 1) % 20) +
                "\n        STO d" + n + "\n        BP l" + std::to_string((i + 7) % 20) + "\n";
    }
    for (int i = 0; i < 20; ++i) {
        text += ".DC d" + std::to_string(i) + " " + std::to_string(i * 7 - 60) + "\n";
    }
    return text + ".END\n";
}

void BM_InMemory(benchmark::State& state) {
    static const std::string source = full_program();
    for (auto _ : state) {
        const quorrel::memory_result result = quorrel::assemble_in_memory(source);
        if (result.failed) {
            state.SkipWithError("the generated program did not assemble");
            break;
        }
        benchmark::DoNotOptimize(result.machine_file_text.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_InMemory)->ThreadRange(1, 8)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The diagnostics of the same program: one more pass over the source.
void BM_Diagnostics(benchmark::State& state) {
    static const std::string source = full_program();
    for (auto _ : state) {
        const std::vector<quorrel::diagnostic> found = quorrel::diagnose_text(source);
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Diagnostics)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
