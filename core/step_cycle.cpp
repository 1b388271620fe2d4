// Step's instruction cycle: fetch, decode and execute one instruction, every change shown
// as it happens.
#include <algorithm>

#include "instruction.h"
#include "machine.h"

using namespace instruction;

// One call takes one instruction through fetch, decode() and execute(), which pass it on in
// m_instruction, m_operation and m_operand. Recording is asked about once at the start, so the
// checkpoint and the count at the end follow the same answer.
void machine::cycle() {
    const std::int32_t mailbox = m_counter;
    const bool record = recording();
    // Taken before the counter or anything else moves, so the checkpoint holds the state from
    // which this instruction starts.
    if (record && m_history.untilCheckpoint() == 0) {
        execution_history::checkpoint& saved =
            m_history.addCheckpoint(m_counter, m_number.toSigned(m_calculator.m_accumulator),
                                    m_printed, std::min(m_mailboxes.size(), kChangeable));
        std::copy_n(m_mailboxes.begin(), saved.mailboxCount, saved.mailboxes.begin());
    }
    // The cast makes a negative counter a huge number, so one comparison rejects both ends: with 3
    // mailboxes loaded, 3 and -1 are both not loaded.
    const bool loaded = static_cast<std::size_t>(mailbox) < m_mailboxes.size();
    m_instruction = loaded ? m_mailboxes[static_cast<std::size_t>(mailbox)] : 0;
    if (loaded && m_observer != nullptr &&
        m_observer->fetched(mailbox, m_instruction) == fetch_verdict::stopHere) [[unlikely]] {
        // As under Run: nothing of it executes, and the counter still names it.
        m_display.paused(pause_reason::stopped, m_counter);
        // Leaving before the counter moves and before the count means the next cycle fetches this
        // same mailbox again.
        return;
    }
    // The counter moves on, and is shown, before the instruction executes, so while it
    // executes the counter names the mailbox after its own.
    ++m_counter;
    showCounter();
    if (loaded) {
        decode();
        execute();
    } else {
        stop(halt::invalidInstruction);
    }
    // An instruction that halted the machine counts too, as does a counter that named no mailbox.
    if (record) {
        m_history.countExecuted(1);
    }
}

void machine::decode() {
    const fields decoded = instruction::decode(m_instruction);
    m_operation = decoded.operation;
    m_operand = decoded.operand;
}

void machine::execute() {
    switch (m_operation) {
        case kStop:
            // Only operand 0 ends the program normally.
            stop(m_operand == 0 ? halt::programDone : halt::invalidInstruction);
            break;
        case kAdd:
        case kSubtract:
            // The operand is checked before operandMailbox() is used, here and in the store and
            // load cases.
            if (!operandLoaded()) {
                stop(halt::invalidInstruction);
            } else if (m_operation == kAdd ? m_calculator.add(operandMailbox())
                                           : m_calculator.subtract(operandMailbox())) {
                // A true result from add or subtract means overflow, and the calculator is then
                // not shown again.
                stop(halt::calculatorOverflow);
            } else {
                showCalculator();
            }
            break;
        case kStore:
        case kStoreAddress:
            if (!operandLoaded()) {
                stop(halt::invalidInstruction);
                break;
            }
            // A store replaces the whole mailbox with the accumulator, while kStoreAddress builds
            // the new content from the old content and the accumulator.
            operandMailbox() = m_operation == kStore
                                   ? m_calculator.m_accumulator
                                   : storeAddress(operandMailbox(), m_calculator.m_accumulator);
            m_display.refreshMailboxes();
            break;
        case kLoad:
            if (!operandLoaded()) {
                stop(halt::invalidInstruction);
                break;
            }
            m_calculator.load(operandMailbox());
            showCalculator();
            break;
        case kBranch:
            branch();
            break;
        case kBranchZero:
            // Not taken: nothing at all happens, not even a show.
            if (m_calculator.zeroLight()) {
                branch();
            }
            break;
        case kBranchPositive:
            if (m_calculator.positiveLight()) {
                branch();
            }
            break;
        case kInOut:
            // Here the operand picks the action and names no mailbox, so operandLoaded() is not
            // asked.
            if (m_operand == kRead) {
                read();
            } else if (m_operand == kPrint) {
                print();
            } else {
                stop(halt::invalidInstruction);
            }
            break;
        default:
            stop(halt::invalidInstruction);
            break;
    }
}

void machine::read() {
    if (m_inbox.empty()) {
        stop(halt::inboxEmpty);
        return;
    }
    // Step Back puts it back.
    if (recording()) {
        m_history.addRead(m_inbox.front());
    }
    // The history above gets the inbox value as it was, the calculator the converted one. Both
    // must be taken before pop_front() removes it.
    const std::int32_t value = m_number.toThreeDigit(m_inbox.front());
    m_inbox.pop_front();
    m_display.refreshInbox();
    m_calculator.load(value);
    showCalculator();
}

void machine::print() {
    const std::int32_t value = m_number.toSigned(m_calculator.m_accumulator);
    if (m_keepOutbox) {
        m_outbox.push_back(value);
    }
    // Shown and counted even when m_keepOutbox is false and the value is not stored.
    m_display.appendOutbox(value);
    ++m_printed;
}

void machine::branch() {
    if (!operandLoaded()) {
        stop(halt::invalidInstruction);
        return;
    }
    // This overwrites the step that cycle() already made: a branch at mailbox 5 to mailbox 9 shows
    // 6, then 9.
    m_counter = m_operand;
    showCounter();
}

bool machine::operandLoaded() const {
    return static_cast<std::size_t>(m_operand) < m_mailboxes.size();
}
