// The source as shown beside the machine: the mailbox of each line, the line of each
// mailbox, and the statement the status line names; and the white space rules of text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plain_text.h"
#include "source_lines.h"

namespace {

using ::testing::ElementsAre;

TEST(SourceLines, EachLineNamesTheFirstMailboxItFills) {
    // Mailboxes 0 and 1 from line 2, mailbox 2 from line 4, mailbox 3 beyond the text.
    const std::vector<int> lineOfMailbox = {2, 2, 4, 9, 0};
    EXPECT_THAT(lineMailboxes(lineOfMailbox, 5), ElementsAre(-1, 0, -1, 2, -1));
    EXPECT_THAT(lineMailboxes(lineOfMailbox, 0), ElementsAre());

    const source_lines lines("a\nb\nc\nd\ne", lineOfMailbox);
    EXPECT_EQ(lines.lineCount(), 5);
    EXPECT_EQ(lines.mailboxOfLine(2), 0);
    EXPECT_EQ(lines.mailboxOfLine(3), -1);
    EXPECT_EQ(lines.mailboxOfLine(0), -1);
    EXPECT_EQ(lines.mailboxOfLine(6), -1);
    EXPECT_EQ(lines.lineOfMailbox(0), 2);
    // A mailbox that its line names no more, and one without a line, have none.
    EXPECT_EQ(lines.lineOfMailbox(1), 0);
    EXPECT_EQ(lines.lineOfMailbox(3), 0);
    EXPECT_EQ(lines.lineOfMailbox(-1), 0);
}

TEST(SourceLines, MapsTheAssemblersLinesOfASource) {
    const std::string bytes = "; sum\n.zem\n  READ\n  STO first\n.DC first\n.END\n";
    const source_lines lines(shownSourceText(bytes), mailboxLines(bytes));
    EXPECT_EQ(lines.lineCount(), 6);
    EXPECT_EQ(lines.lineOfMailbox(0), 3);
    EXPECT_EQ(lines.lineOfMailbox(1), 4);
    EXPECT_EQ(lines.lineOfMailbox(2), 5);
    EXPECT_EQ(lines.mailboxOfLine(1), -1);
    // Lines that are no loaded program's name no mailbox.
    EXPECT_EQ(source_lines(shownSourceText(bytes), {}).lineOfMailbox(0), 0);
}

TEST(SourceLines, ShownTextDropsCarriageReturnsAndTheLastLineEnd) {
    EXPECT_EQ(shownSourceText(".zem\r\n READ\r\n.END\r\n"), ".zem\n READ\n.END");
    EXPECT_EQ(shownSourceText("a\n\n"), "a\n");
    EXPECT_EQ(shownSourceText(""), "");
    EXPECT_EQ(source_lines("", {}).lineCount(), 1);
    EXPECT_EQ(source_lines("a\n", {}).lineCount(), 2);
}

TEST(SourceLines, PlaceIsTheStatementWithoutItsCommentOrExtraSpaces) {
    struct place_case {
        const char* line;
        const char* named;
    };
    const place_case cases[] = {
        {"        READ", "READ"},
        {".loop   PRINT   ; the loop", ".loop PRINT"},
        {"\tSTO\t\tfirst ;; twice", "STO first"},
        // A line that is all comment is named as it stands.
        {"   ; only a comment", "; only a comment"},
        {"\u00a0ADD\u3000one\u2003", "ADD one"},
        {"ADD\xe2\x80 one", "ADD\xe2\x80 one"},
    };
    for (const auto& [line, named] : cases) {
        const source_lines lines(std::string(line) + "\nSTOP", {1});
        const auto place = lines.placeOf(0);
        ASSERT_TRUE(place) << line;
        EXPECT_EQ(place->line, 1);
        EXPECT_EQ(place->text, named) << line;
    }
    EXPECT_EQ(source_lines("READ", {1}).placeOf(1), std::nullopt);
}

TEST(PlainText, WhiteSpaceIsAsciiAndUnicodeSeparators) {
    EXPECT_EQ(trimmed(" \t\r\n\v\f a b \u2028"), "a b");
    EXPECT_EQ(trimmed("\u0085"), "");
    EXPECT_EQ(simplified("  a \u00a0\u2000 b\u202f\u205f"), "a b");
    // Other characters, and bytes of no character, are no white space.
    EXPECT_EQ(simplified("\u200b a\xc2"), "\u200b a\xc2");
    EXPECT_EQ(simplified("\xe2\x80 \xa0"), "\xe2\x80 \xa0");
    // A paragraph separator ends a shown line, a line separator does not.
    EXPECT_THAT(shownLines("a\u2029b\u2028c\nd"), ElementsAre("a", "b\u2028c", "d"));
    EXPECT_THAT(shownLines(""), ElementsAre(""));
}

}  // namespace
