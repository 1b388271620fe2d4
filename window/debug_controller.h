#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "framework/commands.h"
#include "machine_debugger.h"
#include "status_texts.h"

class CBrimlowView;

// The Debug menu's machine commands: Continue, Step, Step Back, the breakpoints, Animate,
// Pause and Stop, and every Run, Continue or Animate that takes longer than a moment,
// which runs in slices between which the window stays alive.
class debug_controller final : public QObject, public command_target {
    Q_OBJECT

  public:
    enum class mode { idle, running, animating };

    debug_controller(CBrimlowView& view, machine& cpu);
    ~debug_controller() override;

    // Takes the commands of the Debug menu that act on the machine; a disabled one does
    // nothing.
    bool OnCmdMsg(unsigned id) override;
    bool isEnabled(unsigned id) const;

    // The form's Run: true when the run was started here, in slices.
    bool startRun();
    // Ends a run in slices or an animation, the machine still ready; before a file is
    // loaded and when the window closes.
    void stopRunning();

    mode currentMode() const { return m_mode; }
    machine_debugger& debugger() { return m_debugger; }

    void setSpeed(int instructionsPerSecond);
    int speed() const { return m_speed; }

    // A double-click on a mailbox row, or a click in the source's margin.
    void toggleBreakpointAt(int mailbox);
    // The mailbox that Toggle Breakpoint acts on, or -1.
    void setBreakpointTarget(std::function<int()> target) { m_target = std::move(target); }
    // The source line of a mailbox, for the status bar; none without a source.
    void setPlaceOf(std::function<std::optional<source_place>(int mailbox)> placeOf) {
        m_placeOf = std::move(placeOf);
    }

    // How long a press may run before it goes on in slices, and how long one slice runs.
    static constexpr int kPressBudgetMs = 100;
    static constexpr int kSliceBudgetMs = 25;

  signals:
    // Enabled states may have changed.
    void stateChanged();
    void statusMessage(const QString& text);
    void breakpointsChanged();

  private:
    void OnContinue();
    void OnDebugStep();
    void OnStepBack();
    void OnToggleBreakpoint();
    void OnClearBreakpoints();
    void OnAnimate();

    void begin(mode kind, bool fromStart);
    // Runs slices until the run ends or the budget is spent; true when it ended.
    bool runFor(int budgetMs);
    void nextSlice();
    void animationTick();
    void ended(slice_end end);
    void showChanges();
    void reportHalt();
    void reportPause();
    void afterPress(bool halted);
    std::optional<source_place> placeOf(int mailbox) const;

    CBrimlowView& m_view;
    machine& m_cpu;
    machine_debugger m_debugger;
    mode m_mode = mode::idle;
    int m_speed;
    std::uint64_t m_chunk = 1 << 16;
    QTimer m_sliceTimer;
    QTimer m_animateTimer;
    QElapsedTimer m_animateClock;
    // Instructions animated, and how many of them before the clock last started.
    std::uint64_t m_animated = 0;
    std::uint64_t m_paceBase = 0;
    std::function<int()> m_target;
    std::function<std::optional<source_place>(int)> m_placeOf;
};
