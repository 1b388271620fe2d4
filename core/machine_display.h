#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "messages.h"

// The form's fields as the cycle last set them; `show` hands all four to the screen.
struct form_variables {
    std::int32_t m_calculatorDisplay = 0;
    bool m_zeroLight = false;
    bool m_positiveLight = false;
    std::int32_t m_instructionCounter = 0;

    bool operator==(const form_variables&) const = default;
};

// Why a press stopped before an instruction with the machine still ready.
enum class pause_reason {
    breakpoint,  // the next mailbox has a breakpoint
    stopped,     // a stop request, or a fetch observer's stopHere
};

// Everything the instruction cycle may do to the screen. The window draws it; tests
// record it; the console runner prints part of it.
//
// Step tells the display about every instruction. Run and Continue tell it only what is
// visible when they end, since nothing is drawn before: the values printed come in blocks
// while they run (one block each time a bounded buffer fills, the rest at the end), then
// each list that changed is refreshed once and the fields are shown, all before the halt's
// messages or the pause.
class machine_display {
  public:
    virtual ~machine_display() = default;

    virtual void show(const form_variables& variables) = 0;
    // The lists are rebuilt from the document's arrays, which the display can read.
    virtual void refreshMailboxes() = 0;
    virtual void refreshInbox() = 0;
    virtual void clearOutbox() = 0;
    virtual void appendOutbox(std::int32_t value) = 0;
    // Values printed in a row, in order.
    virtual void appendOutboxValues(std::span<const std::int32_t> values) {
        for (const std::int32_t value : values) {
            appendOutbox(value);
        }
    }
    // Modal: returns once the user has closed it.
    virtual void message(machine_message kind, std::string_view text) = 0;
    // A Run or Continue (or a Step, at an observer's stopHere) stopped before executing
    // mailbox `counter`; the machine is still ready, so Step and Continue go on from there.
    // Not modal.
    virtual void paused(pause_reason, std::int32_t /*counter*/) {}
    // Step Back took the last printed value off the outbox; `remaining` is the outbox the
    // machine keeps (empty when it keeps no copy).
    virtual void removeLastOutbox(std::span<const std::int32_t> remaining) {
        clearOutbox();
        appendOutboxValues(remaining);
    }
};

// A display that draws nothing, for runs that only want the result.
class null_display : public machine_display {
  public:
    void show(const form_variables&) override {}
    void refreshMailboxes() override {}
    void refreshInbox() override {}
    void clearOutbox() override {}
    void appendOutbox(std::int32_t) override {}
    void appendOutboxValues(std::span<const std::int32_t>) override {}
    void message(machine_message, std::string_view) override {}
    void removeLastOutbox(std::span<const std::int32_t>) override {}
};
