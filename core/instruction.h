#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "number.h"

// What a three-digit value means as an instruction: the hundreds digit the operation, the
// last two digits a mailbox.
namespace instruction {

inline constexpr std::int32_t kStop = 0;
inline constexpr std::int32_t kAdd = 1;
inline constexpr std::int32_t kSubtract = 2;
inline constexpr std::int32_t kStore = 3;
inline constexpr std::int32_t kStoreAddress = 4;
inline constexpr std::int32_t kLoad = 5;
inline constexpr std::int32_t kBranch = 6;
inline constexpr std::int32_t kBranchZero = 7;
inline constexpr std::int32_t kBranchPositive = 8;
inline constexpr std::int32_t kInOut = 9;
inline constexpr std::int32_t kRead = 1;
inline constexpr std::int32_t kPrint = 2;
// A value above 999 falls in no band of the decoder.
inline constexpr std::int32_t kNoOperation = -1;
// An operand has two digits: only mailboxes 00 to 99 can be named, so only they can change.
inline constexpr std::size_t kChangeable = 100;

struct fields {
    std::int32_t operation;
    std::int32_t operand;
};

// By bands of one hundred.
constexpr fields decode(std::int32_t value) {
    if (value <= 99) {
        // Negative values land here too, with an operand that can never mean STOP.
        return {kStop, value};
    }
    if (value <= 999) {
        return {value / 100, value % 100};
    }
    return {kNoOperation, value};
}

// STA: the mailbox keeps its hundreds, the calculator gives its last two digits. Values
// outside 000..999 pass through whole.
constexpr std::int32_t lastTwoDigits(std::int32_t value) {
    return value >= 100 && value <= 999 ? value % 100 : value;
}

constexpr std::int32_t hundreds(std::int32_t value) {
    if (value <= 99) {
        return 0;
    }
    return value <= 999 ? value - value % 100 : value;
}

inline std::int32_t storeAddress(std::int32_t mailbox, std::int32_t accumulator) {
    return wrappingAdd(hundreds(mailbox), lastTwoDigits(accumulator));
}

// "READ", "ADD", ...; empty for a value that the machine cannot execute.
std::string_view mnemonicOf(std::int32_t value);

}  // namespace instruction
