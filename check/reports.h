#pragma once

#include <string>
#include <vector>

#include "program_check.h"
#include "report_sink.h"
#include "similarity.h"
#include "test_case.h"

// The report files, each written to a sink as it is made, or returned as the whole text.
// All take the results in the programs' order and the cases in the case file's order.
namespace check {

// JUnit XML: one testsuite a program, one testcase a case, a failure element for each
// failed case.
void junitReport(report_sink& out, const std::vector<program_result>& results,
                 const case_list& cases);
std::string junitReport(const std::vector<program_result>& results, const case_list& cases);

// Every result, machine-readable (the README describes the fields); with --similar, the
// pairs too.
void jsonReport(report_sink& out, const std::string& casesPath,
                const std::vector<program_result>& results, const case_list& cases,
                const std::vector<similar_pair>* similar = nullptr);
std::string jsonReport(const std::string& casesPath, const std::vector<program_result>& results,
                       const case_list& cases, const std::vector<similar_pair>* similar = nullptr);

// Gradescope's results.json: one test a case, scored by its weight. With several programs
// a test's name starts with the program's.
void gradescopeReport(report_sink& out, const std::vector<program_result>& results,
                      const case_list& cases);
std::string gradescopeReport(const std::vector<program_result>& results, const case_list& cases);

// One row a program under the header "name,passed,total".
void csvReport(report_sink& out, const std::vector<program_result>& results,
               const case_list& cases);
std::string csvReport(const std::vector<program_result>& results, const case_list& cases);

}  // namespace check
