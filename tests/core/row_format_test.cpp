#include <gtest/gtest.h>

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
