#pragma once

#include <string>
#include <vector>

#include "program_check.h"
#include "test_case.h"

// The class at a glance, one row a program: on the terminal (--table) and on the page.
namespace check {

struct class_row {
    std::string program;
    std::string cases;    // "2/3"
    std::string points;   // "3/4"
    std::string percent;  // "75%"
    // The failed cases' names, the first few of them; why the program could not be run.
    std::string failed;
};

std::vector<class_row> classRows(const std::vector<program_result>& results,
                                 const case_list& cases);

// "median 3/4 points (75%), mean 2.33/4 points (58.3%)", without a line end.
std::string classAverages(const std::vector<program_result>& results, const case_list& cases);

// The rows under a heading, in the programs' order, in aligned columns, then the averages.
std::string classTable(const std::vector<program_result>& results, const case_list& cases);

}  // namespace check
