#pragma once

#include <cstdint>
#include <vector>

#include "machine.h"

// The machine's debugging operations as the window uses them: runs in slices, breakpoints,
// Step Back and what the last action changed.
class machine_debugger {
  public:
    explicit machine_debugger(machine& cpu) : m_cpu(cpu) {}

    // Continue when the machine is ready, or after the instruction limit stopped a Run.
    bool canContinue() const;

    // A Run from mailbox 00, or a Continue from the counter; then slices until it ends.
    // running when instructions are to follow, else how the press ended at once.
    slice_end beginRun();
    slice_end beginContinue();
    slice_end runSlice(std::uint64_t instructions);
    // The press under way ends at its next slice, paused, with the machine still ready.
    void requestStop();
    // Instructions executed since the press began, as far as its slices tell.
    std::uint64_t executed() const { return m_executed; }
    // One instruction from the counter as a Continue executes it, shown in full, with
    // Run's halts and messages; then paused. For Animate.
    slice_end continueOne();

    void toggleBreakpoint(int mailbox);
    bool hasBreakpoint(int mailbox) const;
    void clearBreakpoints();
    std::vector<std::int32_t> breakpoints() const;

    bool canStepBack() const;
    void stepBack();
    // Older history than Step Back reaches was dropped.
    bool historyDropped() const;
    std::uint64_t historyLimit() const;

    const change_record& lastChanges() const;

  private:
    machine& m_cpu;
    std::uint64_t m_executed = 0;
};
