// A Run or Continue in slices must show and say exactly what it shows and says in one
// piece; a stop request pauses it from anywhere, a signal handler included; the values it
// prints reach the display in bounded blocks.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "machine.h"
#include "program_cases.h"

namespace {

using namespace program_cases;
using events = std::vector<std::string>;
using values = std::vector<std::int32_t>;

class fetch_recorder : public fetch_observer {
  public:
    fetch_verdict fetched(std::int32_t mailbox, std::int32_t instruction) override {
        seen.emplace_back(mailbox, instruction);
        return fetch_verdict::goOn;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
};

enum class variant { plain, observed, breakpoints };

// Steps a few times, then presses Run or Continue up to `presses` times (a breakpoint
// pause leaves it ready), each press in slices of `slice` or, with 0, in one piece.
struct session {
    session(const program_case& c, variant v) : l(c) {
        if (v == variant::observed) {
            l.m.setFetchObserver(&fetches);
        }
        if (v == variant::breakpoints) {
            // Inside most random programs' loops, and on the first instruction.
            l.m.toggleBreakpoint(0);
            l.m.toggleBreakpoint(3);
            l.m.toggleBreakpoint(7);
        }
    }

    // Only the first press may be Run, since another Run would clear the outbox and start over;
    // after a breakpoint pause each further press is a Continue. With viaContinue three Steps come
    // first, so that the Continue begins in mid-program.
    void play(bool viaContinue, std::uint64_t slice) {
        for (int i = 0; i < 3 && viaContinue; ++i) {
            l.m.OnStep();
        }
        for (int press = 0; press < 5 && l.m.canContinue(); ++press) {
            const bool run = !viaContinue && press == 0;
            if (slice == 0) {
                run ? l.m.OnRun() : l.m.continueRun();
            } else if ((run ? l.m.beginRun() : l.m.beginContinue()) == slice_end::running) {
                // A begin that has already ended leaves nothing to slice. Otherwise each call
                // executes at most `slice` instructions, and running means that the budget ran out
                // with the program still going.
                while (l.m.runSlice(slice) == slice_end::running) {
                    ASSERT_TRUE(l.m.running());
                }
            }
            ASSERT_FALSE(l.m.running());
        }
    }

    loaded l;
    fetch_recorder fetches;
};

void expectSlicesInvisible(const program_case& c, variant v) {
    for (const bool viaContinue : {false, true}) {
        session whole(c, v);
        whole.play(viaContinue, 0);
        for (const std::uint64_t slice : {1, 7, 1000}) {
            SCOPED_TRACE((viaContinue ? "continue in slices of " : "run in slices of ") +
                         std::to_string(slice));
            session sliced(c, v);
            sliced.play(viaContinue, slice);
            // The event texts are compared in order, so an additional refresh or a block of values
            // split at a slice boundary would fail here even if the final state agreed.
            EXPECT_EQ(sliced.l.screen.events, whole.l.screen.events);
            EXPECT_EQ(machine_state(sliced.l), machine_state(whole.l));
            EXPECT_EQ(sliced.l.m.lastHalt(), whole.l.m.lastHalt());
            EXPECT_EQ(sliced.fetches.seen, whole.fetches.seen);
        }
    }
}

class SlicedRun : public testing::TestWithParam<program_case> {};

TEST_P(SlicedRun, ShowsAndSaysWhatOnePieceDoes) {
    for (const variant v : {variant::plain, variant::observed, variant::breakpoints}) {
        SCOPED_TRACE(static_cast<int>(v));
        expectSlicesInvisible(GetParam(), v);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, SlicedRun, testing::ValuesIn(namedPrograms()),
                         [](const auto& info) { return info.param.name; });

TEST(SlicedRunOnRandomPrograms, ShowsAndSaysWhatOnePieceDoes) {
    for (const program_case& c : randomPrograms()) {
        SCOPED_TRACE(c.name);
        for (const variant v : {variant::plain, variant::breakpoints}) {
            expectSlicesInvisible(c, v);
        }
        if (testing::Test::HasFailure()) {
            break;
        }
    }
}

// Pauses at breakpoints change nothing of where the program ends.
TEST(BreakpointsOnRandomPrograms, LeaveTheEndWhereARunWithoutThemEnds) {
    for (const program_case& c : randomPrograms()) {
        SCOPED_TRACE(c.name);
        loaded plain(c, 100'000);
        plain.m.OnRun();
        if (plain.m.lastHalt() == halt::instructionLimit) {
            continue;  // a runaway: pauses would only come round again
        }
        loaded paused(c, 100'000);
        paused.m.toggleBreakpoint(2);
        paused.m.toggleBreakpoint(5);
        paused.m.OnRun();
        // Ready after a press means paused at a breakpoint, so this loop ends: the plain run has
        // shown that the program halts within 100'000 instructions.
        while (paused.m.machineReady()) {
            paused.m.continueRun();
        }
        EXPECT_EQ(paused.mailboxes, plain.mailboxes);
        EXPECT_EQ(paused.inbox, plain.inbox);
        EXPECT_EQ(paused.m.outbox(), plain.m.outbox());
        EXPECT_EQ(paused.m.lastHalt(), plain.m.lastHalt());
        EXPECT_EQ(paused.m.counter(), plain.m.counter());
        EXPECT_EQ(paused.screen.messages(), plain.screen.messages());
        if (testing::Test::HasFailure()) {
            break;
        }
    }
}

// B 00 for ever; says when the first instruction has been fetched.
const mailbox_array kRunaway = program({{0, 600}});

class first_fetch : public fetch_observer {
  public:
    // Called on the thread that runs the machine while another thread polls seen, hence the
    // atomic. Once it is true the run is known to be under way.
    fetch_verdict fetched(std::int32_t, std::int32_t) override {
        seen.store(true);
        return fetch_verdict::goOn;
    }
    std::atomic<bool> seen{false};
};

// Far more than the test would ever wait for.
constexpr std::uint64_t kEndless = 1'000'000'000'000;

void expectPausedByTheStop(loaded& l) {
    // The single instruction at 0 branches to itself, so the next one is at 0 wherever in the run
    // the request lands.
    EXPECT_EQ(l.screen.events.back(), "stopped before 0");
    EXPECT_TRUE(l.m.machineReady());
    EXPECT_TRUE(l.m.started());
    EXPECT_FALSE(l.m.stopRequested());
    EXPECT_EQ(l.screen.messages(), std::vector<std::string>{});
    // Continue goes on from there.
    l.m.setMaxSteps(10);
    l.m.continueRun();
    // The pause has used up the request. Were it still pending, this Continue would pause again
    // instead of reaching the limit, lowered to 10 so that it comes soon.
    EXPECT_EQ(l.m.lastHalt(), halt::instructionLimit);
}

TEST(StopRequest, FromAnotherThreadPausesTheRun) {
    loaded l(kRunaway, {}, kEndless);
    first_fetch running;
    l.m.setFetchObserver(&running);
    std::thread stopper([&] {
        while (!running.seen.load()) {
            std::this_thread::yield();
        }
        l.m.requestStop();
    });
    // Comes back through the stop, as the limit is out of reach; the stopper waits for the first
    // fetch so that its request falls into the run and not before it.
    l.m.OnRun();
    stopper.join();
    l.m.setFetchObserver(nullptr);
    expectPausedByTheStop(l);
}

machine* gSignalled = nullptr;

extern "C" void stopOnSignal(int) {
    // A handler gets nothing but the signal number, so the machine comes from a global. It can
    // interrupt the run at any point, which limits requestStop to async-signal-safe work.
    gSignalled->requestStop();
}

TEST(StopRequest, FromASignalHandlerPausesTheRun) {
    loaded l(kRunaway, {}, kEndless);
    first_fetch running;
    l.m.setFetchObserver(&running);
    gSignalled = &l.m;
    struct sigaction action {};
    action.sa_handler = stopOnSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    const pthread_t runner = pthread_self();
    std::thread signaller([&] {
        while (!running.seen.load()) {
            std::this_thread::yield();
        }
        // Aimed at the thread inside OnRun: a signal sent to the whole process could be handled on
        // the signaller's thread, and the test would no longer show a run interrupted on its own
        // thread.
        pthread_kill(runner, SIGUSR1);
    });
    l.m.OnRun();
    signaller.join();
    // Put back before l goes away, as a later SIGUSR1 would otherwise reach a destroyed machine
    // through gSignalled.
    sigaction(SIGUSR1, &previous, nullptr);
    l.m.setFetchObserver(nullptr);
    expectPausedByTheStop(l);
}

TEST(StopRequest, MadeBeforeThePressStopsItBeforeItsFirstInstruction) {
    loaded l(kRunaway, {}, kEndless);
    l.m.requestStop();
    // A press does not discard a request made earlier: the outbox is cleared and the fields are
    // shown at counter 0, then the run pauses without executing anything.
    EXPECT_EQ(l.press(&machine::OnRun),
              (events{"clear outbox", "show 0 zero 1 positive 1 counter 0",
                      "show 0 zero 1 positive 1 counter 0", "stopped before 0"}));
    expectPausedByTheStop(l);
}

TEST(StopRequest, IsSeenBetweenSlices) {
    loaded l(kRunaway, {}, kEndless);
    ASSERT_EQ(l.m.beginRun(), slice_end::running);
    EXPECT_EQ(l.m.runSlice(5), slice_end::running);
    l.m.requestStop();
    EXPECT_NE(l.m.runSlice(5), slice_end::running);
    expectPausedByTheStop(l);
}

TEST(SlicedRun, WhileUnderWayOtherPressesDoNothingAndALoadAbandonsIt) {
    // READ, PRINT, B 00
    loaded l(program({{0, 901}, {1, 902}, {2, 600}}), {1, 2, 3, 4, 5});
    ASSERT_EQ(l.m.beginRun(), slice_end::running);
    // Four instructions: READ 1, PRINT 1, B 00, READ 2. The machine now holds 2 with the counter
    // at 1, and the inbox is down to 3, 4, 5.
    EXPECT_EQ(l.m.runSlice(4), slice_end::running);
    l.screen.events.clear();
    l.m.OnStep();
    l.m.OnRun();
    l.m.continueRun();
    l.m.stepBack();
    EXPECT_NE(l.m.beginRun(), slice_end::running);
    EXPECT_NE(l.m.beginContinue(), slice_end::running);
    EXPECT_EQ(l.screen.events, events{});
    EXPECT_TRUE(l.m.running());

    // The screen catches up with the two values read and the one printed; nothing is said.
    l.m.makeReady();
    EXPECT_EQ(l.screen.events, (events{"append block of 1: 1", "refresh inbox",
                                       "show 2 zero 0 positive 1 counter 1"}));
    EXPECT_FALSE(l.m.running());
    EXPECT_NE(l.m.runSlice(4), slice_end::running);  // nothing under way
    EXPECT_EQ(l.inbox, (inbox_queue{3, 4, 5}));
    l.m.OnStep();
    // Had the Step gone on at counter 1, PRINT would have put 2 here; instead it reads the 3 at
    // 00, and the earlier output is gone.
    EXPECT_EQ(l.m.outbox(), values{});  // started again
}

// READ and PRINT n values, then the inbox runs dry.
program_case echoing(std::int32_t count) {
    inbox_queue inbox(static_cast<std::size_t>(count));
    std::iota(inbox.begin(), inbox.end(), -500);
    for (std::int32_t& value : inbox) {
        // Folds the rising numbers into -500 to 499: 499 stays, 500 becomes 1000 % 1000 - 500 =
        // -500. Starting at -500 keeps the left side of % from being negative.
        value = (value + 500) % 1000 - 500;
    }
    return {"echo", program({{0, 901}, {1, 902}, {2, 600}}), inbox};
}

TEST(OutboxBlocks, ComeAsTheBufferFillsAndTheRestAtTheEnd) {
    const program_case c = echoing(10'000);
    const values expected(c.inbox.begin(), c.inbox.end());
    for (const std::uint64_t slice : {0, 1000}) {
        // Each value costs READ, PRINT and B, so 10'000 values take about 30'000 instructions and
        // the inbox runs dry well before the limit.
        loaded l(c, 100'000);
        if (slice == 0) {
            l.m.OnRun();
        } else if (l.m.beginRun() == slice_end::running) {
            while (l.m.runSlice(slice) == slice_end::running) {
            }
        }
        // 4096 + 4096 + 1808 = 10'000: a block goes out when it is full, and the ends of the
        // 1000-instruction slices do not cut it.
        EXPECT_EQ(l.screen.blockSizes, (std::vector<std::size_t>{4096, 4096, 1808}));
        EXPECT_EQ(l.screen.now.outboxRows, expected);
        EXPECT_EQ(l.m.outbox(), expected);
    }
}

TEST(OutboxBlocks, WithoutACopyOnlyTheDisplayGetsTheValues) {
    const program_case c = echoing(10'000);
    loaded l(c, 100'000);
    l.m.setKeepOutbox(false);
    l.m.OnRun();
    EXPECT_EQ(l.screen.now.outboxRows, values(c.inbox.begin(), c.inbox.end()));
    EXPECT_TRUE(l.m.outbox().empty());
    EXPECT_EQ(l.m.outbox().capacity(), 0u);

    // Step too.
    loaded stepping(c, 100'000);
    stepping.m.setKeepOutbox(false);
    stepping.m.OnStep();
    // The first Step read -500, shown as 500 with positive 0. This one prints it, and a Step
    // appends the single value with its sign and not as a block.
    EXPECT_EQ(stepping.press(&machine::OnStep),
              (events{"show 500 zero 0 positive 0 counter 2", "append -500"}));
    EXPECT_TRUE(stepping.m.outbox().empty());
}

}  // namespace
