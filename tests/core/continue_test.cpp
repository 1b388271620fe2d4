#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine.h"
#include "messages.h"
#include "program_cases.h"

namespace {

using namespace program_cases;
using events = std::vector<std::string>;
using values = std::vector<std::int32_t>;

const std::string kReload = "message Reload Machine File To Do Again";

// READ, PRINT, B 00 until the inbox is empty.
const mailbox_array kEcho = program({{0, 901}, {1, 902}, {2, 600}});

TEST(MachineContinue, GoesOnFromWhereTheStepsLeft) {
    loaded l(kEcho, {4, 5, 6});
    l.m.OnStep();
    l.m.OnStep();
    l.m.OnStep();
    ASSERT_EQ(l.m.counter(), 0);
    // No new start: the outbox keeps the 4 that the steps printed.
    EXPECT_EQ(
        l.press(&machine::continueRun),
        (events{"append block of 2: 5 6", "refresh inbox", "show 6 zero 0 positive 1 counter 1",
                "message Inbox Is Empty Program Will Halt", "show 6 zero 0 positive 1 counter 0",
                kReload}));
    EXPECT_EQ(l.m.outbox(), (values{4, 5, 6}));
    EXPECT_EQ(l.m.lastHalt(), halt::inboxEmpty);
    EXPECT_FALSE(l.m.machineReady());
    EXPECT_FALSE(l.m.canContinue());
}

TEST(MachineContinue, JustAfterALoadStartsTheProgramAsStepDoes) {
    loaded l(kEcho, {4});
    l.m.OnRun();
    l.m.makeReady();
    const events shown = l.press(&machine::continueRun);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "clear outbox");
    EXPECT_EQ(shown[1], "show 0 zero 1 positive 1 counter 0");
    EXPECT_TRUE(l.m.outbox().empty());
}

TEST(MachineContinue, WhenNotReadySaysWhatRunSays) {
    mailbox_array mailboxes = kEcho;
    inbox_queue inbox;
    event_display screen(mailboxes, inbox);
    machine m(mailboxes, inbox, screen);
    m.continueRun();
    EXPECT_EQ(screen.messages(),
              (std::vector<std::string>{std::string(messages::kNotReady),
                                        std::string(messages::kReloadToDoAgain)}));
    EXPECT_EQ(m.lastHalt(), halt::notReady);
}

struct halt_texts {
    const char* name;
    mailbox_array program;
    std::vector<std::string> messages;
};

class ContinueHalts : public testing::TestWithParam<halt_texts> {};

// After one Step, Continue halts with the texts of a Run.
TEST_P(ContinueHalts, SpeakAsRunDoes) {
    loaded l(GetParam().program, {});
    l.m.OnStep();
    l.press(&machine::continueRun);
    EXPECT_EQ(l.screen.messages(), GetParam().messages);
    EXPECT_FALSE(l.m.machineReady());
    EXPECT_FALSE(l.m.started());
}

INSTANTIATE_TEST_SUITE_P(
    Halts, ContinueHalts,
    testing::Values(
        halt_texts{
            "done", program({{0, 510}}), {"Program Done", "Reload Machine File To Do Again"}},
        halt_texts{"invalid",
                   program({{0, 510}, {1, 903}}),
                   {"Invalid Instruction Program Will Halt", "Reload Machine File To Do Again"}},
        halt_texts{"overflow",
                   program({{0, 510}, {1, 110}, {10, 400}}),
                   {"Calculator Overflow Program Will Halt", "Reload Machine File To Do Again"}},
        halt_texts{"inbox_empty",
                   program({{0, 510}, {1, 901}}),
                   {"Inbox Is Empty Program Will Halt", "Reload Machine File To Do Again"}}),
    [](const auto& info) { return std::string(info.param.name); });

// LOAD 20, ADD 21, STO 20, PRINT, B 00: counts 1, 2, 3, ... forever.
const mailbox_array kCounter = program({{0, 520}, {1, 121}, {2, 320}, {3, 902}, {4, 600}, {21, 1}});

TEST(MachineContinue, AfterTheLimitRunsAnotherLimitsWorthFromWhereItStopped) {
    loaded pieces(kCounter, {}, 7);
    pieces.m.OnRun();
    ASSERT_EQ(pieces.m.lastHalt(), halt::instructionLimit);
    EXPECT_FALSE(pieces.m.machineReady());
    EXPECT_TRUE(pieces.m.canContinue());
    pieces.m.continueRun();
    pieces.m.continueRun();
    const std::string limit = "Instruction Limit Of 7 Reached Program Will Halt";
    const std::string reload(messages::kReloadToDoAgain);
    EXPECT_EQ(pieces.screen.messages(),
              (std::vector<std::string>{limit, reload, limit, reload, limit, reload}));

    // The same as one Run of three times the limit.
    loaded whole(kCounter, {}, 21);
    whole.m.OnRun();
    EXPECT_EQ(machine_state(pieces), machine_state(whole));
    EXPECT_EQ(pieces.m.outbox(), (values{1, 2, 3, 4}));
}

TEST(MachineContinue, OnlyContinueGoesOnAfterTheLimit) {
    loaded l(kCounter, {}, 7);
    l.m.OnRun();
    EXPECT_EQ(l.press(&machine::OnStep),
              (events{"message You must load or reload the machine file"}));
    EXPECT_EQ(l.press(&machine::OnRun),
              (events{"message You must load or reload the machine file", kReload}));
    // Run's refusal changed nothing: Continue still may.
    EXPECT_TRUE(l.m.canContinue());
    l.m.continueRun();
    EXPECT_EQ(l.m.lastHalt(), halt::instructionLimit);
}

TEST(MachineContinue, AnyOtherHaltEndsIt) {
    // Counts 3 down to 0 in rounds of five instructions, then STOP.
    loaded l(program({{0, 520}, {1, 221}, {2, 320}, {3, 705}, {4, 600}, {5, 0}, {20, 3}, {21, 1}}),
             {}, 4);
    l.m.OnRun();
    int continued = 0;
    while (l.m.canContinue()) {
        ASSERT_EQ(l.m.lastHalt(), halt::instructionLimit);
        l.m.continueRun();
        ++continued;
    }
    EXPECT_EQ(continued, 3);  // 14 instructions in all
    EXPECT_EQ(l.m.lastHalt(), halt::programDone);
    EXPECT_EQ(l.mailboxes[20], 0);
}

// A loop of four around mailboxes 01 to 04, three times: READ, BZ 06, PRINT, B 00 ...
const mailbox_array kLoop = program({{0, 901}, {1, 705}, {2, 902}, {3, 600}, {5, 0}});

TEST(MachineBreakpoints, StopBeforeTheMailboxEachTimeAroundTheLoop) {
    loaded l(kLoop, {1, 2, 3, 0});
    EXPECT_TRUE(l.m.toggleBreakpoint(2));
    EXPECT_EQ(l.press(&machine::OnRun),
              (events{"clear outbox", "show 0 zero 1 positive 1 counter 0", "refresh inbox",
                      "show 1 zero 0 positive 1 counter 2", "breakpoint before 2"}));
    EXPECT_TRUE(l.m.machineReady());
    EXPECT_TRUE(l.m.started());
    EXPECT_EQ(l.m.lastHalt(), halt::none);
    EXPECT_TRUE(l.m.outbox().empty());  // the PRINT at 02 has not run

    // Continue runs the PRINT it stopped before, and stops there on the next round.
    EXPECT_EQ(l.press(&machine::continueRun),
              (events{"append block of 1: 1", "refresh inbox", "show 2 zero 0 positive 1 counter 2",
                      "breakpoint before 2"}));
    l.m.continueRun();
    EXPECT_EQ(l.m.outbox(), (values{1, 2}));
    EXPECT_EQ(l.screen.messages(), std::vector<std::string>{});

    // The 0 makes BZ leave the loop: the program runs to its end.
    l.m.continueRun();
    EXPECT_EQ(l.m.outbox(), (values{1, 2, 3}));
    EXPECT_EQ(l.screen.messages(),
              (std::vector<std::string>{"Program Done", "Reload Machine File To Do Again"}));
}

TEST(MachineBreakpoints, NotOnTheFirstInstructionOfThePress) {
    loaded l(kLoop, {1, 0});
    l.m.toggleBreakpoint(0);
    l.m.OnRun();  // 00 runs at once, then the loop comes back to it
    EXPECT_EQ(l.screen.events.back(), "breakpoint before 0");
    EXPECT_EQ(l.m.outbox(), (values{1}));
    l.m.continueRun();  // from 00 again, to its end
    EXPECT_EQ(l.m.lastHalt(), halt::programDone);
}

TEST(MachineBreakpoints, StepRunsOverThem) {
    loaded l(kLoop, {1, 0});
    l.m.toggleBreakpoint(1);
    l.m.OnStep();
    l.m.OnStep();
    EXPECT_EQ(l.m.counter(), 2);
}

TEST(MachineBreakpoints, AreSetToggledListedAndCleared) {
    loaded l(kLoop, {});
    EXPECT_TRUE(l.m.toggleBreakpoint(7));
    EXPECT_TRUE(l.m.toggleBreakpoint(99));
    EXPECT_TRUE(l.m.toggleBreakpoint(3));
    EXPECT_FALSE(l.m.toggleBreakpoint(7));
    EXPECT_EQ(l.m.breakpoints(), (values{3, 99}));
    EXPECT_TRUE(l.m.hasBreakpoint(3));
    EXPECT_FALSE(l.m.hasBreakpoint(7));
    // A mailbox the machine does not have.
    EXPECT_FALSE(l.m.toggleBreakpoint(-1));
    EXPECT_FALSE(l.m.toggleBreakpoint(100));
    EXPECT_FALSE(l.m.hasBreakpoint(100));
    // A load keeps them: reloading the same file is how a program is run again.
    l.m.makeReady();
    EXPECT_EQ(l.m.breakpoints(), (values{3, 99}));
    l.m.clearBreakpoints();
    EXPECT_EQ(l.m.breakpoints(), values{});
    l.m.OnRun();
    EXPECT_EQ(l.screen.events.back(), kReload);
}

TEST(MachineBreakpoints, ALongFileTakesThemPastMailbox99) {
    // B 99, then PRINTs on through 100 to a STOP at 110.
    mailbox_array longFile(120, 902);
    longFile[0] = 699;
    longFile[110] = 0;
    loaded l(longFile, {});
    EXPECT_TRUE(l.m.toggleBreakpoint(105));
    l.m.OnRun();
    EXPECT_EQ(l.screen.events.back(), "breakpoint before 105");
}

TEST(MachineBreakpoints, PauseTextNamesTheMailboxWithTwoDigits) {
    EXPECT_EQ(messages::stoppedBefore(7), "Stopped before mailbox 07");
    EXPECT_EQ(messages::stoppedBefore(42), "Stopped before mailbox 42");
    EXPECT_EQ(messages::stoppedBefore(105), "Stopped before mailbox 105");
}

// Mailboxes 10 and 11 change, 12 is written with the value it had.
const mailbox_array kWrites = program({{0, 530},
                                       {1, 310},
                                       {2, 531},
                                       {3, 311},
                                       {4, 512},
                                       {5, 312},
                                       {6, 0},
                                       {30, 5},
                                       {31, -1 + 1000},
                                       {12, 0}});

TEST(MachineChanges, AContinueStopReportsEverythingSinceThePressBegan) {
    loaded l(kWrites, {});
    l.m.toggleBreakpoint(4);
    // LOAD 30: the calculator from the blank form's 0 to 5, the positive light on.
    l.m.OnStep();
    EXPECT_EQ(l.m.lastChanges(), (change_record{{}, true, false, true}));
    l.m.continueRun();
    // 10 and 11 written; the calculator went from 5 to 999, both lights off.
    EXPECT_EQ(l.m.lastChanges(), (change_record{{10, 11}, true, false, true}));
    l.m.continueRun();
    // 12 was written with its own value: nothing to see.
    EXPECT_EQ(l.m.lastChanges(), (change_record{{}, true, true, true}));
}

TEST(MachineChanges, AStepThatStoresNamesTheMailbox) {
    loaded l(kWrites, {});
    l.m.OnStep();
    l.m.OnStep();
    EXPECT_EQ(l.m.lastChanges(), (change_record{{10}, false, false, false}));
    l.m.makeReady();
    l.m.OnStep();  // a new start shows 000, then LOAD 30
    EXPECT_EQ(l.m.lastChanges().mailboxes, values{});
}

}  // namespace
