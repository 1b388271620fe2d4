#pragma once

#include <cstddef>
#include <cstdint>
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
char* writePadded(char* out, std::int32_t value, int minDigits);

std::string mailboxRow(std::int32_t index, std::int32_t value);  // "07 : 042"
std::string inboxRow(std::int32_t value);                        // "-7"
std::string outboxRow(std::int32_t value);                       // "-001", "042"

// A mailbox number as its row shows it, for the texts that name one: "07", "100".
inline std::string mailboxNumber(std::int32_t mailbox) {
    char number[kMaxPaddedLength];
    return std::string(number, writePadded(number, mailbox, kMailboxDigits));
}
