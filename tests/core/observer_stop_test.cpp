// A fetch observer's stopHere ends the press before the instruction it was shown, under
// Step, Run and Continue alike: nothing of that instruction happens, the press is not left
// under way, and the machine goes on from there as from a stop request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine.h"
#include "program_cases.h"

namespace {

using namespace program_cases;
using events = std::vector<std::string>;
using values = std::vector<std::int32_t>;

// Says stopHere at its n-th fetch (from 1), over every press it sees; goOn otherwise.
class stop_at final : public fetch_observer {
  public:
    explicit stop_at(std::uint64_t n) : m_n(n) {}
    fetch_verdict fetched(std::int32_t mailbox, std::int32_t) override {
        if (++seen == m_n) {
            stoppedAt = mailbox;
            return fetch_verdict::stopHere;
        }
        return fetch_verdict::goOn;
    }
    std::uint64_t seen = 0;
    std::int32_t stoppedAt = -1;

  private:
    std::uint64_t m_n;
};

// READ, PRINT, B 00.
const mailbox_array kEcho = program({{0, 901}, {1, 902}, {2, 600}});

void expectStoppedBefore(const loaded& l, std::int32_t mailbox) {
    EXPECT_FALSE(l.m.running());
    EXPECT_TRUE(l.m.machineReady());
    EXPECT_TRUE(l.m.started());
    EXPECT_EQ(l.m.counter(), mailbox);
    EXPECT_EQ(l.m.formVariables().m_instructionCounter, mailbox);
    EXPECT_EQ(l.screen.events.back(), "stopped before " + std::to_string(mailbox));
    EXPECT_EQ(l.screen.messages(), std::vector<std::string>{});
}

TEST(ObserverStop, EndsARunBeforeTheInstructionAndLeavesNoPressUnderWay) {
    for (const std::uint64_t slice : {0, 1}) {
        SCOPED_TRACE(slice == 0 ? "in one piece" : "in slices of 1");
        loaded l(kEcho, {4, 5, 6});
        stop_at observer(2);  // the first PRINT
        l.m.setFetchObserver(&observer);
        if (slice == 0) {
            l.m.OnRun();
        } else {
            ASSERT_EQ(l.m.beginRun(), slice_end::running);
            slice_end end;
            while ((end = l.m.runSlice(slice)) == slice_end::running) {
            }
            EXPECT_EQ(end, slice_end::paused);
        }
        // The READ is shown; the PRINT never printed.
        EXPECT_EQ(l.screen.events,
                  (events{"clear outbox", "show 0 zero 1 positive 1 counter 0", "refresh inbox",
                          "show 4 zero 0 positive 1 counter 1", "stopped before 1"}));
        expectStoppedBefore(l, 1);
        EXPECT_EQ(l.m.lastHalt(), halt::none);
        EXPECT_EQ(l.m.outbox(), values{});
        EXPECT_EQ(l.inbox, (inbox_queue{5, 6}));
        EXPECT_EQ(l.m.runSlice(1), slice_end::paused);

        // Every press works again, and Step executes the PRINT that was held back.
        l.m.setFetchObserver(nullptr);
        EXPECT_EQ(l.press(&machine::OnStep),
                  (events{"show 4 zero 0 positive 1 counter 2", "append 4"}));
    }
}

TEST(ObserverStop, StepHonoursItAsRunDoes) {
    loaded l(kEcho, {4, 5, 6});
    stop_at observer(2);
    l.m.setFetchObserver(&observer);
    l.m.OnStep();
    EXPECT_EQ(l.press(&machine::OnStep), (events{"stopped before 1"}));
    expectStoppedBefore(l, 1);
    EXPECT_EQ(l.m.outbox(), values{});
    EXPECT_EQ(l.m.lastChanges(), change_record{});
    l.m.setFetchObserver(nullptr);
    EXPECT_EQ(l.press(&machine::OnStep),
              (events{"show 4 zero 0 positive 1 counter 2", "append 4"}));
}

// A breakpoint lets the first instruction of a Continue run; the observer is asked about
// it like any other.
TEST(ObserverStop, StopsContinueOnItsFirstInstruction) {
    loaded l(kEcho, {4, 5, 6});
    l.m.OnStep();
    stop_at observer(1);
    l.m.setFetchObserver(&observer);
    l.m.toggleBreakpoint(1);
    EXPECT_EQ(l.press(&machine::continueRun),
              (events{"show 4 zero 0 positive 1 counter 1", "stopped before 1"}));
    expectStoppedBefore(l, 1);
    EXPECT_EQ(l.m.outbox(), values{});
}

constexpr std::uint64_t kLimit = 500;

// Run, and Step pressed until the press that stopped, with the observer stopping at the
// same fetch, and history on.
struct stopped_pair {
    stopped_pair(const program_case& c, std::uint64_t at)
        : running(c, kLimit), stepping(c, kLimit), runObserver(at), stepObserver(at) {
        for (loaded* l : {&running, &stepping}) {
            l->m.setHistoryEnabled(true);
        }
        running.m.setFetchObserver(&runObserver);
        stepping.m.setFetchObserver(&stepObserver);
        running.m.OnRun();
        for (std::uint64_t press = 0;
             press < kLimit && stepping.m.machineReady() && stepObserver.stoppedAt < 0; ++press) {
            stepping.m.OnStep();
        }
    }

    loaded running;
    loaded stepping;
    stop_at runObserver;
    stop_at stepObserver;
};

void expectStopsAlike(const program_case& c) {
    for (const std::uint64_t at : {1, 2, 3, 10, 50}) {
        SCOPED_TRACE("stopped at fetch " + std::to_string(at));
        stopped_pair pair(c, at);
        const bool stopped = pair.runObserver.stoppedAt >= 0;
        ASSERT_EQ(pair.stepObserver.stoppedAt, pair.runObserver.stoppedAt);
        EXPECT_EQ(machine_state(pair.running), machine_state(pair.stepping));
        if (!stopped) {
            // It halted first, as it does without an observer.
            EXPECT_FALSE(pair.running.m.machineReady());
            continue;
        }
        EXPECT_EQ(pair.runObserver.seen, at);
        expectStoppedBefore(pair.running, pair.runObserver.stoppedAt);
        expectStoppedBefore(pair.stepping, pair.stepObserver.stoppedAt);

        // The instruction held back was not counted: Step Back undoes the one before it,
        // to where a Run stopped one fetch earlier stands.
        if (at > 1) {
            stopped_pair earlier(c, at - 1);
            for (loaded* l : {&pair.running, &pair.stepping}) {
                l->m.stepBack();
                EXPECT_EQ(machine_state(*l), machine_state(earlier.running));
            }
        }

        // Continue goes on from there as if nothing had stopped it.
        loaded whole(c, kLimit);
        whole.m.OnRun();
        for (loaded* l : {&pair.running, &pair.stepping}) {
            l->m.setFetchObserver(nullptr);
            l->m.continueRun();
            EXPECT_FALSE(l->m.running());
        }
        EXPECT_EQ(machine_state(pair.running), machine_state(pair.stepping));
        if (at == 1) {
            // Nothing was stepped back: the end is the whole Run's.
            EXPECT_EQ(pair.running.mailboxes, whole.mailboxes);
            EXPECT_EQ(pair.running.m.outbox(), whole.m.outbox());
            EXPECT_EQ(pair.running.m.lastHalt(), whole.m.lastHalt());
        }
    }
}

class ObserverStopOnPrograms : public testing::TestWithParam<program_case> {};

TEST_P(ObserverStopOnPrograms, StepAndRunStopAlikeAndGoOnFromThere) {
    expectStopsAlike(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Programs, ObserverStopOnPrograms, testing::ValuesIn(namedPrograms()),
                         [](const auto& info) { return info.param.name; });

TEST(ObserverStopOnRandomPrograms, StepAndRunStopAlikeAndGoOnFromThere) {
    for (const program_case& c : randomPrograms()) {
        SCOPED_TRACE(c.name);
        expectStopsAlike(c);
        if (testing::Test::HasFailure()) {
            break;
        }
    }
}

}  // namespace
