/*
 * Checks the conversions between signed values, -500 to 499, and three-digit ones, 0 to 999:
 * around each limit, as inverses over both whole ranges, and at the ends of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <string>

#include "number.h"

namespace {

struct conversion_case {
    std::int32_t value;
    bool outOfRange;
    std::int32_t threeDigit;
    std::int32_t signedReading;
};

class NumberConversions : public testing::TestWithParam<conversion_case> {};

TEST_P(NumberConversions, FollowTheSingleBelowZeroOrAbove499Test) {
    const conversion_case c = GetParam();
    const number n;
    EXPECT_EQ(n.outOfRange(c.value), c.outOfRange);
    EXPECT_EQ(n.toThreeDigit(c.value), c.threeDigit);
    EXPECT_EQ(n.toSigned(c.value), c.signedReading);
}

// A value below 0 or above 499 moves by 1000, up in toThreeDigit and down in toSigned, with no
// further check: 1000 gives 2000 and 0, -1 gives 999 and -1001.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, NumberConversions,
    testing::Values(conversion_case{0, false, 0, 0}, conversion_case{499, false, 499, 499},
                    conversion_case{500, true, 1500, -500}, conversion_case{999, true, 1999, -1},
                    conversion_case{1000, true, 2000, 0}, conversion_case{-1, false, 999, -1001},
                    conversion_case{-500, false, 500, -1500},
                    conversion_case{-501, true, 499, -1501}),
    [](const testing::TestParamInfo<conversion_case>& info) {
        // Test names take only letters, digits and underscores, so the sign is spelled out: -500
        // becomes value_minus500.
        const std::int32_t value = info.param.value;
        return value < 0 ? "value_minus" + std::to_string(-value)
                         : "value_" + std::to_string(value);
    });

TEST(Number, ConversionsAreInversesWithinTheirDomains) {
    const number n;
    for (std::int32_t s = -500; s <= 499; ++s) {
        ASSERT_EQ(n.toSigned(n.toThreeDigit(s)), s);
    }
    for (std::int32_t t = 0; t <= 999; ++t) {
        ASSERT_EQ(n.toThreeDigit(n.toSigned(t)), t);
    }
}

TEST(Number, ExtremeValuesWrapInsteadOfOverflowing) {
    const number n;
    EXPECT_EQ(n.toSigned(INT32_MIN), INT32_MAX - 999);
    EXPECT_EQ(n.toThreeDigit(INT32_MAX), INT32_MIN + 999);
}

}  // namespace
