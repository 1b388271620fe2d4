#pragma once

#include <string>
#include <vector>

#include "program_check.h"
#include "similarity.h"
#include "test_case.h"

// The report files, each as the text to write. All take the results in the programs'
// order and the cases in the case file's order.
namespace check {

// JUnit XML: one testsuite a program, one testcase a case, a failure element for each
// failed case.
std::string junitReport(const std::vector<program_result>& results,
                        const std::vector<test_case>& cases);

// Every result, machine-readable (the README describes the fields); with --similar, the
// pairs too.
std::string jsonReport(const std::string& casesPath, const std::vector<program_result>& results,
                       const std::vector<test_case>& cases,
                       const std::vector<similar_pair>* similar = nullptr);

// Gradescope's results.json: one test a case, scored by its weight. With several programs
// a test's name starts with the program's.
std::string gradescopeReport(const std::vector<program_result>& results,
                             const std::vector<test_case>& cases);

// One row a program under the header "name,passed,total".
std::string csvReport(const std::vector<program_result>& results,
                      const std::vector<test_case>& cases);

}  // namespace check
