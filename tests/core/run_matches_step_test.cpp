// Run executes on its own fast path, Step one instruction at a time with every change
// shown: on the same program both must leave the same machine and the same screen, and
// each halt must find the screen the same when it speaks.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "machine.h"

namespace {

// What the user would see: each list as last rebuilt from the document's arrays (at
// first as the loaded files filled them), the outbox rows and the fields, with a copy of
// it all taken at every message.
class screen_model : public machine_display {
  public:
    struct screen {
        std::vector<std::int32_t> mailboxRows;
        std::vector<std::int32_t> inboxRows;
        std::vector<std::int32_t> outboxRows;
        form_variables fields;

        bool operator==(const screen& other) const {
            return mailboxRows == other.mailboxRows && inboxRows == other.inboxRows &&
                   outboxRows == other.outboxRows &&
                   fields.m_calculatorDisplay == other.fields.m_calculatorDisplay &&
                   fields.m_zeroLight == other.fields.m_zeroLight &&
                   fields.m_positiveLight == other.fields.m_positiveLight &&
                   fields.m_instructionCounter == other.fields.m_instructionCounter;
        }
    };

    screen_model(const mailbox_array& mailboxes, const inbox_queue& inbox)
        : m_mailboxes(mailboxes), m_inbox(inbox) {
        refreshMailboxes();
        refreshInbox();
    }

    void show(const form_variables& variables) override { now.fields = variables; }
    void refreshMailboxes() override {
        now.mailboxRows.assign(m_mailboxes.begin(), m_mailboxes.end());
    }
    void refreshInbox() override { now.inboxRows.assign(m_inbox.begin(), m_inbox.end()); }
    void clearOutbox() override { now.outboxRows.clear(); }
    void appendOutbox(std::int32_t value) override { now.outboxRows.push_back(value); }
    void message(machine_message kind, std::string_view) override {
        atMessages.push_back(now);
        kinds.push_back(kind);
    }

    screen now;
    std::vector<screen> atMessages;
    std::vector<machine_message> kinds;

  private:
    const mailbox_array& m_mailboxes;
    const inbox_queue& m_inbox;
};

class fetch_recorder : public fetch_observer {
  public:
    void fetched(std::int32_t mailbox, std::int32_t instruction) override {
        seen.emplace_back(mailbox, instruction);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
};

struct loaded_machine {
    loaded_machine(const mailbox_array& program, const inbox_queue& input, std::uint64_t limit)
        : mailboxes(program), inbox(input), screen(mailboxes, inbox), m(mailboxes, inbox, screen) {
        m.setMaxSteps(limit);
        m.makeReady();
    }

    mailbox_array mailboxes;
    inbox_queue inbox;
    screen_model screen;
    fetch_recorder fetches;
    machine m;
};

struct program_case {
    std::string name;
    mailbox_array mailboxes;
    inbox_queue inbox;
};

void PrintTo(const program_case& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::uint64_t kLimit = 500;

// Presses Step as often as Run may execute instructions, and Run once, and compares.
void expectRunMatchesStep(const program_case& c, bool observed) {
    loaded_machine stepping(c.mailboxes, c.inbox, kLimit);
    loaded_machine running(c.mailboxes, c.inbox, kLimit);
    if (observed) {
        stepping.m.setFetchObserver(&stepping.fetches);
        running.m.setFetchObserver(&running.fetches);
    }
    for (std::uint64_t press = 0; press < kLimit && stepping.m.machineReady(); ++press) {
        stepping.m.OnStep();
    }
    running.m.OnRun();

    const bool stepHalted = !stepping.m.machineReady();
    if (stepHalted) {
        EXPECT_EQ(running.m.lastHalt(), stepping.m.lastHalt());
        ASSERT_FALSE(stepping.screen.atMessages.empty());
        ASSERT_FALSE(running.screen.atMessages.empty());
        EXPECT_EQ(running.screen.kinds.front(), stepping.screen.kinds.front());
        EXPECT_TRUE(running.screen.atMessages.front() == stepping.screen.atMessages.front())
            << "the halt's message sees another screen";
    } else {
        EXPECT_EQ(running.m.lastHalt(), halt::instructionLimit);
        EXPECT_EQ(running.screen.kinds.front(), machine_message::instructionLimit);
        EXPECT_TRUE(running.screen.atMessages.front() == stepping.screen.now);
    }
    EXPECT_EQ(running.screen.kinds.back(), machine_message::reloadToDoAgain);
    EXPECT_TRUE(running.screen.now == stepping.screen.now) << "the screens end differently";
    EXPECT_EQ(running.mailboxes, stepping.mailboxes);
    EXPECT_EQ(running.inbox, stepping.inbox);
    EXPECT_EQ(running.m.outbox(), stepping.m.outbox());
    EXPECT_EQ(running.m.counter(), stepping.m.counter());
    EXPECT_EQ(running.m.calc().m_accumulator, stepping.m.calc().m_accumulator);
    EXPECT_EQ(running.m.calc().m_zero, stepping.m.calc().m_zero);
    EXPECT_EQ(running.m.calc().m_positive, stepping.m.calc().m_positive);
    EXPECT_EQ(running.fetches.seen, stepping.fetches.seen);
    EXPECT_FALSE(running.m.machineReady());
}

mailbox_array program(std::initializer_list<std::pair<std::size_t, std::int32_t>> values,
                      std::size_t size = 100) {
    mailbox_array mailboxes(size, 0);
    for (const auto& [mailbox, value] : values) {
        mailboxes[mailbox] = value;
    }
    return mailboxes;
}

std::vector<program_case> namedPrograms() {
    return {
        {"stop_at_once", program({}), {}},
        {"read_print_until_the_inbox_is_empty",
         program({{0, 901}, {1, 902}, {2, 600}}),
         {5, -1, 0, 499, -500}},
        {"runaway_branch", program({{0, 600}}), {}},
        {"add_overflows",
         program({{0, 510}, {1, 111}, {2, 310}, {3, 600}, {10, 400}, {11, 99}}),
         {}},
        {"subtract_overflows", program({{0, 510}, {1, 211}, {10, 600}, {11, 400}}), {}},
        {"store_writes_the_next_instruction",  // the STOP at 02 becomes a PRINT
         program({{0, 510}, {1, 302}, {10, 902}}),
         {}},
        {"store_into_its_own_mailbox", program({{0, 510}, {1, 301}, {2, 600}, {10, 600}}), {}},
        {"store_address_moves_a_load",
         program({{0, 511},
                  {1, 210},
                  {2, 310},
                  {3, 120},
                  {4, 405},
                  {5, 530},
                  {6, 708},
                  {7, 800},
                  {8, 600},
                  {11, 3},
                  {20, 30},
                  {33, 1}}),
         {}},
        {"values_outside_the_three_digits",
         program({{0, 510},
                  {1, 902},
                  {2, 511},
                  {3, 902},
                  {4, 512},
                  {5, 902},
                  {6, 413},
                  {7, 513},
                  {8, 902},
                  {9, 114},
                  {10, 1500},
                  {11, -3},
                  {12, 1000},
                  {13, 1234},
                  {14, 5}}),
         {}},
        {"extreme_values",
         program({{0, 510},
                  {1, 311},
                  {2, 511},
                  {3, 412},
                  {4, 512},
                  {5, 902},
                  {6, 110},
                  {10, INT_MAX},
                  {11, 0},
                  {12, INT_MIN}}),
         {}},
        {"negative_instruction", program({{0, 901}, {1, -5}}), {1}},
        {"instruction_above_999", program({{0, 1000}}), {}},
        {"in_out_without_read_or_print", program({{0, 903}}), {}},
        {"operand_beyond_a_short_file", mailbox_array{510, 0}, {}},
        {"branch_zero_beyond_a_short_file_taken", mailbox_array{710}, {}},
        {"branch_zero_beyond_a_short_file_not_taken", mailbox_array{501, 740, 1}, {}},
        {"branch_positive_beyond_a_short_file", mailbox_array{501, 850, 999}, {}},
        {"running_past_the_last_loaded_mailbox", mailbox_array{902, 902}, {}},
        {"empty_machine", mailbox_array{}, {}},
        {"long_file_runs_past_mailbox_99", program({{99, 902}, {100, 902}}, 102), {}},
        {"store_makes_a_short_file_operand_invalid", mailbox_array{503, 301, 0, 590}, {}},
    };
}

class RunMatchesStep : public testing::TestWithParam<program_case> {};

TEST_P(RunMatchesStep, OnItsOwnPath) {
    expectRunMatchesStep(GetParam(), false);
}

TEST_P(RunMatchesStep, WhileEveryFetchIsObserved) {
    expectRunMatchesStep(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Programs, RunMatchesStep, testing::ValuesIn(namedPrograms()),
                         [](const auto& info) { return info.param.name; });

// Random programs, mostly of real instructions, with some values no assembler writes.
std::vector<program_case> randomPrograms() {
    std::mt19937 random(20240607);
    const std::vector<std::int32_t> odd = {-1,   -5,   -500, -1000, 1000,    1001,
                                           1499, 1500, 1999, 5000,  INT_MAX, INT_MIN,
                                           900,  903,  950,  1,     99};
    const std::vector<std::size_t> sizes = {1, 3, 12, 50, 100, 100, 100, 130};
    std::vector<program_case> cases;
    for (int n = 0; n < 300; ++n) {
        const std::size_t size = sizes[random() % sizes.size()];
        mailbox_array mailboxes(size);
        for (std::int32_t& value : mailboxes) {
            const unsigned pick = random() % 20;
            if (pick < 14) {
                const std::int32_t operation = 1 + static_cast<std::int32_t>(random() % 8);
                // Operands mostly inside the program, so that loops form.
                const std::int32_t operand =
                    static_cast<std::int32_t>(random() % std::min<std::size_t>(size + 2, 100));
                value = operation * 100 + operand;
            } else if (pick < 17) {
                value = 901 + static_cast<std::int32_t>(random() % 2);
            } else if (pick < 18) {
                value = 0;
            } else {
                value = odd[random() % odd.size()];
            }
        }
        inbox_queue inbox(random() % 12);
        for (std::int32_t& value : inbox) {
            value = static_cast<std::int32_t>(random() % 1000) - 500;
        }
        cases.push_back({"random_" + std::to_string(n), std::move(mailboxes), std::move(inbox)});
    }
    return cases;
}

TEST(RunMatchesStepOnRandomPrograms, OnItsOwnPathAndObserved) {
    for (const program_case& c : randomPrograms()) {
        SCOPED_TRACE(c.name);
        expectRunMatchesStep(c, false);
        expectRunMatchesStep(c, true);
        if (testing::Test::HasFailure()) {
            break;
        }
    }
}

}  // namespace
