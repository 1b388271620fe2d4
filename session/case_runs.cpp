/*
 * Runs a machine file against a set of test cases and turns the outcome into the texts and rows of
 * the results. runCases comes first and fills a case_run, from which the rows, summary, report and
 * title are then derived. Cases and outcomes are paired by index alone, so neither list may be
 * reordered or cut without the other. When loading fails, `ran` stays false and `problem` holds
 * the reason.
 */
#include "case_runs.h"

#include <filesystem>

#include "case_loading.h"
#include "case_text.h"
#include "check_messages.h"
#include "plain_text.h"
#include "row_format.h"
#include "session_texts.h"
#include "status_texts.h"

namespace {

// A pair's file stands for the folder of pairs it is in.
std::string casesLocation(const std::string& chosen) {
    for (const std::string_view suffix : {check::kInboxSuffix, check::kOutboxSuffix}) {
        if (chosen.ends_with(suffix)) {
            return std::filesystem::path(chosen).parent_path().string();
        }
    }
    return chosen;
}

// `row` formats one value; an empty list gives an empty string, and no space leads or trails.
std::string valuesText(check::value_list values, std::string (*row)(std::int32_t)) {
    std::string text;
    for (const std::int32_t value : values) {
        if (!text.empty()) {
            text += ' ';
        }
        text += row(value);
    }
    return text;
}

}  // namespace

case_run runCases(const std::string& machinePath, const std::string& chosen,
                  std::uint64_t maxSteps) {
    case_run run;
    run.location = casesLocation(chosen);
    check::case_set loaded = check::loadCases(run.location);
    // Returning here leaves the case list empty, with all the loader's errors in `problem`, one to
    // a line.
    if (!loaded.loaded()) {
        for (const std::string& error : loaded.errors) {
            if (!run.problem.empty()) {
                run.problem += '\n';
            }
            run.problem += error;
        }
        return run;
    }
    run.cases = std::move(loaded.cases);
    run.result = check::checkProgram(machinePath, run.cases, maxSteps);
    // The cases are already stored at this point, so a filled case list doesn't prove that they
    // ran; `ran` does.
    if (!run.result.loaded) {
        run.problem = programProblem(run.result);
        return run;
    }
    run.ran = true;
    return run;
}

std::vector<case_row> caseRows(const case_run& run) {
    std::vector<case_row> rows;
    for (std::size_t i = 0; i < run.cases.size(); ++i) {
        const check::test_case& c = run.cases[i];
        const check::case_outcome& outcome = run.result.cases[i];
        rows.push_back(
            {std::string(c.name), outcome.passed ? check::messages::kPass : check::messages::kFail,
             valuesText(c.inbox, inboxRow), valuesText(c.outbox, outboxRow),
             valuesText(check::printed_outbox(c, outcome).values(), outboxRow), outcome.passed});
    }
    return rows;
}

std::string programProblem(const check::program_result& result) {
    // Trimming drops the joining newline when either part is empty.
    return std::string(trimmed(result.error + "\n" + result.details));
}

std::string casesSummary(const case_run& run) {
    return fillIn(session_texts::kCasesSummary,
                  {std::to_string(run.result.passed), std::to_string(run.cases.size())});
}

// The index is not checked: it must be below the number of cases.
std::string caseReport(const case_run& run, std::size_t index) {
    const check::test_case& c = run.cases[index];
    const check::case_outcome& outcome = run.result.cases[index];
    return std::string(c.name) + " (" + c.origin() + ")\n" +
           (outcome.passed ? std::string(check::messages::kPass) + "\n"
                           : check::failureText(c, outcome));
}

std::optional<std::size_t> firstFailedCase(const case_run& run) {
    for (std::size_t i = 0; i < run.cases.size(); ++i) {
        if (!run.result.cases[i].passed) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> firstShownCase(const case_run& run) {
    if (const std::optional<std::size_t> failed = firstFailedCase(run)) {
        return failed;
    }
    // With every case passed this gives 0; with pass, fail, fail the branch above has already
    // given 1.
    return run.cases.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

std::string resultsTitle(const case_run& run) {
    std::filesystem::path location(run.location);
    // A path such as "tests/pairs/" has an empty filename; its parent is "tests/pairs", which
    // yields "pairs".
    if (!location.has_filename()) {
        location = location.parent_path();
    }
    std::string name = location.filename().string();
    std::error_code error;
    // With the error code passed in, a location that can't be examined counts as no folder instead
    // of throwing.
    if (std::filesystem::is_directory(location, error)) {
        name += '/';
    }
    return fillIn(session_texts::kTestResultsOfFormat, {session_texts::kTestResultsTitle, name});
}
