// Which programs --similar pairs: copies dressed up differently are one code, programs that
// do another job are not a pair.
#include <gtest/gtest.h>

#include "program_loading.h"
#include "similarity.h"
#include "test_files.h"

namespace {

using check::similar_pair;

constexpr const char* kSum =
    ".zem\n"
    ".loop   READ\n"
    "        BZ done\n"
    "        ADD total\n"
    "        STO total\n"
    "        B loop\n"
    ".done   LOAD total\n"
    "        PRINT\n"
    "        STOP\n"
    ".DC total 0\n"
    ".END\n";

// kSum with every name changed, other spacing and comments, and an unused data item
// placed before the one it uses.
constexpr const char* kSumDisguised =
    "; my own work\n"
    ".zem\n"
    ".again READ ; next number\n"
    "  BZ finish\n"
    "  ADD acc\n"
    "  STO acc\n"
    "  B again\n"
    ".finish LOAD acc\n"
    "  PRINT\n"
    "  STOP\n"
    ".DC spare 7\n"
    ".DC acc 0\n"
    ".END\n";

// Two data items, declared in the other order: the code names them in the same order.
constexpr const char* kDifference =
    ".zem\n"
    "        LOAD a\n"
    "        SUB b\n"
    "        PRINT\n"
    "        STOP\n"
    ".DC a 5\n"
    ".DC b 3\n"
    ".END\n";
constexpr const char* kDifferenceSwapped =
    ".zem\n"
    "        LOAD a\n"
    "        SUB b\n"
    "        PRINT\n"
    "        STOP\n"
    ".DC b 3\n"
    ".DC a 5\n"
    ".END\n";

// kSum printing the last number instead: ADD is gone.
constexpr const char* kLast =
    ".zem\n"
    ".loop   READ\n"
    "        BZ done\n"
    "        STO last\n"
    "        B loop\n"
    ".done   LOAD last\n"
    "        PRINT\n"
    "        STOP\n"
    ".DC last 0\n"
    ".END\n";

// Another job altogether.
constexpr const char* kCountdown =
    ".zem\n"
    "        READ\n"
    ".loop   PRINT\n"
    "        BZ done\n"
    "        SUB one\n"
    "        B loop\n"
    ".done   STOP\n"
    ".DC one 1\n"
    ".END\n";

// The same code as kDifference but other data: a copy with its numbers changed.
constexpr const char* kDifferenceOtherData =
    ".zem\n"
    "        LOAD a\n"
    "        SUB b\n"
    "        PRINT\n"
    "        STOP\n"
    ".DC a 9\n"
    ".DC b 3\n"
    ".END\n";

class similarity_test : public ::testing::Test {
  protected:
    mailbox_array code(const char* source) {
        const auto path = m_dir / ("p" + std::to_string(m_count++) + ".asm");
        test_support::writeFile(path, source);
        const check::loaded_program program = check::loadProgram(path.string());
        EXPECT_TRUE(program.loaded) << program.error << program.details;
        return program.mailboxes;
    }

    std::vector<similar_pair> pairsOf(const std::vector<const char*>& sources) {
        m_programs.clear();
        for (const char* source : sources) {
            m_programs.push_back(source ? code(source) : mailbox_array{});
        }
        std::vector<const mailbox_array*> given;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            given.push_back(sources[i] ? &m_programs[i] : nullptr);
        }
        return check::similarPairs(given);
    }

  private:
    test_support::scratch_dir m_dir;
    int m_count = 0;
    std::vector<mailbox_array> m_programs;
};

struct pair_row {
    const char* what;
    const char* first;
    const char* second;
    bool listed;
    std::size_t changes;
};

TEST_F(similarity_test, PairsTwoProgramsOnlyWhenTheirCodeIsAlike) {
    const pair_row rows[] = {
        {"renamed, respaced, recommented, unused data", kSum, kSumDisguised, true, 0},
        {"data declared in the other order", kDifference, kDifferenceSwapped, true, 0},
        {"one instruction left out", kSum, kLast, true, 2},
        {"one data value changed", kDifference, kDifferenceOtherData, true, 1},
        {"another job", kSum, kCountdown, false, 0},
        {"another job, short", kDifference, kCountdown, false, 0},
    };
    for (const pair_row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto pairs = pairsOf({row.first, row.second});
        ASSERT_EQ(pairs.size(), row.listed ? 1u : 0u);
        if (row.listed) {
            EXPECT_EQ(pairs[0].first, 0u);
            EXPECT_EQ(pairs[0].second, 1u);
            EXPECT_EQ(pairs[0].changes, row.changes);
            EXPECT_EQ(pairs[0].score == 1.0, row.changes == 0);
        }
    }
}

TEST_F(similarity_test, ListsTheMostSimilarFirstAndLeavesOutProgramsThatDidNotLoad) {
    // 0 and 3 are the same code, 1 is near them, 2 did not load, 4 is unrelated.
    const auto pairs = pairsOf({kSum, kLast, nullptr, kSumDisguised, kCountdown});
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].first, 0u);
    EXPECT_EQ(pairs[0].second, 3u);
    EXPECT_EQ(pairs[0].changes, 0u);
    // Equal scores keep the programs' order.
    EXPECT_EQ(pairs[1].first, 0u);
    EXPECT_EQ(pairs[1].second, 1u);
    EXPECT_EQ(pairs[2].first, 1u);
    EXPECT_EQ(pairs[2].second, 3u);
    EXPECT_LT(pairs[1].score, 1.0);
    EXPECT_DOUBLE_EQ(pairs[1].score, pairs[2].score);
}

TEST_F(similarity_test, EveryCopyOfOneCodeIsPairedWithEveryOther) {
    const auto pairs = pairsOf({kSum, kSumDisguised, kSum});
    ASSERT_EQ(pairs.size(), 3u);
    for (const similar_pair& pair : pairs) {
        EXPECT_EQ(pair.changes, 0u);
    }
}

TEST(similarity, ShapeFollowsTheCodeThatRunsNotWhatLiesBehindIt) {
    // Mailboxes past a STOP that no branch reaches are data, whatever they hold.
    mailbox_array a(100, 0), b(100, 0);
    a[0] = 901;  // READ
    a[1] = 902;  // PRINT
    a[2] = 0;    // STOP
    b = a;
    b[3] = 123;  // never run, never named
    b[50] = 999;
    EXPECT_EQ(check::shapeOf(a), check::shapeOf(b));
    b[1] = 901;
    EXPECT_NE(check::shapeOf(a), check::shapeOf(b));
}

}  // namespace
