// Step Back must leave the machine and the screen exactly as a fresh run stopped at that
// point leaves them, whichever press executed the instructions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine.h"
#include "program_cases.h"

namespace {

using namespace program_cases;
using events = std::vector<std::string>;
using values = std::vector<std::int32_t>;

constexpr std::uint64_t kLimit = 500;

// The state after each number of Steps on a fresh machine, up to a halt or the limit; the
// first is that of a program just started.
std::vector<machine_state> steppedStates(const program_case& c, std::uint64_t limit) {
    loaded l(c, limit);
    std::vector<machine_state> states;
    l.m.OnStep();
    for (std::uint64_t k = 1; k <= limit; ++k) {
        states.push_back(machine_state(l));
        if (!l.m.machineReady()) {
            break;
        }
        l.m.OnStep();
    }
    return states;
}

machine_state startOf(const program_case& c) {
    loaded l(c);
    l.m.setHistoryEnabled(true);
    l.m.OnStep();
    l.m.stepBack();
    return machine_state(l);
}

void expectStartOf(const machine_state& s, const program_case& c) {
    EXPECT_EQ(s.mailboxes, c.mailboxes);
    EXPECT_EQ(s.inbox, c.inbox);
    EXPECT_EQ(s.outbox, values{});
    EXPECT_EQ(s.counter, 0);
    EXPECT_EQ(s.accumulator, 0);
    EXPECT_TRUE(s.zero);
    EXPECT_TRUE(s.positive);
    EXPECT_EQ(s.fields.m_instructionCounter, 0);
    EXPECT_TRUE(s.ready);
    EXPECT_TRUE(s.started);
    EXPECT_EQ(s.screen.outboxRows, values{});
}

enum class by { step, run, stepsThenContinue };

// Executes the program with history on, then goes back one instruction at a time to
// its start, comparing every point with the fresh machine's.
void expectEveryPointAsFresh(const program_case& c, by how) {
    const std::vector<machine_state> fresh = steppedStates(c, kLimit);
    loaded l(c, kLimit);
    l.m.setHistoryEnabled(true);
    switch (how) {
        case by::step:
            for (std::size_t k = 0; k < fresh.size(); ++k) {
                l.m.OnStep();
            }
            break;
        case by::run:
            l.m.OnRun();
            break;
        case by::stepsThenContinue: {
            std::uint64_t steps = 0;
            for (; steps < 3 && l.m.machineReady(); ++steps) {
                l.m.OnStep();
            }
            if (l.m.machineReady()) {
                l.m.setMaxSteps(kLimit - steps);
                l.m.continueRun();
            }
            break;
        }
    }
    // A runaway stops at the 500th instruction, as the Steps did.
    std::size_t executed = fresh.size();
    ASSERT_EQ(l.m.historySize(), executed);
    while (l.m.canStepBack()) {
        l.m.stepBack();
        --executed;
        if (executed > 0) {
            ASSERT_EQ(machine_state(l), fresh[executed - 1]) << "after going back to " << executed;
        }
    }
    ASSERT_EQ(executed, 0u);
    expectStartOf(machine_state(l), c);
    EXPECT_EQ(machine_state(l), startOf(c));
    l.screen.events.clear();
    l.m.stepBack();
    EXPECT_EQ(l.screen.events, events{});
}

std::vector<program_case> stepBackPrograms() {
    std::vector<program_case> cases = namedPrograms();
    // Values no inbox file holds come back whole.
    cases.push_back({"inbox_values_outside_the_range",
                     program({{0, 901}, {1, 902}, {2, 600}}),
                     {700, -600, 1200, -1001, 5}});
    return cases;
}

class StepBack : public testing::TestWithParam<program_case> {};

TEST_P(StepBack, AfterStepsReachesEveryPointAsAFreshRun) {
    expectEveryPointAsFresh(GetParam(), by::step);
}
TEST_P(StepBack, AfterARunReachesEveryPointAsAFreshRun) {
    expectEveryPointAsFresh(GetParam(), by::run);
}
TEST_P(StepBack, AfterAContinueReachesEveryPointAsAFreshRun) {
    expectEveryPointAsFresh(GetParam(), by::stepsThenContinue);
}

INSTANTIATE_TEST_SUITE_P(Programs, StepBack, testing::ValuesIn(stepBackPrograms()),
                         [](const auto& info) { return info.param.name; });

TEST(StepBackOnRandomPrograms, ReachesEveryPointAsAFreshRun) {
    for (const program_case& c : randomPrograms()) {
        SCOPED_TRACE(c.name);
        expectEveryPointAsFresh(c, by::run);
        expectEveryPointAsFresh(c, by::stepsThenContinue);
        if (testing::Test::HasFailure()) {
            break;
        }
    }
}

// READ, STO 10, LOAD 10, ADD 10, PRINT, STOP with the inbox 7, 8.
const program_case kSum = {
    "sum", program({{0, 901}, {1, 310}, {2, 510}, {3, 110}, {4, 902}, {5, 0}}), {7, 8}};

TEST(StepBack, TellsTheDisplayWhatToRedraw) {
    loaded l(kSum);
    l.m.setHistoryEnabled(true);
    l.m.OnRun();
    EXPECT_EQ(l.m.outbox(), values{14});
    // The halt is undone: ready again, nothing said.
    EXPECT_EQ(l.press(&machine::stepBack), (events{"show 14 zero 0 positive 1 counter 5"}));
    EXPECT_TRUE(l.m.machineReady());
    EXPECT_EQ(l.m.lastHalt(), halt::none);
    EXPECT_EQ(l.press(&machine::stepBack),
              (events{"remove last outbox, 0 left", "show 14 zero 0 positive 1 counter 4"}));
    EXPECT_EQ(l.press(&machine::stepBack), (events{"show 7 zero 0 positive 1 counter 3"}));
    EXPECT_EQ(l.press(&machine::stepBack), (events{"show 7 zero 0 positive 1 counter 2"}));
    EXPECT_EQ(l.press(&machine::stepBack),
              (events{"refresh mailboxes", "show 7 zero 0 positive 1 counter 1"}));
    EXPECT_EQ(l.m.lastChanges(), (change_record{{10}, false, false, false}));
    EXPECT_EQ(l.press(&machine::stepBack),
              (events{"refresh inbox", "show 0 zero 1 positive 1 counter 0"}));
    EXPECT_EQ(l.m.lastChanges(), (change_record{{}, true, true, false}));
    EXPECT_EQ(l.inbox, (inbox_queue{7, 8}));
    EXPECT_FALSE(l.m.canStepBack());

    // And forward again to the same end.
    l.m.continueRun();
    EXPECT_EQ(l.m.outbox(), values{14});
    EXPECT_EQ(l.m.lastHalt(), halt::programDone);
}

// x becomes 3 - x, and x + 30 moves a LOAD by STA: every instruction but READ, PRINT and
// STOP, for ever.
const program_case kMixed = namedProgram("store_address_moves_a_load");

TEST(StepBack, ThenContinueEndsWhereTheRunEnded) {
    const program_case c = kMixed;
    loaded once(c, kLimit);
    once.m.OnRun();
    loaded back(c, kLimit);
    back.m.setHistoryEnabled(true);
    back.m.OnRun();
    for (std::uint64_t k = back.m.historySize() / 2; k > 0; --k) {
        back.m.stepBack();
    }
    back.m.setMaxSteps(kLimit - back.m.historySize());
    back.screen.events.clear();
    once.screen.events.clear();
    back.m.continueRun();
    EXPECT_EQ(back.mailboxes, once.mailboxes);
    EXPECT_EQ(back.inbox, once.inbox);
    EXPECT_EQ(back.m.outbox(), once.m.outbox());
    EXPECT_EQ(back.m.counter(), once.m.counter());
    EXPECT_EQ(back.m.lastHalt(), once.m.lastHalt());
}

TEST(StepBack, OverMoreThanOneCheckpointInterval) {
    constexpr std::uint64_t kLong = 9000;
    const std::vector<machine_state> fresh = steppedStates(kMixed, kLong);
    loaded l(kMixed, kLong);
    l.m.setHistoryEnabled(true);
    l.m.OnRun();
    ASSERT_EQ(l.m.historySize(), kLong);
    for (std::uint64_t executed = kLong; executed > 1; --executed) {
        l.m.stepBack();
        ASSERT_EQ(machine_state(l), fresh[executed - 2]) << "after going back to " << executed - 1;
    }
}

TEST(StepBack, KeepsAtLeastTheCapacityAndSaysWhenOlderHistoryWasDropped) {
    constexpr std::uint64_t kExecuted = 50;
    const std::vector<machine_state> fresh = steppedStates(kMixed, kExecuted);
    loaded l(kMixed, kExecuted);
    l.m.setHistoryEnabled(true);
    l.m.setHistoryCapacity(5);
    l.m.OnRun();
    EXPECT_TRUE(l.m.historyDropped());
    EXPECT_GE(l.m.historySize(), 5u);
    EXPECT_LT(l.m.historySize(), kExecuted);
    std::uint64_t executed = kExecuted;
    while (l.m.canStepBack()) {
        l.m.stepBack();
        --executed;
        ASSERT_EQ(machine_state(l), fresh[executed - 1]);
    }
    EXPECT_LE(executed, kExecuted - 5);
    EXPECT_GT(executed, 0u);
    EXPECT_TRUE(l.m.historyDropped());

    // Enough room: nothing dropped.
    loaded roomy(kMixed, kExecuted);
    roomy.m.setHistoryEnabled(true);
    roomy.m.setHistoryCapacity(kExecuted);
    roomy.m.OnRun();
    EXPECT_FALSE(roomy.m.historyDropped());
    EXPECT_EQ(roomy.m.historySize(), kExecuted);
}

// Within reach stays the capacity and at most one checkpoint interval more: a checkpoint
// kept past that holds a copy of the mailboxes and every inbox value read since, for
// nothing.
TEST(StepBack, ReachesTheCapacityAndAtMostOneCheckpointIntervalMore) {
    for (const std::uint64_t capacity : {1u, 3u, 5u, 4096u, 8192u}) {
        const std::uint64_t interval =
            std::min<std::uint64_t>(capacity, execution_history::kCheckpointInterval);
        for (const std::uint64_t executed : {capacity, 2 * capacity, 3 * capacity, 3 * capacity + 1,
                                             7 * capacity + interval / 2}) {
            SCOPED_TRACE(std::to_string(executed) + " instructions, capacity " +
                         std::to_string(capacity));
            loaded l(kMixed, executed);
            l.m.setHistoryEnabled(true);
            l.m.setHistoryCapacity(capacity);
            l.m.OnRun();
            ASSERT_EQ(l.m.lastHalt(), halt::instructionLimit);
            EXPECT_GE(l.m.historySize(), capacity);
            EXPECT_LE(l.m.historySize(), capacity + interval);
        }
    }
}

TEST(StepBack, NeedsHistoryTurnedOn) {
    loaded l(kSum);
    l.m.OnStep();
    EXPECT_FALSE(l.m.canStepBack());
    EXPECT_EQ(l.press(&machine::stepBack), events{});
    // Turned on halfway, it goes back as far as that.
    l.m.setHistoryEnabled(true);
    l.m.OnStep();
    l.m.OnStep();
    EXPECT_EQ(l.m.historySize(), 2u);
    l.m.setHistoryEnabled(false);
    EXPECT_FALSE(l.m.canStepBack());
}

TEST(StepBack, GoesNoFurtherThanTheLastLoadOrRun) {
    loaded l(kSum);
    l.m.setHistoryEnabled(true);
    l.m.OnStep();
    l.m.OnStep();
    l.m.makeReady();
    EXPECT_FALSE(l.m.canStepBack());
    l.m.OnStep();  // READ 8
    l.m.OnRun();   // starts over at 00, where READ finds the inbox empty
    EXPECT_EQ(l.m.historySize(), 1u);
}

}  // namespace
