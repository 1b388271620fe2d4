#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// How the form's lists show a value; the console runner prints outbox rows and its trace
// the same way.

// A mailbox number shows at least two digits, a value at least three.
inline constexpr int kMailboxDigits = 2;
inline constexpr int kValueDigits = 3;
// Room for the longest padded value: a sign and ten digits.
inline constexpr std::size_t kMaxPaddedLength = 11;

// Writes value with at least minDigits digits (zeros in front), after a minus sign when
// negative: 7 with 3 digits is "007", -1 is "-001". Returns the end; no NUL is written.
char* writePaddedAnyValue(char* out, std::int32_t value, int minDigits);

// "000" to "999", for the values that nearly every row shows.
inline constexpr auto kThreeDigitTexts = [] {
    std::array<std::array<char, 3>, 1000> texts{};
    for (std::size_t value = 0; value < texts.size(); ++value) {
        texts[value] = {static_cast<char>('0' + value / 100),
                        static_cast<char>('0' + value / 10 % 10),
                        static_cast<char>('0' + value % 10)};
    }
    return texts;
}();

// writePaddedAnyValue, inline and by a table look-up for a value that fills its digits:
// a traced run writes two a instruction.
inline char* writePadded(char* out, std::int32_t value, int minDigits) {
    if (minDigits == kValueDigits && value >= 0 && value < 1000) {
        std::memcpy(out, kThreeDigitTexts[static_cast<std::size_t>(value)].data(), 3);
        return out + 3;
    }
    if (minDigits == kMailboxDigits && value >= 0 && value < 100) {
        std::memcpy(out, kThreeDigitTexts[static_cast<std::size_t>(value)].data() + 1, 2);
        return out + 2;
    }
    return writePaddedAnyValue(out, value, minDigits);
}

std::string mailboxRow(std::int32_t index, std::int32_t value);  // "07 : 042"
std::string inboxRow(std::int32_t value);                        // "-7"
std::string outboxRow(std::int32_t value);                       // "-001", "042"

// A mailbox number as its row shows it, for the texts that name one: "07", "100".
inline std::string mailboxNumber(std::int32_t mailbox) {
    char number[kMaxPaddedLength];
    return std::string(number, writePadded(number, mailbox, kMailboxDigits));
}
