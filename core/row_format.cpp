#include "row_format.h"

#include <algorithm>

char* writePadded(char* out, std::int32_t value, int minDigits) {
    // Through unsigned, so that the most negative value has a magnitude too.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *out++ = '-';
    }
    for (int pad = std::min(minDigits, 10) - count; pad > 0; --pad) {
        *out++ = '0';
    }
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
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

std::string inboxRow(std::int32_t value) {
    return padded(value, 1);
}

std::string outboxRow(std::int32_t value) {
    return padded(value, kValueDigits);
}
