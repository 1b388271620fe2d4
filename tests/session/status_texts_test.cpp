// The status line's texts: the loaded files with their sizes, counts, and where a halt,
// a pause or a Step Back left the machine.

#include <gtest/gtest.h>

#include "status_texts.h"

namespace {

using state = file_status::state;

TEST(FilesStatus, NamesEachLoadedFileWithItsSize) {
    struct files_case {
        file_status machine;
        file_status inbox;
        const char* shown;
    };
    // Each row gives the machine file's status, the inbox's and the line made of them. A default
    // status adds nothing, and the dot stands only between two files. The state decides before the
    // count: loaded with 0 gives "0 mailboxes", while empty with 0 gives "empty, nothing loaded".
    // Only a count of 1 takes the singular.
    const files_case cases[] = {
        {{}, {}, ""},
        {{"sum.zem", state::loaded, 100}, {}, "sum.zem: 100 mailboxes"},
        {{}, {"in.txt", state::loaded, 2}, "in.txt: 2 values"},
        {{"sum.zem", state::loaded, 100},
         {"sum.inbox.txt", state::loaded, 2},
         "sum.zem: 100 mailboxes \u00b7 sum.inbox.txt: 2 values"},
        {{"one.zem", state::loaded, 1},
         {"one.txt", state::loaded, 1},
         "one.zem: 1 mailbox \u00b7 one.txt: 1 value"},
        {{"none.zem", state::loaded, 0},
         {"none.txt", state::loaded, 0},
         "none.zem: 0 mailboxes \u00b7 none.txt: 0 values"},
        {{"empty.zem", state::empty, 0},
         {"bad.txt", state::illegal, 0},
         "empty.zem: empty, nothing loaded \u00b7 bad.txt: illegal number, nothing loaded"},
        {{"big.zem", state::loaded, 1234567}, {}, "big.zem: 1,234,567 mailboxes"},
        // A name is shown as it is, markers and all.
        {{"%2 %1.zem", state::loaded, 3},
         {"%1.txt", state::empty, 0},
         "%2 %1.zem: 3 mailboxes \u00b7 %1.txt: empty, nothing loaded"},
    };
    for (const auto& [machine, inbox, shown] : cases) {
        EXPECT_EQ(filesStatus(machine, inbox), shown);
    }
}

TEST(CountText, GroupsThousandsWithCommas) {
    // The rows sit at the edges of the grouping: 999 has no comma and 1000 has the first, and
    // 10000000 leads with a group of two digits. The last is the largest 64-bit unsigned value, so
    // the count must not pass through a narrower or signed type.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {65536, "65,536"},
        {999999, "999,999"},
        {10000000, "10,000,000"},
        {18446744073709551615u, "18,446,744,073,709,551,615"},
    };
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(countText(count), text);
    }
}

TEST(FillIn, ReplacesEveryMarkerOnceAndLeavesTheRest) {
    EXPECT_EQ(fillIn("%1: %2 %3", {"a", "b", "c"}), "a: b c");
    // A marker is filled by its number and not by its place in the text, and a repeated one is
    // filled each time.
    EXPECT_EQ(fillIn("%2 then %1 and %1", {"x", "y"}), "y then x and x");
    // A value's own markers are not filled in again.
    EXPECT_EQ(fillIn("%1 %2", {"%2", "b"}), "%2 b");
    // A marker without a value, and a lone percent sign, stay.
    EXPECT_EQ(fillIn("%1 %3 100%", {"a"}), "a %3 100%");
}

TEST(WhereStatus, NamesTheLineWhenTheSourceHasOneAndElseTheMailbox) {
    const source_place line12{12, "READ"};
    // With a source line the mailbox number, here 3, is left out; without one the mailbox is shown
    // with at least two digits, so 3 becomes 03 and 104 stays as it is.
    EXPECT_EQ(haltStatus(halt::inboxEmpty, 3, line12), "Inbox empty at line 12: READ");
    EXPECT_EQ(haltStatus(halt::inboxEmpty, 3, std::nullopt), "Inbox empty at mailbox 03");
    EXPECT_EQ(haltStatus(halt::programDone, 104, std::nullopt), "Program done at mailbox 104");
    EXPECT_EQ(haltStatus(halt::invalidInstruction, 0, std::nullopt),
              "Invalid instruction at mailbox 00");
    EXPECT_EQ(haltStatus(halt::calculatorOverflow, 9, std::nullopt),
              "Calculator overflow at mailbox 09");
    EXPECT_EQ(haltStatus(halt::instructionLimit, 1, source_place{2, ".loop B loop"}),
              "Instruction limit reached at line 2: .loop B loop");
    // What ends no program is no halt to report.
    EXPECT_EQ(haltStatus(halt::none, 0, line12), "");
    EXPECT_EQ(haltStatus(halt::notReady, 0, std::nullopt), "");

    // Unlike a halt, a pause names its mailbox even when the line is known, and the line is added
    // after it.
    EXPECT_EQ(stoppedStatus(7, std::nullopt), "Stopped before mailbox 07");
    EXPECT_EQ(stoppedStatus(1, source_place{3, ".loop PRINT"}),
              "Stopped before mailbox 01 at line 3: .loop PRINT");
    EXPECT_EQ(backStatus(3, std::nullopt), "Stepped back before mailbox 03");
    // The %1 is part of the statement, so it has to come through as it is.
    EXPECT_EQ(backStatus(3, source_place{5, "STO %1"}),
              "Stepped back before mailbox 03 at line 5: STO %1");
}

TEST(StatusTextsTest, StopCountsWhatThePressRanBeforeTheLine) {
    struct stop_case {
        int mailbox;
        std::uint64_t executed;
        std::optional<source_place> place;
        const char* expected;
    };
    // 4,200,000,000 is above the largest signed 32-bit value, 2,147,483,647, so the count does not
    // fit an int of that size. It comes before the line in the text, and 1 alone drops the plural.
    const stop_case cases[] = {
        {0, 4'200'000'000, std::nullopt,
         "Stopped before mailbox 00 after 4,200,000,000 instructions"},
        // A press stopped before its first instruction, and one after a single one.
        {5, 0, std::nullopt, "Stopped before mailbox 05 after 0 instructions"},
        {5, 1, std::nullopt, "Stopped before mailbox 05 after 1 instruction"},
        {12, 65536, source_place{14, "B inner"},
         "Stopped before mailbox 12 after 65,536 instructions at line 14: B inner"},
    };
    for (const stop_case& c : cases) {
        EXPECT_EQ(stoppedAfterStatus(c.mailbox, c.executed, c.place), c.expected);
    }
}

}  // namespace
