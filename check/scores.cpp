/*
 * Turns case results into points and percentages, and those into text. The score of one case feeds
 * the program's sum, and the programs' sums feed the class median and mean, so a change to how a
 * case is scored reaches all of them. Scores stay full doubles; rounding to a number of decimals
 * happens only when they become text.
 */
#include "scores.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace check {

namespace {

constexpr int kPointDecimals = 6;
constexpr int kPercentDecimals = 1;

}  // namespace

// The index is checked before passed() is called, so a result with fewer entries than there are
// cases earns 0 for the rest.
double casePoints(const program_result& result, const case_list& cases, std::size_t index) {
    const bool passed = result.loaded && index < result.cases.size() && result.cases.passed(index);
    return passed ? cases[index].weight : 0.0;
}

program_score programScore(const program_result& result, const case_list& cases) {
    program_score score;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        score.points += casePoints(result, cases, i);
        score.maxPoints += cases[i].weight;
    }
    // With no cases at all percent stays 0, and neither division can be by zero. If 3 of 4
    // weightless cases pass, the second branch gives 75.
    if (score.maxPoints > 0) {
        score.percent = 100.0 * score.points / score.maxPoints;
    } else if (!cases.empty()) {
        score.percent =
            100.0 * static_cast<double>(result.passed) / static_cast<double>(cases.size());
    }
    return score;
}

class_statistics classStatistics(const std::vector<program_result>& results,
                                 const case_list& cases) {
    class_statistics statistics;
    if (results.empty()) {
        return statistics;
    }
    std::vector<program_score> scores;
    scores.reserve(results.size());
    for (const program_result& result : results) {
        scores.push_back(programScore(result, cases));
        statistics.mean.points += scores.back().points;
        statistics.mean.percent += scores.back().percent;
    }
    const auto count = static_cast<double>(scores.size());
    statistics.mean.points /= count;
    statistics.mean.percent /= count;
    // The maximum depends on the cases alone, so the first program's serves for the whole class.
    statistics.mean.maxPoints = scores.front().maxPoints;
    // Points and percent rank the same, but for the fallback to cases passed, so each is
    // sorted on its own.
    const auto middle = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        // Three values take index 1; four average indexes 1 and 2. An empty list would make half -
        // 1 wrap around, which the early return above rules out.
        const std::size_t half = values.size() / 2;
        return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
    };
    std::vector<double> points, percents;
    for (const program_score& score : scores) {
        points.push_back(score.points);
        percents.push_back(score.percent);
    }
    statistics.median = {middle(points), scores.front().maxPoints, middle(percents)};
    return statistics;
}

std::string decimalText(double value, int decimals) {
    char buffer[400];
#ifndef __EMSCRIPTEN__
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc{}) {
        return "?";
    }
    std::string text(buffer, end);
#else
    // Emscripten's C++ library has no to_chars for floating point; its C locale has the
    // same decimal point.
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        return "?";
    }
    std::string text(buffer, static_cast<std::size_t>(length));
#endif
    // Zeros may go only when there is a point: 100 must not become 1. 2.500000 becomes 2.5, while
    // 3.000000 is cut to "3." and then loses the point too.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A small negative value ends up here: -0.04 at one decimal is "-0.0", trimmed to "-0".
    return text == "-0" ? "0" : text;
}

std::string pointsText(double points) {
    return decimalText(points, kPointDecimals);
}

std::string percentText(double percent) {
    return decimalText(percent, kPercentDecimals) + "%";
}

}  // namespace check
