// Points, the class's median and mean, and how they read: what every report shows.
#include <gtest/gtest.h>

#include "scores.h"

namespace {

using check::program_result;

// Builds case lists and program results by hand, so the score arithmetic is tested without running
// a program. A pass mark belongs to the weight at the same position, so weighted and ran need
// lists of equal length for a program that ran. The number formatting is tested apart from them,
// on plain values.
check::case_list weighted(std::initializer_list<double> weights) {
    check::case_list cases;
    for (const double weight : weights) {
        check::case_fields c;
        // size() is read before the add, so the names count from "case 0".
        c.name = "case " + std::to_string(cases.size());
        c.weight = weight;
        cases.add(c);
    }
    return cases;
}

// A program that ran every case, passing those marked.
program_result ran(std::initializer_list<bool> passes) {
    program_result result;
    result.loaded = true;
    for (const bool pass : passes) {
        check::case_outcome outcome;
        outcome.passed = pass;
        result.cases.push_back(outcome);
        // Kept in step with the outcomes, since the result carries its own count of passes.
        result.passed += pass ? 1 : 0;
    }
    return result;
}

TEST(Scores, AProgramEarnsTheWeightsOfItsPassedCases) {
    const auto cases = weighted({1, 2, 0.5});
    const check::program_score score = check::programScore(ran({true, false, true}), cases);
    // The first and third cases passed: 1 + 0.5 = 1.5 of 1 + 2 + 0.5 = 3.5 points, about 42.9
    // percent.
    EXPECT_DOUBLE_EQ(score.points, 1.5);
    EXPECT_DOUBLE_EQ(score.maxPoints, 3.5);
    EXPECT_NEAR(score.percent, 100 * 1.5 / 3.5, 1e-9);
    // One that could not run earns nothing, whatever its counts say.
    program_result missing;
    EXPECT_DOUBLE_EQ(check::programScore(missing, cases).points, 0);
    // Cases worth nothing at all: the percentage is of the cases passed.
    EXPECT_DOUBLE_EQ(check::programScore(ran({true, false}), weighted({0, 0})).percent, 50);
}

// The results are given out of order, so the median has to sort them: 4, 0, 1 become 0, 1, 4 with
// 1 in the middle. With 2 added, the middle two are 1 and 2, giving 1.5. An empty class gives
// zeros, not a division by zero.
TEST(Scores, MedianAndMeanOfTheClass) {
    const auto cases = weighted({1, 1, 1, 1});
    const struct {
        const char* name;
        std::vector<program_result> results;
        double median;
        double mean;
    } rows[] = {
        {"odd count", {ran({1, 1, 1, 1}), ran({0, 0, 0, 0}), ran({1, 0, 0, 0})}, 1, 5.0 / 3},
        {"even count: the middle two's mean",
         {ran({1, 1, 1, 1}), ran({0, 0, 0, 0}), ran({1, 0, 0, 0}), ran({1, 1, 0, 0})},
         1.5,
         7.0 / 4},
        {"one program", {ran({1, 1, 0, 0})}, 2, 2},
        {"no programs", {}, 0, 0},
    };
    for (const auto& row : rows) {
        const check::class_statistics statistics = check::classStatistics(row.results, cases);
        EXPECT_DOUBLE_EQ(statistics.median.points, row.median) << row.name;
        EXPECT_DOUBLE_EQ(statistics.mean.points, row.mean) << row.name;
        // Four cases of weight 1 make each point worth 25 percent, so a median of 1.5 points is
        // 37.5 percent.
        EXPECT_DOUBLE_EQ(statistics.median.percent, row.results.empty() ? 0 : row.median * 25)
            << row.name;
        EXPECT_DOUBLE_EQ(statistics.mean.percent, row.mean * 25) << row.name;
    }
}

// decimals is an upper limit: the value is rounded to it, then trailing zeros and a bare point go,
// so 99.96 at one decimal reads "100". Zeros of the whole part stay, large values get no exponent,
// and negative zero loses its sign.
TEST(Scores, NumbersReadAsWritten) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } rows[] = {
        {3, 6, "3"},           {2.5, 6, "2.5"},
        {0.1 + 0.2, 6, "0.3"}, {1e-9, 6, "0"},
        {-0.0, 6, "0"},        {200.0 / 3, 1, "66.7"},
        {99.96, 1, "100"},     {1e15, 6, "1000000000000000"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(check::decimalText(row.value, row.decimals), row.text) << row.value;
    }
    EXPECT_EQ(check::percentText(75), "75%");
}

}  // namespace
