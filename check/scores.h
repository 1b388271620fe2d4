#pragma once

#include <string>
#include <vector>

#include "program_check.h"
#include "test_case.h"

// A program's points: each passed case is worth its weight. Every report that shows points
// takes them from here, so that they agree with Gradescope's score.
namespace check {

double casePoints(const program_result& result, const case_list& cases, std::size_t index);

struct program_score {
    double points = 0;
    double maxPoints = 0;
    // Of the points; of the cases passed when the cases are worth no points at all.
    double percent = 0;
};

program_score programScore(const program_result& result, const case_list& cases);

struct class_statistics {
    program_score median;
    program_score mean;
};

// Over the programs' scores; all zero for no programs.
class_statistics classStatistics(const std::vector<program_result>& results,
                                 const case_list& cases);

// A number of points or a percentage for people: at most `decimals` decimals, no trailing
// zeros ("3", "2.5", "66.7"), so that sums of decimal weights read as written.
std::string decimalText(double value, int decimals);
std::string pointsText(double points);
std::string percentText(double percent);

}  // namespace check
