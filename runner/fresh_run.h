#pragma once

#include <cstdint>

#include "machine.h"

// One press of Run on a freshly loaded machine, as brimlow-run makes it; shared by every
// program that must give brimlow-run's results.
struct fresh_run {
    halt halted = halt::none;
    form_variables shown;
};

// Runs the program in `mailboxes` on `inbox`, both as just loaded (the run changes them),
// for at most maxSteps instructions. The display sees what Run shows; the observer, when
// there is one, every instruction.
fresh_run runFromFreshLoad(mailbox_array& mailboxes, inbox_queue& inbox, std::uint64_t maxSteps,
                           machine_display& display, fetch_observer* observer = nullptr);
