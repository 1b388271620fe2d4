// Run's and Continue's loop: the mailboxes decoded once into a table of their own, the
// state in locals, nothing shown until the press ends but full outbox blocks.
#include <algorithm>
#include <iterator>
#include <span>

#include "instruction.h"
#include "machine.h"

using namespace instruction;

namespace {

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

}  // namespace

struct machine::run_table {
    // What Run does with a mailbox's value, decided once when the Run starts and again
    // whenever STO or STA changes the mailbox.
    struct decoded_mailbox {
        std::uint32_t action;
        std::int32_t operand;
    };
    // A mailbox as Run holds it while it runs: the value, its signed reading and what it
    // does as an instruction.
    struct run_mailbox {
        std::int32_t value;
        std::int32_t signedValue;
        decoded_mailbox decoded;
    };
    static constexpr std::size_t kPlainValues = 1000;

    static decoded_mailbox decodeForRun(std::int32_t value, std::size_t loaded);
    static decoded_mailbox decodedOf(const decoded_mailbox* plain, std::size_t loaded,
                                     std::int32_t value) {
        return static_cast<std::uint32_t>(value) < kPlainValues ? plain[value]
                                                                : decodeForRun(value, loaded);
    }
    static run_mailbox runMailboxOf(const decoded_mailbox* plain, std::size_t loaded,
                                    std::int32_t value) {
        return {value, number{}.toSigned(value), decodedOf(plain, loaded, value)};
    }
    // Fills `plain` for a machine of this many mailboxes.
    void decodeValues(std::size_t loaded);

    // How values 000..999 decode for a machine of plainFor mailboxes.
    std::vector<decoded_mailbox> plain;
    std::size_t plainFor = 0;
    // The mailboxes, and one entry more than is loaded: running past the last loaded
    // mailbox is invalid.
    std::vector<run_mailbox> cells;
};

void machine::run_table_deleter::operator()(run_table* table) const {
    delete table;
}

machine::run_table::decoded_mailbox machine::run_table::decodeForRun(std::int32_t value,
                                                                     std::size_t loaded) {
    const fields decoded = instruction::decode(value);
    const std::int32_t operation = decoded.operation;
    const std::int32_t operand = decoded.operand;
    const bool named = static_cast<std::size_t>(operand) < loaded;
    const auto ifNamed = [&](run_action action, run_action otherwise = doInvalid) {
        return decoded_mailbox{named ? action : otherwise, operand};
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

void machine::run_table::decodeValues(std::size_t loaded) {
    if (plain.size() == kPlainValues && plainFor == loaded) {
        return;
    }
    plain.resize(kPlainValues);
    for (std::int32_t value = 0; value < static_cast<std::int32_t>(kPlainValues); ++value) {
        plain[static_cast<std::size_t>(value)] = decodeForRun(value, loaded);
    }
    plainFor = loaded;
}

void machine::loadRunMailboxes() {
    if (!m_runTable) {
        m_runTable.reset(new run_table);
    }
    run_table& table = *m_runTable;
    const std::size_t loaded = m_mailboxes.size();
    table.decodeValues(loaded);
    const run_table::decoded_mailbox* const plain = table.plain.data();
    table.cells.resize(loaded + 1);
    for (std::size_t i = 0; i < loaded; ++i) {
        table.cells[i] = run_table::runMailboxOf(plain, loaded, m_mailboxes[i]);
    }
    table.cells[loaded] = {0, 0, {doInvalid, 0}};
    // The loop with breakpoints reads the entry past the last loaded mailbox too, and a
    // breakpoint may be set between two slices.
    m_breakpoints.cover(loaded + 1);
}

slice_end machine::runInstructions(std::uint64_t maxInstructions) {
    using loop_function = slice_end (machine::*)(std::uint64_t);
    // Without and with the fetch observer, without and with breakpoints.
    static constexpr loop_function kLoops[4] = {
        &machine::runLoop<false, false>,
        &machine::runLoop<true, false>,
        &machine::runLoop<false, true>,
        &machine::runLoop<true, true>,
    };
    const std::size_t variant =
        m_replaying ? 0 : (m_observer != nullptr ? 1 : 0) | (!m_breakpoints.empty() ? 2 : 0);
    return (this->*kLoops[variant])(maxInstructions);
}

// Labels as values: each action jumps straight to the next one's code, so that every
// action has a jump of its own for the processor to predict.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
// Some variants never reach the breakpoint or the observer's label.
#pragma GCC diagnostic ignored "-Wunused-label"

// Its speed depends on where its jumps fall within the cache lines, by as much as a fifth:
// starting it on a line keeps that from changing with whatever code is linked before it.
template <bool kObserve, bool kBreak>
[[gnu::aligned(64)]] slice_end machine::runLoop(std::uint64_t maxInstructions) {
    using decoded_mailbox = run_table::decoded_mailbox;
    using run_mailbox = run_table::run_mailbox;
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
    run_table& table = *m_runTable;
    const std::size_t loaded = table.cells.size() - 1;
    const decoded_mailbox* const plain = table.plain.data();
    const auto decoded = [plain, loaded](std::int32_t value) {
        return run_table::decodedOf(plain, loaded, value);
    };
    const auto cellOf = [plain, loaded](std::int32_t value) {
        return run_table::runMailboxOf(plain, loaded, value);
    };
    run_mailbox* const cells = table.cells.data();
    const std::uint8_t* const breaks = m_breakpoints.flags();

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
    const bool eachValueAtOnce = kObserve && m_outboxBeforeNextFetch;
    if (eachValueAtOnce && m_outboxBlockUsed > 0) {
        handOutboxBlock(m_outboxBlockUsed);
    }
    std::int32_t* const outBegin = m_outboxBlock.data();
    // A block of one value is handed over by the PRINT that fills it.
    std::int32_t* const outEnd = outBegin + (eachValueAtOnce ? 1 : kOutboxBlock);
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

#define BRIMLOW_FETCH()                                                                        \
    do {                                                                                       \
        if constexpr (kObserve) {                                                              \
            if (static_cast<std::size_t>(counter) < loaded &&                                  \
                m_observer->fetched(counter, cells[counter].value) == fetch_verdict::stopHere) \
                [[unlikely]] {                                                                 \
                goto observerStop;                                                             \
            }                                                                                  \
        }                                                                                      \
        --remaining;                                                                           \
        current = cells[counter].decoded;                                                      \
        ++counter;                                                                             \
        goto* kTargets[current.action];                                                        \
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
            std::min(loaded, instruction::kChangeable));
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
// The observer's stopHere: its instruction is not executed, and the counter still names it.
observerStop:
    m_pauseReason = pause_reason::stopped;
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
        handOutboxBlock(static_cast<std::size_t>(outEnd - outBegin));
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

void machine::storeRunMailboxes() {
    const std::vector<run_table::run_mailbox>& cells = m_runTable->cells;
    const std::size_t changeable =
        std::min({m_mailboxes.size(), cells.size() - 1, instruction::kChangeable});
    for (std::size_t i = 0; i < changeable; ++i) {
        m_mailboxes[i] = cells[i].value;
    }
}

void machine::handOutboxBlock(std::size_t used) {
    const std::span<const std::int32_t> block(m_outboxBlock.data(), used);
    if (m_keepOutbox) {
        m_outbox.insert(m_outbox.end(), block.begin(), block.end());
    }
    m_printed += used;
    m_outboxBlockUsed = 0;
    if (!m_replaying) {
        m_display.appendOutboxValues(block);
    }
}
