#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "machine.h"

// One press of Run on a freshly loaded machine, as brimlow-run makes it; shared by every
// program that must give brimlow-run's results.
struct fresh_run {
    halt halted = halt::none;
    // What the machine said of its halt; Run's closing message is not part of it.
    std::string haltMessage;
    form_variables shown;
    // The Run ended before its halt: stopped on request, or by the observer's verdict.
    bool stopped = false;
};

// What a caller that streams the outbox and may stop the run asks of it.
struct run_control {
    // Without a copy the machine keeps no printed value, and memory stays the same however
    // many there are: the display alone gets them.
    bool keepOutbox = true;
    // The display gets each printed value before the observer sees the next fetch.
    bool outboxBeforeNextFetch = false;
    // Holds the machine from just before the Run until just after it, and nothing
    // otherwise, so that a signal handler or another thread can ask it to stop.
    std::atomic<machine*>* running = nullptr;
    // Asked once the machine is lent out: a stop requested before it was.
    bool (*stopAlreadyRequested)() = nullptr;
};

// Runs the program in `mailboxes` on `inbox`, both as just loaded (the run changes them),
// for at most maxSteps instructions. The display sees what Run shows; the observer, when
// there is one, every instruction.
fresh_run runFromFreshLoad(mailbox_array& mailboxes, inbox_queue& inbox, std::uint64_t maxSteps,
                           machine_display& display, fetch_observer* observer = nullptr,
                           const run_control& control = {});
