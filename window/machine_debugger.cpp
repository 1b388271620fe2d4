#include "machine_debugger.h"

// The machine does not offer its debugging operations yet: nothing here is available,
// and every operation leaves the machine as it is.

bool machine_debugger::available() const {
    return false;
}

bool machine_debugger::canContinue() const {
    return false;
}

machine_debugger::slice_end machine_debugger::beginRun() {
    m_executed = 0;
    return slice_end::halted;
}

machine_debugger::slice_end machine_debugger::beginContinue() {
    m_executed = 0;
    return slice_end::halted;
}

machine_debugger::slice_end machine_debugger::runSlice(std::uint64_t) {
    return slice_end::halted;
}

void machine_debugger::requestStop() {}

machine_debugger::slice_end machine_debugger::continueOne() {
    return slice_end::halted;
}

void machine_debugger::toggleBreakpoint(int) {}

bool machine_debugger::hasBreakpoint(int) const {
    return false;
}

void machine_debugger::clearBreakpoints() {}

std::vector<int> machine_debugger::breakpoints() const {
    return {};
}

bool machine_debugger::canStepBack() const {
    return false;
}

void machine_debugger::stepBack() {}

bool machine_debugger::historyDropped() const {
    return false;
}

std::uint64_t machine_debugger::historyLimit() const {
    return 0;
}

machine_debugger::changes machine_debugger::lastChanges() const {
    (void)m_cpu;
    return {};
}
