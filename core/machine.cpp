#include "machine.h"

#include <iterator>
#include <span>
#include <string>

#include "messages.h"

namespace {

constexpr std::int32_t kStop = 0;
constexpr std::int32_t kAdd = 1;
constexpr std::int32_t kSubtract = 2;
constexpr std::int32_t kStore = 3;
constexpr std::int32_t kStoreAddress = 4;
constexpr std::int32_t kLoad = 5;
constexpr std::int32_t kBranch = 6;
constexpr std::int32_t kBranchZero = 7;
constexpr std::int32_t kBranchPositive = 8;
constexpr std::int32_t kInOut = 9;
constexpr std::int32_t kRead = 1;
constexpr std::int32_t kPrint = 2;
// A fetched value above 999 falls in no band of the decoder.
constexpr std::int32_t kNoOperation = -1;

struct instruction_fields {
    std::int32_t operation;
    std::int32_t operand;
};

// By bands of one hundred.
instruction_fields decodeFields(std::int32_t instruction) {
    if (instruction <= 99) {
        // Negative values land here too, with an operand that can never mean STOP.
        return {0, instruction};
    }
    if (instruction <= 999) {
        return {instruction / 100, instruction % 100};
    }
    return {kNoOperation, instruction};
}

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

machine::decoded_mailbox decodeForRun(std::int32_t instruction, std::size_t loaded) {
    const instruction_fields fields = decodeFields(instruction);
    const std::int32_t operation = fields.operation;
    const std::int32_t operand = fields.operand;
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
    : m_mailboxes(mailboxes), m_inbox(inbox), m_display(display) {}

void machine::makeReady() {
    m_started = false;
    m_machineReady = true;
}

void machine::notReady() {
    m_lastHalt = halt::notReady;
    say(machine_message::notReady);
}

void machine::OnStep() {
    if (!m_machineReady) {
        notReady();
        return;
    }
    m_press = press::step;
    if (!m_started) {
        startProgram();
    }
    m_started = true;
    m_halted = false;
    cycle();
}

void machine::OnRun() {
    if (m_machineReady) {
        m_press = press::run;
        startProgram();
        m_halted = false;
        stop(m_observer != nullptr ? runToHalt<true>() : runToHalt<false>());
    } else {
        notReady();
    }
    m_machineReady = false;
    say(machine_message::reloadToDoAgain);
}

void machine::startProgram() {
    m_display.clearOutbox();
    m_outbox.clear();
    m_outboxCount = 0;
    m_counter = 0;
    m_calculator.load(0);
    m_form.m_calculatorDisplay = m_calculator.m_accumulator;
    m_form.m_zeroLight = m_calculator.m_zero;
    m_form.m_positiveLight = m_calculator.m_positive;
    m_form.m_instructionCounter = m_counter;
    m_display.show(m_form);
}

void machine::cycle() {
    // Fetch: the counter moves on, and is shown, before the instruction executes, so
    // while it executes the counter names the mailbox after its own.
    const std::int32_t mailbox = m_counter;
    const bool loaded = static_cast<std::size_t>(mailbox) < m_mailboxes.size();
    m_instruction = loaded ? m_mailboxes[static_cast<std::size_t>(mailbox)] : 0;
    ++m_counter;
    showCounter();
    if (!loaded) {
        stop(halt::invalidInstruction);
        return;
    }
    if (m_observer != nullptr) [[unlikely]] {
        m_observer->fetched(mailbox, m_instruction);
    }
    decode();
    execute();
}

void machine::decode() {
    const instruction_fields fields = decodeFields(m_instruction);
    m_operation = fields.operation;
    m_operand = fields.operand;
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
    const std::int32_t value = m_number.toThreeDigit(m_inbox.front());
    m_inbox.pop_front();
    m_display.refreshInbox();
    m_calculator.load(value);
    showCalculator();
}

void machine::print() {
    const std::int32_t value = m_number.toSigned(m_calculator.m_accumulator);
    m_outbox.push_back(value);
    m_display.appendOutbox(value);
    ++m_outboxCount;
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

// Labels as values: each action jumps straight to the next one's code, so that every
// action has a jump of its own for the processor to predict.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"

template <bool kObserve>
halt machine::runToHalt() {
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

    const std::size_t loaded = m_mailboxes.size();
    decodeValues(loaded);
    const decoded_mailbox* const plain = m_decodedValues.data();
    const auto decoded = [plain, loaded](std::int32_t value) {
        return static_cast<std::uint32_t>(value) < kPlainValues ? plain[value]
                                                                : decodeForRun(value, loaded);
    };
    const auto cellOf = [this, &decoded](std::int32_t value) {
        return run_mailbox{value, m_number.toSigned(value), decoded(value)};
    };
    // One entry more than is loaded: running past the last loaded mailbox is invalid.
    m_running.resize(loaded + 1);
    for (std::size_t i = 0; i < loaded; ++i) {
        m_running[i] = cellOf(m_mailboxes[i]);
    }
    m_running[loaded] = {0, 0, {doInvalid, 0}};
    run_mailbox* const cells = m_running.data();

    // The calculator as the signed reading of its value. After every successful operation
    // the value and both lights follow from it alone, and the reading of that value gives
    // it back, so it is all the loop keeps.
    std::int32_t result = m_number.toSigned(m_calculator.m_accumulator);
    std::int32_t overflowOperand = 0;
    std::int32_t counter = m_counter;
    std::uint64_t remaining = m_maxSteps;
    // An index rather than iterators: fewer registers in the loop.
    std::size_t unread = 0;
    const std::size_t inboxSize = m_inbox.size();
    halt kind = halt::none;
    decoded_mailbox current{};

#define BRIMLOW_NEXT()                                              \
    do {                                                            \
        if (remaining == 0) [[unlikely]] {                          \
            goto limitReached;                                      \
        }                                                           \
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

    BRIMLOW_NEXT();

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
read:
    if (unread == inboxSize) [[unlikely]] {
        kind = halt::inboxEmpty;
        goto halted;
    }
    // As load does with the value read.
    result = m_number.toSigned(m_number.toThreeDigit(m_inbox[unread]));
    ++unread;
    BRIMLOW_NEXT();
print:
    m_outbox.push_back(result);
    BRIMLOW_NEXT();

#undef BRIMLOW_NEXT

halted:
    // The screen shows the calculator as every successful operation leaves it; only an
    // overflow changes the value without showing it, and leaves the lights.
    m_calculator.takeResult(result);
    m_form.m_calculatorDisplay = m_calculator.m_accumulator;
    m_form.m_zeroLight = m_calculator.m_zero;
    m_form.m_positiveLight = m_calculator.m_positive;
    if (kind == halt::calculatorOverflow) {
        m_calculator.m_accumulator = overflowOperand;
    }
    m_counter = counter;
    m_form.m_instructionCounter = counter;
    m_inbox.erase(m_inbox.begin(), m_inbox.begin() + static_cast<std::ptrdiff_t>(unread));
    showWhatRunChanged(storeRunMailboxes(), unread > 0);
    return kind;
}

#pragma GCC diagnostic pop

bool machine::storeRunMailboxes() {
    bool changed = false;
    for (std::size_t i = 0; i < m_mailboxes.size(); ++i) {
        if (m_mailboxes[i] != m_running[i].value) {
            m_mailboxes[i] = m_running[i].value;
            changed = true;
        }
    }
    return changed;
}

void machine::showWhatRunChanged(bool mailboxesChanged, bool inboxChanged) {
    m_outboxCount = static_cast<std::int32_t>(m_outbox.size());
    if (!m_outbox.empty()) {
        m_display.appendOutboxValues(m_outbox);
    }
    if (mailboxesChanged) {
        m_display.refreshMailboxes();
    }
    if (inboxChanged) {
        m_display.refreshInbox();
    }
    m_display.show(m_form);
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

void machine::showCalculator() {
    m_form.m_calculatorDisplay = m_calculator.m_accumulator;
    m_form.m_zeroLight = m_calculator.m_zero;
    m_form.m_positiveLight = m_calculator.m_positive;
    m_display.show(m_form);
}

void machine::showCounter() {
    m_form.m_instructionCounter = m_counter;
    m_display.show(m_form);
}
