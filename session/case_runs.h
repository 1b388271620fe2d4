#pragma once

// The Tests menu's runs: the machine file checked against a case file or a folder of pairs,
// as brimlow-check would, and what the results show of each case.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program_check.h"
#include "test_case.h"

struct case_run {
    // The case file, or the folder of pairs, that the cases came from.
    std::string location;
    check::case_list cases;
    check::program_result result;
    bool ran = false;
    // When nothing ran: the case file's errors, or why the program could not be loaded.
    std::string problem;
};

// Loads the cases at `chosen` (a pair's file stands for its folder) and runs every one on
// the machine file, each limited by maxSteps where it sets no limit of its own.
case_run runCases(const std::string& machinePath, const std::string& chosen,
                  std::uint64_t maxSteps);

// One case as the results list it.
struct case_row {
    std::string name;
    std::string verdict;  // PASS or FAIL
    std::string inbox;    // the values one space apart, as the inbox list shows them
    std::string expected;
    std::string actual;  // as the outbox list shows them
    bool passed = false;

    bool operator==(const case_row&) const = default;
};

std::vector<case_row> caseRows(const case_run& run);
// Why the program could not be run, with what its loading found.
std::string programProblem(const check::program_result& result);
// "3 of 5 cases passed"
std::string casesSummary(const case_run& run);
// The full report of one case: its name and where it was written, then its verdict or why
// it failed.
std::string caseReport(const case_run& run, std::size_t index);
// The case a learner wants to see first: the first that failed.
std::optional<std::size_t> firstFailedCase(const case_run& run);
// The case the results open with, so that Load Case works at once: the first that failed,
// else the first; none without cases.
std::optional<std::size_t> firstShownCase(const case_run& run);
// The results' title with what they ran: "Test Results - sum.cases", "... - pairs/".
std::string resultsTitle(const case_run& run);
