/*
 * Checks how lines of text become integers or strings, from two functions that take a whole line,
 * a scanner fed raw bytes in pieces and a reader that pulls lines from a stream. Tables pin down
 * the whole-line functions first; their results then serve as the expected values when the scanner
 * gets the same lines cut at other places. Two helpers drive the stateful classes to the end of
 * their input, so a test compares one complete list of results. With the scanner the order of
 * calls matters: feed bytes, ask whether a line ended, take it, and at the end take a line left
 * unfinished.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "line_parsing.h"

namespace {

using namespace std::string_literals;

// The value is optional because a line without a second integer differs from one whose second
// integer is 0: "5" must give nullopt, "  2   0 *** STOP" must give 0.
struct machine_line_case {
    const char* name;
    std::string line;
    std::optional<std::int32_t> value;
};

class MachineLines : public testing::TestWithParam<machine_line_case> {};

TEST_P(MachineLines, GiveTheSecondIntegerAsScanfReadsIt) {
    EXPECT_EQ(machineLineValue(GetParam().line), GetParam().value) << GetParam().line;
}

// In "12-5" the sign both ends the first number and starts the second, so no blank is needed and
// the value is -5. A sign counts only with a digit right behind it, hence nullopt for "1 + 2".
// Numbers out of range stop at the ends of the 32-bit range instead of wrapping. The s suffix
// keeps the bytes behind a NUL, which a plain literal would lose on its way into std::string.
// Names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, MachineLines,
    testing::Values(machine_line_case{"as_quorrel_writes_it", "  0 503 *** LOAD", 503},
                    machine_line_case{"without_a_mnemonic", "  3 250 *** ", 250},
                    machine_line_case{"zero", "  2   0 *** STOP", 0},
                    machine_line_case{"two_numbers_only", "7 42", 42},
                    machine_line_case{"tabs_and_a_negative_value", "\t1\t\t-7 tail", -7},
                    machine_line_case{"plus_sign", "1 +8", 8},
                    machine_line_case{"sign_ends_the_first_number", "12-5", -5},
                    machine_line_case{"third_number_ignored", "1 2 3", 2},
                    machine_line_case{"too_big", "1 99999999999", INT32_MAX},
                    machine_line_case{"too_small", "1 -99999999999", INT32_MIN},
                    machine_line_case{"many_leading_zeros", "1 000000000000000000000000000042", 42},
                    machine_line_case{"empty", "", std::nullopt},
                    machine_line_case{"spaces_only", "   ", std::nullopt},
                    machine_line_case{"one_number", "5", std::nullopt},
                    machine_line_case{"word_after_the_first", "5 x", std::nullopt},
                    machine_line_case{"word_first", "x 5", std::nullopt},
                    machine_line_case{"sign_alone", "1 -", std::nullopt},
                    machine_line_case{"sign_apart_from_its_digits", "1 + 2", std::nullopt},
                    machine_line_case{"nul_after_the_first", "1\0 2"s, std::nullopt},
                    machine_line_case{"nul_after_the_second", "1 2\0 3"s, 2},
                    machine_line_case{"carriage_return", "1 2\r", 2},
                    machine_line_case{"byte_above_127_first", "\xff 1 2", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain integer is enough here: as with atoi, a line without a leading number gives 0, the same
// as a line that says 0.
struct inbox_line_case {
    const char* name;
    std::string line;
    std::int32_t value;
};

class InboxLines : public testing::TestWithParam<inbox_line_case> {};

TEST_P(InboxLines, GiveAtoiOfTheWholeLine) {
    EXPECT_EQ(inboxLineValue(GetParam().line), GetParam().value) << GetParam().line;
}

// 4294967296 is 2 to the 32nd, so a result merely cut to 32 bits would be 0, not INT32_MAX. An
// octal escape takes at most three digits, so "\0002" is a NUL followed by the character 2.
INSTANTIATE_TEST_SUITE_P(Lines, InboxLines,
                         testing::Values(inbox_line_case{"positive", "5", 5},
                                         inbox_line_case{"negative", "-7", -7},
                                         inbox_line_case{"largest", "499", 499},
                                         inbox_line_case{"spaces_and_plus", "  +12", 12},
                                         inbox_line_case{"letters_after_digits", "12abc", 12},
                                         inbox_line_case{"empty", "", 0},
                                         inbox_line_case{"letters_only", "abc", 0},
                                         inbox_line_case{"sign_apart_from_its_digits", "- 5", 0},
                                         inbox_line_case{"every_kind_of_space", "\t\v\f 3", 3},
                                         inbox_line_case{"too_big", "4294967296", INT32_MAX},
                                         inbox_line_case{"too_small", "-4294967296", INT32_MIN},
                                         inbox_line_case{"nul_after_a_digit", "1\0002"s, 1},
                                         inbox_line_case{"nul_first",
                                                         "\0"
                                                         "9"s,
                                                         0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each line's value as the scanner gives it when the bytes come in pieces of the given
// sizes, in turn.
std::vector<std::optional<std::int32_t>> scanned(line_format format, const std::string& text,
                                                 std::vector<std::size_t> pieces = {1 << 16}) {
    // One scanner serves the whole text: a half-read number has to survive from piece to piece,
    // and taking a line has to leave nothing behind for the next.
    line_scanner scanner(format);
    std::vector<std::optional<std::int32_t>> values;
    const char* at = text.data();
    const char* const end = at + text.size();
    // The sizes are used in rotation: ten bytes with {1, 5, 2} go in as 1, 5, 2, 1 and 1, the last
    // one clipped. The list must not be empty, as its length is the divisor, and needs a size
    // above 0 or the loop would not end.
    for (std::size_t piece = 0; at != end; ++piece) {
        const std::size_t size = pieces[piece % pieces.size()];
        // Compares lengths before forming the pointer, because at + size beyond the end of the
        // text would be undefined behaviour.
        const char* const pieceEnd = end - at < static_cast<std::ptrdiff_t>(size) ? end : at + size;
        while (at != pieceEnd) {
            // The scanner may use fewer bytes than it was offered. It has to stop at a line end,
            // since one call here yields at most one value; the loop then offers it the rest of
            // the piece.
            at += scanner.scan(at, pieceEnd);
            if (scanner.lineEnded()) {
                values.push_back(scanner.takeLine());
            }
        }
    }
    // Catches a last line without a line feed. For "1\n" this must be false after the line was
    // taken, or a second value would appear.
    if (scanner.midLine()) {
        values.push_back(scanner.takeLine());
    }
    return values;
}

using values = std::vector<std::optional<std::int32_t>>;

// Uses the inbox format, where an empty line shows up as 0: "1\n\n2" must give 1, 0, 2. In
// "1\r2\n" the lone CR stays inside the line and merely stops the number, so the result is a
// single 1.
TEST(LineScanner, EndsLinesAtLineFeedCarriageReturnLineFeedOrTheEnd) {
    struct line_end_case {
        std::string text;
        values inbox;
    };
    const line_end_case cases[] = {
        {"", {}},
        {"1", {1}},
        {"1\n", {1}},
        {"1\r\n2\r\n", {1, 2}},
        {"1\n\n2", {1, 0, 2}},
        {"\n", {0}},
        // A CR without a LF ends nothing.
        {"1\r2\n", {1}},
        {"1\r", {1}},
        {"\r\n\r\n", {0, 0}},
    };
    for (const auto& [text, inbox] : cases) {
        EXPECT_EQ(scanned(line_format::inbox, text), inbox) << text;
    }
}

// However the bytes are cut into blocks, every line gives what it gives when held whole.
TEST(LineScanner, GivesTheWholeLinesValueWhereverTheBlocksEnd) {
    const std::string lines[] = {"  0 503 *** LOAD",
                                 "12-5",
                                 "1 +8",
                                 "1 2 3",
                                 "1 99999999999",
                                 "-4294967296",
                                 "1 -",
                                 "\t1\t\t-7 tail",
                                 "1 2\r",
                                 "1\0 2"s,
                                 "1 2\0 3"s,
                                 "",
                                 "x 5",
                                 "12abc",
                                 "+",
                                 "-0"};
    std::string text;
    values machine;
    values inbox;
    // The expected values come from the whole-line functions. For "1 2\r" the added line feed
    // makes the CR part of the line end, while the function sees it as a trailing byte; both ways
    // must give 2.
    for (const std::string& line : lines) {
        text += line + "\n";
        machine.push_back(machineLineValue(line));
        inbox.push_back(inboxLineValue(line));
    }
    // Size 1 cuts between all neighbouring bytes, so also between a sign and its digits and
    // between CR and LF. The other small sizes shift the cuts, and 1 << 16 exceeds the whole text,
    // which leaves it uncut.
    for (const std::vector<std::size_t>& pieces :
         std::vector<std::vector<std::size_t>>{{1}, {2}, {3}, {7}, {1, 5, 2}, {1 << 16}}) {
        SCOPED_TRACE(::testing::PrintToString(pieces));
        EXPECT_EQ(scanned(line_format::machine, text, pieces), machine);
        EXPECT_EQ(scanned(line_format::inbox, text, pieces), inbox);
    }
}

// A line's length costs nothing: its value comes from its first bytes, or from behind a
// megabyte of blanks.
TEST(LineScanner, ReadsLinesOfAnyLength) {
    // With the default pieces of 65,536 bytes, the 42 below starts in the 17th piece, so the
    // scanner must still know there that the first number is complete.
    const std::string blanks(1 << 20, ' ');
    const std::string digits(1 << 20, '7');
    EXPECT_EQ(scanned(line_format::machine, "0" + blanks + "42 tail\n1 5"), (values{42, 5}));
    EXPECT_EQ(scanned(line_format::inbox, blanks + "-7\n" + digits + "\n8"),
              (values{-7, INT32_MAX, 8}));
    // The NULs end what the line says but not the line itself: the scanner must still find the
    // line feed behind them to give 4 for the next one.
    EXPECT_EQ(scanned(line_format::machine, "1 2 " + std::string(1 << 20, '\0') + "\n3 4"),
              (values{2, 4}));
}

std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream input(text);
    line_reader reader(input);
    std::vector<std::string> lines;
    std::string line;
    // The same string is passed to each call, so the reader must replace its content; appending
    // would turn the empty line of "1\n\n2" into another "1".
    while (reader.next(line)) {
        lines.push_back(line);
    }
    return lines;
}

using lines = std::vector<std::string>;

TEST(LineReader, EndsLinesAtLineFeedCarriageReturnLineFeedOrTheEnd) {
    EXPECT_EQ(linesOf(""), lines{});
    EXPECT_EQ(linesOf("1"), lines{"1"});
    EXPECT_EQ(linesOf("1\n"), lines{"1"});
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(linesOf("1\r\n2\r\n"), (lines{"1", "2"}));
    EXPECT_EQ(linesOf("1\n\n2"), (lines{"1", "", "2"}));
    EXPECT_EQ(linesOf("\n"), lines{""});
    // Unlike the scanner's numbers, the text shows what becomes of a CR: it is dropped right
    // before a LF and kept anywhere else.
    EXPECT_EQ(linesOf("1\r2\n"), lines{"1\r2"});
    EXPECT_EQ(linesOf("1\r"), lines{"1\r"});
}

TEST(LineReader, ReadsLinesOfAnyLength) {
    const std::string longLine(1 << 20, '7');
    EXPECT_EQ(linesOf(longLine + "\n8"), (lines{longLine, "8"}));
}

// The input comes in blocks; a line end may fall on either side of where one ends.
TEST(LineReader, LineEndsAcrossTheBlocksItReads) {
    // The lengths run from 65,532 to 65,540. At 65,535 the CR is the last byte of the first 65,536
    // and its LF the first byte after them.
    for (std::size_t length = (1 << 16) - 4; length <= (1 << 16) + 4; ++length) {
        const std::string first(length, 'x');
        // The final CR has no LF behind it, so a reader that holds a CR back to see what follows
        // must still give it out at the end of the input.
        EXPECT_EQ(linesOf(first + "\r\ny\r\n\r"), (lines{first, "y", "\r"})) << length;
        EXPECT_EQ(linesOf(first + "\n\n"), (lines{first, ""})) << length;
    }
}

}  // namespace
