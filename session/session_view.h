#pragma once

// What a front end gives a debugging session: a view that draws what the session decides,
// and a clock. The machine draws through the same view, as through any machine_display.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembly_messages.h"
#include "case_runs.h"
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
    reassemble,
};
inline constexpr std::size_t kSessionCommands = 9;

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

// The source beside the machine file, as it is to be shown.
struct source_listing {
    std::string path;  // where it is read from, for a front end that watches it
    std::string name;  // its file name
    std::string text;  // as shown: lines end at a line feed
    // Index line - 1: the mailbox the line fills, or -1; empty when no line is the loaded
    // program's (after a failed reassembly).
    std::vector<int> lineMailboxes;
};

// Monotonic time, for pacing runs and Animate.
class session_clock {
  public:
    virtual ~session_clock() = default;
    virtual std::int64_t milliseconds() const = 0;
};

class session_view : public machine_display {
  public:
    // Modal: returns once the user has closed it.
    virtual void showMessage(std::string_view text) = 0;
    // An open-file dialog; the filter is "Name (*.ext)|*.ext|...||". The chosen path, or
    // nothing when the user cancels.
    virtual std::optional<std::string> chooseFile(const std::string& filter,
                                                  const std::string& initialName,
                                                  bool mustExist) = 0;
    // Modal: every case of a run with its verdict; the case the user chose to load, if any.
    virtual std::optional<std::size_t> showTestResults(const case_run& run) = 0;
    // Work that keeps the user waiting begins or ends.
    virtual void showBusy(bool) {}

    // What just happened, in the status line; empty to clear it.
    virtual void showStatus(std::string_view text) = 0;
    // The loaded files with their sizes; empty before any.
    virtual void showFiles(std::string_view text) = 0;
    // What the last action changed, marked until the next.
    virtual void showChanges(const change_record& changes) = 0;
    // The mailboxes with a breakpoint, ascending, and their source lines.
    virtual void showBreakpoints(const std::vector<int>& mailboxes,
                                 const std::vector<int>& lines) = 0;
    // The source line of the counter's mailbox, or 0.
    virtual void showCurrentLine(int line) = 0;
    virtual void showCommandStates(const command_states& states) = 0;
    // The source beside the machine file, or none. Clearing the assembly messages comes
    // just before either.
    virtual void showSource(const source_listing& source) = 0;
    virtual void clearSource() = 0;
    // The shown source was saved after the machine file was written. Comes last after
    // every change of the source or of the assembly messages.
    virtual void showSourceNewer(bool newer) = 0;
    // A failed reassembly's messages under their heading; each lists as listedText says.
    virtual void showAssemblyMessages(std::string_view heading,
                                      const std::vector<assembly_message>& messages) = 0;
    virtual void clearAssemblyMessages() = 0;
    virtual view_selection selection() const = 0;
    // Brings the screen up to date with what was shown so far.
    virtual void flush() {}
    // Asks for one call of the session's wake() after this many milliseconds; a later
    // request takes the place of one not yet answered.
    virtual void wakeAfter(int milliseconds) = 0;
    // Something besides the session has asked the front end for its time lately: the
    // user's input, a screen reader's questions. A run then leaves it room between slices.
    virtual bool othersAsking() const { return false; }
};
