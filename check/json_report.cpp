/*
 * Writes the results as one JSON document: a summary, the cases, the programs with their outcomes
 * and, on request, the similar pairs. The write functions share one json_stream and each closes
 * what it opened, so the calls must follow the order of the output. Smaller objects are built
 * whole as ordered_json, which keeps their keys in the order given here. Within a case or an
 * outcome a missing value is written as null and its key stays.
 */
#include "json_stream.h"
#include "reports.h"

namespace check {

namespace {

using json = nlohmann::ordered_json;

// printedMore is tested first and hides the recorded halt. An expected halt has no such flag, so
// writeCase calls haltWord directly.
std::string haltName(const case_outcome& outcome) {
    return outcome.printedMore ? "printed-more" : haltWord(outcome.halted);
}

void writeCase(json_stream& out, const test_case& c) {
    out.beginObject();
    out.key("name");
    out.value(c.name);
    out.key("origin");
    out.value(c.origin());
    out.key("inbox");
    out.numbers(c.inbox);
    out.key("outbox");
    out.numbers(c.outbox);
    out.key("halt");
    out.value(haltWord(c.expectedHalt));
    out.key("max_steps");
    // Both branches are wrapped in json because a number and nullptr have no common type for the
    // conditional.
    out.value(c.maxSteps ? json(*c.maxSteps) : json(nullptr));
    out.key("weight");
    out.value(c.weight);
    out.key("visibility");
    out.value(c.visibility == case_visibility::unset ? json(nullptr)
                                                     : json(visibilityWord(c.visibility)));
    out.end();
}

void writeOutcome(json_stream& out, const test_case& c, const case_outcome& outcome) {
    out.beginObject();
    out.key("name");
    out.value(c.name);
    out.key("passed");
    out.value(outcome.passed);
    out.key("reason");
    out.value(outcome.passed ? json(nullptr) : json(outcome.reason));
    out.key("outbox");
    const printed_outbox printed(c, outcome);
    out.beginArray();
    for (std::size_t i = 0; i < printed.size(); ++i) {
        out.number(printed[i]);
    }
    out.end();
    out.key("first_difference");
    // The index counts from 0. The test is on the optional and not on its value, so a difference
    // in the very first value gives 0 and not null.
    out.value(outcome.firstDifference ? json(*outcome.firstDifference) : json(nullptr));
    out.key("halt");
    out.value(haltName(outcome));
    out.key("halt_message");
    out.value(outcome.haltMessage);
    out.key("instructions");
    out.value(outcome.instructions);
    out.key("counter");
    out.value(outcome.state.m_instructionCounter);
    out.key("calculator");
    out.value(outcome.state.m_calculatorDisplay);
    out.key("zero_light");
    out.value(outcome.state.m_zeroLight);
    out.key("positive_light");
    out.value(outcome.state.m_positiveLight);
    out.end();
}

// A case of a program that could not be run: failed, for the program's reason, with
// nothing that a run would have left.
json notRunJson(const test_case& c, const program_result& result) {
    // Has the same keys as writeOutcome in the same order, so that a reader can treat both alike.
    // A key added there has to be added here too.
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

void writeProgram(json_stream& out, const program_result& result, const case_list& cases) {
    out.beginObject();
    out.key("program");
    out.value(result.path);
    out.key("passed");
    out.value(result.allPassed());
    out.key("cases_passed");
    out.value(result.passed);
    out.key("cases_total");
    out.value(cases.size());
    out.key("error");
    // Both stay null for a program that loaded, even if it failed cases; those reasons stand in
    // its results.
    out.value(result.loaded ? json(nullptr) : json(result.error));
    out.key("details");
    out.value(result.loaded ? json(nullptr) : json(result.details));
    out.key("results");
    out.beginArray();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A program that did not load gets an entry for each case too, so the length of results
        // matches cases_total.
        if (result.loaded) {
            writeOutcome(out, cases[i], result.cases[i]);
        } else {
            out.value(notRunJson(cases[i], result));
        }
    }
    out.end();
    out.end();
}

}  // namespace

void jsonReport(report_sink& sink, const std::string& casesPath,
                const std::vector<program_result>& results, const case_list& cases,
                const std::vector<similar_pair>* similar) {
    // Counted ahead of the writing, since the summary comes before the programs in the stream.
    std::size_t passed = 0;
    for (const program_result& result : results) {
        passed += result.allPassed() ? 1 : 0;
    }
    json_stream out(sink);
    out.beginObject();
    out.key("cases_file");
    out.value(casesPath);
    out.key("summary");
    // Each inner list is a pair that starts with a string, so the library makes an object of it
    // and not an array.
    out.value(
        {{"programs", results.size()}, {"passed", passed}, {"failed", results.size() - passed}});
    out.key("cases");
    out.beginArray();
    for (const test_case& c : cases) {
        writeCase(out, c);
    }
    out.end();
    out.key("programs");
    out.beginArray();
    for (const program_result& result : results) {
        writeProgram(out, result, cases);
    }
    out.end();
    // A null pointer leaves the key out, while an empty list gives an empty array.
    if (similar != nullptr) {
        out.key("similar");
        out.beginArray();
        for (const similar_pair& pair : *similar) {
            // first and second are positions in results. The two paths are strings and not pairs,
            // so their list becomes an array.
            out.value({
                {"programs", {results[pair.first].path, results[pair.second].path}},
                {"changes", pair.changes},
                {"score", pair.score},
            });
        }
        out.end();
    }
    out.end();
    sink.write("\n");
}

std::string jsonReport(const std::string& casesPath, const std::vector<program_result>& results,
                       const case_list& cases, const std::vector<similar_pair>* similar) {
    string_sink text;
    jsonReport(text, casesPath, results, cases, similar);
    return text.take();
}

}  // namespace check
