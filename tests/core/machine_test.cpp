/*
 * Drives a machine by presses of Step and Run and compares what it tells its display, call by
 * call, with an expected list of text lines. A bench owns the mailboxes, the inbox, a recording
 * screen and the machine working on them; its step() and run() clear the record, press, and hand
 * back what that press showed. Groups with tables cover the faulty halts, PRINT and STA, while
 * single tests follow small programs, new loads, the instruction limit and the fetch observer. The
 * order of the expected lines matters as much as their text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine.h"

namespace {

// Records every display call as a line of text, so a test can assert the exact sequence
// a person would see.
class recording_display : public machine_display {
  public:
    // The lights are bools, so they come out as 0 or 1 in the line.
    void show(const form_variables& v) override {
        events.push_back("show " + std::to_string(v.m_calculatorDisplay) + " zero " +
                         std::to_string(v.m_zeroLight) + " positive " +
                         std::to_string(v.m_positiveLight) + " counter " +
                         std::to_string(v.m_instructionCounter));
    }
    void refreshMailboxes() override { events.push_back("refresh mailboxes"); }
    void refreshInbox() override { events.push_back("refresh inbox"); }
    void clearOutbox() override { events.push_back("clear outbox"); }
    void appendOutbox(std::int32_t value) override {
        events.push_back("append " + std::to_string(value));
    }
    void message(machine_message kind, std::string_view text) override {
        events.push_back("message " + std::string(text));
        kinds.push_back(kind);
    }

    // Picks the messages out of the events and cuts the 8 characters of the "message " prefix.
    // Since bench clears the events at each press, this gives the messages of the last press only.
    std::vector<std::string> messages() const {
        std::vector<std::string> found;
        for (const auto& e : events) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a test for the prefix.
            if (e.rfind("message ", 0) == 0) {
                found.push_back(e.substr(8));
            }
        }
        return found;
    }

    std::vector<std::string> events;
    // Kept apart from the text and not cleared by bench, so the kinds of several presses on one
    // bench would add up here.
    std::vector<machine_message> kinds;
};

// A loaded machine: the document's arrays, a recording screen and the cycle.
struct bench {
    // The machine is made ready at once; without that a press would only give the message that a
    // file must be loaded. The program is taken by value, so a test can change its own array
    // afterwards and build another bench from it.
    explicit bench(mailbox_array program, inbox_queue input = {})
        : mailboxes(std::move(program)), inbox(std::move(input)), m(mailboxes, inbox, screen) {
        m.makeReady();
    }

    // The events of one press, without what earlier presses showed.
    std::vector<std::string> step() {
        // What is returned is a copy, so a test can keep the events of one press while the next
        // press clears the record.
        screen.events.clear();
        m.OnStep();
        return screen.events;
    }
    std::vector<std::string> run() {
        screen.events.clear();
        m.OnRun();
        return screen.events;
    }

    // The machine is built from the three members above it and works on them in place, which is
    // how a test sees a store in mailboxes or a read in inbox. Members are constructed in the
    // order of declaration, so m has to stay last.
    mailbox_array mailboxes;
    inbox_queue inbox;
    recording_display screen;
    machine m;
};

using events = std::vector<std::string>;

// Puts the code into a full machine of 100 mailboxes from mailbox 0 on; the rest hold 0, which is
// STOP. The index is not checked, so the code may have at most 100 values. For a shorter file a
// test gives a mailbox_array directly.
mailbox_array withProgram(std::initializer_list<std::int32_t> code) {
    mailbox_array mailboxes(100, 0);
    std::size_t i = 0;
    for (const std::int32_t value : code) {
        mailboxes[i++] = value;
    }
    return mailboxes;
}

// What a new start shows right after the outbox is cleared. A calculator at 0 has both lights on,
// since 0 counts as positive too.
const std::string kStart = "show 0 zero 1 positive 1 counter 0";

TEST(MachineStep, StopAtMailboxZeroShowsCounterBackThenBothMessages) {
    bench b(withProgram({0}));
    // The first Step does the start and the first instruction in one press. The fetch moves the
    // counter to 1, STOP moves it back to 0, and only then do the messages come, the other way
    // round from a faulty halt.
    EXPECT_EQ(b.step(), (events{"clear outbox", kStart, "show 0 zero 1 positive 1 counter 1",
                                "show 0 zero 1 positive 1 counter 0", "message Program Done",
                                "message Machine File Should Be Reloaded"}));
    EXPECT_FALSE(b.m.machineReady());
    EXPECT_FALSE(b.m.started());
    // The halt took the readiness away, so another Step is refused and shows neither a new start
    // nor the fields.
    EXPECT_EQ(b.step(), (events{"message You must load or reload the machine file"}));
}

TEST(MachineStep, SumProgramOfTheFirstLesson) {
    // READ, STO 04, PRINT, STOP with the inbox 42.
    bench b(withProgram({901, 304, 902, 0}), {42});
    // READ shows the fields twice: once after the fetch with the old 0, and again with the 42 once
    // the inbox has given it up.
    EXPECT_EQ(b.step(), (events{"clear outbox", kStart, "show 0 zero 1 positive 1 counter 1",
                                "refresh inbox", "show 42 zero 0 positive 1 counter 1"}));
    EXPECT_TRUE(b.m.started());
    EXPECT_TRUE(b.inbox.empty());
    EXPECT_EQ(b.step(), (events{"show 42 zero 0 positive 1 counter 2", "refresh mailboxes"}));
    EXPECT_EQ(b.mailboxes[4], 42);
    EXPECT_EQ(b.step(), (events{"show 42 zero 0 positive 1 counter 3", "append 42"}));
    // STOP is in mailbox 3, so the fetch shows 4 and the step back shows 3, the counter that
    // remains after the halt.
    EXPECT_EQ(b.step(),
              (events{"show 42 zero 0 positive 1 counter 4", "show 42 zero 0 positive 1 counter 3",
                      "message Program Done", "message Machine File Should Be Reloaded"}));
    EXPECT_EQ(b.m.outbox(), (std::vector<std::int32_t>{42}));
    EXPECT_EQ(b.m.counter(), 3);
}

// A program whose first instruction faults, with the text each kind of press gives for it. Step
// and Run name themselves differently in the message, so both texts are needed.
struct halt_case {
    const char* name;
    mailbox_array program;
    inbox_queue inbox;
    std::string stepMessage;
    std::string runMessage;
};

class FaultyHalts : public testing::TestWithParam<halt_case> {};

// The message comes while the counter still names the next mailbox; after it the counter
// steps back to the faulty instruction. Run adds its closing message.
TEST_P(FaultyHalts, SpeakBeforeSteppingTheCounterBack) {
    const halt_case& c = GetParam();
    bench stepping(c.program, c.inbox);
    const events stepped = stepping.step();
    // The lines below count back from the end of the list; with fewer than three events the
    // unsigned subtraction would wrap round, so the test must stop here.
    ASSERT_GE(stepped.size(), 3u);
    EXPECT_EQ(stepped[stepped.size() - 2], "message " + c.stepMessage);
    // The calculator as the start left it, since the halting instruction is the first.
    EXPECT_EQ(stepped[stepped.size() - 3], "show 0 zero 1 positive 1 counter 1");
    EXPECT_EQ(stepped.back(), "show 0 zero 1 positive 1 counter 0");
    EXPECT_EQ(stepping.m.counter(), 0);
    EXPECT_FALSE(stepping.m.machineReady());

    // The first machine has halted and is no longer ready, so Run gets a bench of its own with the
    // same program and inbox.
    bench running(c.program, c.inbox);
    running.run();
    EXPECT_EQ(running.screen.messages(),
              (std::vector<std::string>{c.runMessage, "Reload Machine File To Do Again"}));
    EXPECT_EQ(running.m.counter(), 0);
    EXPECT_FALSE(running.m.machineReady());
}

// The fault has to come from mailbox 0, because the test expects the calculator at 0 and the
// counter going from 1 back to 0. The last three rows load a file of a single mailbox, so that
// mailbox 20, 99 or 50 does not exist; the branch to 50 faults at the branch itself and not at the
// next fetch.
INSTANTIATE_TEST_SUITE_P(AtMailboxZero, FaultyHalts,
                         testing::Values(halt_case{"operand_without_operation_001",
                                                   withProgram({1}),
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"},
                                         halt_case{"operand_without_operation_099",
                                                   withProgram({99}),
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"},
                                         halt_case{"in_out_900",
                                                   withProgram({900}),
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"},
                                         halt_case{"in_out_903",
                                                   withProgram({903}),
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"},
                                         halt_case{"in_out_999",
                                                   withProgram({999}),
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"},
                                         halt_case{"negative",
                                                   withProgram({-5}),
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"},
                                         halt_case{"above_999",
                                                   withProgram({1000}),
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"},
                                         halt_case{"read_from_empty_inbox",
                                                   withProgram({901}),
                                                   {},
                                                   "Inbox Is Empty Step Will Halt",
                                                   "Inbox Is Empty Program Will Halt"},
                                         halt_case{"subtract_overflows",
                                                   [] {
                                                       // Built by a lambda called on the spot, because
                                                       // withProgram fills only from mailbox 0 on and this
                                                       // program also needs a value in mailbox 50.
                                                       mailbox_array p = withProgram(
                                                           {250});  // SUB 50: 0 - (-500) = 500
                                                       p[50] = 500;
                                                       return p;
                                                   }(),
                                                   {},
                                                   "Calculator Overflow Step Will Halt",
                                                   "Calculator Overflow Program Will Halt"},
                                         halt_case{"operand_beyond_a_short_file",
                                                   mailbox_array{520},
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"},
                                         halt_case{"store_beyond_a_short_file",
                                                   mailbox_array{399},
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"},
                                         halt_case{"branch_beyond_a_short_file",
                                                   mailbox_array{650},
                                                   {},
                                                   "Invalid Instruction Step Will Halt",
                                                   "Invalid Instruction Program Will Halt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sum 499 + 1 = 500 is one above the range. The display goes on showing 499 with its lights,
// before and after the message, although the calculator itself has already taken the operand 1.
TEST(MachineStep, OverflowKeepsTheDisplayFromBefore) {
    mailbox_array p = withProgram({510, 111});  // LOAD 10, ADD 11
    p[10] = 499;
    p[11] = 1;
    bench b(p);
    b.step();
    EXPECT_EQ(b.step(), (events{"show 499 zero 0 positive 1 counter 2",
                                "message Calculator Overflow Step Will Halt",
                                "show 499 zero 0 positive 1 counter 1"}));
    EXPECT_EQ(b.m.calc().m_accumulator, 1);  // the calculator holds the operand
}

// Both PRINTs run, and the next fetch finds no mailbox 2. The counter had moved on to 3 and steps
// back, so it names the missing mailbox and not the last PRINT.
TEST(MachineStep, RunningPastTheLastLoadedMailboxIsInvalid) {
    bench b(mailbox_array{902, 902});
    b.run();
    EXPECT_EQ(b.screen.messages()[0], "Invalid Instruction Program Will Halt");
    EXPECT_EQ(b.m.counter(), 2);
}

TEST(MachineStep, EmptyMachineHaltsAtTheFirstFetch) {
    bench b(mailbox_array{});
    // The counter is moved on and shown before the missing mailbox halts the machine, so even an
    // empty file shows 1 and then 0.
    EXPECT_EQ(b.step(), (events{"clear outbox", kStart, "show 0 zero 1 positive 1 counter 1",
                                "message Invalid Instruction Step Will Halt",
                                "show 0 zero 1 positive 1 counter 0"}));
}

TEST(MachineStep, ReadOfMinusOneShowsNineNineNineWithLightsOff) {
    bench b(withProgram({901}), {-1, 5});
    // The -1 from the inbox becomes 999 in the calculator. It is neither zero nor positive, so
    // both lights go off.
    EXPECT_EQ(b.step(), (events{"clear outbox", kStart, "show 0 zero 1 positive 1 counter 1",
                                "refresh inbox", "show 999 zero 0 positive 0 counter 1"}));
    // One READ takes one value from the front and leaves the 5 waiting.
    EXPECT_EQ(b.inbox, (inbox_queue{5}));
}

struct print_case {
    std::int32_t calculatorValue;
    std::int32_t printed;
};

class Print : public testing::TestWithParam<print_case> {};

TEST_P(Print, AppendsTheSignedReadingAndShowsNothingElse) {
    // LOAD 10 in the first step puts the case's value into the calculator, and PRINT in the second
    // step is what gets checked.
    mailbox_array p = withProgram({510, 902});
    p[10] = GetParam().calculatorValue;
    bench b(p);
    b.step();
    // The expected lights are worked out from the value: zero only for 0, positive below 500. That
    // rule holds for 0 to 999, so a case outside that range would need other expectations. For 999
    // the fields show 999 with both lights off, and the outbox gets -1.
    EXPECT_EQ(b.step(), (events{"show " + std::to_string(GetParam().calculatorValue) + " zero " +
                                    std::to_string(GetParam().calculatorValue == 0) + " positive " +
                                    std::to_string(GetParam().calculatorValue < 500) + " counter 2",
                                "append " + std::to_string(GetParam().printed)}));
    EXPECT_EQ(b.m.outbox(), (std::vector<std::int32_t>{GetParam().printed}));
}

INSTANTIATE_TEST_SUITE_P(Values, Print,
                         testing::Values(print_case{999, -1}, print_case{42, 42}, print_case{0, 0},
                                         print_case{500, -500}, print_case{499, 499}),
                         [](const testing::TestParamInfo<print_case>& info) {
                             return "calculator_" + std::to_string(info.param.calculatorValue);
                         });

TEST(MachineStep, StoreRefreshesTheMailboxes) {
    mailbox_array p = withProgram({510, 312});
    p[10] = 7;
    bench b(p);
    b.step();
    // The fields shown are those of the fetch, which come before the store; a store changes no
    // light and no calculator value, so the list of mailboxes is the only thing shown after it.
    EXPECT_EQ(b.step(), (events{"show 7 zero 0 positive 1 counter 2", "refresh mailboxes"}));
    EXPECT_EQ(b.mailboxes[12], 7);
}

struct store_address_case {
    std::int32_t mailbox;
    std::int32_t calculatorValue;
    std::int32_t result;
};

class StoreAddress : public testing::TestWithParam<store_address_case> {};

TEST_P(StoreAddress, KeepsTheHundredsAndTakesTheLastTwoDigits) {
    // LOAD 10 brings in the calculator's value and STA 20 changes mailbox 20, which holds the
    // case's mailbox value.
    mailbox_array p = withProgram({510, 420});
    p[10] = GetParam().calculatorValue;
    p[20] = GetParam().mailbox;
    bench b(p);
    b.step();
    EXPECT_EQ(b.step().back(), "refresh mailboxes");
    EXPECT_EQ(b.mailboxes[20], GetParam().result);
}

// Within three digits the hundreds of the mailbox and the last two digits of the calculator are
// joined: 512 and 347 give 500 + 47 = 547. The results outside that range add up differently: 1234
// + 47 = 1281 with the mailbox counted whole, 0 + 47 = 47 for -7, and 500 + 1500 = 2000 and 500 -
// 3 = 497 with the calculator counted whole.
INSTANTIATE_TEST_SUITE_P(
    Values, StoreAddress,
    testing::Values(store_address_case{512, 347, 547}, store_address_case{50, 347, 47},
                    store_address_case{600, 99, 699}, store_address_case{999, 100, 900},
                    store_address_case{1234, 347, 1281}, store_address_case{-7, 347, 47},
                    store_address_case{512, 1500, 2000}, store_address_case{512, -3, 497}),
    // mailbox_512_takes_347: the mailbox's value, then the calculator's; "minus" for a sign.
    [](const testing::TestParamInfo<store_address_case>& info) {
        // Spells out a minus, because a test name may hold only letters, digits and underscores.
        const auto text = [](std::int32_t value) {
            return value < 0 ? "minus" + std::to_string(-value) : std::to_string(value);
        };
        return "mailbox_" + text(info.param.mailbox) + "_takes_" + text(info.param.calculatorValue);
    });

TEST(MachineStep, BranchesNotTakenMakeNoDisplayCall) {
    mailbox_array p = withProgram({510, 750, 850});
    p[10] = 5;
    bench positive(p);
    positive.step();
    // With 5 in the calculator the zero light is off, so BZ 50 falls through and only the fetch is
    // shown. A taken branch would add a line with the counter at 50.
    EXPECT_EQ(positive.step(), (events{"show 5 zero 0 positive 1 counter 2"}));

    // The first bench has its own copy of the program, so changing p affects only the bench built
    // next. With both lights off, BZ and then BP fall through, which takes a third step to see.
    p[10] = 995;  // -5: neither light
    bench negative(p);
    negative.step();
    negative.step();
    EXPECT_EQ(negative.step(), (events{"show 995 zero 0 positive 0 counter 3"}));
    EXPECT_EQ(negative.m.counter(), 3);
}

TEST(MachineStep, BranchesTakenShowTheNewCounter) {
    // The start puts 0 in the calculator and turns both lights on, so BP, B and BZ are each taken
    // as the very first instruction. The last two digits are the new counter: 842 goes to 42.
    bench zero(withProgram({842}));  // BP after the start's 0: the positive light is on
    EXPECT_EQ(zero.step().back(), "show 0 zero 1 positive 1 counter 42");
    bench always(withProgram({607}));
    EXPECT_EQ(always.step().back(), "show 0 zero 1 positive 1 counter 7");
    bench onZero(withProgram({733}));
    EXPECT_EQ(onZero.step().back(), "show 0 zero 1 positive 1 counter 33");
}

TEST(MachineRun, NotReadyGivesBothMessages) {
    // Built by hand because bench would call makeReady, and this test needs a machine that was
    // never made ready.
    mailbox_array mailboxes = withProgram({0});
    inbox_queue inbox;
    recording_display screen;
    machine m(mailboxes, inbox, screen);
    m.OnRun();
    EXPECT_EQ(screen.events, (events{"message You must load or reload the machine file",
                                     "message Reload Machine File To Do Again"}));
    screen.events.clear();
    // Step refuses with the first message only; the closing message about reloading belongs to
    // Run.
    m.OnStep();
    EXPECT_EQ(screen.events, (events{"message You must load or reload the machine file"}));
}

// Run shows nothing between its start and its halt: then the printed values, the lists
// that changed and the fields, before the halt speaks.
TEST(MachineRun, ThroughStopNamesTheStopAndClosesWithTheReloadMessage) {
    // READ, PRINT, STO 10 and STOP with the inbox 3, so the outbox, the mailboxes and the inbox
    // all change and each has to be shown once.
    bench b(withProgram({901, 902, 310, 0}), {3});
    EXPECT_EQ(b.run(),
              (events{"clear outbox", kStart, "append 3", "refresh mailboxes", "refresh inbox",
                      "show 3 zero 0 positive 1 counter 4", "show 3 zero 0 positive 1 counter 3",
                      "message Program Done", "message Reload Machine File To Do Again"}));
    EXPECT_EQ(b.screen.kinds, (std::vector<machine_message>{machine_message::programDone,
                                                            machine_message::reloadToDoAgain}));
    EXPECT_EQ(b.m.lastHalt(), halt::programDone);
    EXPECT_FALSE(b.m.machineReady());
}

TEST(MachineRun, StartsAgainAtMailboxZeroOnTheStateStepsLeft) {
    // READ, STO 10, LOAD 10, PRINT, STOP with the inbox 7, 8
    bench b(withProgram({901, 310, 510, 902, 0}), {7, 8});
    // Two steps take the 7 from the inbox and store it in mailbox 10.
    b.step();
    b.step();
    EXPECT_EQ(b.mailboxes[10], 7);
    b.run();
    // Run starts at mailbox 0 and clears the outbox, but puts nothing back: the 7 is gone from the
    // inbox, so READ takes the 8, which overwrites mailbox 10 and is printed.
    EXPECT_EQ(b.m.outbox(), (std::vector<std::int32_t>{8}));
    EXPECT_TRUE(b.inbox.empty());
}

TEST(MachineStep, ANewLoadAbandonsTheProgramUnderWay) {
    bench b(withProgram({901, 902, 901, 902, 0}), {4, 5, 6});
    b.step();
    b.step();
    EXPECT_EQ(b.m.outbox().size(), 1u);
    // The outbox still holds the 4 at this point. The load ends the program under way, and the
    // next Step clears the outbox as part of its new start.
    b.m.makeReady();
    EXPECT_FALSE(b.m.started());
    // The 4 was used up before the load and the machine does not bring it back, so the new start
    // reads the 5.
    EXPECT_EQ(b.step(), (events{"clear outbox", kStart, "show 0 zero 1 positive 1 counter 1",
                                "refresh inbox", "show 5 zero 0 positive 1 counter 1"}));
    EXPECT_TRUE(b.m.outbox().empty());
    EXPECT_EQ(b.inbox, (inbox_queue{6}));
}

TEST(MachineRun, InstructionLimitNamesTheInstructionNotFetched) {
    // Mailbox 0 branches to 1 and mailbox 1 back to 0, so the program would go on for ever and
    // only the limit ends it.
    bench b(withProgram({601, 600}));
    b.m.setMaxSteps(5);
    const events shown = b.run();
    EXPECT_EQ(b.screen.messages(),
              (std::vector<std::string>{"Instruction Limit Of 5 Reached Program Will Halt",
                                        "Reload Machine File To Do Again"}));
    EXPECT_EQ(b.m.counter(), 1);  // 0, 1, 0, 1, 0 executed; mailbox 1 is next
    // The last two events are the messages, so the third from the end is the last showing of the
    // fields. The counter is not stepped back here, because the instruction at mailbox 1 was not
    // fetched.
    EXPECT_EQ(shown[shown.size() - 3], "show 0 zero 1 positive 1 counter 1");
    EXPECT_EQ(b.m.lastHalt(), halt::instructionLimit);
    EXPECT_FALSE(b.m.machineReady());
    EXPECT_FALSE(b.m.started());
}

TEST(MachineRun, AProgramThatStopsWithinTheLimitIsDone) {
    bench b(withProgram({901, 902, 0}), {1});
    // READ, PRINT and STOP are exactly three instructions. The STOP still runs as the third, so
    // the halt is a finished program and not a reached limit.
    b.m.setMaxSteps(3);
    b.run();
    EXPECT_EQ(b.screen.messages()[0], "Program Done");
}

TEST(MachineRun, DefaultLimitIsTenMillion) {
    // Keeps the texts of the messages and leaves the other display calls to null_display, since
    // only the limit named in the first message matters here.
    class messages_only : public null_display {
      public:
        void message(machine_message, std::string_view text) override { seen.emplace_back(text); }
        std::vector<std::string> seen;
    };
    mailbox_array mailboxes = withProgram({600});
    inbox_queue inbox;
    messages_only screen;
    machine m(mailboxes, inbox, screen);
    m.makeReady();
    // No limit is set, so B 00 really runs ten million times before the halt.
    m.OnRun();
    EXPECT_EQ(screen.seen[0], "Instruction Limit Of 10000000 Reached Program Will Halt");
}

TEST(MachineStep, StepHasNoInstructionLimit) {
    bench b(withProgram({600}));
    b.m.setMaxSteps(1);
    // Each press runs B 00 once and comes back to mailbox 0. Five presses under a limit of 1 show
    // that the limit is for Run, and the program stays started throughout.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b.step().back(), "show 0 zero 1 positive 1 counter 0");
    }
    EXPECT_TRUE(b.m.started());
}

// Writes down each fetch as "mailbox:instruction" and answers goOn, so the program runs on to its
// own halt.
class counting_observer : public fetch_observer {
  public:
    fetch_verdict fetched(std::int32_t mailbox, std::int32_t instruction) override {
        seen.push_back(std::to_string(mailbox) + ":" + std::to_string(instruction));
        return fetch_verdict::goOn;
    }
    std::vector<std::string> seen;
};

TEST(MachineRun, ObserverSeesEachFetchedInstructionFromALoadedMailbox) {
    // B 01 leads to the 1000 in mailbox 1, which is no instruction. It must still be reported,
    // since it was fetched from a loaded mailbox, even though the program then halts on it.
    bench b(mailbox_array{601, 1000});
    counting_observer observer;
    b.m.setFetchObserver(&observer);
    b.run();
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"0:601", "1:1000"}));
}

}  // namespace
