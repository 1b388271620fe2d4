// One case on one program: the verdict, why, the halt and what the program printed.
#include <gtest/gtest.h>

#include "case_loading.h"
#include "case_run.h"

namespace {

// READ, STO 06, READ, ADD 06, PRINT, STOP, and mailbox 06.
const mailbox_array kSum{901, 306, 901, 106, 902, 0, 0};
// PRINT, B 00: prints without end.
const mailbox_array kPrinter{902, 600};
// 903 is an instruction the machine refuses. The row that runs it expects the invalid halt with
// one instruction counted, so the refused instruction counts too.
const mailbox_array kInvalid{903};

// One row is a program, a case line as a case file would hold it, and the whole outcome the run
// must give. The program is a pointer to one of the constants above, so the rows can share an
// array without copying it.
struct run_row {
    const char* title;
    const mailbox_array* program;
    const char* caseLine;
    bool passed;
    const char* reason;
    halt halted;
    // True when the run was cut off for printing a value past the expected end. The program did
    // not halt by itself then, so these rows pair it with halt::none.
    bool printedMore;
    // Counts the instruction that ends the run as well: the overflow row stops in ADD, the fourth
    // instruction, and an empty inbox stops the second READ, the third.
    std::uint64_t instructions;
    std::vector<std::int32_t> outbox;  // kept for a failed case only
    // Index from zero of the first value that differs, or the shorter outbox's length when one
    // simply ends early. It is empty when the values agree and only the halt is wrong.
    std::optional<std::size_t> firstDifference;
};

class RunCase : public testing::TestWithParam<run_row> {};

// Each row goes through the real case parser before it runs, so the arrow, the halt names and
// max-steps are tested together with the verdict.
TEST_P(RunCase, GivesVerdictReasonAndHalt) {
    const run_row& r = GetParam();
    const check::case_set set = check::parseCaseFile(r.caseLine, "t.cases");
    // Fatal, because set.cases.front() below needs a parsed case. The error text is evaluated only
    // if the assertion fails.
    ASSERT_TRUE(set.loaded()) << set.errors.front();
    // The million here is the command's limit. Rows with max-steps replace it by their own, which
    // is why own_limit ends after 6 instructions.
    const check::case_outcome outcome = check::runCase(*r.program, set.cases.front(), 1'000'000);
    EXPECT_EQ(outcome.passed, r.passed);
    EXPECT_EQ(outcome.reason, r.reason);
    EXPECT_EQ(outcome.halted, r.halted);
    EXPECT_EQ(outcome.printedMore, r.printedMore);
    EXPECT_EQ(outcome.instructions, r.instructions);
    // A passed case keeps nothing of what it printed.
    EXPECT_EQ(outcome.passed ? outcome.printedTail
                             : check::printed_outbox(set.cases.front(), outcome).values(),
              r.outbox);
    EXPECT_EQ(outcome.firstDifference, r.firstDifference);
}

// The counts follow from the programs. kSum prints in its fifth instruction and stops in its
// sixth, so a case that expects nothing is cut off at 5. kPrinter prints in every odd instruction:
// 6 steps give three values, and three expected values are exceeded by the fourth print, at step
// 7. With "0 5" expected, the second value is already wrong, but the run goes on to the third
// print, at step 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunCase,
    testing::Values(
        run_row{"pass", &kSum, "3 4 -> 7", true, "", halt::programDone, false, 6, {}, {}},
        run_row{"wrong_value",
                &kSum,
                "3 4 -> 8",
                false,
                "printed a different value",
                halt::programDone,
                false,
                6,
                {7},
                0},
        run_row{"printed_less",
                &kSum,
                "3 4 -> 7 1",
                false,
                "printed less than expected",
                halt::programDone,
                false,
                6,
                {7},
                1},
        run_row{"printed_more",
                &kSum,
                "3 4 -> ",
                false,
                "printed more than expected",
                halt::none,
                true,
                5,
                {7},
                0},
        run_row{"wrong_halt",
                &kSum,
                "3 4 -> 7 ! overflow",
                false,
                "expected the halt overflow, got done",
                halt::programDone,
                false,
                6,
                {7},
                {}},
        run_row{"expected_overflow",
                &kSum,
                "499 1 -> ! overflow",
                true,
                "",
                halt::calculatorOverflow,
                false,
                4,
                {},
                {}},
        run_row{"inbox_empty",
                &kSum,
                "1 -> 1",
                false,
                "printed less than expected",
                halt::inboxEmpty,
                false,
                3,
                {},
                0},
        run_row{"expected_inbox_empty",
                &kSum,
                "1 -> ! inbox-empty",
                true,
                "",
                halt::inboxEmpty,
                false,
                3,
                {},
                {}},
        run_row{"invalid",
                &kInvalid,
                "-> ! invalid",
                true,
                "",
                halt::invalidInstruction,
                false,
                1,
                {},
                {}},
        // A case's own limit stops a runaway program, which may be what it expects.
        run_row{"own_limit",
                &kPrinter,
                "-> 0 0 0 ! limit max-steps=6",
                true,
                "",
                halt::instructionLimit,
                false,
                6,
                {},
                {}},
        run_row{"limit_not_expected",
                &kPrinter,
                "-> 0 0 0 0 0 0 0 0 max-steps=6",
                false,
                "printed less than expected",
                halt::instructionLimit,
                false,
                6,
                {0, 0, 0},
                3},
        // Cut short one value past the expected end, long before the limit.
        run_row{"printer_stops_past_expected",
                &kPrinter,
                "-> 0 0 0 max-steps=1000000000",
                false,
                "printed more than expected",
                halt::none,
                true,
                7,
                {0, 0, 0, 0},
                3},
        // A wrong value before the end is the first difference, even when it printed more.
        run_row{"wrong_then_more",
                &kPrinter,
                "-> 0 5",
                false,
                "printed a different value",
                halt::none,
                true,
                5,
                {0, 0, 0},
                1}),
    [](const testing::TestParamInfo<run_row>& info) { return info.param.title; });

// Five expected zeros take five laps of PRINT and B, exactly the 10 instructions the command
// allows. The case sets no max-steps, so the halt message must name 10.
TEST(RunCase, UsesTheCommandsLimitUnlessTheCaseSetsOne) {
    const check::case_set set = check::parseCaseFile("-> 0 0 0 0 0 ! limit", "t.cases");
    const check::case_outcome outcome = check::runCase(kPrinter, set.cases.front(), 10);
    EXPECT_TRUE(outcome.passed) << outcome.reason;
    EXPECT_EQ(outcome.instructions, 10u);
    EXPECT_EQ(outcome.haltMessage, "Instruction Limit Of 10 Reached Program Will Halt");
}

// Both cases run on the same constant array, one after the other, and each must reach its own sum:
// 3 + 4 = 7, then 1 + 1 = 2.
TEST(RunCase, LeavesTheProgramAsLoadedForTheNextCase) {
    // STO into mailbox 06 changes the run's copy only.
    const check::case_set set = check::parseCaseFile("a: 3 4 -> 7\nb: 1 1 -> 2\n", "t.cases");
    for (const check::test_case& c : set.cases) {
        // A limit of 100 leaves ample room for the six instructions a run takes, so only a wrong
        // sum or halt can fail this.
        EXPECT_TRUE(check::runCase(kSum, c, 100).passed) << c.name;
    }
}

}  // namespace

namespace {

// A program's outcomes read back as they were given: passed ones kept as records with their
// halt messages shared (or, when only verdicts are wanted, as passed), failed ones whole.
TEST(OutcomeList, GivesBackEveryOutcome) {
    // Builds one outcome whose state and time both derive from the step count, so two outcomes
    // mixed up in the list would show different values.
    const auto outcome = [](bool passed, halt halted, const char* message, std::uint64_t steps) {
        check::case_outcome o;
        o.passed = passed;
        o.halted = halted;
        o.haltMessage = message;
        o.instructions = steps;
        o.state = {7, false, true, static_cast<std::int32_t>(steps % 100)};
        // Multiples of a quarter are exact in binary, so the times can be compared for equality
        // further down.
        o.seconds = 0.25 * static_cast<double>(steps);
        // Only a failed outcome has a reason, printed values and a difference, as in a real run,
        // where a passed case keeps nothing it printed.
        if (!passed) {
            o.reason = "printed a different value";
            o.printedTail = {1, 2};
            o.firstDifference = 3;
        }
        return o;
    };
    // The two limit messages have the same halt but different text, and the first returns after
    // the second. Sharing messages by halt alone would give back the wrong one. The failed outcome
    // stands between passed ones, so the list must still find each outcome by its position.
    std::vector<check::case_outcome> given{
        outcome(true, halt::programDone, "Program Done", 1),
        outcome(true, halt::instructionLimit, "Instruction Limit Of 5 Reached", 2),
        outcome(false, halt::programDone, "Program Done", 3),
        outcome(true, halt::programDone, "Program Done", 4),
        outcome(true, halt::instructionLimit, "Instruction Limit Of 9 Reached", 5),
        outcome(true, halt::instructionLimit, "Instruction Limit Of 5 Reached", 6),
        outcome(true, halt::programDone, "Program Done", 99),
        outcome(true, halt::programDone, "Program Done", 8),
    };
    // The largest state a machine shows, and one past any it shows.
    given[6].state.m_calculatorDisplay = 999;
    // If a record stored the state in fields just wide enough for what a machine shows, 4096 or
    // 1000 would come back changed.
    given[7].state = {4096, true, false, 1000};
    for (const bool verdictsOnly : {false, true}) {
        SCOPED_TRACE(verdictsOnly ? "verdicts only" : "every detail");
        check::outcome_list list;
        if (verdictsOnly) {
            // The mode is chosen while the list is still empty, before the first outcome is added.
            list.keepOnlyVerdictsOfPassed();
        }
        for (const check::case_outcome& o : given) {
            list.push_back(o);
        }
        // Fatal, since the loop indexes the list by the positions in given.
        ASSERT_EQ(list.size(), given.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            SCOPED_TRACE(i);
            const check::case_outcome back = list[i];
            EXPECT_EQ(list.passed(i), given[i].passed);
            EXPECT_EQ(back.passed, given[i].passed);
            // In this mode only the verdict of a passed outcome is promised, so its details are
            // not compared. A failed one must still come back whole.
            if (verdictsOnly && given[i].passed) {
                continue;
            }
            EXPECT_EQ(back.halted, given[i].halted);
            EXPECT_EQ(back.haltMessage, given[i].haltMessage);
            EXPECT_EQ(back.instructions, given[i].instructions);
            EXPECT_EQ(back.state, given[i].state);
            EXPECT_EQ(back.seconds, given[i].seconds);
            EXPECT_EQ(back.reason, given[i].reason);
            EXPECT_EQ(back.printedTail, given[i].printedTail);
            EXPECT_EQ(back.firstDifference, given[i].firstDifference);
        }
    }
}

}  // namespace
