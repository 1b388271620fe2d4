#pragma once

#include <cstdint>
#include <string_view>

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

// "READ", "ADD", ...; empty for a value that the machine cannot execute.
std::string_view mnemonicOf(std::int32_t value);

}  // namespace instruction
