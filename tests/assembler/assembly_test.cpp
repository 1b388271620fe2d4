// Assembling in memory: the same bytes as Quorrel writes to its files, and the same again
// when several threads assemble at once.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "assembly.h"
#include "golden_cases.h"
#include "test_files.h"

namespace {

using quorrel::assemble_in_memory;
using quorrel::memory_result;
using test_support::readFile;
using test_support::readFileIfPresent;

// Diagnostics add a column to the listing, and -Werror fails a run that assembled.
bool asks_for_diagnostics(const std::filesystem::path& dir) {
    const std::string args = readFileIfPresent(dir / "args").value_or("");
    return args.find("--diagnostics") != std::string::npos || args.find("-W") != std::string::npos;
}

// The cases that assemble a source as it stands, whatever name it is given.
std::vector<std::string> source_cases() {
    std::vector<std::string> found;
    for (const std::string& name : golden_cases::names()) {
        const std::filesystem::path dir = golden_cases::dir / name;
        if (std::filesystem::exists(dir / "input.asm") && !asks_for_diagnostics(dir) &&
            std::filesystem::exists(dir / "expected.zem") &&
            !std::filesystem::exists(dir / "directories") &&
            !std::filesystem::exists(dir / "unwritable") &&
            !std::filesystem::exists(dir / "readonly") &&
            !std::filesystem::exists(dir / "unreadable")) {
            found.push_back(name);
        }
    }
    return found;
}

class InMemory : public testing::TestWithParam<std::string> {};

TEST_P(InMemory, MatchesWhatQuorrelWrote) {
    const std::filesystem::path dir = golden_cases::dir / GetParam();
    const memory_result result = assemble_in_memory(readFile(dir / "input.asm"));

    EXPECT_EQ(result.machine_file_text, readFile(dir / "expected.zem"));
    EXPECT_EQ(result.listing_text, readFile(dir / "expected.dbg"));
    EXPECT_EQ(result.error_file_text, readFile(dir / "expected.err"));
    // The console holds the prompt when the name was asked for, then the line naming the
    // stage that failed.
    const std::optional<std::string> args = readFileIfPresent(dir / "args");
    const std::string prompt =
        args && args->empty() ? "Enter the name of the input file without extension: " : "";
    EXPECT_EQ(readFile(dir / "expected.stdout"),
              prompt + (result.failed ? quorrel::abort_line(*result.failed) : ""));
    EXPECT_EQ(readFile(dir / "expected.exit"), result.failed ? "1\n" : "0\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, InMemory, testing::ValuesIn(source_cases()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// Each thread runs through every source, starting at a different one, so that different
// sources are in the stages at the same moment. The runs that differ from the run alone,
// for each thread.
std::vector<int> mismatches_at_once(const quorrel::assembly_options& options) {
    std::vector<std::string> sources;
    for (const std::string& name : source_cases()) {
        sources.push_back(readFile(golden_cases::dir / name / "input.asm"));
    }
    EXPECT_GT(sources.size(), 10u);
    std::vector<memory_result> alone;
    for (const std::string& source : sources) {
        alone.push_back(assemble_in_memory(source, options));
    }

    constexpr int thread_count = 8;
    constexpr int rounds = 10;
    std::vector<int> mismatches(thread_count, 0);
    std::latch start(thread_count);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (std::size_t k = 0; k < rounds * sources.size(); ++k) {
                const std::size_t i = (k + static_cast<std::size_t>(t) * 5) % sources.size();
                if (!(assemble_in_memory(sources[i], options) == alone[i])) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return mismatches;
}

TEST(Threads, AssembleAtOnceAsAlone) {
    EXPECT_EQ(mismatches_at_once({}), std::vector<int>(8, 0));
}

// The details come from the diagnostics, which watch each thread's own run.
TEST(Threads, ExplainAtOnceAsAlone) {
    EXPECT_EQ(mismatches_at_once({.with_details = true}), std::vector<int>(8, 0));
}

}  // namespace
