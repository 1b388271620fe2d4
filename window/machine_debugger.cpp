#include "machine_debugger.h"

machine_debugger::slice_end machine_debugger::endOf(bool ended) const {
    if (!ended) {
        return slice_end::running;
    }
    // A press that paused leaves the machine ready; a halt does not.
    return m_cpu.machineReady() ? slice_end::paused : slice_end::halted;
}

bool machine_debugger::canContinue() const {
    return !m_cpu.running() && m_cpu.canContinue();
}

machine_debugger::slice_end machine_debugger::beginRun() {
    m_executed = 0;
    return endOf(!m_cpu.beginRun());
}

machine_debugger::slice_end machine_debugger::beginContinue() {
    m_executed = 0;
    return endOf(!m_cpu.beginContinue());
}

machine_debugger::slice_end machine_debugger::runSlice(std::uint64_t instructions) {
    const bool ended = m_cpu.runSlice(instructions);
    if (!ended) {
        m_executed += instructions;
    }
    return endOf(ended);
}

void machine_debugger::requestStop() {
    // A request made while nothing runs would stop the next press before it began.
    if (m_cpu.running()) {
        m_cpu.requestStop();
    }
}

machine_debugger::slice_end machine_debugger::continueOne() {
    if (!m_cpu.beginContinue() || m_cpu.runSlice(1)) {
        return endOf(true);
    }
    m_cpu.requestStop();
    while (!m_cpu.runSlice(1)) {
    }
    return endOf(true);
}

void machine_debugger::toggleBreakpoint(int mailbox) {
    m_cpu.toggleBreakpoint(mailbox);
}

bool machine_debugger::hasBreakpoint(int mailbox) const {
    return m_cpu.hasBreakpoint(mailbox);
}

void machine_debugger::clearBreakpoints() {
    m_cpu.clearBreakpoints();
}

std::vector<std::int32_t> machine_debugger::breakpoints() const {
    return m_cpu.breakpoints();
}

bool machine_debugger::canStepBack() const {
    return m_cpu.canStepBack();
}

void machine_debugger::stepBack() {
    m_cpu.OnStepBack();
}

bool machine_debugger::historyDropped() const {
    return m_cpu.historyDropped();
}

std::uint64_t machine_debugger::historyLimit() const {
    return m_cpu.historyCapacity();
}

const change_record& machine_debugger::lastChanges() const {
    return m_cpu.lastChanges();
}
