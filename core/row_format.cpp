/*
 * Builds the text of list rows, which differ mainly in their minimum digits; writePadded falls
 * back to writePaddedAnyValue for values its table look-up does not cover.
 */
#include "row_format.h"

#include <algorithm>

char* writePaddedAnyValue(char* out, std::int32_t value, int minDigits) {
    // Through unsigned, so that the most negative value has a magnitude too.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    constexpr std::uint32_t kPowers[] = {1,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};
    int digits = 1;
    // The bound of 10 keeps the index inside kPowers; 42 stops at two digits, being below 100.
    while (digits < 10 && magnitude >= kPowers[digits]) {
        ++digits;
    }
    if (value < 0) {
        *out++ = '-';
    }
    // Capping the padding at 10 keeps sign and digits within kMaxPaddedLength.
    char* const end = out + std::max(digits, std::min(minDigits, 10));
    // Backwards from the last digit, then zeros in front.
    char* at = end;
    // Runs at least once, so that zero still gets a digit.
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (at != out) {
        *--at = '0';
    }
    return end;
}

namespace {

std::string padded(std::int32_t value, int minDigits) {
    char row[kMaxPaddedLength];
    return std::string(row, writePadded(row, value, minDigits));
}

}  // namespace

std::string mailboxRow(std::int32_t index, std::int32_t value) {
    return padded(index, kMailboxDigits) + " : " + padded(value, kValueDigits);
}

// A minimum of 1 adds no zeros: 7 stays "7", where outboxRow gives "007".
std::string inboxRow(std::int32_t value) {
    return padded(value, 1);
}

std::string outboxRow(std::int32_t value) {
    return padded(value, kValueDigits);
}
