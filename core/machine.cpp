#include "machine.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "instruction.h"
#include "messages.h"

using namespace instruction;

namespace {

// STA: the mailbox keeps its hundreds, the calculator gives its last two digits.
// Values outside 000..999 pass through whole.
std::int32_t lastTwoDigits(std::int32_t value) {
    return value >= 100 && value <= 999 ? value % 100 : value;
}

std::int32_t hundreds(std::int32_t value) {
    if (value <= 99) {
        return 0;
    }
    return value <= 999 ? value - value % 100 : value;
}

std::int32_t storeAddress(std::int32_t mailbox, std::int32_t accumulator) {
    return wrappingAdd(hundreds(mailbox), lastTwoDigits(accumulator));
}

// What Run does for an instruction. An operand that names no loaded mailbox is an invalid
// instruction, except for a conditional branch, which only fails when it is taken.
enum run_action : std::uint32_t {
    doStop,
    doInvalid,
    doAdd,
    doSubtract,
    doStore,
    doStoreAddress,
    doLoad,
    doBranch,
    doBranchZero,
    doBranchPositive,
    doBranchZeroUnloaded,
    doBranchPositiveUnloaded,
    doRead,
    doPrint,
    kRunActions,
};

machine::decoded_mailbox decodeForRun(std::int32_t value, std::size_t loaded) {
    const fields decoded = decode(value);
    const std::int32_t operation = decoded.operation;
    const std::int32_t operand = decoded.operand;
    const bool named = static_cast<std::size_t>(operand) < loaded;
    const auto ifNamed = [&](run_action action, run_action otherwise = doInvalid) {
        return machine::decoded_mailbox{named ? action : otherwise, operand};
    };
    switch (operation) {
        case kStop:
            return {operand == 0 ? doStop : doInvalid, operand};
        case kAdd:
            return ifNamed(doAdd);
        case kSubtract:
            return ifNamed(doSubtract);
        case kStore:
            return ifNamed(doStore);
        case kStoreAddress:
            return ifNamed(doStoreAddress);
        case kLoad:
            return ifNamed(doLoad);
        case kBranch:
            return ifNamed(doBranch);
        case kBranchZero:
            return ifNamed(doBranchZero, doBranchZeroUnloaded);
        case kBranchPositive:
            return ifNamed(doBranchPositive, doBranchPositiveUnloaded);
        case kInOut:
            return {operand == kRead ? doRead : operand == kPrint ? doPrint : doInvalid, operand};
        default:
            return {doInvalid, operand};
    }
}

machine_message messageOf(halt kind) {
    switch (kind) {
        case halt::programDone:
            return machine_message::programDone;
        case halt::calculatorOverflow:
            return machine_message::calculatorOverflow;
        case halt::inboxEmpty:
            return machine_message::inboxEmpty;
        case halt::instructionLimit:
            return machine_message::instructionLimit;
        case halt::notReady:
            return machine_message::notReady;
        default:
            return machine_message::invalidInstruction;
    }
}

std::string_view textOf(machine_message kind, bool stepping) {
    switch (kind) {
        case machine_message::notReady:
            return messages::kNotReady;
        case machine_message::reloadToDoAgain:
            return messages::kReloadToDoAgain;
        case machine_message::programDone:
            return messages::kProgramDone;
        case machine_message::shouldBeReloaded:
            return messages::kShouldBeReloaded;
        case machine_message::calculatorOverflow:
            return stepping ? messages::kCalculatorOverflowStep : messages::kCalculatorOverflowRun;
        case machine_message::inboxEmpty:
            return stepping ? messages::kInboxEmptyStep : messages::kInboxEmptyRun;
        default:
            return stepping ? messages::kInvalidInstructionStep : messages::kInvalidInstructionRun;
    }
}

}  // namespace

machine::machine(mailbox_array& mailboxes, inbox_queue& inbox, machine_display& display)
    : m_mailboxes(mailboxes), m_inbox(inbox), m_display(display), m_outboxBlock(kOutboxBlock) {
    static_assert(std::atomic<bool>::is_always_lock_free);
}

void machine::makeReady() {
    if (m_pressActive) {
        // The screen catches up with what the abandoned press did; nothing is said.
        m_pressActive = false;
        showWhatPressChanged();
    }
    m_started = false;
    m_machineReady = true;
    m_resumable = false;
    m_history.clear();
}

// A refused press changes nothing.
void machine::notReady() {
    m_changes = {};
    m_lastHalt = halt::notReady;
    say(machine_message::notReady);
}

void machine::notReadyForRun() {
    notReady();
    m_machineReady = false;
    say(machine_message::reloadToDoAgain);
}

void machine::OnStep() {
    if (m_pressActive) {
        return;
    }
    if (!m_machineReady) {
        notReady();
        return;
    }
    m_press = press::step;
    beginChanges();
    if (!m_started) {
        startProgram();
    }
    m_started = true;
    m_halted = false;
    cycle();
    endChanges();
}

void machine::OnRun() {
    if (beginRun() == slice_end::running) {
        runSlice(UINT64_MAX);
    }
}

void machine::OnContinue() {
    if (beginContinue() == slice_end::running) {
        runSlice(UINT64_MAX);
    }
}

slice_end machine::endedState() const {
    // A press that paused leaves the machine ready; a halt does not.
    return m_machineReady ? slice_end::paused : slice_end::halted;
}

slice_end machine::beginRun() {
    if (m_pressActive) {
        // The press under way goes on; this one does nothing.
        return endedState();
    }
    if (!m_machineReady) {
        notReadyForRun();
        return endedState();
    }
    m_press = press::run;
    beginChanges();
    startProgram();
    beginPress();
    return slice_end::running;
}

slice_end machine::beginContinue() {
    if (m_pressActive) {
        // The press under way goes on; this one does nothing.
        return endedState();
    }
    if (!canContinue()) {
        notReadyForRun();
        return endedState();
    }
    m_press = press::run;
    beginChanges();
    if (m_machineReady && !m_started) {
        startProgram();
    }
    m_machineReady = true;
    m_started = true;
    beginPress();
    return slice_end::running;
}

void machine::beginPress() {
    m_pressActive = true;
    m_pressFirst = true;
    m_pressRead = false;
    m_pressLeft = m_maxSteps;
    m_pressHalt = halt::none;
    m_halted = false;
    m_resumable = false;
    loadRunMailboxes();
}

slice_end machine::runSlice(std::uint64_t maxInstructions) {
    if (!m_pressActive) {
        return endedState();
    }
    const std::size_t variant = (m_observer != nullptr ? 1 : 0) | (m_breakpointCount > 0 ? 2 : 0);
    const slice_end end = (this->*kLoops[variant])(maxInstructions);
    if (end != slice_end::running) {
        endPress(end);
    }
    return end;
}

void machine::endPress(slice_end end) {
    m_pressActive = false;
    // A stop request is for the press under way, however that ends.
    m_stopRequested.store(false, std::memory_order_relaxed);
    showWhatPressChanged();
    endChanges();
    if (end == slice_end::paused) {
        m_started = true;
        m_lastHalt = halt::none;
        m_display.paused(m_pauseReason, m_counter);
        return;
    }
    // The limit halt leaves the state as it was, so Continue can go on from it.
    m_resumable = m_pressHalt == halt::instructionLimit;
    stop(m_pressHalt);
    m_machineReady = false;
    say(machine_message::reloadToDoAgain);
}

void machine::startProgram() {
    m_display.clearOutbox();
    m_outbox.clear();
    m_printed = 0;
    m_outboxCount = 0;
    m_counter = 0;
    m_calculator.load(0);
    formFromMachine();
    m_display.show(m_form);
    m_history.clear();
}

void machine::beginChanges() {
    m_formBefore = m_form;
    m_mailboxesBeforeCount = std::min(m_mailboxes.size(), kChangeable);
    std::copy_n(m_mailboxes.begin(), m_mailboxesBeforeCount, m_mailboxesBefore.begin());
}

void machine::endChanges() {
    m_changes.mailboxes.clear();
    const std::size_t count = std::min(m_mailboxesBeforeCount, m_mailboxes.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (m_mailboxes[i] != m_mailboxesBefore[i]) {
            m_changes.mailboxes.push_back(static_cast<std::int32_t>(i));
        }
    }
    m_changes.calculator = m_form.m_calculatorDisplay != m_formBefore.m_calculatorDisplay;
    m_changes.zeroLight = m_form.m_zeroLight != m_formBefore.m_zeroLight;
    m_changes.positiveLight = m_form.m_positiveLight != m_formBefore.m_positiveLight;
}

void machine::cycle() {
    // Fetch: the counter moves on, and is shown, before the instruction executes, so
    // while it executes the counter names the mailbox after its own.
    const std::int32_t mailbox = m_counter;
    const bool record = recording();
    if (record && m_history.untilCheckpoint() == 0) {
        execution_history::checkpoint& saved =
            m_history.addCheckpoint(m_counter, m_number.toSigned(m_calculator.m_accumulator),
                                    m_printed, std::min(m_mailboxes.size(), kChangeable));
        std::copy_n(m_mailboxes.begin(), saved.mailboxCount, saved.mailboxes.begin());
    }
    const bool loaded = static_cast<std::size_t>(mailbox) < m_mailboxes.size();
    m_instruction = loaded ? m_mailboxes[static_cast<std::size_t>(mailbox)] : 0;
    ++m_counter;
    showCounter();
    if (loaded) {
        if (m_observer != nullptr) [[unlikely]] {
            m_observer->fetched(mailbox, m_instruction);
        }
        decode();
        execute();
    } else {
        stop(halt::invalidInstruction);
    }
    if (record) {
        m_history.countExecuted(1);
    }
}

void machine::decode() {
    const fields decoded = instruction::decode(m_instruction);
    m_operation = decoded.operation;
    m_operand = decoded.operand;
}
void machine::execute() {
    switch (m_operation) {
        case kStop:
            stop(m_operand == 0 ? halt::programDone : halt::invalidInstruction);
            break;
        case kAdd:
        case kSubtract:
            if (!operandLoaded()) {
                stop(halt::invalidInstruction);
            } else if (m_operation == kAdd ? m_calculator.add(operandMailbox())
                                           : m_calculator.subtract(operandMailbox())) {
                stop(halt::calculatorOverflow);
            } else {
                showCalculator();
            }
            break;
        case kStore:
        case kStoreAddress:
            if (!operandLoaded()) {
                stop(halt::invalidInstruction);
                break;
            }
            operandMailbox() = m_operation == kStore
                                   ? m_calculator.m_accumulator
                                   : storeAddress(operandMailbox(), m_calculator.m_accumulator);
            m_display.refreshMailboxes();
            break;
        case kLoad:
            if (!operandLoaded()) {
                stop(halt::invalidInstruction);
                break;
            }
            m_calculator.load(operandMailbox());
            showCalculator();
            break;
        case kBranch:
            branch();
            break;
        case kBranchZero:
            // Not taken: nothing at all happens, not even a show.
            if (m_calculator.zeroLight()) {
                branch();
            }
            break;
        case kBranchPositive:
            if (m_calculator.positiveLight()) {
                branch();
            }
            break;
        case kInOut:
            if (m_operand == kRead) {
                read();
            } else if (m_operand == kPrint) {
                print();
            } else {
                stop(halt::invalidInstruction);
            }
            break;
        default:
            stop(halt::invalidInstruction);
            break;
    }
}

void machine::read() {
    if (m_inbox.empty()) {
        stop(halt::inboxEmpty);
        return;
    }
    // Step Back puts it back.
    if (recording()) {
        m_history.addRead(m_inbox.front());
    }
    const std::int32_t value = m_number.toThreeDigit(m_inbox.front());
    m_inbox.pop_front();
    m_display.refreshInbox();
    m_calculator.load(value);
    showCalculator();
}

void machine::print() {
    const std::int32_t value = m_number.toSigned(m_calculator.m_accumulator);
    if (m_keepOutbox) {
        m_outbox.push_back(value);
    }
    m_display.appendOutbox(value);
    countPrinted(1);
}

void machine::branch() {
    if (!operandLoaded()) {
        stop(halt::invalidInstruction);
        return;
    }
    m_counter = m_operand;
    showCounter();
}

bool machine::operandLoaded() const {
    return static_cast<std::size_t>(m_operand) < m_mailboxes.size();
}

void machine::decodeValues(std::size_t loaded) {
    if (m_decodedValues.size() == kPlainValues && m_decodedValuesFor == loaded) {
        return;
    }
    m_decodedValues.resize(kPlainValues);
    for (std::int32_t value = 0; value < static_cast<std::int32_t>(kPlainValues); ++value) {
        m_decodedValues[static_cast<std::size_t>(value)] = decodeForRun(value, loaded);
    }
    m_decodedValuesFor = loaded;
}

machine::decoded_mailbox machine::decodedOf(const decoded_mailbox* plain, std::size_t loaded,
                                            std::int32_t value) {
    return static_cast<std::uint32_t>(value) < kPlainValues ? plain[value]
                                                            : decodeForRun(value, loaded);
}

machine::run_mailbox machine::runMailboxOf(const decoded_mailbox* plain, std::size_t loaded,
                                           std::int32_t value) const {
    return {value, m_number.toSigned(value), decodedOf(plain, loaded, value)};
}

// Once per press: while it is under way its mailboxes change only through the loop, and a
// load abandons it.
void machine::loadRunMailboxes() {
    const std::size_t loaded = m_mailboxes.size();
    decodeValues(loaded);
    const decoded_mailbox* const plain = m_decodedValues.data();
    // One entry more than is loaded: running past the last loaded mailbox is invalid.
    m_running.resize(loaded + 1);
    for (std::size_t i = 0; i < loaded; ++i) {
        m_running[i] = runMailboxOf(plain, loaded, m_mailboxes[i]);
    }
    m_running[loaded] = {0, 0, {doInvalid, 0}};
    // The loop with breakpoints reads the entry past the last loaded mailbox too, and a
    // breakpoint may be set between two slices.
    if (m_breakpoints.size() < loaded + 1) {
        m_breakpoints.resize(loaded + 1, 0);
    }
}

// Labels as values: each action jumps straight to the next one's code, so that every
// action has a jump of its own for the processor to predict.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
// Some variants never reach the breakpoint label.
#pragma GCC diagnostic ignored "-Wunused-label"

// Its speed depends on where its jumps fall within the cache lines, by as much as a fifth:
// starting it on a line keeps that from changing with whatever code is linked before it.
template <bool kObserve, bool kBreak>
[[gnu::aligned(64)]] slice_end machine::runLoop(std::uint64_t maxInstructions) {
    static const void* const kTargets[] = {
        &&stop,
        &&invalid,
        &&add,
        &&subtract,
        &&store,
        &&storeAddress,
        &&load,
        &&branch,
        &&branchZero,
        &&branchPositive,
        &&branchZeroUnloaded,
        &&branchPositiveUnloaded,
        &&read,
        &&print,
    };
    static_assert(std::size(kTargets) == kRunActions);

    // The table made when the press began; only this loop changes it.
    const std::size_t loaded = m_running.size() - 1;
    const decoded_mailbox* const plain = m_decodedValues.data();
    const auto decoded = [plain, loaded](std::int32_t value) {
        return decodedOf(plain, loaded, value);
    };
    const auto cellOf = [this, plain, loaded](std::int32_t value) {
        return runMailboxOf(plain, loaded, value);
    };
    run_mailbox* const cells = m_running.data();
    const std::uint8_t* const breaks = m_breakpoints.data();

    // The calculator as the signed reading of its value. After every successful operation
    // the value and both lights follow from it alone, and the reading of that value gives
    // it back, so it is all the loop keeps.
    std::int32_t result = m_number.toSigned(m_calculator.m_accumulator);
    std::int32_t overflowOperand = 0;
    std::int32_t counter = m_counter;
    // Instructions to go before the next look at the limit, the slice and a stop request.
    std::uint64_t remaining = 0;
    std::uint64_t given = 0;
    std::uint64_t sliceLeft = maxInstructions;
    // An index rather than iterators: fewer registers in the loop.
    std::size_t unread = 0;
    const std::size_t inboxSize = m_inbox.size();
    std::int32_t* const outBegin = m_outboxBlock.data();
    std::int32_t* const outEnd = outBegin + kOutboxBlock;
    std::int32_t* out = outBegin + m_outboxBlockUsed;
    const bool record = recording();
    // Inbox values read and already in the history.
    std::size_t unreadRecorded = 0;
    bool firstOfPress = m_pressFirst;
    slice_end end = slice_end::running;
    halt kind = halt::none;
    decoded_mailbox current{};

#define BRIMLOW_COUNT_EXECUTED()                        \
    do {                                                \
        m_pressLeft -= given - remaining;               \
        sliceLeft -= given - remaining;                 \
        if (record) {                                   \
            m_history.countExecuted(given - remaining); \
        }                                               \
        given = remaining;                              \
    } while (false)

#define BRIMLOW_FETCH()                                             \
    do {                                                            \
        --remaining;                                                \
        if constexpr (kObserve) {                                   \
            if (static_cast<std::size_t>(counter) < loaded) {       \
                m_observer->fetched(counter, cells[counter].value); \
            }                                                       \
        }                                                           \
        current = cells[counter].decoded;                           \
        ++counter;                                                  \
        goto* kTargets[current.action];                             \
    } while (false)

#define BRIMLOW_NEXT()                               \
    do {                                             \
        if (remaining == 0) [[unlikely]] {           \
            goto budget;                             \
        }                                            \
        if constexpr (kBreak) {                      \
            if (breaks[counter] != 0) [[unlikely]] { \
                goto breakpoint;                     \
            }                                        \
        }                                            \
        BRIMLOW_FETCH();                             \
    } while (false)

budget:
    BRIMLOW_COUNT_EXECUTED();
    if (m_pressLeft == 0) {
        goto limitReached;
    }
    if (record && !m_replaying && m_history.untilCheckpoint() == 0) {
        m_history.addRead(m_inbox.begin() + static_cast<std::ptrdiff_t>(unreadRecorded),
                          m_inbox.begin() + static_cast<std::ptrdiff_t>(unread));
        unreadRecorded = unread;
        execution_history::checkpoint& saved = m_history.addCheckpoint(
            counter, result, m_printed + static_cast<std::uint64_t>(out - outBegin),
            std::min(loaded, kChangeable));
        for (std::size_t i = 0; i < saved.mailboxCount; ++i) {
            saved.mailboxes[i] = cells[i].value;
        }
    }
    if (!m_replaying && stopRequested()) {
        m_pauseReason = pause_reason::stopped;
        end = slice_end::paused;
        goto finished;
    }
    if (sliceLeft == 0) {
        goto finished;
    }
    given = remaining = std::min({m_pressLeft, sliceLeft, kStopCheckInterval});
    if (record && !m_replaying) {
        given = remaining = std::min(remaining, m_history.untilCheckpoint());
    }
    // The first instruction of a press runs whatever breakpoint its mailbox has.
    if (firstOfPress) {
        firstOfPress = false;
        m_pressFirst = false;
        BRIMLOW_FETCH();
    }
    BRIMLOW_NEXT();

breakpoint:
    m_pauseReason = pause_reason::breakpoint;
    end = slice_end::paused;
    goto finished;
stop:
    kind = halt::programDone;
    goto halted;
invalid:
    kind = halt::invalidInstruction;
    goto halted;
limitReached:
    kind = halt::instructionLimit;
    goto halted;
overflow:
    overflowOperand = cells[current.operand].value;
    kind = halt::calculatorOverflow;
    goto halted;
add : {
    const std::int64_t sum = std::int64_t{result} + cells[current.operand].signedValue;
    if (m_number.outOfRange(sum)) [[unlikely]] {
        goto overflow;
    }
    result = static_cast<std::int32_t>(sum);
    BRIMLOW_NEXT();
}
subtract : {
    const std::int64_t difference = std::int64_t{result} - cells[current.operand].signedValue;
    if (m_number.outOfRange(difference)) [[unlikely]] {
        goto overflow;
    }
    result = static_cast<std::int32_t>(difference);
    BRIMLOW_NEXT();
}
store : {
    // The signed reading of the value stored is the result itself.
    const std::int32_t value = m_number.toThreeDigit(result);
    cells[current.operand] = {value, result, decoded(value)};
    BRIMLOW_NEXT();
}
storeAddress:
    cells[current.operand] =
        cellOf(storeAddress(cells[current.operand].value, m_number.toThreeDigit(result)));
    BRIMLOW_NEXT();
load:
    result = cells[current.operand].signedValue;
    BRIMLOW_NEXT();
branch:
    counter = current.operand;
    BRIMLOW_NEXT();
// Taken or not, a conditional branch jumps: a conditional move would make the next fetch
// wait for the result instead of letting the processor predict it.
branchZero:
    if (result == 0) {
        goto branch;
    }
    BRIMLOW_NEXT();
branchPositive:
    if (result >= 0) {
        goto branch;
    }
    BRIMLOW_NEXT();
branchZeroUnloaded:
    if (result == 0) {
        goto invalid;
    }
    BRIMLOW_NEXT();
branchPositiveUnloaded:
    if (result >= 0) {
        goto invalid;
    }
    BRIMLOW_NEXT();
read : {
    if (unread == inboxSize) [[unlikely]] {
        kind = halt::inboxEmpty;
        goto halted;
    }
    // As load does with the value read.
    result = m_number.toSigned(m_number.toThreeDigit(m_inbox[unread]));
    ++unread;
    BRIMLOW_NEXT();
}
print:
    *out = result;
    if (++out == outEnd) [[unlikely]] {
        handOutboxBlock(kOutboxBlock);
        out = outBegin;
    }
    BRIMLOW_NEXT();

#undef BRIMLOW_NEXT
#undef BRIMLOW_FETCH

halted:
    m_pressHalt = kind;
    end = slice_end::halted;
finished:
    BRIMLOW_COUNT_EXECUTED();
    if (record) {
        m_history.addRead(m_inbox.begin() + static_cast<std::ptrdiff_t>(unreadRecorded),
                          m_inbox.begin() + static_cast<std::ptrdiff_t>(unread));
    }
    m_outboxBlockUsed = static_cast<std::size_t>(out - outBegin);
    m_calculator.takeResult(result);
    m_counter = counter;
    // The screen shows the calculator as every successful operation leaves it; only an
    // overflow changes the value without showing it, and leaves the lights.
    formFromMachine();
    if (end == slice_end::halted && kind == halt::calculatorOverflow) {
        m_calculator.m_accumulator = overflowOperand;
    }
    if (unread > 0) {
        m_inbox.erase(m_inbox.begin(), m_inbox.begin() + static_cast<std::ptrdiff_t>(unread));
        m_pressRead = true;
    }
    storeRunMailboxes();
    return end;
#undef BRIMLOW_COUNT_EXECUTED
}

#pragma GCC diagnostic pop

const machine::loop_function machine::kLoops[4] = {
    &machine::runLoop<false, false>,
    &machine::runLoop<true, false>,
    &machine::runLoop<false, true>,
    &machine::runLoop<true, true>,
};

void machine::storeRunMailboxes() {
    const std::size_t changeable =
        std::min({m_mailboxes.size(), m_running.size() - 1, kChangeable});
    for (std::size_t i = 0; i < changeable; ++i) {
        m_mailboxes[i] = m_running[i].value;
    }
}

void machine::handOutboxBlock(std::size_t used) {
    const std::span<const std::int32_t> block(m_outboxBlock.data(), used);
    if (m_keepOutbox) {
        m_outbox.insert(m_outbox.end(), block.begin(), block.end());
    }
    countPrinted(used);
    m_outboxBlockUsed = 0;
    if (!m_replaying) {
        m_display.appendOutboxValues(block);
    }
}

void machine::showWhatPressChanged() {
    if (m_outboxBlockUsed > 0) {
        handOutboxBlock(m_outboxBlockUsed);
    }
    if (mailboxesChanged()) {
        m_display.refreshMailboxes();
    }
    if (m_pressRead) {
        m_display.refreshInbox();
    }
    m_display.show(m_form);
}

bool machine::mailboxesChanged() const {
    const std::size_t count = std::min(m_mailboxesBeforeCount, m_mailboxes.size());
    return !std::equal(m_mailboxes.begin(),
                       m_mailboxes.begin() + static_cast<std::ptrdiff_t>(count),
                       m_mailboxesBefore.begin());
}

void machine::OnStepBack() {
    if (!canStepBack()) {
        return;
    }
    beginChanges();
    const std::size_t inboxBefore = m_inbox.size();
    const std::uint64_t printedBefore = m_printed;
    const std::uint64_t target = m_history.executed() - 1;
    inbox_queue readSince;
    const execution_history::checkpoint& saved = m_history.rewindTo(target, readSince);
    std::copy_n(saved.mailboxes.begin(), std::min(saved.mailboxCount, m_mailboxes.size()),
                m_mailboxes.begin());
    m_calculator.takeResult(saved.result);
    m_counter = saved.counter;
    m_inbox.insert(m_inbox.begin(), readSince.begin(), readSince.end());
    countPrinted(saved.printed - m_printed);
    if (m_keepOutbox && m_outbox.size() > saved.printed) {
        m_outbox.resize(static_cast<std::size_t>(saved.printed));
    }
    replay(target - saved.executed);

    m_machineReady = true;
    m_started = true;
    m_resumable = false;
    m_halted = false;
    m_lastHalt = halt::none;
    formFromMachine();
    if (m_printed < printedBefore) {
        m_display.removeLastOutbox(m_outbox);
    }
    if (mailboxesChanged()) {
        m_display.refreshMailboxes();
    }
    if (m_inbox.size() != inboxBefore) {
        m_display.refreshInbox();
    }
    m_display.show(m_form);
    endChanges();
}

// Executes again what was executed before, showing nothing: the fast loop's own result
// for the same state and inbox values is what Step and Run left.
void machine::replay(std::uint64_t instructions) {
    if (instructions == 0) {
        return;
    }
    m_replaying = true;
    m_pressLeft = instructions;
    m_pressFirst = false;
    loadRunMailboxes();
    (this->*kLoops[0])(UINT64_MAX);
    if (m_outboxBlockUsed > 0) {
        handOutboxBlock(m_outboxBlockUsed);
    }
    m_replaying = false;
}

bool machine::recording() const {
    return m_historyEnabled;
}

void machine::setHistoryEnabled(bool enabled) {
    if (enabled == m_historyEnabled) {
        return;
    }
    m_historyEnabled = enabled;
    m_history.clear();
}

bool machine::toggleBreakpoint(std::int32_t mailbox) {
    if (mailbox < 0 ||
        static_cast<std::size_t>(mailbox) >= std::max(m_mailboxes.size(), kChangeable)) {
        return false;
    }
    const auto index = static_cast<std::size_t>(mailbox);
    if (m_breakpoints.size() <= index) {
        m_breakpoints.resize(index + 1, 0);
    }
    m_breakpoints[index] ^= 1;
    const bool set = m_breakpoints[index] != 0;
    if (set) {
        ++m_breakpointCount;
    } else {
        --m_breakpointCount;
    }
    return set;
}

bool machine::hasBreakpoint(std::int32_t mailbox) const {
    return mailbox >= 0 && static_cast<std::size_t>(mailbox) < m_breakpoints.size() &&
           m_breakpoints[static_cast<std::size_t>(mailbox)] != 0;
}

void machine::clearBreakpoints() {
    std::fill(m_breakpoints.begin(), m_breakpoints.end(), 0);
    m_breakpointCount = 0;
}

std::vector<std::int32_t> machine::breakpoints() const {
    std::vector<std::int32_t> set;
    set.reserve(m_breakpointCount);
    for (std::size_t i = 0; i < m_breakpoints.size(); ++i) {
        if (m_breakpoints[i] != 0) {
            set.push_back(static_cast<std::int32_t>(i));
        }
    }
    return set;
}

void machine::stop(halt kind) {
    const bool stepping = m_press == press::step;
    m_halted = true;
    m_lastHalt = kind;
    m_started = false;
    if (stepping) {
        m_machineReady = false;
    }
    switch (kind) {
        case halt::programDone:
            // Program done shows where it stopped before it says so.
            --m_counter;
            showCounter();
            say(machine_message::programDone);
            if (stepping) {
                say(machine_message::shouldBeReloaded);
            }
            break;
        case halt::instructionLimit:
            // The counter names the instruction that was not fetched.
            m_display.message(machine_message::instructionLimit,
                              messages::instructionLimit(m_maxSteps));
            break;
        default:
            // The faults speak first, while the counter still names the instruction
            // after the faulty one.
            say(messageOf(kind));
            --m_counter;
            showCounter();
            break;
    }
}

void machine::say(machine_message kind) {
    m_display.message(kind, textOf(kind, m_press == press::step));
}

// Only Step shows the calculator, after it has shown the counter, which stays the same.
void machine::showCalculator() {
    formFromMachine();
    m_display.show(m_form);
}

void machine::showCounter() {
    m_form.m_instructionCounter = m_counter;
    m_display.show(m_form);
}

// The form's count is as wide as its int; the machine's own goes on counting.
void machine::countPrinted(std::uint64_t printed) {
    m_printed += printed;
    m_outboxCount = static_cast<std::int32_t>(m_printed);
}

void machine::formFromMachine() {
    m_form.m_calculatorDisplay = m_calculator.m_accumulator;
    m_form.m_zeroLight = m_calculator.m_zero;
    m_form.m_positiveLight = m_calculator.m_positive;
    m_form.m_instructionCounter = m_counter;
}
