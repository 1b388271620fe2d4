#pragma once

#include <cstdint>

#include "number.h"

// The accumulator with its two lights. The positive light is on for zero too.
class calculator {
  public:
    // Each returns true on overflow; the value then becomes the operand as passed and
    // the lights keep their state.
    bool add(std::int32_t operand) {
        return takeChecked(
            std::int64_t{m_number.toSigned(m_accumulator)} + m_number.toSigned(operand), operand);
    }
    bool subtract(std::int32_t operand) {
        return takeChecked(
            std::int64_t{m_number.toSigned(m_accumulator)} - m_number.toSigned(operand), operand);
    }
    void load(std::int32_t operand) { takeResult(m_number.toSigned(operand)); }

    // A successful operation leaves the value and both lights as its signed result alone
    // decides. For every result that load, add or subtract can give, the signed reading of
    // the value is that result again, so the result alone can stand for the calculator.
    void takeResult(std::int32_t result) {
        m_zero = result == 0;
        m_positive = result >= 0;
        m_accumulator = m_number.toThreeDigit(result);
    }

    bool zeroLight() const { return m_zero; }
    bool positiveLight() const { return m_positive; }

    std::int32_t m_accumulator = 0;
    bool m_zero = false;
    bool m_positive = false;

  private:
    bool takeChecked(std::int64_t result, std::int32_t operand) {
        if (m_number.outOfRange(result)) {
            m_accumulator = operand;
            return true;
        }
        takeResult(static_cast<std::int32_t>(result));
        return false;
    }

    number m_number;
};
