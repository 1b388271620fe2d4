// Instructions per second of Run against a bare loop over the same mailboxes, for two
// runaway programs, inside one process (bench/runner_vs_baseline measures whole processes).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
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

BENCHMARK_CAPTURE(runMachine, self_branch, selfBranch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBare, self_branch, selfBranch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runMachine, arithmetic_loop, arithmeticLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runBare, arithmetic_loop, arithmeticLoop)->Unit(benchmark::kMillisecond);

// Prints, after the usual table, the cycle's speed as a multiple of the bare loop's.
class ratio_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end()) {
                m_rates[run.benchmark_name()] = rate->second.value;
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
