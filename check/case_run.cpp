#include "case_run.h"

#include <algorithm>
#include <span>

#include "check_messages.h"
#include "fresh_run.h"

namespace check {

namespace {

constexpr std::int32_t kPrint = 902;

struct run_result {
    halt halted = halt::none;
    std::string haltMessage;
    form_variables state;
    std::vector<std::int32_t> outbox;
};

// The outbox that brimlow-run prints.
class run_recorder final : public null_display {
  public:
    void appendOutbox(std::int32_t value) override { m_outbox.push_back(value); }
    void appendOutboxValues(std::span<const std::int32_t> values) override {
        m_outbox.insert(m_outbox.end(), values.begin(), values.end());
    }
    std::vector<std::int32_t> m_outbox;
};

run_result runFresh(const mailbox_array& program, const std::vector<std::int32_t>& inboxValues,
                    std::uint64_t maxSteps, fetch_observer* observer) {
    mailbox_array mailboxes = program;
    inbox_queue inbox(inboxValues.begin(), inboxValues.end());
    run_recorder display;
    // The recorder's copy is the one read.
    run_control control;
    control.keepOutbox = false;
    fresh_run run = runFromFreshLoad(mailboxes, inbox, maxSteps, display, observer, control);
    return {run.halted, std::move(run.haltMessage), run.shown, std::move(display.m_outbox)};
}

// Counts the instructions, and stops the run at the PRINT that would go past the
// expected outbox, before it executes.
class print_counter final : public fetch_observer {
  public:
    explicit print_counter(std::size_t expected) : m_expected(expected) {}
    fetch_verdict fetched(std::int32_t, std::int32_t instruction) override {
        ++m_instructions;
        if (instruction == kPrint && ++m_prints > m_expected) {
            m_printedMore = true;
            return fetch_verdict::stopHere;
        }
        return fetch_verdict::goOn;
    }
    // Fetched, the PRINT that printed more included.
    std::uint64_t m_instructions = 0;
    bool m_printedMore = false;

  private:
    std::size_t m_expected;
    std::size_t m_prints = 0;
};

std::optional<std::size_t> firstDifference(const std::vector<std::int32_t>& expected,
                                           const std::vector<std::int32_t>& actual) {
    const auto [e, a] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (e == expected.end() && a == actual.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(e - expected.begin());
}

}  // namespace

case_outcome runCase(const mailbox_array& program, const test_case& c,
                     std::uint64_t defaultMaxSteps) {
    const std::uint64_t maxSteps = c.maxSteps.value_or(defaultMaxSteps);
    case_outcome outcome;
    print_counter counter(c.outbox.size());
    run_result run = runFresh(program, c.inbox, maxSteps, &counter);
    outcome.instructions = counter.m_instructions;
    if (counter.m_printedMore) {
        // Again to just after that PRINT, to show the value it printed: the machine
        // runs the same way from the same load, so the limit stops it right there.
        run = runFresh(program, c.inbox, counter.m_instructions, nullptr);
        outcome.printedMore = true;
        outcome.haltMessage = messages::kPrintedMore;
    } else {
        outcome.halted = run.halted;
        outcome.haltMessage = std::move(run.haltMessage);
    }
    outcome.state = run.state;
    outcome.firstDifference = firstDifference(c.outbox, run.outbox);

    if (const auto at = outcome.firstDifference) {
        if (*at < std::min(c.outbox.size(), run.outbox.size())) {
            outcome.reason = messages::kWrongValue;
        } else {
            outcome.reason = run.outbox.size() > c.outbox.size() ? messages::kPrintedMore
                                                                 : messages::kPrintedLess;
        }
    } else if (outcome.halted != c.expectedHalt) {
        outcome.reason = messages::wrongHalt(haltWord(c.expectedHalt), haltWord(outcome.halted));
    }
    outcome.passed = outcome.reason.empty();
    if (!outcome.passed) {
        outcome.outbox = std::move(run.outbox);
    }
    return outcome;
}

}  // namespace check
