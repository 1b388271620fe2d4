// Step Back over the history (history.h): back to the checkpoint before the instruction
// to undo, then the run loop again, showing nothing, up to that instruction.
#include <algorithm>

#include "machine.h"

void machine::stepBack() {
    if (!canStepBack()) {
        return;
    }
    m_changes.begin(m_form, m_mailboxes);
    const std::size_t inboxBefore = m_inbox.size();
    const std::uint64_t printedBefore = m_printed;
    const std::uint64_t target = m_history.executed() - 1;
    inbox_queue readSince;
    const execution_history::checkpoint& saved = m_history.rewindTo(target, readSince);
    std::copy_n(saved.mailboxes.begin(), std::min(saved.mailboxCount, m_mailboxes.size()),
                m_mailboxes.begin());
    m_calculator.takeResult(saved.result);
    m_counter = saved.counter;
    m_inbox.insert(m_inbox.begin(), readSince.begin(), readSince.end());
    m_printed = saved.printed;
    if (m_keepOutbox && m_outbox.size() > saved.printed) {
        m_outbox.resize(static_cast<std::size_t>(saved.printed));
    }
    replay(target - saved.executed);

    m_machineReady = true;
    m_started = true;
    m_resumable = false;
    m_lastHalt = halt::none;
    formFromMachine();
    if (m_printed < printedBefore) {
        m_display.removeLastOutbox(m_outbox);
    }
    if (m_changes.mailboxesChanged(m_mailboxes)) {
        m_display.refreshMailboxes();
    }
    if (m_inbox.size() != inboxBefore) {
        m_display.refreshInbox();
    }
    m_display.show(m_form);
    m_changes.end(m_form, m_mailboxes);
}

// The fast loop's own result for the same state and inbox values is what Step and Run
// left.
void machine::replay(std::uint64_t instructions) {
    if (instructions == 0) {
        return;
    }
    m_replaying = true;
    m_pressLeft = instructions;
    m_pressFirst = false;
    loadRunMailboxes();
    runInstructions(UINT64_MAX);
    if (m_outboxBlockUsed > 0) {
        handOutboxBlock(m_outboxBlockUsed);
    }
    m_replaying = false;
}

void machine::setHistoryEnabled(bool enabled) {
    if (enabled == m_historyEnabled) {
        return;
    }
    m_historyEnabled = enabled;
    m_history.clear();
}
