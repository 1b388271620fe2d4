#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "breakpoints.h"
#include "calculator.h"
#include "change_tracker.h"
#include "history.h"
#include "machine_display.h"
#include "number.h"

// The document's arrays: the cycle changes them in place (STO and STA overwrite
// mailboxes, READ takes values off the front of the inbox).
using mailbox_array = std::vector<std::int32_t>;
using inbox_queue = std::deque<std::int32_t>;

enum class halt {
    none,
    notReady,
    programDone,
    invalidInstruction,
    calculatorOverflow,
    inboxEmpty,
    instructionLimit,
};

// How a slice of a Run or Continue ended, or how a press begun in slices stands.
enum class slice_end {
    running,  // instructions are to follow: call runSlice again
    halted,   // a halt, or a press refused with the not-ready messages
    paused,   // before a mailbox with a breakpoint, or at a stop; still ready
};

// What a fetch observer answers for the instruction it was shown.
enum class fetch_verdict {
    goOn,
    // The instruction is not executed: the press ends there as at a stop request. The
    // counter names the instruction's mailbox, the machine is ready with the program under
    // way, everything executed before it is shown, nothing is said and the display's
    // paused() is told (pause_reason::stopped). Step, Run and Continue alike; the next
    // Step or Continue fetches the same instruction again.
    stopHere,
};

// Sees each instruction after its fetch and before it executes, before the counter moves
// on.
class fetch_observer {
  public:
    virtual ~fetch_observer() = default;
    virtual fetch_verdict fetched(std::int32_t mailbox, std::int32_t instruction) = 0;
};

// The execution state of the form and its instruction cycle, driven by the Step, Run,
// Continue and Step Back buttons and shown only through a machine_display.
//
// Run and Continue can also be executed in slices (beginRun or beginContinue, then
// runSlice until it says the press ended), so that a window stays alive meanwhile; the
// display sees exactly what the unsliced press shows. While a sliced press is under way
// (running()), the other presses do nothing; makeReady abandons it.
//
// One class, one file a concern, in the order a press meets them:
//   machine.cpp      the state and the rules of the presses: readiness, the start of a
//                    program, the begin and end of a Run, the halts and their messages
//   step_cycle.cpp   Step's fetch, decode and execute, every change shown as it happens
//   run_loop.cpp     Run's and Continue's loop over its own decode table, showing nothing
//                    until the press ends
//   step_back.cpp    Step Back: back to a checkpoint of the history (history.h), then the
//                    run loop again, silently, up to the instruction before
//   breakpoints.h    where Run and Continue pause
//   change_tracker.h what the last press changed on the form
class machine {
  public:
    static constexpr std::uint64_t kDefaultMaxSteps = 10'000'000;
    // The printed values of a Run or Continue go to the display in blocks of this many.
    static constexpr std::size_t kOutboxBlock = 4096;
    // A stop request is seen within this many instructions.
    static constexpr std::uint64_t kStopCheckInterval = 4096;

    machine(mailbox_array& mailboxes, inbox_queue& inbox, machine_display& display);

    void OnStep();
    void OnRun();
    // Runs on from the counter, without starting over, with Run's limit, halts and
    // messages. When no program is under way (just after a load) it starts one, as Step
    // does. The instruction-limit halt is the one halt it may go on from: that halt leaves
    // the machine not ready, so Step and Run refuse as after any halt, but everything as
    // it was, and Continue runs another limit's worth from the counter the halt names.
    void continueRun();
    // Undoes the last instruction executed, whichever press executed it, a halting one
    // included, as far back as the start of the program (the last load, or the last Run
    // press); the machine is then stepping (ready, program under way). A value READ goes
    // back to the front of the inbox as it now is. Needs history enabled.
    void stepBack();

    // A machine file line was stored (or the form got its initial update while the
    // document holds a machine file): a program under way is abandoned, and its history
    // with it. Breakpoints stay: the window cannot tell here whether a new file came.
    void makeReady();

    // The sliced forms of OnRun and continueRun. begin* does what the press does before its
    // first instruction and says whether instructions are to follow (running) or how the
    // press ended at once, for example with the not-ready messages. runSlice executes at
    // most maxInstructions of them and says how the slice ended; with no press under way
    // it says how the last one left the machine.
    slice_end beginRun();
    slice_end beginContinue();
    slice_end runSlice(std::uint64_t maxInstructions);
    bool running() const { return m_pressActive; }
    // Instructions that the Run or Continue under way, or the last one, has executed.
    std::uint64_t pressExecuted() const { return m_maxSteps - m_pressLeft; }

    // Asks the Run or Continue under way to pause (pause_reason::stopped) with the machine
    // still ready; seen between slices and within kStopCheckInterval instructions. Safe
    // from a signal handler and from any thread. A request made while nothing runs stops
    // the next Run or Continue before its first instruction; one that the press did not
    // see before it ended otherwise ends with it.
    void requestStop() noexcept { m_stopRequested.store(true, std::memory_order_relaxed); }
    bool stopRequested() const noexcept { return m_stopRequested.load(std::memory_order_relaxed); }

    // Run and Continue stop before executing a mailbox with a breakpoint, except for the
    // first instruction of the press, so that Continue goes on from a breakpoint. The pause
    // is no halt: the machine is left stepping, a Run's too, and nothing is said; the
    // display's paused() is told. Step ignores them. Any mailbox from 00 to the last
    // loaded one (at least 99).
    bool toggleBreakpoint(std::int32_t mailbox);  // true when the mailbox now has one
    bool hasBreakpoint(std::int32_t mailbox) const { return m_breakpoints.has(mailbox); }
    void clearBreakpoints() { m_breakpoints.clear(); }
    std::vector<std::int32_t> breakpoints() const { return m_breakpoints.list(); }

    // Run executes at most this many instructions per press, so a runaway program
    // cannot keep the window from responding.
    void setMaxSteps(std::uint64_t maxSteps) { m_maxSteps = maxSteps; }
    std::uint64_t maxSteps() const { return m_maxSteps; }
    void setFetchObserver(fetch_observer* observer) { m_observer = observer; }
    // Without a copy, outbox() stays empty and the display alone gets the values.
    void setKeepOutbox(bool keep) { m_keepOutbox = keep; }
    // Each value a Run prints goes to the display before the observer sees the next fetch,
    // for a caller that writes both into one stream in their order; otherwise a Run hands
    // the values over in blocks.
    void setOutboxBeforeNextFetch(bool before) { m_outboxBeforeNextFetch = before; }

    // Off by default. Turning it on or off forgets what was recorded.
    void setHistoryEnabled(bool enabled);
    bool historyEnabled() const { return m_historyEnabled; }
    // At least this many of the last instructions stay within reach of Step Back.
    void setHistoryCapacity(std::size_t instructions) { m_history.setCapacity(instructions); }
    std::size_t historyCapacity() const { return m_history.capacity(); }
    bool canStepBack() const { return !m_pressActive && m_history.reachable() > 0; }
    // How many times Step Back can go back.
    std::uint64_t historySize() const { return m_history.reachable(); }
    // Step Back cannot reach the start of the program any more.
    bool historyDropped() const { return m_history.dropped(); }

    std::int32_t counter() const { return m_counter; }
    bool machineReady() const { return m_machineReady; }
    bool started() const { return m_started; }
    // Ready, or stopped by the instruction limit.
    bool canContinue() const { return m_machineReady || m_resumable; }
    halt lastHalt() const { return m_lastHalt; }
    const calculator& calc() const { return m_calculator; }
    const form_variables& formVariables() const { return m_form; }
    const std::vector<std::int32_t>& outbox() const { return m_outbox; }
    const change_record& lastChanges() const { return m_changes.last(); }

  private:
    enum class press { step, run };

    // A WebAssembly engine starts a function on quickly made code and uses its optimised
    // code from the next call on: an unsliced press, one call of the run loop, would run
    // to its end on the slow code. Slices of this many instructions cost nothing natively.
    static constexpr std::uint64_t kUnshownSlice = 1 << 20;

    // machine.cpp: the presses' rules.
    void startProgram();
    // The rest of a press begun, in slices that nothing sees.
    void runToEnd();
    void notReady();
    void notReadyForRun();
    void beginPress();
    void endPress(slice_end end);
    // How a press that has ended left the machine.
    slice_end endedState() const;
    // What a Run or Continue changed, shown once at its end (or when a load abandons it).
    void showWhatPressChanged();
    // Halts are rare; keeping them out of line keeps the hot paths small.
    [[gnu::cold, gnu::noinline]] void stop(halt kind);
    void say(machine_message kind);
    void showCalculator();
    void showCounter();
    // Inline: the run loop sets the fields from it at the end of every slice.
    void formFromMachine() {
        m_form.m_calculatorDisplay = m_calculator.m_accumulator;
        m_form.m_zeroLight = m_calculator.m_zero;
        m_form.m_positiveLight = m_calculator.m_positive;
        m_form.m_instructionCounter = m_counter;
    }

    // step_cycle.cpp: one instruction, with every change shown as it happens.
    void cycle();
    void decode();
    void execute();
    void read();
    void print();
    void branch();
    bool operandLoaded() const;
    std::int32_t& operandMailbox() { return m_mailboxes[static_cast<std::size_t>(m_operand)]; }

    // run_loop.cpp: instructions up to a halt, a pause or the end of a slice, the state in
    // locals and nothing shown but full outbox blocks. Its table (the mailboxes as it holds
    // them, and how values decode) is its own, made at the first Run.
    struct run_table;
    struct run_table_deleter {
        void operator()(run_table* table) const;
    };
    // From the document's mailboxes, once a press: meanwhile they change only through the
    // loop, and a load abandons the press.
    void loadRunMailboxes();
    void storeRunMailboxes();
    // The loop for the observer and the breakpoints as they are (for a replay: neither).
    slice_end runInstructions(std::uint64_t maxInstructions);
    template <bool kObserve, bool kBreak>
    slice_end runLoop(std::uint64_t maxInstructions);
    [[gnu::noinline]] void handOutboxBlock(std::size_t used);

    // step_back.cpp: the fast loop again, showing nothing.
    void replay(std::uint64_t instructions);
    bool recording() const { return m_historyEnabled; }

    mailbox_array& m_mailboxes;
    inbox_queue& m_inbox;
    machine_display& m_display;
    fetch_observer* m_observer = nullptr;
    std::uint64_t m_maxSteps = kDefaultMaxSteps;
    bool m_keepOutbox = true;
    bool m_outboxBeforeNextFetch = false;

    // The program.
    form_variables m_form;
    std::int32_t m_counter = 0;
    std::int32_t m_instruction = 0;
    std::int32_t m_operation = 0;
    std::int32_t m_operand = 0;
    calculator m_calculator;
    number m_number;
    std::vector<std::int32_t> m_outbox;
    // Values printed since the start, kept or not.
    std::uint64_t m_printed = 0;
    bool m_started = false;
    bool m_machineReady = false;
    bool m_resumable = false;
    press m_press = press::step;
    halt m_lastHalt = halt::none;

    // A Run or Continue under way.
    bool m_pressActive = false;
    bool m_pressFirst = false;  // its first instruction is still to come
    bool m_pressRead = false;   // it has read from the inbox
    std::uint64_t m_pressLeft = 0;
    halt m_pressHalt = halt::none;
    pause_reason m_pauseReason = pause_reason::stopped;
    std::atomic<bool> m_stopRequested{false};
    std::vector<std::int32_t> m_outboxBlock;
    std::size_t m_outboxBlockUsed = 0;
    std::unique_ptr<run_table, run_table_deleter> m_runTable;

    breakpoint_set m_breakpoints;

    execution_history m_history;
    bool m_historyEnabled = false;
    bool m_replaying = false;  // Step Back executes again, showing nothing

    change_tracker m_changes;
};
