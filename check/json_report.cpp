#include <nlohmann/json.hpp>

#include "reports.h"

namespace check {

namespace {

using json = nlohmann::ordered_json;

std::string haltName(const case_outcome& outcome) {
    return outcome.printedMore ? "printed-more" : haltWord(outcome.halted);
}

json caseJson(const test_case& c) {
    return {
        {"name", c.name},
        {"origin", c.origin},
        {"inbox", c.inbox},
        {"outbox", c.outbox},
        {"halt", haltWord(c.expectedHalt)},
        {"max_steps", c.maxSteps ? json(*c.maxSteps) : json(nullptr)},
        {"weight", c.weight},
    };
}

json outcomeJson(const test_case& c, const case_outcome& outcome) {
    return {
        {"name", c.name},
        {"passed", outcome.passed},
        {"reason", outcome.passed ? json(nullptr) : json(outcome.reason)},
        {"outbox", outcome.passed ? c.outbox : outcome.outbox},
        {"first_difference",
         outcome.firstDifference ? json(*outcome.firstDifference) : json(nullptr)},
        {"halt", haltName(outcome)},
        {"halt_message", outcome.haltMessage},
        {"instructions", outcome.instructions},
        {"counter", outcome.state.m_instructionCounter},
        {"calculator", outcome.state.m_calculatorDisplay},
        {"zero_light", outcome.state.m_zeroLight},
        {"positive_light", outcome.state.m_positiveLight},
    };
}

// A case of a program that could not be run: failed, for the program's reason, with
// nothing that a run would have left.
json notRunJson(const test_case& c, const program_result& result) {
    return {
        {"name", c.name},
        {"passed", false},
        {"reason", result.error},
        {"outbox", json::array()},
        {"first_difference", nullptr},
        {"halt", nullptr},
        {"halt_message", nullptr},
        {"instructions", 0},
        {"counter", nullptr},
        {"calculator", nullptr},
        {"zero_light", nullptr},
        {"positive_light", nullptr},
    };
}

}  // namespace

std::string jsonReport(const std::string& casesPath, const std::vector<program_result>& results,
                       const std::vector<test_case>& cases,
                       const std::vector<similar_pair>* similar) {
    json programs = json::array();
    std::size_t passed = 0;
    for (const program_result& result : results) {
        passed += result.allPassed() ? 1 : 0;
        json outcomes = json::array();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            outcomes.push_back(result.loaded ? outcomeJson(cases[i], result.cases[i])
                                             : notRunJson(cases[i], result));
        }
        programs.push_back({
            {"program", result.path},
            {"passed", result.allPassed()},
            {"cases_passed", result.passed},
            {"cases_total", cases.size()},
            {"error", result.loaded ? json(nullptr) : json(result.error)},
            {"details", result.loaded ? json(nullptr) : json(result.details)},
            {"results", std::move(outcomes)},
        });
    }
    json expected = json::array();
    for (const test_case& c : cases) {
        expected.push_back(caseJson(c));
    }
    json report = {
        {"cases_file", casesPath},
        {"summary",
         {{"programs", results.size()}, {"passed", passed}, {"failed", results.size() - passed}}},
        {"cases", std::move(expected)},
        {"programs", std::move(programs)},
    };
    if (similar != nullptr) {
        json pairs = json::array();
        for (const similar_pair& pair : *similar) {
            pairs.push_back({
                {"programs", {results[pair.first].path, results[pair.second].path}},
                {"changes", pair.changes},
                {"score", pair.score},
            });
        }
        report["similar"] = std::move(pairs);
    }
    // File names and an assembler's echo of a binary source need not be UTF-8.
    return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace check
