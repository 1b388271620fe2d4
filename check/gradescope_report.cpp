/*
 * Turns the results of a submission into one JSON object: the summed score, the load errors if
 * there are any, and a test entry for each program and case. It goes over the results twice,
 * because score and output are written to the stream ahead of the tests array and must be complete
 * by then.
 */
#include "case_text.h"
#include "json_stream.h"
#include "reports.h"
#include "scores.h"

namespace check {

namespace {

constexpr const char* kPassed = "passed";
constexpr const char* kFailed = "failed";

}  // namespace

void gradescopeReport(report_sink& sink, const std::vector<program_result>& results,
                      const case_list& cases) {
    using json = nlohmann::ordered_json;
    double score = 0;
    // The assembler's messages once for the submission, not again in every test.
    std::string programErrors;
    for (const program_result& result : results) {
        if (!result.loaded) {
            programErrors += programErrorText(result);
        }
        // Programs that did not load take part too, so casePoints has to accept a result without
        // outcomes.
        for (std::size_t i = 0; i < cases.size(); ++i) {
            score += casePoints(result, cases, i);
        }
    }
    json_stream out(sink);
    out.beginObject();
    out.key("score");
    out.value(score);
    if (!programErrors.empty()) {
        out.key("output");
        out.value(programErrors);
    }
    out.key("tests");
    out.beginArray();
    for (const program_result& result : results) {
        // With two or more programs the path keeps equal case names apart, as in "a.asm: zero" and
        // "b.asm: zero".
        const std::string prefix = results.size() > 1 ? result.path + ": " : "";
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // Testing loaded first means that outcomes are read only for a program that ran.
            const bool passed = result.loaded && result.cases.passed(i);
            std::string output = kPassed;
            if (!result.loaded) {
                output = result.path + " " + result.error;
            } else if (!passed) {
                output = failureText(cases[i], result.cases[i]);
            }
            json test = {
                {"name", prefix + std::string(cases[i].name)},
                {"score", casePoints(result, cases, i)},
                {"max_score", cases[i].weight},
                // A failed case worth nothing still shows as failed.
                {"status", passed ? kPassed : kFailed},
            };
            if (cases[i].visibility != case_visibility::unset) {
                test["visibility"] = visibilityWord(cases[i].visibility);
            }
            test["output"] = std::move(output);
            out.value(test);
        }
    }
    // Closes the tests array, then the outer object.
    out.end();
    out.end();
    sink.write("\n");
}

std::string gradescopeReport(const std::vector<program_result>& results, const case_list& cases) {
    string_sink text;
    gradescopeReport(text, results, cases);
    return text.take();
}

}  // namespace check
