/*
 * Runs one machine from a fresh load to the point where it halts or pauses, on the caller's own
 * mailboxes and inbox. The caller's display sits behind a wrapper that forwards each call and
 * remembers a pause, which is how the result can tell a stopped run from a halted one.
 */
#include "fresh_run.h"

namespace {

// Notes that the Run paused, which only a stop request makes it do here.
class pause_watch final : public machine_display {
  public:
    explicit pause_watch(machine_display& display) : m_display(display) {}

    void show(const form_variables& variables) override { m_display.show(variables); }
    void refreshMailboxes() override { m_display.refreshMailboxes(); }
    void refreshInbox() override { m_display.refreshInbox(); }
    void clearOutbox() override { m_display.clearOutbox(); }
    void appendOutbox(std::int32_t value) override { m_display.appendOutbox(value); }
    void appendOutboxValues(std::span<const std::int32_t> values) override {
        m_display.appendOutboxValues(values);
    }
    void message(machine_message kind, std::string_view text) override {
        m_display.message(kind, text);
    }
    void paused(pause_reason reason, std::int32_t counter) override {
        paused_ = true;
        m_display.paused(reason, counter);
    }
    void removeLastOutbox(std::span<const std::int32_t> remaining) override {
        m_display.removeLastOutbox(remaining);
    }

    // Set by the first pause and never cleared, so it can still be read after OnRun has returned.
    bool paused_ = false;

  private:
    machine_display& m_display;
};

}  // namespace

fresh_run runFromFreshLoad(mailbox_array& mailboxes, inbox_queue& inbox, std::uint64_t maxSteps,
                           machine_display& display, fetch_observer* observer,
                           const run_control& control) {
    pause_watch watched(display);
    machine m(mailboxes, inbox, watched);
    m.setMaxSteps(maxSteps);
    m.setFetchObserver(observer);
    m.setKeepOutbox(control.keepOutbox);
    // Storing a line makes the machine ready; an empty file stores none, so Run finds it
    // as a fresh window does.
    if (!mailboxes.empty()) {
        m.makeReady();
    }
    if (control.running != nullptr) {
        control.running->store(&m);
    }
    // Asked only after the pointer is stored: a signal that came earlier found no machine to stop
    // and is caught here, while a later one reaches the machine through the pointer.
    if (control.stopAlreadyRequested != nullptr && control.stopAlreadyRequested()) {
        m.requestStop();
    }
    m.OnRun();
    // Withdrawn while m still exists, as a signal handler may load the pointer at any moment.
    if (control.running != nullptr) {
        control.running->store(nullptr);
    }
    return {m.lastHalt(), m.formVariables(), watched.paused_};
}
