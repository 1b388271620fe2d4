/*
 * Builds the terminal report as text and returns it, leaving the printing to the caller. A
 * program's report starts with its score line and then either explains why the program did not
 * load or walks its failed cases. Colour codes wrap the verdict alone, so the rest of the text is
 * the same with and without colour.
 */
#include "terminal_report.h"

#include <algorithm>

#include "case_text.h"
#include "check_messages.h"
#include "scores.h"

namespace check {

namespace {

constexpr const char* kGreen = "\033[32m";
constexpr const char* kRed = "\033[31m";
constexpr const char* kReset = "\033[0m";

// Puts indent before each line and ends each with a newline, whether or not text ended with one:
// "a\nb" and "a\nb\n" give the same result. Empty text gives nothing.
std::string indented(const std::string& text, const std::string& indent) {
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        result += indent + text.substr(at, stop - at) + "\n";
        at = stop + 1;
    }
    return result;
}

}  // namespace

std::string programReport(const program_result& result, const case_list& cases,
                          terminal_style style) {
    if (style.quiet) {
        return {};
    }
    const bool pass = result.allPassed();
    std::string verdict = pass ? messages::kPass : messages::kFail;
    if (style.colour) {
        verdict = (pass ? kGreen : kRed) + verdict + kReset;
    }
    const program_score score = programScore(result, cases);
    std::string text = result.path + "  " + std::to_string(result.passed) + "/" +
                       std::to_string(cases.size()) + "  " + verdict + "  " +
                       messages::points(pointsText(score.points), pointsText(score.maxPoints)) +
                       "\n";
    if (!result.loaded) {
        text += indented(result.error + "\n" + result.details, "  ");
        return text;
    }
    // Case i of the result must be case i of the list: the two are matched by index alone.
    for (std::size_t i = 0; i < result.cases.size(); ++i) {
        if (!result.cases.passed(i)) {
            text += "  " + std::string(cases[i].name) + " (" + cases[i].origin() + ")\n";
            // Skips failureText, so the case's values never enter the report; its name and origin
            // are already in.
            if (style.hideHidden && cases[i].visibility == case_visibility::hidden) {
                text += std::string("    ") + messages::kHiddenCaseFailed + "\n";
                continue;
            }
            text += indented(failureText(cases[i], result.cases[i]), "    ");
        }
    }
    return text;
}

std::string similarReport(const std::vector<program_result>& results,
                          const std::vector<similar_pair>& pairs) {
    if (pairs.empty()) {
        return std::string(messages::kNoSimilar) + "\n";
    }
    std::string text = std::string(messages::kSimilarHeading) + "\n";
    for (const similar_pair& pair : pairs) {
        const std::string percent = messages::pairPercent(pair.score);
        // Right-aligns the percentage: three characters get three spaces, four get two. The cap at
        // 4 keeps the unsigned subtraction from wrapping on a longer text.
        text += std::string(6 - std::min<std::size_t>(percent.size(), 4), ' ') + percent + "  " +
                results[pair.first].path + "  " + results[pair.second].path + "  (" +
                messages::pairChanges(pair.changes) + ")\n";
    }
    return text;
}

std::string summaryLine(const std::vector<program_result>& results) {
    std::size_t passed = 0;
    for (const program_result& result : results) {
        passed += result.allPassed() ? 1 : 0;
    }
    return messages::summary(passed, results.size() - passed) + "\n";
}

}  // namespace check
