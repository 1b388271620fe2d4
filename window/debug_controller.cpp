/*
 * Runs the machine for the window without blocking it for long, and turns each outcome into
 * signals and status text. begin() sets the mode and starts a run or an animation; nextSlice() and
 * animationTick() carry it on from their timers, and ended() brings either back to idle. m_mode
 * decides which commands are enabled and whether a timer's call still counts, so it has to change
 * together with the timers.
 */
#include "debug_controller.h"

#include <algorithm>

#include "brimlow_view.h"
#include "framework/settings.h"
#include "resource.h"
#include "session_texts.h"
#include "status_texts.h"

namespace {

// A chunk of instructions between two looks at the clock: big enough to cost nothing,
// small enough to keep to the budget.
constexpr std::uint64_t kSmallestChunk = 1 << 10;
// m_chunk starts at 65,536 and is only doubled or halved between these two bounds, so it stays a
// power of two.
constexpr std::uint64_t kLargestChunk = 1 << 24;
constexpr int kChunkTargetMs = 5;
// Animate catches up at most this many instructions in one tick.
constexpr std::uint64_t kMostPerTick = 50;

}  // namespace

debug_controller::debug_controller(CBrimlowView& view, machine& cpu)
    : m_view(view), m_cpu(cpu), m_debugger(cpu), m_speed(window_choices::kDefaultSpeed) {
    // A single shot without an interval lets the event loop handle waiting input before the next
    // slice. It has to be started again after each slice that leaves the run unfinished.
    m_sliceTimer.setSingleShot(true);
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &debug_controller::nextSlice);
    m_animateTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_animateTimer, &QTimer::timeout, this, &debug_controller::animationTick);
    connect(&m_view, &CBrimlowView::pressFinished, this, &debug_controller::afterPress);
}

debug_controller::~debug_controller() = default;

// The result tells whether the command belongs here, not whether it was carried out: a disabled
// one gives true as well, and false leaves the id to another target.
bool debug_controller::OnCmdMsg(unsigned id) {
    // Pause and Stop both end the run under way; they differ in when they are enabled.
    static constexpr command_entry<debug_controller> kMessageMap[] = {
        {ID_DEBUG_CONTINUE, &debug_controller::OnContinue},
        {ID_DEBUG_STEP, &debug_controller::OnDebugStep},
        {ID_DEBUG_STEP_BACK, &debug_controller::OnStepBack},
        {ID_DEBUG_TOGGLE_BREAKPOINT, &debug_controller::OnToggleBreakpoint},
        {ID_DEBUG_CLEAR_BREAKPOINTS, &debug_controller::OnClearBreakpoints},
        {ID_DEBUG_ANIMATE, &debug_controller::OnAnimate},
        {ID_DEBUG_PAUSE, &debug_controller::stopRunning},
        {ID_DEBUG_STOP, &debug_controller::stopRunning},
    };
    const auto* entry = std::ranges::find(kMessageMap, id, &command_entry<debug_controller>::id);
    if (entry == std::ranges::end(kMessageMap)) {
        return false;
    }
    // A key reaches a disabled command too; it does nothing then.
    if (isEnabled(id)) {
        (this->*entry->handler)();
    }
    return true;
}

bool debug_controller::isEnabled(unsigned id) const {
    switch (id) {
        case ID_DEBUG_CONTINUE:
        case ID_DEBUG_ANIMATE:
            return m_debugger.canContinue() && m_mode == mode::idle;
        // Step and Step Back stay enabled during an animation, because their handlers end it
        // first.
        case ID_DEBUG_STEP:
            return m_mode != mode::running;
        case ID_DEBUG_STEP_BACK:
            return m_mode != mode::running && m_debugger.canStepBack();
        // OnToggleBreakpoint() calls m_target without testing it and relies on this check having
        // passed in OnCmdMsg().
        case ID_DEBUG_TOGGLE_BREAKPOINT:
            return m_target && m_target() >= 0;
        case ID_DEBUG_CLEAR_BREAKPOINTS:
            return !m_debugger.breakpoints().empty();
        case ID_DEBUG_PAUSE:
            return m_mode == mode::animating;
        case ID_DEBUG_STOP:
            return m_mode != mode::idle;
        default:
            return false;
    }
}

void debug_controller::setSpeed(int instructionsPerSecond) {
    m_speed = std::clamp(instructionsPerSecond, window_choices::kSlowestSpeed,
                         window_choices::kFastestSpeed);
    // A new speed starts a new count of what is due. Without that, going from 10 to 100 a second
    // after 5 seconds would make 500 due against 50 done, and the next ticks would rush to catch
    // up.
    if (m_mode == mode::animating) {
        m_animateTimer.setInterval(std::max(1, 1000 / m_speed));
        m_paceBase = m_animated;
        m_animateClock.restart();
    }
}

// True means only that the run was begun here; a short one has already ended by the time this
// returns.
bool debug_controller::startRun() {
    if (!m_cpu.machineReady() || m_mode != mode::idle) {
        // The form's own Run, with its messages, as it always was.
        return false;
    }
    begin(mode::running, true);
    return true;
}

void debug_controller::OnContinue() {
    begin(mode::running, false);
}

void debug_controller::OnAnimate() {
    begin(mode::animating, false);
}

// Expects the idle mode, which both callers' checks ensure. A run gets its first slices within
// this call, while an animation only sets its clock and waits for the first tick.
void debug_controller::begin(mode kind, bool fromStart) {
    m_view.showChanged({});
    m_mode = kind;
    if (kind == mode::animating) {
        // Each tick is a Continue of its own, paused after one instruction.
        m_animated = 0;
        m_paceBase = 0;
        m_animateTimer.setInterval(std::max(1, 1000 / m_speed));
        m_animateClock.start();
        m_animateTimer.start();
        emit stateChanged();
        emit statusMessage(
            QString::fromStdString(fillIn(session_texts::kAnimatingFormat, {countText(0)})));
        return;
    }
    const slice_end start = fromStart ? m_debugger.beginRun() : m_debugger.beginContinue();
    // A start that does not answer running is already over, so it is reported without any slice.
    if (start != slice_end::running) {
        ended(start);
        return;
    }
    // Most runs end within the press, exactly as an uninterrupted one.
    if (runFor(kPressBudgetMs)) {
        return;
    }
    // The mode changed earlier, but the signal waits until the run is known to outlast the press;
    // a shorter run sends its one signal from ended().
    emit stateChanged();
    emit statusMessage(QString::fromStdString(
        fillIn(session_texts::kRunningFormat, {countText(m_debugger.executed())})));
    m_sliceTimer.start();
}

// The clock is read only between chunks, so at least one chunk runs and the budget can be overrun
// by the length of the last one. The tuned m_chunk is kept for later slices and runs.
bool debug_controller::runFor(int budgetMs) {
    QElapsedTimer clock;
    clock.start();
    while (true) {
        QElapsedTimer chunkClock;
        chunkClock.start();
        const slice_end end = m_debugger.runSlice(m_chunk);
        if (end != slice_end::running) {
            ended(end);
            return true;
        }
        const qint64 spent = chunkClock.elapsed();
        // In whole milliseconds, a chunk that took 0 or 1 is doubled and one that took 11 or more
        // is halved; from 2 to 10 the size stays.
        if (spent < kChunkTargetMs / 2) {
            m_chunk = std::min(kLargestChunk, m_chunk * 2);
        } else if (spent > kChunkTargetMs * 2) {
            m_chunk = std::max(kSmallestChunk, m_chunk / 2);
        }
        if (clock.elapsed() >= budgetMs) {
            return false;
        }
    }
}

void debug_controller::nextSlice() {
    // A timeout that comes after the run has ended must not start the machine again.
    if (m_mode != mode::running) {
        return;
    }
    if (!runFor(kSliceBudgetMs)) {
        emit statusMessage(QString::fromStdString(
            fillIn(session_texts::kRunningFormat, {countText(m_debugger.executed())})));
        m_sliceTimer.start();
    }
}

void debug_controller::animationTick() {
    if (m_mode != mode::animating) {
        return;
    }
    // What is due follows the clock, not the number of ticks, so a late tick makes up for lost
    // time. At 40 a second, 500 ms make 20 due; with 17 done since m_paceBase, this tick runs 3.
    const std::uint64_t due = static_cast<std::uint64_t>(m_animateClock.elapsed()) *
                              static_cast<std::uint64_t>(m_speed) / 1000;
    const std::uint64_t done = m_animated - m_paceBase;
    // The comparison keeps the unsigned difference from wrapping when more is done than due. Even
    // an early tick runs one instruction.
    const std::uint64_t count =
        std::clamp<std::uint64_t>(due > done ? due - done : 0, 1, kMostPerTick);
    for (std::uint64_t i = 0; i < count; ++i) {
        // A tick's instruction is the first of its press, which a breakpoint never stops:
        // the animation stops before it here, as a Continue would.
        if (m_animated > 0 && m_debugger.hasBreakpoint(m_cpu.counter())) {
            ended(slice_end::paused);
            return;
        }
        // Run's limit, counted over the whole animation.
        if (m_animated == m_cpu.maxSteps()) {
            ended(slice_end::paused);
            // Sent after ended(), whose own pause message would otherwise replace it.
            emit statusMessage(QString::fromStdString(
                fillIn(session_texts::kAnimateLimit, {countText(m_animated)})));
            return;
        }
        const slice_end end = m_debugger.continueOne();
        ++m_animated;
        // Paused is the normal answer after one instruction; any other ends the animation and is
        // reported as a halt.
        if (end != slice_end::paused) {
            ended(end);
            return;
        }
    }
    // The window is brought up to date once a tick, not once for each of its instructions.
    showChanges();
    m_view.flushDisplay();
    emit statusMessage(
        QString::fromStdString(fillIn(session_texts::kAnimatingFormat, {countText(m_animated)})));
}

// The mode and the timers are settled before anything is shown or emitted, so whoever handles the
// signals already finds the controller idle.
void debug_controller::ended(slice_end end) {
    m_mode = mode::idle;
    m_animateTimer.stop();
    m_sliceTimer.stop();
    showChanges();
    if (end == slice_end::paused) {
        reportPause();
    } else {
        reportHalt();
    }
    emit stateChanged();
}

void debug_controller::stopRunning() {
    if (m_mode == mode::running) {
        // The request is made first and then one more slice is run, whose result tells ended()
        // whether to report a pause or a halt.
        m_debugger.requestStop();
        ended(m_debugger.runSlice(1));
    } else if (m_mode == mode::animating) {
        // Between two ticks no press is under way: the machine stands paused already.
        ended(slice_end::paused);
    }
}

void debug_controller::OnDebugStep() {
    stopRunning();
    m_view.OnStep();
}

void debug_controller::OnStepBack() {
    stopRunning();
    m_debugger.stepBack();
    showChanges();
    m_view.flushDisplay();
    // When older steps were dropped, running out of history does not mean being back at the start,
    // so the message gives the limit instead of the place.
    if (m_debugger.historyDropped() && !m_debugger.canStepBack()) {
        emit statusMessage(QString::fromStdString(
            fillIn(session_texts::kHistoryDropped, {countText(m_debugger.historyLimit())})));
    } else {
        emit statusMessage(
            QString::fromStdString(backStatus(m_cpu.counter(), placeOf(m_cpu.counter()))));
    }
    emit stateChanged();
}

void debug_controller::OnToggleBreakpoint() {
    toggleBreakpointAt(m_target());
}

void debug_controller::toggleBreakpointAt(int mailbox) {
    // A negative mailbox means that there is none to act on, and nothing is emitted.
    if (mailbox >= 0) {
        m_debugger.toggleBreakpoint(mailbox);
        emit breakpointsChanged();
        emit stateChanged();
    }
}

void debug_controller::OnClearBreakpoints() {
    m_debugger.clearBreakpoints();
    emit breakpointsChanged();
    emit stateChanged();
}

void debug_controller::afterPress(bool halted) {
    // The form's Step during an animation steps from where it stood, and the animation
    // waits, as after Pause.
    if (m_mode == mode::animating) {
        m_mode = mode::idle;
        m_animateTimer.stop();
    }
    showChanges();
    if (halted) {
        reportHalt();
    } else {
        // A press that did not halt sends an empty text, so that no message from an earlier run
        // stands for it.
        emit statusMessage(QString());
    }
    emit stateChanged();
}

void debug_controller::showChanges() {
    m_view.showChanged(m_debugger.lastChanges());
}

std::optional<source_place> debug_controller::placeOf(int mailbox) const {
    // Without a function set there is no source to point to, and the status texts get no place.
    return m_placeOf ? m_placeOf(mailbox) : std::nullopt;
}

void debug_controller::reportHalt() {
    emit statusMessage(QString::fromStdString(
        haltStatus(m_cpu.lastHalt(), m_cpu.counter(), placeOf(m_cpu.counter()))));
}

void debug_controller::reportPause() {
    emit statusMessage(
        QString::fromStdString(stoppedStatus(m_cpu.counter(), placeOf(m_cpu.counter()))));
}
