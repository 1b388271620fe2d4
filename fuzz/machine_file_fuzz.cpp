// Any bytes as a machine file and as an inbox file: loading them and running the result
// must never crash or read outside the arrays, and Run must end where Step ends.
#include <cstdint>
#include <sstream>
#include <string>

#include "file_loading.h"
#include "fuzz_outcome.h"
#include "halt_outcome.h"
#include "machine.h"

namespace {

constexpr std::uint64_t kSteps = 1000;

loaded_file read(const std::string& text, file_kind kind, std::int32_t lastValue) {
    std::istringstream input(text);
    stream_source bytes(input);
    return readValues(bytes, kind, lastValue);
}

struct loaded_machine {
    loaded_machine(const mailbox_array& program, const inbox_queue& input)
        : mailboxes(program), inbox(input), m(mailboxes, inbox, display) {
        m.setMaxSteps(kSteps);
        // As the document's updates do: only a stored line makes the machine ready.
        if (!mailboxes.empty()) {
            m.makeReady();
        }
    }

    bool sameStateAs(const loaded_machine& other) const {
        const form_variables& a = m.formVariables();
        const form_variables& b = other.m.formVariables();
        return mailboxes == other.mailboxes && inbox == other.inbox &&
               m.outbox() == other.m.outbox() && m.counter() == other.m.counter() &&
               m.calc().m_accumulator == other.m.calc().m_accumulator &&
               m.calc().m_zero == other.m.calc().m_zero &&
               m.calc().m_positive == other.m.calc().m_positive &&
               a.m_calculatorDisplay == b.m_calculatorDisplay && a.m_zeroLight == b.m_zeroLight &&
               a.m_positiveLight == b.m_positiveLight &&
               a.m_instructionCounter == b.m_instructionCounter;
    }

    mailbox_array mailboxes;
    inbox_queue inbox;
    null_display display;
    machine m;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const loaded_file program = read(text, file_kind::machine, 0);
    const loaded_file input = read(text, file_kind::inbox, program.lastValue);
    const mailbox_array mailboxes(program.values.begin(), program.values.end());

    loaded_machine running(mailboxes, input.values);
    running.m.OnRun();
    noteOutcome(haltOutcome(running.m.lastHalt()));

    // Step, one instruction a press, as far as Run went.
    loaded_machine stepping(mailboxes, input.values);
    std::uint64_t presses = 0;
    do {
        stepping.m.OnStep();
        ++presses;
    } while (stepping.m.machineReady() && presses < kSteps);
    const bool bothHalted = running.m.lastHalt() == stepping.m.lastHalt();
    const bool limitAgainstSteps =
        running.m.lastHalt() == halt::instructionLimit && stepping.m.machineReady();
    check((bothHalted || limitAgainstSteps) && running.sameStateAs(stepping));
    return 0;
}
