/*
 * Pins the text of the list rows at chosen values, then holds writePadded against snprintf's
 * "%.*d" at one to three digits, out to both ends of the int32 range.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "row_format.h"

TEST(RowFormat, PadsAsTheListsShowThem) {
    EXPECT_EQ(mailboxRow(7, 42), "07 : 042");
    EXPECT_EQ(mailboxRow(0, 901), "00 : 901");
    EXPECT_EQ(mailboxRow(119, 5), "119 : 005");
    EXPECT_EQ(mailboxRow(3, -1), "03 : -001");
    EXPECT_EQ(inboxRow(-7), "-7");
    EXPECT_EQ(inboxRow(0), "0");
    EXPECT_EQ(outboxRow(-1), "-001");
    EXPECT_EQ(outboxRow(42), "042");
    EXPECT_EQ(outboxRow(0), "000");
    EXPECT_EQ(outboxRow(-500), "-500");
    EXPECT_EQ(mailboxRow(INT32_MAX, INT32_MIN), "2147483647 : -2147483648");
}

TEST(RowFormat, PaddingAgreesWithPrintfPrecision) {
    char expected[32];
    char written[kMaxPaddedLength];
    for (const std::int32_t value : {0, 1, 7, 42, 99, 100, 999, 1000, 12345, -1, -42, -500, -1000,
                                     INT32_MAX, INT32_MIN, INT32_MIN + 1}) {
        for (const int digits : {1, 2, 3}) {
            std::snprintf(expected, sizeof expected, "%.*d", digits, value);
            // writePadded returns the length it wrote, which bounds the string, so no terminator
            // is needed. The sign is not counted as a digit: -1 with 3 digits gives -001.
            EXPECT_EQ(std::string(written, writePadded(written, value, digits)), expected)
                << value << " with " << digits << " digits";
        }
    }
}
