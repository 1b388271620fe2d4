#include "debug_session.h"

#include <algorithm>

#include "animate_pace.h"
#include "session_texts.h"

namespace {

// A chunk of instructions between two looks at the clock: big enough to cost nothing,
// small enough to keep to the budget.
constexpr std::uint64_t kSmallestChunk = 1 << 10;
constexpr std::uint64_t kLargestChunk = 1 << 24;
constexpr int kChunkTargetMs = 5;
// Animate catches up at most this many instructions in one tick.
constexpr std::uint64_t kMostPerTick = 50;

std::string counted(const char* format, std::uint64_t count) {
    return fillIn(format, {countText(count)});
}

}  // namespace

// The machine draws through the view; the session sees where the counter is shown, for
// the source's current line.
class debug_session::display_relay final : public machine_display {
  public:
    display_relay(debug_session& session, session_view& view) : m_session(session), m_view(view) {}

    void show(const form_variables& variables) override {
        m_view.show(variables);
        m_session.counterShown(variables.m_instructionCounter);
    }
    void refreshMailboxes() override { m_view.refreshMailboxes(); }
    void refreshInbox() override { m_view.refreshInbox(); }
    void clearOutbox() override { m_view.clearOutbox(); }
    void appendOutbox(std::int32_t value) override { m_view.appendOutbox(value); }
    void appendOutboxValues(std::span<const std::int32_t> values) override {
        m_view.appendOutboxValues(values);
    }
    void message(machine_message kind, std::string_view text) override {
        m_session.aboutToSay(kind);
        m_view.message(kind, text);
    }
    void paused(pause_reason reason, std::int32_t counter) override {
        m_view.paused(reason, counter);
    }
    void removeLastOutbox(std::span<const std::int32_t> remaining) override {
        m_view.removeLastOutbox(remaining);
    }

  private:
    debug_session& m_session;
    session_view& m_view;
};

debug_session::debug_session(CBrimlowDoc& document, session_view& view, const session_clock& clock)
    : m_document(document),
      m_view(view),
      m_clock(clock),
      m_display(std::make_unique<display_relay>(*this, view)),
      m_cpu(document.m_mailboxes, document.m_inbox, *m_display),
      m_speed(kDefaultAnimateSpeed) {
    // Step Back needs the machine to keep what each instruction changed.
    m_cpu.setHistoryEnabled(true);
}

debug_session::~debug_session() = default;

void debug_session::pressStep() {
    const bool wasReady = m_cpu.machineReady();
    countFromStart();
    m_cpu.OnStep();
    if (wasReady) {
        ++m_executed;
    }
    afterPress(wasReady && !m_cpu.machineReady());
}

void debug_session::countFromStart() {
    if (m_cpu.machineReady() && !m_cpu.started()) {
        m_executed = 0;
    }
}

void debug_session::pressRun() {
    if (m_cpu.machineReady() && m_mode == session_mode::idle) {
        begin(session_mode::running, true);
        return;
    }
    // The machine's own Run, with its messages, as it always was.
    const bool wasReady = m_cpu.machineReady();
    m_cpu.OnRun();
    if (wasReady) {
        m_executed = m_cpu.pressExecuted();
    }
    // Every press on a ready machine runs to a halt.
    afterPress(wasReady);
}

void debug_session::documentUpdated() {
    if (m_document.m_machineLoaded) {
        m_display->refreshMailboxes();
        m_cpu.makeReady();
    } else if (m_document.m_inboxBad) {
        m_document.m_inbox.clear();
        m_display->refreshInbox();
        m_view.showMessage(session_texts::kCorrectInbox);
    } else {
        m_display->refreshInbox();
    }
}

void debug_session::initialUpdate() {
    m_display->show(m_cpu.formVariables());
    documentUpdated();
    showStates();
}

bool debug_session::isEnabled(session_command command) const {
    const bool canContinue = !m_cpu.running() && m_cpu.canContinue();
    switch (command) {
        case session_command::continueRun:
        case session_command::animate:
            return canContinue && m_mode == session_mode::idle;
        case session_command::step:
            return m_mode != session_mode::running;
        case session_command::stepBack:
            return m_mode != session_mode::running && m_cpu.canStepBack();
        case session_command::toggleBreakpoint:
            return breakpointTarget() >= 0;
        case session_command::clearBreakpoints:
            return !m_cpu.breakpoints().empty();
        case session_command::pause:
            return m_mode == session_mode::animating;
        case session_command::stop:
            return m_mode != session_mode::idle;
        case session_command::reassemble:
            return m_sourceFiles.hasSource();
    }
    return false;
}

command_states debug_session::commandStates() const {
    command_states states;
    for (std::size_t i = 0; i < kSessionCommands; ++i) {
        states.enabled[i] = isEnabled(static_cast<session_command>(i));
    }
    // While a run goes on in slices, only Stop ends it: Step and Run wait.
    states.step = m_mode != session_mode::running;
    states.run = m_mode == session_mode::idle;
    return states;
}

void debug_session::execute(session_command command) {
    // A key reaches a disabled command too; it does nothing then.
    if (!isEnabled(command)) {
        return;
    }
    switch (command) {
        case session_command::continueRun:
            begin(session_mode::running, false);
            break;
        case session_command::step:
            stopRunning();
            pressStep();
            break;
        case session_command::stepBack:
            stepBack();
            break;
        case session_command::toggleBreakpoint:
            toggleBreakpointAt(breakpointTarget());
            break;
        case session_command::clearBreakpoints:
            clearBreakpoints();
            break;
        case session_command::animate:
            begin(session_mode::animating, false);
            break;
        // Pause and Stop both end the run under way; they differ in when they are enabled,
        // and Stop, which also ends a long Run, says how far it came.
        case session_command::pause:
            stopRunning();
            break;
        case session_command::stop:
            m_stoppedAfter = m_mode == session_mode::animating ? m_animated : m_executed;
            stopRunning();
            m_stoppedAfter.reset();
            break;
        case session_command::reassemble:
            reassembleAndReload();
            break;
    }
}

void debug_session::setSpeed(int instructionsPerSecond) {
    m_speed = std::clamp(instructionsPerSecond, kSlowestAnimateSpeed, kFastestAnimateSpeed);
    if (m_mode == session_mode::animating) {
        m_paceBase = m_animated;
        m_paceStart = m_clock.milliseconds();
        m_view.wakeAfter(animationInterval());
    }
}

int debug_session::animationInterval() const {
    return std::max(1, 1000 / m_speed);
}

void debug_session::begin(session_mode kind, bool fromStart) {
    m_view.showChanges({});
    m_mode = kind;
    if (kind == session_mode::animating) {
        // Each tick is a Continue of its own, paused after one instruction.
        m_animated = 0;
        m_paceBase = 0;
        m_paceStart = m_clock.milliseconds();
        m_view.wakeAfter(animationInterval());
        showStates();
        m_view.showStatus(counted(session_texts::kAnimatingFormat, 0));
        return;
    }
    // A Continue counts on from where the program stood; a Run starts it again.
    if (fromStart) {
        m_executed = 0;
    } else {
        countFromStart();
    }
    m_pressBase = m_executed;
    const slice_end start = fromStart ? m_cpu.beginRun() : m_cpu.beginContinue();
    if (start != slice_end::running) {
        ended(start);
        return;
    }
    // Most runs end within the press, exactly as an uninterrupted one.
    if (runFor(kPressBudgetMs)) {
        return;
    }
    showStates();
    m_view.showStatus(counted(session_texts::kRunningFormat, m_executed));
    m_view.wakeAfter(0);
}

bool debug_session::runFor(int budgetMs) {
    const std::int64_t start = m_clock.milliseconds();
    while (true) {
        const std::int64_t chunkStart = m_clock.milliseconds();
        const slice_end end = m_cpu.runSlice(m_chunk);
        m_executed = m_pressBase + m_cpu.pressExecuted();
        if (end != slice_end::running) {
            ended(end);
            return true;
        }
        const std::int64_t spent = m_clock.milliseconds() - chunkStart;
        if (spent < kChunkTargetMs / 2) {
            m_chunk = std::min(kLargestChunk, m_chunk * 2);
        } else if (spent > kChunkTargetMs * 2) {
            m_chunk = std::max(kSmallestChunk, m_chunk / 2);
        }
        if (m_clock.milliseconds() - start >= budgetMs) {
            return false;
        }
    }
}

void debug_session::wake() {
    if (m_mode == session_mode::running) {
        // A question that comes during a slice waits for its end, and one who asks many in
        // turn waits for many: they get half the time then, in short turns.
        const bool sharing = m_view.othersAsking();
        if (!runFor(sharing ? kSharedSliceMs : kSliceBudgetMs)) {
            m_view.showStatus(counted(session_texts::kRunningFormat, m_executed));
            m_view.wakeAfter(sharing ? kSharedPauseMs : 0);
        }
    } else if (m_mode == session_mode::animating) {
        animationTick();
    }
}

slice_end debug_session::continueOne() {
    countFromStart();
    if (const slice_end start = m_cpu.beginContinue(); start != slice_end::running) {
        return start;
    }
    const slice_end first = m_cpu.runSlice(1);
    m_executed += m_cpu.pressExecuted();
    if (first != slice_end::running) {
        return first;
    }
    m_cpu.requestStop();
    slice_end end;
    while ((end = m_cpu.runSlice(1)) == slice_end::running) {
    }
    return end;
}

void debug_session::animationTick() {
    const auto elapsed = static_cast<std::uint64_t>(m_clock.milliseconds() - m_paceStart);
    const std::uint64_t due = elapsed * static_cast<std::uint64_t>(m_speed) / 1000;
    const std::uint64_t done = m_animated - m_paceBase;
    const std::uint64_t count =
        std::clamp<std::uint64_t>(due > done ? due - done : 0, 1, kMostPerTick);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Every tick is a press of its own, whose first instruction a breakpoint never
        // stops, and Run's limit would count each tick alone: the animation keeps both
        // rules itself, over all its ticks, as one Continue would.
        if (m_animated > 0 && m_cpu.hasBreakpoint(m_cpu.counter())) {
            ended(slice_end::paused);
            return;
        }
        if (m_animated == m_cpu.maxSteps()) {
            ended(slice_end::paused);
            m_view.showStatus(counted(session_texts::kAnimateLimit, m_animated));
            return;
        }
        const slice_end end = continueOne();
        ++m_animated;
        if (end != slice_end::paused) {
            ended(end);
            return;
        }
    }
    showChanges();
    m_view.flush();
    m_view.showStatus(counted(session_texts::kAnimatingFormat, m_animated));
    m_view.wakeAfter(animationInterval());
}

void debug_session::ended(slice_end end) {
    m_mode = session_mode::idle;
    showChanges();
    if (end == slice_end::paused) {
        reportPause();
    } else {
        reportHalt();
    }
    showStates();
}

void debug_session::stopRunning() {
    if (m_mode == session_mode::running) {
        // A request made while nothing runs would stop the next press before it began.
        if (m_cpu.running()) {
            m_cpu.requestStop();
        }
        const slice_end end = m_cpu.runSlice(1);
        m_executed = m_pressBase + m_cpu.pressExecuted();
        ended(end);
    } else if (m_mode == session_mode::animating) {
        // Between two ticks no press is under way: the machine stands paused already.
        ended(slice_end::paused);
    }
}

void debug_session::afterPress(bool halted) {
    // The form's Step during an animation steps from where it stood, and the animation
    // waits, as after Pause.
    if (m_mode == session_mode::animating) {
        m_mode = session_mode::idle;
    }
    showChanges();
    if (halted) {
        reportHalt();
    } else {
        m_view.showStatus({});
    }
    showStates();
}

void debug_session::stepBack() {
    stopRunning();
    m_cpu.stepBack();
    if (m_executed > 0) {
        --m_executed;
    }
    showChanges();
    m_view.flush();
    if (m_cpu.historyDropped() && !m_cpu.canStepBack()) {
        m_view.showStatus(counted(session_texts::kHistoryDropped, m_cpu.historyCapacity()));
    } else {
        m_view.showStatus(backStatus(m_cpu.counter(), placeOf(m_cpu.counter())));
    }
    showStates();
}

int debug_session::breakpointTarget() const {
    const auto count = static_cast<int>(m_document.m_mailboxes.size());
    if (count == 0) {
        return -1;
    }
    const view_selection chosen = m_view.selection();
    if (chosen.sourceFocused) {
        const int mailbox = m_sourceLines.mailboxOfLine(chosen.sourceLine);
        return mailbox < count ? mailbox : -1;
    }
    if (chosen.mailboxRow >= 0) {
        return chosen.mailboxRow;
    }
    const int counter = m_cpu.counter();
    return counter >= 0 && counter < count ? counter : -1;
}

void debug_session::toggleBreakpointAt(int mailbox) {
    if (mailbox >= 0) {
        m_cpu.toggleBreakpoint(mailbox);
        showBreakpoints();
        showStates();
    }
}

void debug_session::toggleBreakpointAtLine(int line) {
    toggleBreakpointAt(m_sourceLines.mailboxOfLine(line));
}

void debug_session::clearBreakpoints() {
    m_cpu.clearBreakpoints();
    showBreakpoints();
    showStates();
}

void debug_session::setSourceLines(source_lines lines) {
    m_sourceLines = std::move(lines);
    showBreakpoints();
    counterShown(m_shownCounter);
}

void debug_session::counterShown(std::int32_t counter) {
    m_shownCounter = counter;
    m_view.showCurrentLine(m_sourceLines.lineOfMailbox(counter));
}

void debug_session::aboutToSay(machine_message kind) {
    // The first message of a halt. The faults speak while the counter still names the
    // instruction after the faulty one; the others once it names the halt's own.
    int mailbox = m_cpu.counter();
    switch (kind) {
        case machine_message::invalidInstruction:
        case machine_message::calculatorOverflow:
        case machine_message::inboxEmpty:
            --mailbox;
            break;
        case machine_message::programDone:
        case machine_message::instructionLimit:
            break;
        default:
            return;
    }
    // While the box is up, the status line says the same, not what came before.
    m_view.showStatus(haltStatus(m_cpu.lastHalt(), mailbox, placeOf(mailbox)));
}

void debug_session::showChanges() {
    m_view.showChanges(m_cpu.lastChanges());
}

void debug_session::showBreakpoints() {
    const std::vector<std::int32_t> mailboxes = m_cpu.breakpoints();
    std::vector<int> lines;
    for (const int mailbox : mailboxes) {
        if (const int line = m_sourceLines.lineOfMailbox(mailbox); line > 0) {
            lines.push_back(line);
        }
    }
    m_view.showBreakpoints(std::vector<int>(mailboxes.begin(), mailboxes.end()), lines);
}

void debug_session::showStates() {
    m_view.showCommandStates(commandStates());
}

std::optional<source_place> debug_session::placeOf(int mailbox) const {
    return m_sourceLines.placeOf(mailbox);
}

void debug_session::reportHalt() {
    m_view.showStatus(haltStatus(m_cpu.lastHalt(), m_cpu.counter(), placeOf(m_cpu.counter())));
}

void debug_session::reportPause() {
    const int counter = m_cpu.counter();
    m_view.showStatus(m_stoppedAfter
                          ? stoppedAfterStatus(counter, *m_stoppedAfter, placeOf(counter))
                          : stoppedStatus(counter, placeOf(counter)));
}
