#include "fresh_run.h"

fresh_run runFromFreshLoad(mailbox_array& mailboxes, inbox_queue& inbox, std::uint64_t maxSteps,
                           machine_display& display, fetch_observer* observer) {
    machine m(mailboxes, inbox, display);
    m.setMaxSteps(maxSteps);
    m.setFetchObserver(observer);
    // Storing a line makes the machine ready; an empty file stores none, so Run finds it
    // as a fresh window does.
    if (!mailboxes.empty()) {
        m.makeReady();
    }
    m.OnRun();
    return {m.lastHalt(), m.formVariables()};
}
