// Any mailboxes and any inbox, run under a small instruction limit, by Run, by Run in
// slices without a copy of the outbox, and by Step.
// Step's fetches name loaded mailboxes and their values as they stand; Run fetches the
// same instructions and ends in the same state; when every mailbox holds 000..999, every
// value printed is a signed reading, -500 to 499; and the display is handed exactly the
// outbox.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_outcome.h"
#include "halt_outcome.h"
#include "loaded_machine.h"
#include "machine.h"

namespace {

// Takes numbers from the input's bytes, and zeros once they run out.
class byte_reader {
  public:
    byte_reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    unsigned next() { return m_at < m_size ? m_data[m_at++] : 0u; }
    unsigned next16() { return next() << 8 | next(); }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

using trace = std::vector<std::pair<std::int32_t, std::int32_t>>;

class tracer final : public fetch_observer {
  public:
    explicit tracer(const mailbox_array* mailboxes) : m_mailboxes(mailboxes) {}
    fetch_verdict fetched(std::int32_t mailbox, std::int32_t instruction) override {
        // Only Step keeps the document's mailboxes up to date while it runs.
        if (m_mailboxes != nullptr) {
            check(mailbox >= 0 && static_cast<std::size_t>(mailbox) < m_mailboxes->size());
            check((*m_mailboxes)[static_cast<std::size_t>(mailbox)] == instruction);
        }
        fetches.emplace_back(mailbox, instruction);
        return fetch_verdict::goOn;
    }
    trace fetches;

  private:
    const mailbox_array* m_mailboxes;
};

class outbox_display final : public null_display {
  public:
    void clearOutbox() override { shown.clear(); }
    void appendOutbox(std::int32_t value) override { shown.push_back(value); }
    void appendOutboxValues(std::span<const std::int32_t> values) override {
        shown.insert(shown.end(), values.begin(), values.end());
    }
    std::vector<std::int32_t> shown;
};

// Its fetches traced, with the mailboxes they name watched or not.
struct traced_machine : loaded_machine<outbox_display> {
    traced_machine(const mailbox_array& program, const inbox_queue& input, std::uint64_t steps,
                   bool watchMailboxes)
        : loaded_machine(program, input, steps), watcher(watchMailboxes ? &mailboxes : nullptr) {
        m.setFetchObserver(&watcher);
    }

    tracer watcher;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    byte_reader bytes(data, size);
    // Up to 120 mailboxes, more than a machine file of Quorrel's holds, and none at all.
    const std::size_t loaded = bytes.next() % 121;
    const std::uint64_t steps = 1 + bytes.next16() % 2000;
    const std::size_t inboxSize = bytes.next() % 64;
    inbox_queue inbox;
    for (std::size_t i = 0; i < inboxSize; ++i) {
        inbox.push_back(static_cast<std::int32_t>(bytes.next16() % 1000) - 500);
    }
    // Mostly instructions, with values below 000 and above 999 among them.
    mailbox_array mailboxes;
    bool threeDigit = true;
    for (std::size_t i = 0; i < loaded; ++i) {
        const auto raw = static_cast<std::int32_t>(bytes.next16() % 1200);
        mailboxes.push_back(raw < 1100 ? raw : raw - 1200);
        threeDigit = threeDigit && mailboxes.back() >= 0 && mailboxes.back() <= 999;
    }

    traced_machine running(mailboxes, inbox, steps, false);
    running.m.OnRun();
    const halt ran = running.m.lastHalt();
    noteOutcome(haltOutcome(ran));

    // Run in slices whose size the input chooses, without a copy of the outbox: the same
    // press, the same screen.
    traced_machine slicing(mailboxes, inbox, steps, false);
    slicing.m.setKeepOutbox(false);
    const std::uint64_t slice = 1 + bytes.next() % 64;
    if (slicing.m.beginRun() == slice_end::running) {
        while (slicing.m.runSlice(slice) == slice_end::running) {
        }
    }
    check(slicing.m.lastHalt() == ran && slicing.m.outbox().empty());
    check(slicing.display.shown == running.m.outbox());
    check(slicing.mailboxes == running.mailboxes && slicing.inbox == running.inbox);
    check(slicing.m.counter() == running.m.counter());
    check(slicing.m.calc().m_accumulator == running.m.calc().m_accumulator);
    check(slicing.watcher.fetches == running.watcher.fetches);

    traced_machine stepping(mailboxes, inbox, steps, true);
    std::uint64_t presses = 0;
    do {
        const std::size_t fetchesBefore = stepping.watcher.fetches.size();
        stepping.m.OnStep();
        ++presses;
        // Every press fetches one instruction, except the one whose counter had run past
        // the loaded mailboxes, and a press on a machine that is not ready.
        const std::size_t fetched = stepping.watcher.fetches.size() - fetchesBefore;
        const bool fetchedNothing =
            stepping.m.lastHalt() == halt::notReady ||
            (stepping.m.lastHalt() == halt::invalidInstruction &&
             static_cast<std::size_t>(stepping.m.counter()) >= stepping.mailboxes.size());
        check(fetched == (fetchedNothing ? 0u : 1u));
    } while (stepping.m.machineReady() && presses < steps);

    const bool sameHalt = ran == stepping.m.lastHalt();
    const bool limitAgainstSteps = ran == halt::instructionLimit && stepping.m.machineReady();
    check(sameHalt || limitAgainstSteps);
    check(running.sameStateAs(stepping) && running.watcher.fetches == stepping.watcher.fetches);
    check(running.watcher.fetches.size() <= steps);
    for (const traced_machine* m : {&running, &stepping}) {
        check(m->display.shown == m->m.outbox());
        // A value outside 000..999, which only a hand-made machine file holds, passes
        // through LOAD and PRINT without being reduced; any other prints as a signed reading.
        if (threeDigit) {
            for (const std::int32_t value : m->m.outbox()) {
                check(value >= -500 && value <= 499);
            }
        }
    }
    if (!running.m.outbox().empty()) {
        noteOutcome(threeDigit ? "printed" : "printed-from-a-value-beyond-three-digits");
    }
    if (running.mailboxes != mailboxes) {
        noteOutcome("stored");
    }
    return 0;
}
