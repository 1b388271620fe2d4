#pragma once

#include <cstdint>
#include <vector>

#include "machine.h"

// The machine's debugging operations as the window uses them: runs in slices, breakpoints,
// Step Back and what the last action changed. While the machine does not offer them,
// available() is false and the commands that need them stay disabled.
class machine_debugger {
  public:
    enum class slice_end {
        running,  // more to do: call runSlice again
        halted,   // a halt, with its messages shown as under Run
        paused,   // before a mailbox with a breakpoint, or at a stop request
    };

    struct changes {
        std::vector<int> mailboxes;
        bool calculator = false;
        bool zeroLight = false;
        bool positiveLight = false;
    };

    explicit machine_debugger(machine& cpu) : m_cpu(cpu) {}

    bool available() const;

    // A Run from mailbox 00, or a Continue from the counter; then slices until it ends.
    void beginRun();
    void beginContinue();
    slice_end runSlice(std::uint64_t instructions);
    // The next slice ends at once, paused, with the machine still ready.
    void requestStop();
    // Instructions executed since the run began.
    std::uint64_t executed() const;

    void toggleBreakpoint(int mailbox);
    bool hasBreakpoint(int mailbox) const;
    void clearBreakpoints();
    std::vector<int> breakpoints() const;

    bool canStepBack() const;
    void stepBack();
    // Older history than Step Back reaches was dropped.
    bool historyDropped() const;
    std::uint64_t historyLimit() const;

    changes lastChanges() const;

  private:
    machine& m_cpu;
};
