#pragma once

#include <cstdint>

#include "number.h"

// The accumulator with its two lights. The positive light is on for zero too.
class calculator {
  public:
    // Each returns true on overflow; the value then becomes the operand as passed and
    // the lights keep their state.
    bool add(std::int32_t operand) {
        return takeResult(
            std::int64_t{m_number.toSigned(m_accumulator)} + m_number.toSigned(operand), operand);
    }
    bool subtract(std::int32_t operand) {
        return takeResult(
            std::int64_t{m_number.toSigned(m_accumulator)} - m_number.toSigned(operand), operand);
    }
    void load(std::int32_t operand) {
        const std::int32_t s = m_number.toSigned(operand);
        m_zero = s == 0;
        m_positive = s >= 0;
        m_accumulator = m_number.toThreeDigit(s);
    }

    bool zeroLight() const { return m_zero; }
    bool positiveLight() const { return m_positive; }

    std::int32_t m_accumulator = 0;
    bool m_zero = false;
    bool m_positive = false;

  private:
    bool takeResult(std::int64_t result, std::int32_t operand) {
        if (m_number.outOfRange(result)) {
            m_accumulator = operand;
            return true;
        }
        m_zero = result == 0;
        m_positive = result >= 0;
        m_accumulator = m_number.toThreeDigit(static_cast<std::int32_t>(result));
        return false;
    }

    number m_number;
};
