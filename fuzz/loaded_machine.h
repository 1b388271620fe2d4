#pragma once

#include <cstdint>

#include "machine.h"

// A machine over its own copies of a program and an inbox, stopped after `steps`
// instructions and drawing on a Display of its own.
template <class Display>
struct loaded_machine {
    loaded_machine(const mailbox_array& program, const inbox_queue& input, std::uint64_t steps)
        : mailboxes(program), inbox(input), m(mailboxes, inbox, display) {
        m.setMaxSteps(steps);
        // As the document's updates do: only a stored line makes the machine ready.
        if (!mailboxes.empty()) {
            m.makeReady();
        }
    }

    // Where a press leaves the machine: its arrays, outbox, counter, calculator and fields.
    bool sameStateAs(const loaded_machine& other) const {
        return mailboxes == other.mailboxes && inbox == other.inbox &&
               m.outbox() == other.m.outbox() && m.counter() == other.m.counter() &&
               m.calc().m_accumulator == other.m.calc().m_accumulator &&
               m.calc().m_zero == other.m.calc().m_zero &&
               m.calc().m_positive == other.m.calc().m_positive &&
               m.formVariables() == other.m.formVariables();
    }

    mailbox_array mailboxes;
    inbox_queue inbox;
    Display display;
    machine m;
};
