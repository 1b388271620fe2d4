#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "brimlow_doc.h"
#include "machine.h"
#include "session_view.h"
#include "source_lines.h"
#include "status_texts.h"

// The machine on the document's arrays, driven the way a learner debugs a program: the
// form's Step and Run, Continue, Step Back, breakpoints and Animate, with the status line
// saying what happened. A Run, Continue or Animate that takes longer than a moment goes
// on in slices, each asked for from the view with wakeAfter, so that the front end stays
// alive meanwhile.
class debug_session {
  public:
    // How long a press may run before it goes on in slices, and how long one slice runs.
    static constexpr int kPressBudgetMs = 100;
    static constexpr int kSliceBudgetMs = 25;

    debug_session(CBrimlowDoc& document, session_view& view, const session_clock& clock);
    ~debug_session();
    debug_session(const debug_session&) = delete;
    debug_session& operator=(const debug_session&) = delete;

    machine& cpu() { return m_cpu; }
    const machine& cpu() const { return m_cpu; }

    // The form's buttons. Step executes one instruction; Run goes on in slices when the
    // machine is ready and nothing runs, else it is the machine's own Run.
    void pressStep();
    void pressRun();
    // The form's fields as the machine holds them go to the view.
    void showForm();

    // A disabled command does nothing.
    void execute(session_command command);
    bool isEnabled(session_command command) const;
    command_states commandStates() const;
    session_mode mode() const { return m_mode; }

    // Ends a run in slices or an animation, the machine still ready: before a file is
    // loaded, and when the front end closes.
    void stopRunning();
    // The view's answer to wakeAfter; a wake that nothing waits for does nothing.
    void wake();

    // Animate's instructions a second, kept within its range.
    void setSpeed(int instructionsPerSecond);
    int speed() const { return m_speed; }

    // A click on a mailbox row or on a line of the source; a line that fills no mailbox
    // does nothing.
    void toggleBreakpointAt(int mailbox);
    void toggleBreakpointAtLine(int line);
    // The mailbox that Toggle Breakpoint acts on, or -1.
    int breakpointTarget() const;

    // The source beside the machine file as it is now shown, and the mailbox of each line.
    void setSourceLines(source_lines lines);
    const source_lines& sourceLines() const { return m_sourceLines; }

  private:
    class display_relay;

    void begin(session_mode kind, bool fromStart);
    // Runs slices until the run ends or the budget is spent; true when it ended.
    bool runFor(int budgetMs);
    void animationTick();
    int animationInterval() const;
    // One instruction from the counter as a Continue executes it, shown in full; then
    // paused. A tick of Animate.
    slice_end continueOne();
    void ended(slice_end end);
    void afterPress(bool halted);
    void stepBack();
    void clearBreakpoints();

    void counterShown(std::int32_t counter);
    void showChanges();
    void showBreakpoints();
    void showStates();
    void reportHalt();
    void reportPause();
    std::optional<source_place> placeOf(int mailbox) const;

    CBrimlowDoc& m_document;
    session_view& m_view;
    const session_clock& m_clock;
    std::unique_ptr<display_relay> m_display;
    machine m_cpu;
    source_lines m_sourceLines;
    std::int32_t m_shownCounter = 0;

    session_mode m_mode = session_mode::idle;
    int m_speed;
    std::uint64_t m_chunk = 1 << 16;
    // Instructions executed since the press began, as far as its slices tell.
    std::uint64_t m_executed = 0;
    // Instructions animated, and how many of them before the pace last started, when.
    std::uint64_t m_animated = 0;
    std::uint64_t m_paceBase = 0;
    std::int64_t m_paceStart = 0;
};
