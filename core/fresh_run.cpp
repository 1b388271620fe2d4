#include "fresh_run.h"

#include <utility>

namespace {

// Keeps what the machine says of its halt.
class halt_watch final : public machine_display {
  public:
    explicit halt_watch(machine_display& display) : m_display(display) {}

    void show(const form_variables& variables) override { m_display.show(variables); }
    void refreshMailboxes() override { m_display.refreshMailboxes(); }
    void refreshInbox() override { m_display.refreshInbox(); }
    void clearOutbox() override { m_display.clearOutbox(); }
    void appendOutbox(std::int32_t value) override { m_display.appendOutbox(value); }
    void appendOutboxValues(std::span<const std::int32_t> values) override {
        m_display.appendOutboxValues(values);
    }
    void message(machine_message kind, std::string_view text) override {
        if (kind != machine_message::reloadToDoAgain) {
            haltMessage = text;
        }
        m_display.message(kind, text);
    }
    void paused(pause_reason reason, std::int32_t counter) override {
        m_display.paused(reason, counter);
    }
    void removeLastOutbox(std::span<const std::int32_t> remaining) override {
        m_display.removeLastOutbox(remaining);
    }

    std::string haltMessage;

  private:
    machine_display& m_display;
};

}  // namespace

fresh_run runFromFreshLoad(mailbox_array& mailboxes, inbox_queue& inbox, std::uint64_t maxSteps,
                           machine_display& display, fetch_observer* observer,
                           const run_control& control) {
    halt_watch watched(display);
    machine m(mailboxes, inbox, watched);
    m.setMaxSteps(maxSteps);
    m.setFetchObserver(observer);
    m.setKeepOutbox(control.keepOutbox);
    m.setOutboxBeforeNextFetch(control.outboxBeforeNextFetch);
    // Storing a line makes the machine ready; an empty file stores none, so Run finds it
    // as a fresh window does.
    if (!mailboxes.empty()) {
        m.makeReady();
    }
    if (control.running != nullptr) {
        control.running->store(&m);
    }
    if (control.stopAlreadyRequested != nullptr && control.stopAlreadyRequested()) {
        m.requestStop();
    }
    m.OnRun();
    if (control.running != nullptr) {
        control.running->store(nullptr);
    }
    // A fresh machine has no breakpoints: a Run that ends without a halt was stopped.
    return {m.lastHalt(), std::move(watched.haltMessage), m.formVariables(),
            m.lastHalt() == halt::none};
}
