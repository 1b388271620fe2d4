// Instructions per second of Run against a bare loop over the same mailboxes, for two
// runaway programs, inside one process (bench/runner_vs_baseline measures whole processes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "machine.h"

namespace {

constexpr std::uint64_t kInstructionsPerRun = 1'000'000;

// B 00: the shortest runaway.
mailbox_array selfBranch() {
    mailbox_array mailboxes(100, 0);
    mailboxes[0] = 600;
    return mailboxes;
}

// LOAD/SUB/STO/BZ/B: x becomes 3 - x forever, so the result is 3 and 0 in turn and
// both the branch not taken (then B) and the branch taken are in the loop.
mailbox_array arithmeticLoop() {
    mailbox_array mailboxes(100, 0);
    mailboxes[0] = 511;  // LOAD 11
    mailboxes[1] = 210;  // SUB 10
    mailboxes[2] = 310;  // STO 10
    mailboxes[3] = 700;  // BZ 00
    mailboxes[4] = 600;  // B 00
    mailboxes[10] = 0;
    mailboxes[11] = 3;
    return mailboxes;
}

// What the cycle does without the display, the flags or the halts: a switch over the
// same array with only the bounds checked.
std::uint64_t bareLoop(mailbox_array& mailboxes, std::uint64_t instructions) {
    std::int32_t counter = 0;
    std::int32_t accumulator = 0;
    bool zero = true;
    const std::size_t size = mailboxes.size();
    for (std::uint64_t executed = 0; executed < instructions; ++executed) {
        if (static_cast<std::size_t>(counter) >= size) {
            break;
        }
        const std::int32_t instruction = mailboxes[static_cast<std::size_t>(counter++)];
        const std::int32_t operand = instruction % 100;
        switch (instruction / 100) {
            case 2:
                accumulator = (accumulator - mailboxes[static_cast<std::size_t>(operand)]) % 1000;
                zero = accumulator == 0;
                break;
            case 3:
                mailboxes[static_cast<std::size_t>(operand)] = accumulator;
                break;
            case 5:
                accumulator = mailboxes[static_cast<std::size_t>(operand)];
                zero = accumulator == 0;
                break;
            case 6:
                counter = operand;
                break;
            case 7:
                if (zero) {
                    counter = operand;
                }
                break;
            default:
                return executed;
        }
    }
    benchmark::DoNotOptimize(accumulator);
    return instructions;
}

void runMachine(benchmark::State& state, mailbox_array (*program)()) {
    null_display display;
    inbox_queue inbox;
    for (auto _ : state) {
        state.PauseTiming();
        mailbox_array mailboxes = program();
        machine m(mailboxes, inbox, display);
        m.setMaxSteps(kInstructionsPerRun);
        m.makeReady();
        state.ResumeTiming();
        m.OnRun();
        benchmark::DoNotOptimize(m.counter());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kInstructionsPerRun));
}

void runBare(benchmark::State& state, mailbox_array (*program)()) {
    for (auto _ : state) {
        state.PauseTiming();
        mailbox_array mailboxes = program();
        state.ResumeTiming();
        benchmark::DoNotOptimize(bareLoop(mailboxes, kInstructionsPerRun));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kInstructionsPerRun));
}

// READ, PRINT, B 00: a third of the instructions read, so the history keeps millions of
// inbox values.
mailbox_array readPrint() {
    mailbox_array mailboxes(100, 0);
    mailboxes[0] = 901;
    mailboxes[1] = 902;
    mailboxes[2] = 600;
    return mailboxes;
}

// Ten million instructions a Run, with the history behind Step Back on or off. The machine
// is kept from run to run, as the window keeps it, so the history's memory is already
// there; the cold case builds a new machine each time and pays for that memory too.
constexpr std::uint64_t kHistoryRun = 10'000'000;

enum class history_mode { off, on, cold };

void runWithHistory(benchmark::State& state, mailbox_array (*program)(), history_mode mode) {
    null_display display;
    inbox_queue inbox;
    mailbox_array mailboxes = program();
    auto m = std::make_unique<machine>(mailboxes, inbox, display);
    m->setKeepOutbox(false);
    for (auto _ : state) {
        state.PauseTiming();
        mailboxes = program();
        inbox.clear();
        for (std::uint64_t i = 0; i < kHistoryRun / 3 + 1; ++i) {
            inbox.push_back(static_cast<std::int32_t>(i % 1000) - 500);
        }
        if (mode == history_mode::cold) {
            m = std::make_unique<machine>(mailboxes, inbox, display);
            m->setKeepOutbox(false);
        }
        m->setMaxSteps(kHistoryRun);
        m->setHistoryEnabled(mode != history_mode::off);
        m->makeReady();
        state.ResumeTiming();
        m->OnRun();
        benchmark::DoNotOptimize(m->counter());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kHistoryRun));
}

BENCHMARK_CAPTURE(runWithHistory, arithmetic_loop_off, arithmeticLoop, history_mode::off)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runWithHistory, arithmetic_loop_on, arithmeticLoop, history_mode::on)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runWithHistory, arithmetic_loop_cold, arithmeticLoop, history_mode::cold)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runWithHistory, read_print_off, readPrint, history_mode::off)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runWithHistory, read_print_on, readPrint, history_mode::on)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runWithHistory, read_print_cold, readPrint, history_mode::cold)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runWithHistory, self_branch_off, selfBranch, history_mode::off)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runWithHistory, self_branch_on, selfBranch, history_mode::on)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(runMachine, self_branch, selfBranch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBare, self_branch, selfBranch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runMachine, arithmetic_loop, arithmeticLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBare, arithmetic_loop, arithmeticLoop)->Unit(benchmark::kMillisecond);

// Prints, after the usual table, the cycle's speed as a multiple of the bare loop's, and
// the time with history over the time without. With repetitions it takes each one's best
// run: on a busy machine that is the one to compare (with
// --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true the variants take
// turns, so that a change in the load falls on all of them).
class ratio_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration && rate != run.counters.end()) {
                std::string name = run.benchmark_name();
                name = name.substr(0, name.find("/repeats:"));
                double& best = m_rates[name];
                best = std::max(best, static_cast<double>(rate->second.value));
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* program : {"self_branch", "arithmetic_loop"}) {
            const double core = m_rates[std::string("runMachine/") + program];
            const double bare = m_rates[std::string("runBare/") + program];
            if (core > 0 && bare > 0) {
                std::printf("%-16s core %7.1f M instr/s  bare %7.1f M instr/s  core/bare %.2fx\n",
                            program, core / 1e6, bare / 1e6, core / bare);
            }
        }
        // Time with history over time without: the slower, the larger.
        for (const char* variant : {"arithmetic_loop_on", "arithmetic_loop_cold", "read_print_on",
                                    "read_print_cold", "self_branch_on"}) {
            std::string off = variant;
            off.replace(off.rfind('_'), std::string::npos, "_off");
            const double with = m_rates[std::string("runWithHistory/") + variant];
            const double without = m_rates["runWithHistory/" + off];
            if (with > 0 && without > 0) {
                std::printf(
                    "%-22s history on %7.1f M instr/s  off %7.1f M instr/s  time on/off "
                    "%.2fx\n",
                    variant, with / 1e6, without / 1e6, without / with);
            }
        }
    }

  private:
    std::map<std::string, double> m_rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
