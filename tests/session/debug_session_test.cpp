// The debugging commands without a front end: Continue, breakpoints, Step Back, which
// commands can be chosen when, Animate on a clock that the tests move, and long runs that
// go on in slices between wakes.

#include "row_format.h"
#include "session_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kProgramDone = "Program Done";
constexpr const char* kReloadToDoAgain = "Reload Machine File To Do Again";

// countdown: READ, PRINT, SUB 05, BP 01, STOP, and 1: prints n, n-1, ... 0.
const std::initializer_list<std::int32_t> kCountdown = {901, 902, 205, 801, 0, 1};
// The same program as Quorrel assembles it from its source: mailbox m on line m + 2.
constexpr const char* kCountdownSource =
    ".zem\n"
    "        READ\n"
    ".loop   PRINT\n"
    "        SUB one\n"
    "        BP loop\n"
    "        STOP\n"
    ".DC one 1\n"
    ".END\n";

// Three loops inside each other, some 2.5 million instructions, then PRINT and STOP.
const std::initializer_list<std::int32_t> kLong = {
    // outer: LOAD a, BZ done, SUB one, STO a, LOAD big, STO b
    519, 717, 223, 319, 522, 320,
    // middle: LOAD b, BZ outer, SUB one, STO b, LOAD big, STO c
    520, 700, 223, 320, 522, 321,
    // inner: LOAD c, BZ middle, SUB one, STO c, B inner
    521, 706, 223, 321, 612,
    // done: PRINT, STOP; a, b, c, big, one
    902, 0, 2, 0, 0, 499, 1};

// What the program leaves when it runs in one piece.
struct finished {
    std::vector<std::int32_t> outbox;
    std::int32_t counter;
    std::vector<std::int32_t> mailboxes;
};

finished runInOnePiece(std::initializer_list<std::int32_t> program) {
    mailbox_array mailboxes(program);
    mailboxes.resize(100, 0);
    inbox_queue inbox;
    null_display nothing;
    machine alone(mailboxes, inbox, nothing);
    alone.makeReady();
    alone.OnRun();
    EXPECT_EQ(alone.lastHalt(), halt::programDone);
    return {alone.outbox(), alone.counter(), mailboxes};
}

// ---------------------------------------------------------------------------------
// Which commands can be chosen.

TEST_F(SessionTest, CommandsFollowWhatIsLoadedAndWhatRuns) {
    using enum session_command;
    // Nothing loaded: only Step, which says so.
    for (const session_command command :
         {continueRun, stepBack, toggleBreakpoint, clearBreakpoints, animate, pause, stop}) {
        EXPECT_FALSE(enabled(command)) << static_cast<int>(command);
    }
    EXPECT_TRUE(enabled(step));
    const command_states idle = session.commandStates();
    EXPECT_TRUE(idle.step);
    EXPECT_TRUE(idle.run);

    load(kCountdown, {1});
    EXPECT_TRUE(enabled(continueRun));
    EXPECT_TRUE(enabled(animate));
    EXPECT_TRUE(enabled(toggleBreakpoint));
    EXPECT_FALSE(enabled(stepBack));
    session.pressStep();
    EXPECT_TRUE(enabled(stepBack));
    EXPECT_TRUE(view.states.isEnabled(stepBack));

    // Animating: Pause and Stop, and Step, which pauses it; not Run.
    session.execute(animate);
    ASSERT_EQ(session.mode(), session_mode::animating);
    EXPECT_TRUE(enabled(pause));
    EXPECT_TRUE(enabled(stop));
    EXPECT_TRUE(enabled(step));
    EXPECT_FALSE(enabled(continueRun));
    EXPECT_TRUE(view.states.step);
    EXPECT_FALSE(view.states.run);
    session.execute(pause);
    EXPECT_EQ(session.mode(), session_mode::idle);
    EXPECT_FALSE(enabled(pause));
    EXPECT_TRUE(view.states.run);
}

TEST_F(SessionTest, ToggleBreakpointActsOnTheChosenLineOrRowElseTheCounter) {
    EXPECT_EQ(session.breakpointTarget(), -1);
    openMachine(assembledSource("countdown", kCountdownSource));
    openInbox(writeFile("in.txt", "1\n"));
    EXPECT_EQ(session.breakpointTarget(), 0);
    session.pressStep();
    EXPECT_EQ(session.breakpointTarget(), 1);
    view.chosen.mailboxRow = 42;
    EXPECT_EQ(session.breakpointTarget(), 42);
    view.chosen = {true, 4, 42};
    EXPECT_EQ(session.breakpointTarget(), 2);
    // With the source's focus, a line that fills no mailbox is no target.
    view.chosen = {true, 1, 42};
    EXPECT_EQ(session.breakpointTarget(), -1);
    EXPECT_FALSE(enabled(session_command::toggleBreakpoint));
    session.execute(session_command::toggleBreakpoint);
    EXPECT_THAT(view.breakpoints, IsEmpty());

    view.chosen = {true, 3, -1};
    session.execute(session_command::toggleBreakpoint);
    EXPECT_THAT(view.breakpoints, ElementsAre(1));
    EXPECT_THAT(view.breakpointLines, ElementsAre(3));
    session.toggleBreakpointAtLine(2);
    session.toggleBreakpointAtLine(8);
    EXPECT_THAT(view.breakpoints, ElementsAre(0, 1));
    EXPECT_THAT(view.breakpointLines, ElementsAre(2, 3));
    session.toggleBreakpointAt(50);
    EXPECT_THAT(view.breakpointLines, ElementsAre(2, 3));
    EXPECT_THAT(view.breakpoints, ElementsAre(0, 1, 50));
    session.execute(session_command::clearBreakpoints);
    EXPECT_THAT(view.breakpoints, IsEmpty());
    EXPECT_FALSE(view.states.isEnabled(session_command::clearBreakpoints));
}

// ---------------------------------------------------------------------------------
// Continue, breakpoints and Step Back.

TEST_F(SessionTest, ContinueAfterStepsEndsAsRunDoes) {
    load(kCountdown, {2});
    session.pressStep();
    session.pressStep();
    ASSERT_THAT(view.outbox, ElementsAre(2));
    session.execute(session_command::continueRun);
    EXPECT_THAT(view.messages, ElementsAre(kProgramDone, kReloadToDoAgain));
    EXPECT_THAT(view.outbox, ElementsAre(2, 1, 0));
    EXPECT_EQ(view.status, "Program done at mailbox 04");
    EXPECT_FALSE(enabled(session_command::continueRun));
}

TEST_F(SessionTest, BreakpointStopsEveryContinueBeforeItWithoutAWord) {
    load(kCountdown, {2});
    session.toggleBreakpointAt(1);
    for (const auto& expected : std::vector<std::vector<std::int32_t>>{{}, {2}, {2, 1}}) {
        session.execute(session_command::continueRun);
        EXPECT_THAT(view.messages, IsEmpty());
        EXPECT_EQ(view.outbox, expected);
        EXPECT_EQ(view.status, "Stopped before mailbox 01");
        EXPECT_TRUE(session.cpu().machineReady());
    }
    session.toggleBreakpointAt(1);
    session.execute(session_command::continueRun);
    EXPECT_THAT(view.outbox, ElementsAre(2, 1, 0));
}

TEST_F(SessionTest, AHaltIsInTheStatusLineBeforeItsFirstMessageBoxOpens) {
    struct halt_case {
        const char* name;
        std::initializer_list<std::int32_t> program;
        std::initializer_list<std::int32_t> inbox;
        const char* status;
        bool underStep = true;  // Step knows no instruction limit
    };
    // Each stopped at a breakpoint first, so that the status line said something else.
    const halt_case cases[] = {
        {"done", {901, 0}, {7}, "Program done at mailbox 01"},
        {"inbox", {901, 901}, {7}, "Inbox empty at mailbox 01"},
        {"invalid", {901, 903}, {7}, "Invalid instruction at mailbox 01"},
        // LOAD 03, ADD 03 with 499 in mailbox 03.
        {"overflow", {503, 103, 0, 499}, {}, "Calculator overflow at mailbox 01"},
        {"limit", {901, 601}, {7}, "Instruction limit reached at mailbox 01", false},
    };
    session.cpu().setMaxSteps(50);
    for (const bool stepping : {true, false}) {
        for (const halt_case& c : cases) {
            if (stepping && !c.underStep) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + (stepping ? " under Step" : " under Continue"));
            load(c.program, c.inbox);
            session.toggleBreakpointAt(1);
            session.execute(session_command::continueRun);
            ASSERT_EQ(view.status, "Stopped before mailbox 01");
            session.toggleBreakpointAt(1);
            view.messages.clear();
            view.statusWhenSaid.clear();
            if (stepping) {
                for (int i = 0; i < 60 && session.cpu().machineReady(); ++i) {
                    session.pressStep();
                }
            } else {
                session.execute(session_command::continueRun);
            }
            ASSERT_FALSE(view.statusWhenSaid.empty());
            EXPECT_EQ(view.status, c.status);
            for (const std::string& shown : view.statusWhenSaid) {
                EXPECT_EQ(shown, c.status);
            }
        }
    }
}

TEST_F(SessionTest, HaltsAndPausesNameTheSourceLineOfTheirMailbox) {
    const std::string countdown = assembledSource("countdown", kCountdownSource);
    openMachine(countdown);
    EXPECT_EQ(view.currentLine, 2);
    session.pressStep();
    EXPECT_EQ(view.status, "Inbox empty at line 2: READ");
    EXPECT_EQ(view.currentLine, 2);

    openMachine(countdown);
    openInbox(writeFile("in.txt", "1\n"));
    session.pressStep();
    EXPECT_EQ(view.currentLine, 3);
    EXPECT_EQ(view.status, "");
    session.toggleBreakpointAt(1);
    session.execute(session_command::continueRun);
    EXPECT_EQ(view.status, "Stopped before mailbox 01 at line 3: .loop PRINT");
    // Back over the BP that came round to the PRINT.
    session.execute(session_command::stepBack);
    EXPECT_EQ(view.status, "Stepped back before mailbox 03 at line 5: BP loop");
}

TEST_F(SessionTest, StepBackUndoesAHaltAndShowsWhatItChangedBack) {
    // READ, STO 10, PRINT, READ: the second READ finds the inbox empty.
    load({901, 310, 902, 901}, {7});
    for (int i = 0; i < 4; ++i) {
        session.pressStep();
    }
    ASSERT_THAT(view.messages, ElementsAre("Inbox Is Empty Step Will Halt"));
    ASSERT_EQ(view.status, "Inbox empty at mailbox 03");
    session.execute(session_command::stepBack);
    EXPECT_EQ(view.status, "Stepped back before mailbox 03");
    EXPECT_TRUE(session.cpu().machineReady());
    session.execute(session_command::stepBack);  // the PRINT
    EXPECT_THAT(view.outbox, IsEmpty());
    session.execute(session_command::stepBack);  // the STO
    EXPECT_THAT(view.changes.mailboxes, ElementsAre(10));
    session.execute(session_command::stepBack);  // the READ
    EXPECT_TRUE(view.changes.calculator);
    EXPECT_EQ(view.status, "Stepped back before mailbox 00");
    EXPECT_FALSE(enabled(session_command::stepBack));
    EXPECT_GT(view.flushes, 0);
}

TEST_F(SessionTest, StepBackSaysWhenOlderInstructionsWereDropped) {
    session.cpu().setHistoryCapacity(3);
    load(kCountdown, {300});
    for (int i = 0; i < 20; ++i) {
        session.pressStep();
    }
    int back = 0;
    while (enabled(session_command::stepBack)) {
        session.execute(session_command::stepBack);
        ++back;
    }
    EXPECT_GE(back, 3);
    EXPECT_EQ(view.status, "Step Back reaches back 3 instructions; older ones were dropped");
}

// ---------------------------------------------------------------------------------
// Long runs in slices.

class LongRunTest : public SessionTest {
  protected:
    void SetUp() override {
        // Every look at the clock takes 10 ms: a press runs a few chunks, then slices.
        clock.perRead = 10;
        load(kLong);
    }
};

TEST_F(LongRunTest, RunGoesOnInSlicesToTheSameEndAsInOnePiece) {
    const finished whole = runInOnePiece(kLong);
    session.pressRun();
    ASSERT_EQ(session.mode(), session_mode::running);
    EXPECT_EQ(view.wake, 0);
    EXPECT_TRUE(view.status.starts_with("Running: ")) << view.status;
    EXPECT_FALSE(view.states.step);
    EXPECT_FALSE(view.states.run);
    EXPECT_TRUE(view.states.isEnabled(session_command::stop));
    EXPECT_FALSE(view.states.isEnabled(session_command::pause));
    // Nothing is shown before the run ends, as in one piece.
    EXPECT_THAT(view.outbox, IsEmpty());
    const std::string first = view.status;
    ASSERT_TRUE(giveWake());
    EXPECT_NE(view.status, first);
    // The form's Step and the Debug menu's Step wait too.
    session.execute(session_command::step);
    EXPECT_EQ(session.mode(), session_mode::running);

    wakeUntilIdle();
    EXPECT_THAT(view.messages, ElementsAre(kProgramDone, kReloadToDoAgain));
    EXPECT_EQ(view.outbox, whole.outbox);
    EXPECT_EQ(document.m_mailboxes, whole.mailboxes);
    EXPECT_EQ(session.cpu().counter(), whole.counter);
    EXPECT_EQ(view.status, "Program done at mailbox 18");
    EXPECT_TRUE(view.states.run);
}

TEST_F(LongRunTest, StopPausesItAndContinueFinishesIt) {
    const finished whole = runInOnePiece(kLong);
    session.pressRun();
    ASSERT_TRUE(giveWake());
    session.execute(session_command::stop);
    EXPECT_EQ(session.mode(), session_mode::idle);
    EXPECT_TRUE(session.cpu().machineReady());
    EXPECT_THAT(view.messages, IsEmpty());
    // The count is every instruction since the Run began, as Step Back can undo them.
    EXPECT_EQ(view.status, "Stopped before mailbox " + mailboxNumber(session.cpu().counter()) +
                               " after " + countText(session.cpu().historySize()) +
                               " instructions");
    EXPECT_GT(session.cpu().historySize(), 1u << 16);
    // A wake still on its way finds nothing to do.
    session.wake();
    EXPECT_EQ(session.mode(), session_mode::idle);

    session.execute(session_command::continueRun);
    wakeUntilIdle();
    EXPECT_THAT(view.messages, ElementsAre(kProgramDone, kReloadToDoAgain));
    EXPECT_EQ(view.outbox, whole.outbox);
    EXPECT_EQ(session.cpu().counter(), whole.counter);
}

// "Running: 1,234 instructions" -> 1234.
std::uint64_t runningCount(const std::string& status) {
    std::string digits;
    for (const char c : status) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    EXPECT_TRUE(status.starts_with("Running: ")) << status;
    return digits.empty() ? 0 : std::stoull(digits);
}

TEST_F(LongRunTest, ContinueCountsOnFromWhereTheProgramStood) {
    session.pressRun();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(giveWake());
    }
    const std::uint64_t beforeStop = runningCount(view.status);
    session.execute(session_command::stop);
    // The Steps between count too.
    session.pressStep();
    session.pressStep();
    session.execute(session_command::continueRun);
    ASSERT_EQ(session.mode(), session_mode::running);
    const std::uint64_t continued = runningCount(view.status);
    EXPECT_GT(continued, beforeStop + 2);
    ASSERT_TRUE(giveWake());
    EXPECT_GT(runningCount(view.status), continued);

    // Step Back takes its instruction off the count.
    session.execute(session_command::stop);
    session.execute(session_command::stepBack);
    session.execute(session_command::continueRun);
    ASSERT_EQ(session.mode(), session_mode::running);
    EXPECT_GE(runningCount(view.status), continued);

    // A Run starts the count again, with the program.
    session.execute(session_command::stop);
    load(kLong);
    session.pressRun();
    EXPECT_LT(runningCount(view.status), beforeStop);
}

TEST_F(LongRunTest, WhileOthersAskForTheFrontEndsTimeItPausesBetweenSlices) {
    session.pressRun();
    ASSERT_EQ(view.wake, 0);
    view.asking = true;
    ASSERT_TRUE(giveWake());
    EXPECT_EQ(view.wake, debug_session::kSharedPauseMs);
    EXPECT_GT(debug_session::kSharedPauseMs, 0);
    view.asking = false;
    ASSERT_TRUE(giveWake());
    EXPECT_EQ(view.wake, 0);
    wakeUntilIdle();
    EXPECT_EQ(view.status, "Program done at mailbox 18");
}

TEST_F(LongRunTest, AShortRunEndsWithinThePress) {
    clock.perRead = 0;
    load(kCountdown, {3});
    session.pressRun();
    EXPECT_EQ(session.mode(), session_mode::idle);
    EXPECT_FALSE(view.wake);
    EXPECT_THAT(view.outbox, ElementsAre(3, 2, 1, 0));
    EXPECT_THAT(view.messages, ElementsAre(kProgramDone, kReloadToDoAgain));
}

TEST_F(SessionTest, RunOnAMachineThatIsNotReadyOnlySaysSo) {
    session.pressRun();
    EXPECT_THAT(view.messages,
                ElementsAre("You must load or reload the machine file", kReloadToDoAgain));
    EXPECT_EQ(view.status, "");
    EXPECT_FALSE(view.wake);
}

// ---------------------------------------------------------------------------------
// Animate.

class AnimateTest : public SessionTest {
  protected:
    void SetUp() override { session.setSpeed(10); }
};

TEST_F(AnimateTest, ExecutesAtItsSpeedShowingEveryTick) {
    load(kCountdown, {5});
    session.execute(session_command::animate);
    ASSERT_EQ(session.mode(), session_mode::animating);
    EXPECT_EQ(view.wake, 100);
    EXPECT_EQ(view.status, "Animating: 0 instructions");
    ASSERT_TRUE(giveWake());
    EXPECT_EQ(view.status, "Animating: 1 instructions");
    EXPECT_EQ(view.form.m_calculatorDisplay, 5);
    ASSERT_TRUE(giveWake());  // PRINT
    EXPECT_THAT(view.outbox, ElementsAre(5));
    EXPECT_TRUE(view.changes.mailboxes.empty());
    // Late by a second, it catches up ten instructions at once.
    clock.advance(1000);
    ASSERT_TRUE(giveWake());
    EXPECT_EQ(view.status, "Animating: 13 instructions");
    wakeUntilIdle();
    EXPECT_THAT(view.outbox, ElementsAre(5, 4, 3, 2, 1, 0));
    EXPECT_THAT(view.messages, ElementsAre(kProgramDone, kReloadToDoAgain));
    EXPECT_EQ(view.status, "Program done at mailbox 04");
}

TEST_F(AnimateTest, CatchesUpAtMostFiftyInstructionsATick) {
    session.setSpeed(1000);
    load(kCountdown, {400});
    session.execute(session_command::animate);
    EXPECT_EQ(view.wake, 1);
    clock.advance(60'000);
    ASSERT_TRUE(giveWake());
    EXPECT_EQ(view.status, "Animating: 50 instructions");
}

TEST_F(AnimateTest, StopsBeforeABreakpointButNotAtTheOneItStartsOn) {
    load(kCountdown, {2});
    session.toggleBreakpointAt(0);
    session.toggleBreakpointAt(1);
    session.execute(session_command::animate);
    ASSERT_TRUE(giveWake());  // the READ, on a breakpoint itself
    ASSERT_EQ(session.mode(), session_mode::animating);
    ASSERT_TRUE(giveWake());
    EXPECT_EQ(session.mode(), session_mode::idle);
    EXPECT_EQ(session.cpu().counter(), 1);
    EXPECT_EQ(view.status, "Stopped before mailbox 01");
    EXPECT_THAT(view.messages, IsEmpty());
    EXPECT_TRUE(session.cpu().machineReady());
}

TEST_F(AnimateTest, PausesAtTheInstructionLimitCountedOverTheWholeAnimation) {
    session.cpu().setMaxSteps(3);
    load(kCountdown, {400});
    session.execute(session_command::animate);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(giveWake());
    }
    ASSERT_EQ(session.mode(), session_mode::animating);
    ASSERT_TRUE(giveWake());
    EXPECT_EQ(session.mode(), session_mode::idle);
    EXPECT_EQ(view.status, "Animate paused at the instruction limit of 3; Continue goes on");
    EXPECT_THAT(view.messages, IsEmpty());
    EXPECT_TRUE(enabled(session_command::continueRun));
}

TEST_F(AnimateTest, StepAndPauseLeaveItWhereItStood) {
    load(kCountdown, {400});
    session.execute(session_command::animate);
    ASSERT_TRUE(giveWake());
    ASSERT_TRUE(giveWake());
    // The form's Step: one more instruction, and the animation waits.
    session.pressStep();
    EXPECT_EQ(session.mode(), session_mode::idle);
    EXPECT_EQ(session.cpu().counter(), 3);
    session.wake();
    EXPECT_EQ(session.cpu().counter(), 3);

    session.execute(session_command::animate);
    ASSERT_TRUE(giveWake());
    session.execute(session_command::pause);
    EXPECT_EQ(view.status, "Stopped before mailbox 01");
    EXPECT_TRUE(session.cpu().machineReady());

    // Stop counts the instructions of this animation alone.
    session.execute(session_command::animate);
    ASSERT_TRUE(giveWake());
    ASSERT_TRUE(giveWake());
    ASSERT_TRUE(giveWake());
    session.execute(session_command::stop);
    EXPECT_EQ(view.status, "Stopped before mailbox 01 after 3 instructions");
}

TEST_F(AnimateTest, ANewSpeedPacesFromNow) {
    load(kCountdown, {400});
    session.execute(session_command::animate);
    clock.advance(5000);
    // Slower than the time that passed would ask for: no catching up on the old pace.
    session.setSpeed(2);
    EXPECT_EQ(view.wake, 500);
    ASSERT_TRUE(giveWake());
    EXPECT_EQ(view.status, "Animating: 1 instructions");
    EXPECT_EQ(session.speed(), 2);
    session.setSpeed(0);
    EXPECT_EQ(session.speed(), 1);
    session.setSpeed(5000);
    EXPECT_EQ(session.speed(), 1000);
}

}  // namespace
