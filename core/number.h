#pragma once

#include <cstdint>

// A hand-made machine file can put any 32-bit value in a mailbox; at the extremes the
// machine's sums wrap around 32 bits instead of being undefined.
inline std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The machine's three-digit convention: 000..499 stand for themselves, 500..999 for
// -500..-1. No operation clamps or reduces modulo 1000; values outside the domains
// pass through the same single test.
class number {
  public:
    bool outOfRange(std::int64_t value) const { return value < -500 || value > 499; }
    std::int32_t toThreeDigit(std::int32_t value) const {
        return outsideStandingForItself(value) ? wrappingAdd(value, 1000) : value;
    }
    std::int32_t toSigned(std::int32_t value) const {
        return outsideStandingForItself(value) ? wrappingAdd(value, -1000) : value;
    }

  private:
    static bool outsideStandingForItself(std::int32_t value) { return value < 0 || value > 499; }
};
