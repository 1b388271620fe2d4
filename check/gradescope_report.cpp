#include <nlohmann/json.hpp>

#include "case_text.h"
#include "reports.h"
#include "scores.h"

namespace check {

std::string gradescopeReport(const std::vector<program_result>& results,
                             const std::vector<test_case>& cases) {
    using json = nlohmann::ordered_json;
    json tests = json::array();
    double score = 0;
    for (const program_result& result : results) {
        const std::string prefix = results.size() > 1 ? result.path + ": " : "";
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const bool passed = result.loaded && result.cases[i].passed;
            const double points = casePoints(result, cases, i);
            score += points;
            std::string output = "passed";
            if (!result.loaded) {
                output = programErrorText(result);
            } else if (!passed) {
                output = failureText(cases[i], result.cases[i]);
            }
            tests.push_back({
                {"name", prefix + cases[i].name},
                {"score", points},
                {"max_score", cases[i].weight},
                {"output", output},
            });
        }
    }
    const json report = {{"score", score}, {"tests", std::move(tests)}};
    return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace check
