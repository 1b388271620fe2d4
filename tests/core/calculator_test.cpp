/*
 * Checks the calculator's arithmetic on three-digit values, where 0 to 499 read as themselves and
 * 500 to 999 as -500 to -1. A table of cases loads a start value, does one operation and compares
 * the overflow result, the stored value and both lights. Further tests use operands near the ends
 * of 32 bits, and take loaded values through number's signed reading into a fresh calculator to
 * see that nothing is lost.
 */
#include <gtest/gtest.h>

#include "calculator.h"

namespace {

enum class op { add, subtract, load };

// One operation and what it must leave behind. For example 500 plus 999 reads as -500 + -1 = -501,
// below the range, so overflow is true, value is the operand 999 and both lights stay off as the
// 500 left them.
struct calculator_case {
    const char* name;
    std::int32_t start;  // loaded first, so the lights start from it
    op operation;
    std::int32_t operand;
    bool overflow;
    std::int32_t value;
    bool zero;
    bool positive;
};

class CalculatorCases : public testing::TestWithParam<calculator_case> {};

TEST_P(CalculatorCases, GiveValueLightsAndOverflow) {
    const calculator_case c = GetParam();
    calculator calc;
    calc.load(c.start);
    // A load reports no overflow, so for it this false is what gets compared.
    bool overflow = false;
    switch (c.operation) {
        case op::add:
            overflow = calc.add(c.operand);
            break;
        case op::subtract:
            overflow = calc.subtract(c.operand);
            break;
        case op::load:
            calc.load(c.operand);
            break;
    }
    EXPECT_EQ(overflow, c.overflow);
    EXPECT_EQ(calc.m_accumulator, c.value);
    EXPECT_EQ(calc.zeroLight(), c.zero);
    EXPECT_EQ(calc.positiveLight(), c.positive);
    // The lights are checked through the methods and again in the fields, so that the two cannot
    // drift apart.
    EXPECT_EQ(calc.m_zero, c.zero);
    EXPECT_EQ(calc.m_positive, c.positive);
}

// On overflow the value becomes the operand as passed and the lights are those of the
// start value.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, CalculatorCases,
    testing::Values(
        calculator_case{"499_plus_1_overflows", 499, op::add, 1, true, 1, false, true},
        calculator_case{"minus500_plus_minus1_overflows", 500, op::add, 999, true, 999, false,
                        false},
        calculator_case{"minus500_minus_1_overflows", 500, op::subtract, 1, true, 1, false, false},
        calculator_case{"0_minus_minus500_overflows", 0, op::subtract, 500, true, 500, true, true},
        calculator_case{"999_plus_1_is_zero", 999, op::add, 1, false, 0, true, true},
        calculator_case{"1_minus_2_is_999", 1, op::subtract, 2, false, 999, false, false},
        calculator_case{"250_plus_249", 250, op::add, 249, false, 499, false, true},
        calculator_case{"250_plus_250_overflows", 250, op::add, 250, true, 250, false, true},
        calculator_case{"minus1_plus_minus1", 999, op::add, 999, false, 998, false, false},
        calculator_case{"1200_takes_part_as_200", 0, op::add, 1200, false, 200, false, true},
        calculator_case{"minus3_takes_part_as_minus1003", 0, op::add, -3, true, -3, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each start is chosen so that at least one light has to change: 7 has only the positive light on,
// 0 has both. A load that left the lights alone would fail in every row.
INSTANTIATE_TEST_SUITE_P(
    Loads, CalculatorCases,
    testing::Values(
        calculator_case{"load_500", 7, op::load, 500, false, 500, false, false},
        calculator_case{"load_0", 7, op::load, 0, false, 0, true, true},
        calculator_case{"load_499", 0, op::load, 499, false, 499, false, true},
        calculator_case{"load_below_0_keeps_it", 0, op::load, -4, false, -4, false, false},
        calculator_case{"load_1000_is_0", 7, op::load, 1000, false, 0, true, true},
        calculator_case{"load_1001_to_1499_loses_1000", 0, op::load, 1234, false, 234, false, true},
        calculator_case{"load_1500_and_above_keeps_it", 0, op::load, 1500, false, 1500, false,
                        true},
        calculator_case{"load_int_min_does_not_overflow", 0, op::load, INT32_MIN, false, INT32_MIN,
                        false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Calculator, ExtremeOperandsOverflowWithoutUndefinedArithmetic) {
    calculator calc;
    calc.load(499);
    EXPECT_TRUE(calc.add(INT32_MAX - 1000));
    calc.load(500);
    // A negative operand reads as 1000 less, as -3 reads as -1003, so the reading of INT32_MIN + 5
    // lies below what 32 bits hold. The call must still report overflow.
    EXPECT_TRUE(calc.subtract(INT32_MIN + 5));
}

}  // namespace

// Run keeps only the signed reading of the calculator's value and rebuilds the calculator
// from it: that reading must give back the result of every operation that succeeds.
TEST(Calculator, TheSignedReadingOfTheValueGivesTheResultBack) {
    const number convert;
    // The list has values on both sides of the places where the reading changes, such as 499 and
    // 500 or 1499 and 1500, and of the 32-bit edge: INT32_MIN + 1000 less 1000 just fits,
    // INT32_MIN + 999 less 1000 does not.
    const std::vector<std::int32_t> operands = {0,
                                                1,
                                                499,
                                                500,
                                                999,
                                                1000,
                                                1001,
                                                1499,
                                                1500,
                                                1999,
                                                2000,
                                                -1,
                                                -499,
                                                -500,
                                                -501,
                                                -999,
                                                -1000,
                                                -1001,
                                                5000,
                                                -5000,
                                                12345,
                                                INT32_MAX,
                                                INT32_MIN,
                                                INT32_MAX - 999,
                                                INT32_MIN + 999,
                                                INT32_MIN + 1000};
    for (const std::int32_t operand : operands) {
        calculator calc;
        calc.load(operand);
        const std::int32_t result = convert.toSigned(calc.m_accumulator);
        EXPECT_EQ(result, convert.toSigned(operand)) << operand;
        calculator rebuilt;
        // For 1500 the reading is 500, and takeResult must turn that back into 1500 with its
        // lights, not into a stored 500, which would read as -500.
        rebuilt.takeResult(result);
        EXPECT_EQ(rebuilt.m_accumulator, calc.m_accumulator) << operand;
        EXPECT_EQ(rebuilt.m_zero, calc.m_zero) << operand;
        EXPECT_EQ(rebuilt.m_positive, calc.m_positive) << operand;
        for (const std::int32_t other : operands) {
            // Adding to a copy leaves calc as it was loaded for the next operand.
            calculator sum = calc;
            // After an overflow the value is the operand and not a sum, so only additions that
            // succeed are compared: 499 and 500 give 499 - 500 = -1, stored as 999 and read back
            // as -1.
            if (!sum.add(other)) {
                // The expected sum is formed in 64 bits so that it cannot itself overflow when
                // both readings are large.
                EXPECT_EQ(convert.toSigned(sum.m_accumulator),
                          std::int64_t{result} + convert.toSigned(other))
                    << operand << " + " << other;
            }
        }
    }
}
