#include "machine.h"

#include <string>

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

constexpr const char* kNotReady = "You must load or reload the machine file";
constexpr const char* kReloadToDoAgain = "Reload Machine File To Do Again";
constexpr const char* kProgramDone = "Program Done";
constexpr const char* kShouldBeReloaded = "Machine File Should Be Reloaded";

std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// STA: the mailbox keeps its hundreds, the calculator gives its last two digits.
// Values outside 000..999 pass through whole, as the machine always treated them.
std::int32_t lastTwoDigits(std::int32_t value) {
    return value >= 100 && value <= 999 ? value % 100 : value;
}

std::int32_t hundreds(std::int32_t value) {
    if (value <= 99) {
        return 0;
    }
    return value <= 999 ? value - value % 100 : value;
}

std::string haltMessage(halt kind, bool stepping) {
    const char* ending = stepping ? " Step Will Halt" : " Program Will Halt";
    switch (kind) {
        case halt::invalidInstruction:
            return std::string("Invalid Instruction") + ending;
        case halt::calculatorOverflow:
            return std::string("Calculator Overflow") + ending;
        case halt::inboxEmpty:
            return std::string("Inbox Is Empty") + ending;
        default:
            return kProgramDone;
    }
}

}  // namespace

machine::machine(mailbox_array& mailboxes, inbox_queue& inbox, machine_display& display)
    : m_mailboxes(mailboxes), m_inbox(inbox), m_display(display) {}

void machine::makeReady() {
    m_started = false;
    m_machineReady = true;
}

void machine::OnStep() {
    if (!m_machineReady) {
        m_display.message(kNotReady);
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
        for (std::uint64_t executed = 0; !m_halted; ++executed) {
            if (executed == m_maxSteps) {
                // The counter names the instruction that was not fetched.
                m_halted = true;
                m_started = false;
                m_lastHalt = halt::instructionLimit;
                m_display.message("Instruction Limit Of " + std::to_string(m_maxSteps) +
                                  " Reached Program Will Halt");
                break;
            }
            cycle();
        }
    } else {
        m_display.message(kNotReady);
    }
    m_machineReady = false;
    m_display.message(kReloadToDoAgain);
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
    if (m_instruction <= 99) {
        // Negative values land here too, with an operand that can never mean STOP.
        m_operation = 0;
        m_operand = m_instruction;
    } else if (m_instruction <= 999) {
        m_operation = m_instruction / 100;
        m_operand = m_instruction % 100;
    } else {
        m_operation = kNoOperation;
        m_operand = m_instruction;
    }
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
                                   : wrapping_add(hundreds(operandMailbox()),
                                                  lastTwoDigits(m_calculator.m_accumulator));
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

void machine::stop(halt kind) {
    const bool stepping = m_press == press::step;
    m_halted = true;
    m_lastHalt = kind;
    m_started = false;
    if (stepping) {
        m_machineReady = false;
    }
    // Program done shows where it stopped before it says so; the faults speak first,
    // while the counter still names the instruction after the faulty one.
    if (kind == halt::programDone) {
        --m_counter;
        showCounter();
        m_display.message(kProgramDone);
        if (stepping) {
            m_display.message(kShouldBeReloaded);
        }
        return;
    }
    m_display.message(haltMessage(kind, stepping));
    --m_counter;
    showCounter();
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
