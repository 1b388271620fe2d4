/*
 * Passes the window's debugging actions on to the machine, which holds the breakpoints, the
 * history and the state of a run. A press starts with beginRun or beginContinue, which set the
 * count to zero, and goes on with runSlice for as long as that returns running.
 */
#include "machine_debugger.h"

bool machine_debugger::canContinue() const {
    return !m_cpu.running() && m_cpu.canContinue();
}

slice_end machine_debugger::beginRun() {
    m_executed = 0;
    return m_cpu.beginRun();
}

slice_end machine_debugger::beginContinue() {
    m_executed = 0;
    return m_cpu.beginContinue();
}

slice_end machine_debugger::runSlice(std::uint64_t instructions) {
    const slice_end end = m_cpu.runSlice(instructions);
    // The slice that ends a press is not counted, since its end does not tell how many
    // instructions it executed.
    if (end == slice_end::running) {
        m_executed += instructions;
    }
    return end;
}

void machine_debugger::requestStop() {
    // A request made while nothing runs would stop the next press before it began.
    if (m_cpu.running()) {
        m_cpu.requestStop();
    }
}

slice_end machine_debugger::continueOne() {
    if (const slice_end start = m_cpu.beginContinue(); start != slice_end::running) {
        return start;
    }
    if (const slice_end end = m_cpu.runSlice(1); end != slice_end::running) {
        return end;
    }
    // The instruction is done but the press is still open: the stop makes the slices below end it.
    m_cpu.requestStop();
    slice_end end;
    while ((end = m_cpu.runSlice(1)) == slice_end::running) {
    }
    return end;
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
    m_cpu.stepBack();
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
