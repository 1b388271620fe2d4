#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program_check.h"
#include "report_sink.h"
#include "similarity.h"
#include "test_case.h"

// The page for a teacher: one self-contained HTML file that any browser opens and prints,
// without the network or a script.
namespace check {

// One part of the page: its anchor, its heading and its HTML, every text in it escaped.
struct html_section {
    std::string id;
    std::string title;
    std::string body;
};

// Text as HTML: the markup characters as references, control characters as U+FFFD.
std::string htmlEscaped(std::string_view text);

// The class table, the histogram of the scores and each case's pass rate, then `more` in
// its order (such as another look at the class), then each program's failed cases.
void htmlReport(report_sink& out, const std::string& casesPath,
                const std::vector<program_result>& results, const case_list& cases,
                const std::vector<html_section>& more = {});
std::string htmlReport(const std::string& casesPath, const std::vector<program_result>& results,
                       const case_list& cases, const std::vector<html_section>& more = {});

// --similar: the pairs, most similar first.
html_section similarSection(const std::vector<program_result>& results,
                            const std::vector<similar_pair>& pairs);

}  // namespace check
