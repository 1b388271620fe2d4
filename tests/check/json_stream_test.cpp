// The streamed JSON must be the bytes of dump(2) on the whole document.
#include <gtest/gtest.h>

#include <vector>

#include "json_stream.h"
#include "reports.h"

namespace {

using json = nlohmann::ordered_json;
using check::json_stream;

// Writes a document through the stream the way a report does: objects and arrays opened and
// closed, numbers as arrays of their own, the rest as values.
void stream(json_stream& out, const json& item) {
    if (item.is_object()) {
        out.beginObject();
        for (const auto& [name, member] : item.items()) {
            out.key(name);
            stream(out, member);
        }
        out.end();
    } else if (item.is_array() && !item.empty() &&
               std::all_of(item.begin(), item.end(),
                           [](const json& v) { return v.is_number_integer(); })) {
        out.numbers(item.get<std::vector<long long>>());
    } else if (item.is_array()) {
        out.beginArray();
        for (const json& member : item) {
            stream(out, member);
        }
        out.end();
    } else {
        out.value(item);
    }
}

TEST(JsonStream, LaysOutEveryValueAsDumpDoes) {
    const std::vector<json> documents{
        json::object(),
        json::array(),
        json(7),
        {{"name", "sum"},
         {"values", {1, -2, 3}},
         {"none", json::array()},
         {"empty", json::object()}},
        {{"deep", {{"deeper", {{"deepest", {0, 499, -500}}, {"flag", true}}}}}, {"x", nullptr}},
        {{"weights", {1.0, 0.25, 1e-7, 12345678.9}}, {"mixed", {1, "two", 3.5, json::array()}}},
        // Bytes that are not UTF-8, in names and in keys: U+FFFD for each bad one.
        {{"program", "\xff-last.asm"}, {"caf\xe9", "line\nend \"quoted\" \t\x01"}},
        json::array({json::object(), json::array({json::array()}), json::object({{"a", 1}})}),
    };
    for (const json& document : documents) {
        SCOPED_TRACE(check::dumped(document));
        check::string_sink text;
        json_stream out(text);
        stream(out, document);
        EXPECT_EQ(text.take(), check::dumped(document));
    }
}

// The report's own text against the document it describes, dumped whole.
TEST(JsonStream, ReportIsTheDumpOfItsDocument) {
    check::case_list cases("x.cases");
    check::case_fields c;
    c.name = "caf\xe9";
    c.line = 1;
    c.inbox = {3, 4, 0};
    c.outbox = {7};
    cases.add(c);
    check::program_result result;
    result.path = "\xff.asm";
    result.loaded = true;
    check::case_outcome outcome;
    outcome.reason = "printed a different value";
    outcome.printedTail = {4};
    outcome.firstDifference = 0;
    outcome.halted = halt::programDone;
    result.cases.push_back(outcome);
    check::program_result missing;
    missing.path = "missing.zem";
    missing.error = "You Entered An Incorrect File Name or Path";
    const std::string report = check::jsonReport("x.cases", {result, missing}, cases);
    const json document = json::parse(report);
    EXPECT_EQ(report, check::dumped(document) + "\n");
    EXPECT_EQ(document["programs"][0]["program"], "\xEF\xBF\xBD.asm");
    EXPECT_EQ(document["cases"][0]["name"], "caf\xEF\xBF\xBD");
}

}  // namespace
