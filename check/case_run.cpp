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
    // Where what was printed first differs from the expected outbox; none when it is the
    // expected outbox.
    std::optional<std::size_t> firstDifference;
    // What was printed from that difference on (nothing is kept of a right outbox).
    std::vector<std::int32_t> tail;
    std::size_t printed = 0;
};

// Compares the outbox with the expected one as the machine prints it, keeping values only
// from the first difference on, so that a right run holds no copy of the expected outbox.
class outbox_comparer final : public null_display {
  public:
    explicit outbox_comparer(value_list expected) : m_expected(expected) {}
    void appendOutbox(std::int32_t value) override { take(value); }
    void appendOutboxValues(std::span<const std::int32_t> values) override {
        for (const std::int32_t value : values) {
            take(value);
        }
    }

    std::optional<std::size_t> firstDifference() const {
        if (m_differsAt) {
            return m_differsAt;
        }
        return m_printed < m_expected.size() ? std::optional(m_printed) : std::nullopt;
    }
    std::vector<std::int32_t> m_tail;
    std::size_t m_printed = 0;

  private:
    void take(std::int32_t value) {
        if (!m_differsAt && (m_printed >= m_expected.size() || m_expected[m_printed] != value)) {
            m_differsAt = m_printed;
        }
        if (m_differsAt) {
            m_tail.push_back(value);
        }
        ++m_printed;
    }

    value_list m_expected;
    std::optional<std::size_t> m_differsAt;
};

run_result runFresh(const mailbox_array& program, const test_case& c, std::uint64_t maxSteps,
                    fetch_observer* observer) {
    mailbox_array mailboxes = program;
    inbox_queue inbox(c.inbox.begin(), c.inbox.end());
    outbox_comparer display(c.outbox);
    // The comparer sees every value; the machine keeps none.
    run_control control;
    control.keepOutbox = false;
    fresh_run run = runFromFreshLoad(mailboxes, inbox, maxSteps, display, observer, control);
    return {run.halted,
            std::move(run.haltMessage),
            run.shown,
            display.firstDifference(),
            std::move(display.m_tail),
            display.m_printed};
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

}  // namespace

case_outcome runCase(const mailbox_array& program, const test_case& c,
                     std::uint64_t defaultMaxSteps) {
    const std::uint64_t maxSteps = c.maxSteps.value_or(defaultMaxSteps);
    case_outcome outcome;
    print_counter counter(c.outbox.size());
    run_result run = runFresh(program, c, maxSteps, &counter);
    outcome.instructions = counter.m_instructions;
    if (counter.m_printedMore) {
        // Again to just after that PRINT, to show the value it printed: the machine
        // runs the same way from the same load, so the limit stops it right there.
        run = runFresh(program, c, counter.m_instructions, nullptr);
        outcome.printedMore = true;
        outcome.haltMessage = messages::kPrintedMore;
    } else {
        outcome.halted = run.halted;
        outcome.haltMessage = std::move(run.haltMessage);
    }
    outcome.state = run.state;
    outcome.firstDifference = run.firstDifference;

    if (const auto at = outcome.firstDifference) {
        if (*at < std::min(c.outbox.size(), run.printed)) {
            outcome.reason = messages::kWrongValue;
        } else {
            outcome.reason =
                run.printed > c.outbox.size() ? messages::kPrintedMore : messages::kPrintedLess;
        }
    } else if (outcome.halted != c.expectedHalt) {
        outcome.reason = messages::wrongHalt(haltWord(c.expectedHalt), haltWord(outcome.halted));
    }
    outcome.passed = outcome.reason.empty();
    if (!outcome.passed) {
        outcome.printedTail = std::move(run.tail);
    }
    return outcome;
}

std::vector<std::int32_t> printed_outbox::values() const {
    std::vector<std::int32_t> all;
    all.reserve(size());
    all.assign(m_expected.begin(), m_expected.begin() + static_cast<std::ptrdiff_t>(m_same));
    all.insert(all.end(), m_tail.begin(), m_tail.end());
    return all;
}

void outcome_list::reserve(std::size_t count) {
    if (m_verdictsOnly) {
        m_verdicts.reserve(count);
    } else {
        m_records.reserve(count);
    }
}

namespace {

// A record's state: the calculator in bits 0 to 9, the counter in 10 to 16, the halt in 17
// to 19, the two lights in 20 and 21, the verdict in 22 and in 23 whether it is kept whole.
constexpr std::uint32_t kCalculatorBits = 10;
constexpr std::uint32_t kCounterBits = 7;
constexpr std::uint32_t kCounterShift = kCalculatorBits;
constexpr std::uint32_t kHaltShift = kCounterShift + kCounterBits;
constexpr std::uint32_t kZeroBit = 1u << 20;
constexpr std::uint32_t kPositiveBit = 1u << 21;
constexpr std::uint32_t kWholeBit = 1u << 23;

bool fits(std::int32_t value, std::uint32_t bits) {
    return value >= 0 && value < (1 << bits);
}

}  // namespace

case_outcome outcome_list::operator[](std::size_t index) const {
    if (m_verdictsOnly) {
        if (m_verdicts[index]) {
            case_outcome outcome;
            outcome.passed = true;
            return outcome;
        }
        const auto at = std::lower_bound(m_failedAt.begin(), m_failedAt.end(), index);
        return m_whole[static_cast<std::size_t>(at - m_failedAt.begin())];
    }
    const record& r = m_records[index];
    if ((r.packed & kWholeBit) != 0) {
        return m_whole[r.detail];
    }
    case_outcome outcome;
    outcome.passed = true;
    outcome.halted = static_cast<halt>((r.packed >> kHaltShift) & 0x7);
    outcome.haltMessage = m_messages[r.detail];
    outcome.instructions = r.instructions;
    outcome.state = {
        static_cast<std::int32_t>(r.packed & ((1u << kCalculatorBits) - 1)),
        (r.packed & kZeroBit) != 0, (r.packed & kPositiveBit) != 0,
        static_cast<std::int32_t>((r.packed >> kCounterShift) & ((1u << kCounterBits) - 1))};
    outcome.seconds = r.seconds;
    return outcome;
}

void outcome_list::push_back(case_outcome outcome) {
    if (m_verdictsOnly) {
        const bool passed = outcome.passed;
        if (!passed) {
            m_failedAt.push_back(static_cast<std::uint32_t>(m_verdicts.size()));
            m_whole.push_back(std::move(outcome));
        }
        m_verdicts.push_back(passed);
        return;
    }
    const form_variables& state = outcome.state;
    record r{outcome.instructions, outcome.seconds, outcome.passed ? kPassedBit : 0, 0};
    const auto haltNumber = static_cast<std::int32_t>(outcome.halted);
    if (!outcome.passed || !fits(state.m_calculatorDisplay, kCalculatorBits) ||
        !fits(state.m_instructionCounter, kCounterBits) || !fits(haltNumber, 3)) {
        r.packed |= kWholeBit;
        r.detail = static_cast<std::uint32_t>(m_whole.size());
        m_whole.push_back(std::move(outcome));
        m_records.push_back(r);
        return;
    }
    r.packed |= static_cast<std::uint32_t>(state.m_calculatorDisplay) |
                static_cast<std::uint32_t>(state.m_instructionCounter) << kCounterShift |
                static_cast<std::uint32_t>(haltNumber) << kHaltShift |
                (state.m_zeroLight ? kZeroBit : 0) | (state.m_positiveLight ? kPositiveBit : 0);
    // Passed cases mostly share one message, and a file rarely holds more than a few.
    auto known = std::find(m_messages.rbegin(), m_messages.rend(), outcome.haltMessage);
    if (known == m_messages.rend()) {
        m_messages.push_back(std::move(outcome.haltMessage));
        known = m_messages.rbegin();
    }
    r.detail = static_cast<std::uint32_t>(m_messages.rend() - known - 1);
    m_records.push_back(r);
}

}  // namespace check
