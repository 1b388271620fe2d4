#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine.h"
#include "test_case.h"

namespace check {

// What one case did on one program.
struct case_outcome {
    bool passed = false;
    // The machine's halt; halt::none when the run was cut short because the program
    // printed more than the case expects.
    halt halted = halt::none;
    bool printedMore = false;
    // The halt's message as brimlow-run prints it, or why the run was cut short.
    std::string haltMessage;
    // Why the case failed; empty when it passed.
    std::string reason;
    std::uint64_t instructions = 0;
    form_variables state;
    // What the program printed from the first difference on, kept only for a failed case:
    // before it, it printed the expected values, which are not copied (printed_outbox puts
    // the two together). When it printed more, this ends one value past the expected end.
    std::vector<std::int32_t> printedTail;
    // The first position where the outbox differs from the expected one.
    std::optional<std::size_t> firstDifference;
    // Wall-clock time of the run, for the JUnit report.
    double seconds = 0;
};

// The outcomes of one program's cases in their order: a passed one as a record of 24 bytes
// (it printed the expected outbox, and its halt message is kept once for all that share
// it), a failed one whole, since the reports show it. Read back as whole outcomes.
class outcome_list {
  public:
    std::size_t size() const { return m_verdictsOnly ? m_verdicts.size() : m_records.size(); }
    bool empty() const { return size() == 0; }
    bool passed(std::size_t index) const {
        return m_verdictsOnly ? m_verdicts[index] : (m_records[index].packed & kPassedBit) != 0;
    }
    case_outcome operator[](std::size_t index) const;
    void push_back(case_outcome outcome);
    void reserve(std::size_t count);
    // From now on a passed case keeps only that it passed, a bit, for a caller that reads
    // nothing else of it (a passed case then reads back as passed and nothing more).
    void keepOnlyVerdictsOfPassed() { m_verdictsOnly = true; }

  private:
    static constexpr std::uint32_t kPassedBit = 1u << 22;
    struct record {
        std::uint64_t instructions;
        double seconds;
        // The final state, the halt and the verdict in their bits (see case_run.cpp).
        std::uint32_t packed;
        // Into m_whole for a case kept whole, into m_messages for the others.
        std::uint32_t detail;
    };
    std::vector<record> m_records;
    // Failed cases, and a passed one whose state does not fit its record.
    std::vector<case_outcome> m_whole;
    std::vector<std::string> m_messages;
    bool m_verdictsOnly = false;
    std::vector<bool> m_verdicts;
    // With verdicts only: the failed cases' indexes, in order, one a m_whole entry.
    std::vector<std::uint32_t> m_failedAt;
};

// What a case's program printed, whole: the expected values before the first difference,
// then the outcome's tail.
class printed_outbox {
  public:
    printed_outbox(const test_case& c, const case_outcome& outcome)
        : m_expected(c.outbox),
          m_tail(outcome.printedTail),
          m_same(std::min(outcome.firstDifference.value_or(c.outbox.size()), c.outbox.size())) {}
    std::size_t size() const { return m_same + m_tail.size(); }
    bool empty() const { return size() == 0; }
    std::int32_t operator[](std::size_t i) const {
        return i < m_same ? m_expected[i] : m_tail[i - m_same];
    }
    std::vector<std::int32_t> values() const;

  private:
    value_list m_expected;
    const std::vector<std::int32_t>& m_tail;
    std::size_t m_same;
};

// Runs the case from a fresh load of the program, as brimlow-run would. A run that
// prints more values than the case expects stops right after the first extra one, so a
// program that prints without end costs no more memory than the expected outbox.
case_outcome runCase(const mailbox_array& program, const test_case& c,
                     std::uint64_t defaultMaxSteps);

}  // namespace check
