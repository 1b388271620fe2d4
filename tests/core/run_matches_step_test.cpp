// Run executes on its own fast path, Step one instruction at a time with every change
// shown: on the same program both must leave the same machine and the same screen, and
// each halt must find the screen the same when it speaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine.h"
#include "program_cases.h"

namespace {

using namespace program_cases;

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
                   outboxRows == other.outboxRows && fields == other.fields;
        }
    };

    // Keeps references, so both arrays must outlive the model. The two lists are filled here
    // because a program that changes no mailbox may never cause a refresh.
    screen_model(const mailbox_array& mailboxes, const inbox_queue& inbox)
        : m_mailboxes(mailboxes), m_inbox(inbox) {
        refreshMailboxes();
        refreshInbox();
    }

    void show(const form_variables& variables) override { now.fields = variables; }
    // Copies the array as it stands now. The rows go stale until the next refresh, so a change the
    // machine fails to announce shows up as a difference between the screens.
    void refreshMailboxes() override {
        now.mailboxRows.assign(m_mailboxes.begin(), m_mailboxes.end());
    }
    void refreshInbox() override { now.inboxRows.assign(m_inbox.begin(), m_inbox.end()); }
    void clearOutbox() override { now.outboxRows.clear(); }
    void appendOutbox(std::int32_t value) override { now.outboxRows.push_back(value); }
    // The snapshot and the kind are pushed together, so an index means the same message in both
    // vectors; the text itself is not compared.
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
    fetch_verdict fetched(std::int32_t mailbox, std::int32_t instruction) override {
        seen.emplace_back(mailbox, instruction);
        return fetch_verdict::goOn;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
};

struct loaded_machine {
    // Members are built in declaration order: the copies of the program and inbox first, then the
    // screen and the machine that are given them. Reordering the members would hand out arrays not
    // yet constructed, and the screen reads them in its constructor.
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

constexpr std::uint64_t kLimit = 500;

// Presses Step as often as Run may execute instructions, and Run once, and compares.
void expectRunMatchesStep(const program_case& c, bool observed) {
    loaded_machine stepping(c.mailboxes, c.inbox, kLimit);
    loaded_machine running(c.mailboxes, c.inbox, kLimit);
    if (observed) {
        stepping.m.setFetchObserver(&stepping.fetches);
        running.m.setFetchObserver(&running.fetches);
    }
    // Ends at a halt or after 500 presses. A program still ready then is one that Run must cut off
    // at its limit.
    for (std::uint64_t press = 0; press < kLimit && stepping.m.machineReady(); ++press) {
        stepping.m.OnStep();
    }
    running.m.OnRun();

    const bool stepHalted = !stepping.m.machineReady();
    if (stepHalted) {
        EXPECT_EQ(running.m.lastHalt(), stepping.m.lastHalt());
        ASSERT_FALSE(stepping.screen.atMessages.empty());
        ASSERT_FALSE(running.screen.atMessages.empty());
        // Run gives the reason for the halt first and reloadToDoAgain last, so front() is the one
        // to hold against Step's first message.
        EXPECT_EQ(running.screen.kinds.front(), stepping.screen.kinds.front());
        EXPECT_TRUE(running.screen.atMessages.front() == stepping.screen.atMessages.front())
            << "the halt's message sees another screen";
    } else {
        EXPECT_EQ(running.m.lastHalt(), halt::instructionLimit);
        EXPECT_EQ(running.screen.kinds.front(), machine_message::instructionLimit);
        // Step has not halted and so has no snapshot of a halt; its current screen after 500
        // instructions takes that place.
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
    // Without an observer both lists are empty and this holds trivially; with one it demands the
    // same mailboxes and instructions in the same order.
    EXPECT_EQ(running.fetches.seen, stepping.fetches.seen);
    // Holds at the limit too: a Run cut off at 500 leaves its machine not ready, while the stepped
    // one still is.
    EXPECT_FALSE(running.m.machineReady());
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

TEST(RunMatchesStepOnRandomPrograms, OnItsOwnPathAndObserved) {
    for (const program_case& c : randomPrograms()) {
        SCOPED_TRACE(c.name);
        expectRunMatchesStep(c, false);
        expectRunMatchesStep(c, true);
        // A failed ASSERT leaves only the helper, not this loop, so the check here is what stops
        // after the first program that differs.
        if (testing::Test::HasFailure()) {
            break;
        }
    }
}

}  // namespace
