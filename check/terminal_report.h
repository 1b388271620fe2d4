#pragma once

#include <string>
#include <vector>

#include "program_check.h"
#include "similarity.h"
#include "test_case.h"

namespace check {

// The terminal report: one line a program ("NAME  P/T  PASS  3/4 points"), then, unless quiet,
// every failed case of it. Colour only where the caller found a terminal that wants it; with
// hideHidden a failed hidden case is named without its inbox and outboxes.
struct terminal_style {
    bool colour = false;
    bool quiet = false;
    bool hideHidden = false;
};

std::string programReport(const program_result& result, const case_list& cases,
                          terminal_style style);

// --similar: one line a pair, most similar first ("  92%  a.asm  b.asm  (1 change)"), or
// one line saying there is none.
std::string similarReport(const std::vector<program_result>& results,
                          const std::vector<similar_pair>& pairs);

// The closing line over all programs: "N passed, N failed".
std::string summaryLine(const std::vector<program_result>& results);

}  // namespace check
