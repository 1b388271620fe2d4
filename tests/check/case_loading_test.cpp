// Case files and folders of pairs: what they hold, and the message for every bad line.
#include <gtest/gtest.h>

#include <algorithm>

#include "case_loading.h"
#include "test_files.h"

namespace {

using check::case_set;
using check::loadCases;
using check::parseCaseFile;
using test_support::scratch_dir;
using test_support::writeFile;

// The text is a whole case file that must give one case, and the other fields are what that case
// must hold. An empty maxSteps means the line sets no limit, and a line without weight= has weight
// 1.
struct good_line {
    const char* text;
    const char* name;
    std::vector<std::int32_t> inbox;
    std::vector<std::int32_t> outbox;
    halt expectedHalt;
    std::optional<std::uint64_t> maxSteps;
    double weight;
};

class GoodCaseLine : public testing::TestWithParam<good_line> {};

TEST_P(GoodCaseLine, GivesOneCase) {
    const good_line& g = GetParam();
    const case_set set = parseCaseFile(g.text, "t.cases");
    // gtest evaluates the streamed part only when the assertion fails, so front() is not called on
    // an empty list as long as failing to load comes with an error.
    ASSERT_TRUE(set.loaded()) << set.errors.front();
    ASSERT_EQ(set.cases.size(), 1u);
    const check::test_case& c = set.cases.front();
    EXPECT_EQ(c.name, g.name);
    EXPECT_EQ(c.inbox, g.inbox);
    EXPECT_EQ(c.outbox, g.outbox);
    EXPECT_EQ(c.expectedHalt, g.expectedHalt);
    EXPECT_EQ(c.maxSteps, g.maxSteps);
    // The weight is a floating-point number, so it is compared with gtest's small tolerance.
    EXPECT_DOUBLE_EQ(c.weight, g.weight);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GoodCaseLine,
    testing::Values(
        good_line{"small: 3 4 0 -> 7", "small", {3, 4, 0}, {7}, halt::programDone, {}, 1},
        good_line{"empty: 0 -> 0", "empty", {0}, {0}, halt::programDone, {}, 1},
        // A case without a name is named after its line.
        good_line{"\n\n5 -> 5\n", "line 3", {5}, {5}, halt::programDone, {}, 1},
        // Outbox values as brimlow-run prints them compare by value.
        good_line{"padded: 42 -1 -> 042 -001 +3",
                  "padded",
                  {42, -1},
                  {42, -1, 3},
                  halt::programDone,
                  {},
                  1},
        good_line{"range: -500 499 -> -500 499",
                  "range",
                  {-500, 499},
                  {-500, 499},
                  halt::programDone,
                  {},
                  1},
        good_line{"none: -> ! inbox-empty", "none", {}, {}, halt::inboxEmpty, {}, 1},
        good_line{
            "glued: 499 1 ->!overflow", "glued", {499, 1}, {}, halt::calculatorOverflow, {}, 1},
        good_line{"loop: -> 1 1 ! limit max-steps=40 weight=2.5",
                  "loop",
                  {},
                  {1, 1},
                  halt::instructionLimit,
                  40,
                  2.5},
        good_line{"settings first: 1 -> 1 weight=0 ! invalid",
                  "settings first",
                  {1},
                  {1},
                  halt::invalidInstruction,
                  {},
                  0},
        good_line{"# a comment line\n  spaced name  :1->1 # the rest is a comment\n",
                  "spaced name",
                  {1},
                  {1},
                  halt::programDone,
                  {},
                  1},
        good_line{"crlf: 1 2 -> 3 ! done\r\n", "crlf", {1, 2}, {3}, halt::programDone, {}, 1},
        good_line{"\xEF\xBB\xBF"
                  "bom: 1 -> 1",
                  "bom",
                  {1},
                  {1},
                  halt::programDone,
                  {},
                  1}),
    // Named by the case's name, a space as an underscore.
    [](const testing::TestParamInfo<good_line>& info) {
        std::string name = info.param.name;
        std::ranges::replace(name, ' ', '_');
        return name;
    });

// The message is given without its "t.cases:2: " prefix, which the test puts in front.
struct bad_line {
    const char* name;
    const char* text;
    const char* message;
};

class BadCaseLine : public testing::TestWithParam<bad_line> {};

TEST_P(BadCaseLine, IsNamedWithFileAndLineAndNothingLoads) {
    const bad_line& b = GetParam();
    const std::string text = std::string("fine: 1 -> 1\n") + b.text + "\n";
    const case_set set = parseCaseFile(text, "t.cases");
    ASSERT_FALSE(set.loaded());
    EXPECT_TRUE(set.cases.empty());
    // Exactly one message: a bad line must not set off a second complaint about the same mistake.
    ASSERT_EQ(set.errors.size(), 1u);
    EXPECT_EQ(set.errors.front(), std::string("t.cases:2: ") + b.message);
}

// The values 500 and -501 lie just outside the range. The 23-digit number fits no 64-bit integer,
// yet it must be reported as out of range and not as something other than a number. A word such as
// hidden has its meaning only after the arrow; in the inbox it is just a bad number. Saying hidden
// twice is refused in the same way as saying both hidden and visible.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadCaseLine,
    testing::Values(bad_line{"big", "big: 500 -> 1", "inbox values must be -500 to 499"},
                    bad_line{"small", "small: -501 -> 1", "inbox values must be -500 to 499"},
                    bad_line{"huge", "huge: 99999999999999999999999 -> 1",
                             "inbox values must be -500 to 499"},
                    bad_line{"out", "out: 1 -> 500", "outbox values must be -500 to 499"},
                    bad_line{"no_arrow", "no arrow: 1 2 3",
                             "a case needs \"->\" between the inbox and the outbox"},
                    bad_line{"two_arrows", "two: 1 -> 2 -> 3", "a case has one \"->\""},
                    bad_line{"empty_name", ": 1 -> 1", "the name before \":\" is empty"},
                    bad_line{"word", "word: one -> 1", "\"one\" is not a whole number"},
                    bad_line{"fraction", "fraction: 1 -> 1.5", "\"1.5\" is not a whole number"},
                    bad_line{"sign", "sign: +-1 -> 1", "\"+-1\" is not a whole number"},
                    bad_line{"unknown_halt", "halt: 1 -> ! stop",
                             "\"stop\" is no halt (done, invalid, overflow, inbox-empty, limit)"},
                    bad_line{"bang_alone", "bare: 1 -> 1 !", "\"!\" needs a halt after it"},
                    bad_line{"two_halts", "halts: 1 -> ! done ! limit", "a case expects one halt"},
                    bad_line{"outbox_after_the_halt", "order: 1 -> ! done 1",
                             "outbox values come before \"!\" and the settings"},
                    bad_line{"unknown_setting", "setting: 1 -> 1 steps=5",
                             "\"steps=5\" is no setting (max-steps=N, weight=W)"},
                    bad_line{"zero_steps", "zero steps: 1 -> 1 max-steps=0",
                             "max-steps= needs a whole number of instructions from 1 up"},
                    bad_line{"negative_steps", "steps: 1 -> 1 max-steps=-3",
                             "max-steps= needs a whole number of instructions from 1 up"},
                    bad_line{"steps_twice", "twice: 1 -> 1 max-steps=3 max-steps=4",
                             "\"max-steps=\" is set twice"},
                    bad_line{"negative_weight", "weight: 1 -> 1 weight=-1",
                             "weight= needs a number of 0 or more"},
                    bad_line{"weight_word", "weight word: 1 -> 1 weight=lots",
                             "weight= needs a number of 0 or more"},
                    bad_line{"hidden_and_visible", "both: 1 -> 1 hidden visible",
                             "a case is hidden or visible, once"},
                    bad_line{"hidden_twice", "twice hidden: 1 -> 1 hidden weight=2 hidden",
                             "a case is hidden or visible, once"},
                    bad_line{"outbox_after_hidden", "late: 1 -> hidden 1",
                             "outbox values come before \"!\" and the settings"},
                    bad_line{"hidden_in_the_inbox", "inbox: hidden 1 -> 1",
                             "\"hidden\" is not a whole number"},
                    bad_line{"name_taken", "fine: 2 -> 2", "the name \"fine\" is taken by line 1"}),
    [](const testing::TestParamInfo<bad_line>& info) { return std::string(info.param.name); });

// A control byte in a quoted word is shown by its number: printed as it is, a NUL would end
// the message in the middle of the quote.
TEST(CaseFile, QuotedWordsShowControlBytes) {
    // The text is a std::string with a given length because the first row has a NUL inside: its 18
    // bytes run to the final line end, where a plain C string would stop after "17".
    const struct {
        std::string text;
        std::string error;
    } rows[] = {
        {std::string("nul: 42 17\0 -> 59\n", 18), "t.cases:1: \"17\\x00\" is not a whole number"},
        {"bell: 1 -> 1 ! do\x07ne\n",
         "t.cases:1: \"do\\x07ne\" is no halt (done, invalid, overflow, inbox-empty, limit)"},
        {"del\x7f: 1 -> 1\ndel\x7f: 2 -> 2\n", "t.cases:2: the name \"del\\x7f\" is taken by line 1"},
        // Other bytes, UTF-8 too, as they are.
        {"caf\xc3\xa9: 1 -> 1 ! caf\xc3\xa9\n",
         "t.cases:1: \"caf\xc3\xa9\" is no halt (done, invalid, overflow, inbox-empty, limit)"},
    };
    for (const auto& row : rows) {
        const case_set set = parseCaseFile(row.text, "t.cases");
        // Has to stop the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(set.errors.empty()) << row.error;
        EXPECT_EQ(set.errors.front(), row.error);
    }
}

// A name belongs to the first line that gives it, whether that line loads or not.
TEST(CaseFile, ANameIsTakenByItsFirstLine) {
    std::string many;
    for (int i = 1; i <= 1000; ++i) {
        many += "n" + std::to_string(i) + ": 1 -> 1\n";
    }
    const struct {
        const char* title;
        std::string text;
        std::vector<std::string> errors;
    } rows[] = {
        {"a refused line keeps its name",
         "a: x -> 1\na: 1 -> 1\n",
         {"t.cases:1: \"x\" is not a whole number",
          "t.cases:2: the name \"a\" is taken by line 1"}},
        {"every later line is told the first",
         "a: 1 -> 1\na: 2 -> 2\na: 3 -> 3\n",
         {"t.cases:2: the name \"a\" is taken by line 1",
          "t.cases:3: the name \"a\" is taken by line 1"}},
        {"an unnamed line's name",
         "1 -> 1\nline 1: 2 -> 2\n",
         {"t.cases:2: the name \"line 1\" is taken by line 1"}},
        {"among many",
         many + "n500: 2 -> 2\n",
         {"t.cases:1001: the name \"n500\" is taken by line 500"}},
        {"names that differ only in case are two", "a: 1 -> 1\nA: 1 -> 1\n", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        const case_set set = parseCaseFile(row.text, "t.cases");
        // Compares the whole list, so a missing, extra or reordered message fails, and the row
        // without errors must give none.
        EXPECT_EQ(set.errors, row.errors);
    }
}

TEST(CaseFile, AWordSaysWhetherAPlatformShowsTheCase) {
    const case_set set = parseCaseFile(
        "plain: 1 -> 1\nsecret: 1 -> 1 hidden\nshown: -> ! inbox-empty visible max-steps=9\n"
        "mixed: 1 -> 1 weight=2 hidden ! done\n",
        "t.cases");
    ASSERT_TRUE(set.loaded()) << set.errors.front();
    using check::case_visibility;
    std::vector<case_visibility> visibilities;
    for (const check::test_case& c : set.cases) {
        visibilities.push_back(c.visibility);
    }
    // A case that says nothing stays unset, which is kept apart from visible.
    EXPECT_EQ(visibilities, (std::vector{case_visibility::unset, case_visibility::hidden,
                                         case_visibility::visible, case_visibility::hidden}));
    // A setting written after the visibility word must still take effect.
    EXPECT_EQ(set.cases[2].maxSteps, 9u);
    EXPECT_DOUBLE_EQ(set.cases[3].weight, 2);
}

TEST(CaseFile, ReportsEveryBadLineUpToTwentyThenCountsTheRest) {
    std::string text;
    for (int i = 0; i < 25; ++i) {
        // 1000 is above the inbox limit of 499, so all 25 lines are bad.
        text += "x" + std::to_string(i) + ": 1000 -> 1\n";
    }
    const case_set set = parseCaseFile(text, "t.cases");
    // Twenty messages and one closing line: 25 - 20 leaves the 5 that are only counted.
    ASSERT_EQ(set.errors.size(), 21u);
    EXPECT_EQ(set.errors[19], "t.cases:20: inbox values must be -500 to 499");
    EXPECT_EQ(set.errors[20], "5 more errors not shown");
}

TEST(CaseFile, WithoutCasesIsAnError) {
    // An empty text, one with only comments and blanks, and a lone line end all hold no case. The
    // message has no line number because it is about the file as a whole.
    for (const char* text : {"", "# only a comment\n\n   \n", "\r\n"}) {
        const case_set set = parseCaseFile(text, "t.cases");
        ASSERT_EQ(set.errors.size(), 1u) << text;
        EXPECT_EQ(set.errors.front(), "t.cases: holds no cases");
    }
}

TEST(CaseFile, KeepsTheOrderOfAHundredThousandCases) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) {
        // The remainder runs from 0 to 999, so the inbox value stays within -500 to 499. The last
        // case, i = 99999, gets 999 - 500 = 499. The lines end in "\r\n", so a carriage return
        // left on the outbox value would spoil it.
        text += "c" + std::to_string(i) + ": " + std::to_string(i % 1000 - 500) + " -> 1\r\n";
    }
    const case_set set = parseCaseFile(text, "t.cases");
    ASSERT_TRUE(set.loaded());
    ASSERT_EQ(set.cases.size(), 100'000u);
    EXPECT_EQ(set.cases[99'999].name, "c99999");
    EXPECT_EQ(set.cases[99'999].inbox, std::vector<std::int32_t>{499});
    EXPECT_EQ(set.cases[99'999].origin(), "t.cases:100000");
}

TEST(CaseFile, BinaryBytesGiveMessagesNotCases) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the length, so the NULs do not cut the text short. "\x7f" stands apart
    // from "ELF" because E is a hex digit and would be read as part of the escape.
    const std::string text(
        "\x7f"
        "ELF\x02\x01\x01\0\0\0\n\xff\xfe->\x01\n"sv);
    const case_set set = parseCaseFile(text, "a.out");
    ASSERT_FALSE(set.loaded());
    // rfind with position 0 looks only at the start, so this tests the prefix. The rest of the
    // message is left open.
    EXPECT_EQ(set.errors.front().rfind("a.out:1: ", 0), 0u);
}

TEST(CaseFile, AFileThatCannotBeReadIsNamed) {
    const scratch_dir dir;
    const case_set missing = loadCases((dir / "nothing.cases").string());
    ASSERT_EQ(missing.errors.size(), 1u);
    // An unreadable file comes back as an ordinary error in the set, with the path as it was
    // passed and no line number.
    EXPECT_EQ(missing.errors.front(), (dir / "nothing.cases").string() + ": cannot be read");
}

// A folder of pairs: NAME.inbox.txt and NAME.outbox.txt, read in name order.
class CaseFolder : public testing::Test {
  protected:
    // Writes both halves of a pair. Tests that need one half missing call writeFile themselves.
    void pair(const std::string& name, std::string_view inbox, std::string_view outbox) {
        writeFile(m_dir / (name + ".inbox.txt"), inbox);
        writeFile(m_dir / (name + ".outbox.txt"), outbox);
    }
    // The same loadCases that reads a case file is given a folder here, and the path decides how
    // it is read.
    case_set load() const { return loadCases(m_dir.path().string()); }
    // Messages name a file by its full path, so the expected text has to be built from the scratch
    // folder.
    std::string at(const std::string& file) const { return (m_dir / file).string(); }

    scratch_dir m_dir;
};

TEST_F(CaseFolder, ReadsPairsInNameOrderAsBrimlowRunReadsThem) {
    // Written before a, so the order of the cases cannot simply follow the order in which the
    // files were made.
    pair("b", "5\r\n-7\r\n", "042\r\n-001\r\n");
    pair("a", "  12 apples\n\n", "7");  // atoi: 12, then an empty line is 0
    // Files that end in neither .inbox.txt nor .outbox.txt are passed over without an error, even
    // when they share the name of a pair.
    writeFile(m_dir / "a.asm", "ignored");
    writeFile(m_dir / "notes.txt", "ignored");
    const case_set set = load();
    ASSERT_TRUE(set.loaded()) << set.errors.front();
    ASSERT_EQ(set.cases.size(), 2u);
    EXPECT_EQ(set.cases[0].name, "a");
    EXPECT_EQ(set.cases[0].inbox, (std::vector<std::int32_t>{12, 0}));
    // The last line counts even without a line end.
    EXPECT_EQ(set.cases[0].outbox, std::vector<std::int32_t>{7});
    EXPECT_EQ(set.cases[1].name, "b");
    EXPECT_EQ(set.cases[1].inbox, (std::vector<std::int32_t>{5, -7}));
    EXPECT_EQ(set.cases[1].outbox, (std::vector<std::int32_t>{42, -1}));
    // A pair has no place to name a halt, so the program is expected to finish normally.
    EXPECT_EQ(set.cases[1].expectedHalt, halt::programDone);
}

TEST_F(CaseFolder, NamesEveryProblemWithItsFile) {
    pair("range", "1\n600\n", "1\n");
    // The outbox is read more strictly than the inbox: "lots" is an error here, while the inbox
    // line "12 apples" in the test above gives 12.
    pair("text", "1\n", "1\nlots\n");
    pair("big", "1\n", "777\n");
    writeFile(m_dir / "lonely.inbox.txt", "1\n");
    writeFile(m_dir / "orphan.outbox.txt", "1\n");
    const case_set set = load();
    EXPECT_TRUE(set.cases.empty());
    // The errors come in name order, not in the order the files were written. A line number
    // appears only where a line is at fault; a missing partner is reported against the file that
    // is there.
    EXPECT_EQ(set.errors, (std::vector<std::string>{
                              at("big.outbox.txt") + ":1: outbox values must be -500 to 499",
                              at("lonely.inbox.txt") + ": has no lonely.outbox.txt",
                              at("orphan.outbox.txt") + ": has no orphan.inbox.txt",
                              at("range.inbox.txt") + ":2: inbox values must be -500 to 499",
                              at("text.outbox.txt") + ":2: an outbox line holds one whole number",
                          }));
}

TEST_F(CaseFolder, WithoutPairsIsAnError) {
    // The folder is not empty but holds no half of a pair, so the message is about the folder and
    // not about a missing partner.
    writeFile(m_dir / "sum.asm", "");
    const case_set set = load();
    ASSERT_EQ(set.errors.size(), 1u);
    EXPECT_EQ(set.errors.front(), m_dir.path().string() + ": holds no cases");
}

}  // namespace
