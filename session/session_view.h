#pragma once

// What a front end gives a debugging session: a view that draws what the session decides,
// and a clock. The machine draws through the same view, as through any machine_display.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine.h"

// The debugging commands; a front end maps its own menu items and keys to these.
enum class session_command {
    continueRun,
    step,
    stepBack,
    toggleBreakpoint,
    clearBreakpoints,
    animate,
    pause,
    stop,
};
inline constexpr std::size_t kSessionCommands = 8;

// Idle, or a Run or Continue going on in slices, or Animate.
enum class session_mode { idle, running, animating };

// Which commands can be chosen now, and the form's own two buttons.
struct command_states {
    std::array<bool, kSessionCommands> enabled{};
    bool step = false;  // the form's Step
    bool run = false;   // the form's Run

    bool isEnabled(session_command command) const {
        return enabled[static_cast<std::size_t>(command)];
    }
    bool operator==(const command_states&) const = default;
};

// What the user has chosen on the screen, for Toggle Breakpoint.
struct view_selection {
    bool sourceFocused = false;  // the source has the keyboard focus
    int sourceLine = 0;          // the line of its text cursor, from 1
    int mailboxRow = -1;         // the selected mailbox row, or -1
};

// Monotonic time, for pacing runs and Animate.
class session_clock {
  public:
    virtual ~session_clock() = default;
    virtual std::int64_t milliseconds() const = 0;
};

class session_view : public machine_display {
  public:
    // What just happened, in the status line; empty to clear it.
    virtual void showStatus(std::string_view text) = 0;
    // What the last action changed, marked until the next.
    virtual void showChanges(const change_record& changes) = 0;
    // The mailboxes with a breakpoint, ascending, and their source lines.
    virtual void showBreakpoints(const std::vector<int>& mailboxes,
                                 const std::vector<int>& lines) = 0;
    // The source line of the counter's mailbox, or 0.
    virtual void showCurrentLine(int line) = 0;
    virtual void showCommandStates(const command_states& states) = 0;
    virtual view_selection selection() const = 0;
    // Brings the screen up to date with what was shown so far.
    virtual void flush() {}
    // Asks for one call of the session's wake() after this many milliseconds; a later
    // request takes the place of one not yet answered.
    virtual void wakeAfter(int milliseconds) = 0;
};
