#include <nlohmann/json.hpp>

#include "case_text.h"
#include "reports.h"
#include "scores.h"

namespace check {

namespace {

constexpr const char* kPassed = "passed";
constexpr const char* kFailed = "failed";

}  // namespace

std::string gradescopeReport(const std::vector<program_result>& results,
                             const std::vector<test_case>& cases) {
    using json = nlohmann::ordered_json;
    json tests = json::array();
    double score = 0;
    // The assembler's messages once for the submission, not again in every test.
    std::string programErrors;
    for (const program_result& result : results) {
        const std::string prefix = results.size() > 1 ? result.path + ": " : "";
        if (!result.loaded) {
            programErrors += programErrorText(result);
        }
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const bool passed = result.loaded && result.cases[i].passed;
            const double points = casePoints(result, cases, i);
            score += points;
            std::string output = kPassed;
            if (!result.loaded) {
                output = result.path + " " + result.error;
            } else if (!passed) {
                output = failureText(cases[i], result.cases[i]);
            }
            json test = {
                {"name", prefix + cases[i].name},
                {"score", points},
                {"max_score", cases[i].weight},
                // A failed case worth nothing still shows as failed.
                {"status", passed ? kPassed : kFailed},
            };
            if (cases[i].visibility != case_visibility::unset) {
                test["visibility"] = visibilityWord(cases[i].visibility);
            }
            test["output"] = std::move(output);
            tests.push_back(std::move(test));
        }
    }
    json report = {{"score", score}};
    if (!programErrors.empty()) {
        report["output"] = std::move(programErrors);
    }
    report["tests"] = std::move(tests);
    return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace check
