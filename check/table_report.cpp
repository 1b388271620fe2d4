/*
 * Lays out the class results as text, one row a program with the class averages below. Each result
 * becomes a row of ready-made strings, and the table then only measures and pads them, so number
 * formats are settled before any width is known. The points, percentages and averages come from
 * the shared scoring functions, not from sums made here.
 */
#include "table_report.h"

#include <algorithm>
#include <array>

#include "check_messages.h"
#include "scores.h"

namespace check {

namespace {

// A row stays one line however many cases failed.
constexpr std::size_t kFailedNamesShown = 10;
// A mean seldom ends after a few digits as a sum of weights does: 7 points over 3 programs shows
// as 2.33.
constexpr int kMeanDecimals = 2;
constexpr const char* kGap = "  ";

// A program that was not loaded gives its error in parentheses instead of names. If every case
// passed the result is empty, which the table takes as a sign to leave the column out.
std::string failedNames(const program_result& result, const case_list& cases) {
    if (!result.loaded) {
        return "(" + result.error + ")";
    }
    std::string names;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (result.cases.passed(i)) {
            continue;
        }
        // Tested only when a further failure turns up, so exactly ten failures are listed without
        // a remainder. With 13, ten names are followed by a count of 3, which is right only while
        // result.passed agrees with the single case results.
        if (shown == kFailedNamesShown) {
            return names + ", " +
                   messages::moreNotShown(cases.size() - result.passed - kFailedNamesShown);
        }
        names += (shown++ == 0 ? "" : ", ");
        names += cases[i].name;
    }
    return names;
}

// Columns are counted in characters, not bytes, so that a name in UTF-8 lines up.
std::size_t width(const std::string& text) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are not counted, so
    // a two-byte letter such as é has width 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t to, bool right) {
    // The min keeps the unsigned subtraction from wrapping when the text is already wider than the
    // column; it is then left unpadded and uncut.
    const std::string fill(to - std::min(to, width(text)), ' ');
    return right ? fill + text : text + fill;
}

}  // namespace

std::vector<class_row> classRows(const std::vector<program_result>& results,
                                 const case_list& cases) {
    std::vector<class_row> rows;
    rows.reserve(results.size());
    for (const program_result& result : results) {
        const program_score score = programScore(result, cases);
        rows.push_back({result.path,
                        std::to_string(result.passed) + "/" + std::to_string(cases.size()),
                        pointsText(score.points) + "/" + pointsText(score.maxPoints),
                        percentText(score.percent), failedNames(result, cases)});
    }
    return rows;
}

std::string classAverages(const std::vector<program_result>& results, const case_list& cases) {
    const class_statistics statistics = classStatistics(results, cases);
    // The maximum is the same for the median and the mean, so it is passed once.
    return messages::medianAndMean(
        pointsText(statistics.median.points), percentText(statistics.median.percent),
        decimalText(statistics.mean.points, kMeanDecimals), percentText(statistics.mean.percent),
        pointsText(statistics.median.maxPoints));
}

std::string classTable(const std::vector<program_result>& results, const case_list& cases) {
    using line = std::array<std::string, 5>;
    // The headings go in as the first line, so they count towards the column widths and are padded
    // like the rows.
    std::vector<line> lines{{messages::kProgramHeading, messages::kCasesHeading,
                             messages::kPointsHeading, messages::kPercentHeading,
                             messages::kFailedHeading}};
    for (class_row& row : classRows(results, cases)) {
        lines.push_back({std::move(row.program), std::move(row.cases), std::move(row.points),
                         std::move(row.percent), std::move(row.failed)});
    }
    // Widths need every line, so nothing can be written until all the rows are made.
    std::array<std::size_t, 5> widths{};
    for (const line& l : lines) {
        for (std::size_t column = 0; column < l.size(); ++column) {
            widths[column] = std::max(widths[column], width(l[column]));
        }
    }
    std::string text;
    for (const line& l : lines) {
        std::string row = padded(l[0], widths[0], false);
        // Counts and scores line up on their right, as numbers do.
        for (std::size_t column = 1; column < 4; ++column) {
            row += kGap + padded(l[column], widths[column], true);
        }
        // The last column is not padded, and a row without failures ends at its percentage, so no
        // line trails spaces.
        if (!l[4].empty()) {
            row += kGap + l[4];
        }
        text += row + "\n";
    }
    return text + classAverages(results, cases) + "\n";
}

}  // namespace check
