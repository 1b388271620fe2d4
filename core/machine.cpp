// The state and the rules of the presses: when a press is refused, when a program starts,
// how a Run or Continue begins and ends, and what every halt shows and says.
#include "machine.h"

#include <algorithm>
#include <string>

#include "messages.h"

namespace {

machine_message messageOf(halt kind) {
    switch (kind) {
        case halt::programDone:
            return machine_message::programDone;
        case halt::calculatorOverflow:
            return machine_message::calculatorOverflow;
        case halt::inboxEmpty:
            return machine_message::inboxEmpty;
        case halt::instructionLimit:
            return machine_message::instructionLimit;
        case halt::notReady:
            return machine_message::notReady;
        default:
            return machine_message::invalidInstruction;
    }
}

std::string_view textOf(machine_message kind, bool stepping) {
    switch (kind) {
        case machine_message::notReady:
            return messages::kNotReady;
        case machine_message::reloadToDoAgain:
            return messages::kReloadToDoAgain;
        case machine_message::programDone:
            return messages::kProgramDone;
        case machine_message::shouldBeReloaded:
            return messages::kShouldBeReloaded;
        case machine_message::calculatorOverflow:
            return stepping ? messages::kCalculatorOverflowStep : messages::kCalculatorOverflowRun;
        case machine_message::inboxEmpty:
            return stepping ? messages::kInboxEmptyStep : messages::kInboxEmptyRun;
        default:
            return stepping ? messages::kInvalidInstructionStep : messages::kInvalidInstructionRun;
    }
}

}  // namespace

machine::machine(mailbox_array& mailboxes, inbox_queue& inbox, machine_display& display)
    : m_mailboxes(mailboxes), m_inbox(inbox), m_display(display), m_outboxBlock(kOutboxBlock) {
    static_assert(std::atomic<bool>::is_always_lock_free);
}

void machine::makeReady() {
    if (m_pressActive) {
        // The screen catches up with what the abandoned press did; nothing is said.
        m_pressActive = false;
        showWhatPressChanged();
    }
    m_started = false;
    m_machineReady = true;
    m_resumable = false;
    m_history.clear();
}

// A refused press changes nothing.
void machine::notReady() {
    m_changes.clear();
    m_lastHalt = halt::notReady;
    say(machine_message::notReady);
}

void machine::notReadyForRun() {
    notReady();
    m_machineReady = false;
    say(machine_message::reloadToDoAgain);
}

void machine::OnStep() {
    if (m_pressActive) {
        return;
    }
    if (!m_machineReady) {
        notReady();
        return;
    }
    m_press = press::step;
    m_changes.begin(m_form, m_mailboxes);
    if (!m_started) {
        startProgram();
    }
    m_started = true;
    cycle();
    m_changes.end(m_form, m_mailboxes);
}

void machine::OnRun() {
    if (beginRun() == slice_end::running) {
        runToEnd();
    }
}

void machine::continueRun() {
    if (beginContinue() == slice_end::running) {
        runToEnd();
    }
}

void machine::runToEnd() {
    while (runSlice(kUnshownSlice) == slice_end::running) {
    }
}

slice_end machine::endedState() const {
    // A press that paused leaves the machine ready; a halt does not.
    return m_machineReady ? slice_end::paused : slice_end::halted;
}

slice_end machine::beginRun() {
    if (m_pressActive) {
        // The press under way goes on; this one does nothing.
        return endedState();
    }
    if (!m_machineReady) {
        notReadyForRun();
        return endedState();
    }
    m_press = press::run;
    m_changes.begin(m_form, m_mailboxes);
    startProgram();
    beginPress();
    return slice_end::running;
}

slice_end machine::beginContinue() {
    if (m_pressActive) {
        // The press under way goes on; this one does nothing.
        return endedState();
    }
    if (!canContinue()) {
        notReadyForRun();
        return endedState();
    }
    m_press = press::run;
    m_changes.begin(m_form, m_mailboxes);
    if (m_machineReady && !m_started) {
        startProgram();
    }
    m_machineReady = true;
    m_started = true;
    beginPress();
    return slice_end::running;
}

void machine::beginPress() {
    m_pressActive = true;
    m_pressFirst = true;
    m_pressRead = false;
    m_pressLeft = m_maxSteps;
    m_pressHalt = halt::none;
    m_resumable = false;
    loadRunMailboxes();
}

slice_end machine::runSlice(std::uint64_t maxInstructions) {
    if (!m_pressActive) {
        return endedState();
    }
    const slice_end end = runInstructions(maxInstructions);
    if (end != slice_end::running) {
        endPress(end);
    }
    return end;
}

void machine::endPress(slice_end end) {
    m_pressActive = false;
    // A stop request is for the press under way, however that ends.
    m_stopRequested.store(false, std::memory_order_relaxed);
    showWhatPressChanged();
    m_changes.end(m_form, m_mailboxes);
    if (end == slice_end::paused) {
        m_started = true;
        m_lastHalt = halt::none;
        m_display.paused(m_pauseReason, m_counter);
        return;
    }
    // The limit halt leaves the state as it was, so Continue can go on from it.
    m_resumable = m_pressHalt == halt::instructionLimit;
    stop(m_pressHalt);
    m_machineReady = false;
    say(machine_message::reloadToDoAgain);
}

void machine::showWhatPressChanged() {
    if (m_outboxBlockUsed > 0) {
        handOutboxBlock(m_outboxBlockUsed);
    }
    if (m_changes.mailboxesChanged(m_mailboxes)) {
        m_display.refreshMailboxes();
    }
    if (m_pressRead) {
        m_display.refreshInbox();
    }
    m_display.show(m_form);
}

void machine::startProgram() {
    m_display.clearOutbox();
    m_outbox.clear();
    m_printed = 0;
    m_counter = 0;
    m_calculator.load(0);
    formFromMachine();
    m_display.show(m_form);
    m_history.clear();
}

bool machine::toggleBreakpoint(std::int32_t mailbox) {
    return m_breakpoints.toggle(mailbox, std::max(m_mailboxes.size(), instruction::kChangeable));
}

void machine::stop(halt kind) {
    const bool stepping = m_press == press::step;
    m_lastHalt = kind;
    m_started = false;
    if (stepping) {
        m_machineReady = false;
    }
    switch (kind) {
        case halt::programDone:
            // Program done shows where it stopped before it says so.
            --m_counter;
            showCounter();
            say(machine_message::programDone);
            if (stepping) {
                say(machine_message::shouldBeReloaded);
            }
            break;
        case halt::instructionLimit:
            // The counter names the instruction that was not fetched.
            m_display.message(machine_message::instructionLimit,
                              messages::instructionLimit(m_maxSteps));
            break;
        default:
            // The faults speak first, while the counter still names the instruction
            // after the faulty one.
            say(messageOf(kind));
            --m_counter;
            showCounter();
            break;
    }
}

void machine::say(machine_message kind) {
    m_display.message(kind, textOf(kind, m_press == press::step));
}

// Only Step shows the calculator, after it has shown the counter, which stays the same.
void machine::showCalculator() {
    formFromMachine();
    m_display.show(m_form);
}

void machine::showCounter() {
    m_form.m_instructionCounter = m_counter;
    m_display.show(m_form);
}
