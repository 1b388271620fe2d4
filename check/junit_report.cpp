/*
 * Turns the results of checked programs into a JUnit XML report with one testsuite for each
 * program. The root's attributes hold totals and come before its children, so junitReport adds up
 * the tallies first, then writes the opening tag, the suites and the closing tag. Each suite is
 * built in a document of its own and printed before the next, so the whole tree is never in
 * memory. Text taken from results and cases goes through xmlText on its way into the tree.
 */
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string_view>

#include <pugixml.hpp>

#include "case_text.h"
#include "check_messages.h"
#include "reports.h"

namespace check {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// XML 1.0 allows only some characters, and only in UTF-8 here; a submission's file name
// or the assembler's echo of a binary source may hold anything. The rest become U+FFFD.
std::string xmlText(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte's top bits give the sequence length: 0xE2 starts three bytes. Zero marks a
        // byte that cannot start a character, such as a continuation byte.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        std::uint32_t code = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        // A sequence cut off by the end of the text is refused here, which also keeps the loop
        // below from reading past the end.
        bool valid = length > 0 && at + length <= text.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms are not UTF-8 either.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // The bytes C0 AF decode to 0x2F, which is below the 0x80 that two bytes must reach, so
        // they are refused.
        valid = valid && code >= kLeast[length];
        // Besides most control characters this leaves out the surrogates, 0xD800 to 0xDFFF, and
        // also 0xFFFE and 0xFFFF.
        valid = valid &&
                (code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                 (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF));
        if (valid) {
            clean.append(text.substr(at, length));
            at += length;
        } else {
            clean.append(kReplacement);
            // Only one byte is skipped, so a good character right after a broken lead byte is
            // kept. A refused three-byte surrogate therefore becomes three replacement characters.
            at += 1;
        }
    }
    return clean;
}

struct tally {
    std::size_t tests = 0;
    std::size_t failures = 0;
    std::size_t errors = 0;
    double seconds = 0;
};

void counts(pugi::xml_node node, const tally& counted) {
    node.append_attribute("tests") = static_cast<unsigned long long>(counted.tests);
    node.append_attribute("failures") = static_cast<unsigned long long>(counted.failures);
    node.append_attribute("errors") = static_cast<unsigned long long>(counted.errors);
}

// Seconds with a fixed point, never an exponent: xs:decimal, as JUnit readers expect.
void timeAttribute(pugi::xml_node node, double seconds) {
    char text[64];
    // to_chars writes no terminating zero, so one byte is held back for it; 1.5 comes out as
    // 1.500000.
    const auto end =
        std::to_chars(text, text + sizeof text - 1, seconds, std::chars_format::fixed, 6).ptr;
    *end = '\0';
    node.append_attribute("time") = text;
}

// Has to agree with what fillSuite writes: a program that did not load is one test with one error,
// matching its single testcase. With 10 cases and 7 passed, a loaded one gives 10 tests, 3
// failures and no errors.
tally suiteTally(const program_result& result, const case_list& cases) {
    if (!result.loaded) {
        return {1, 0, 1, result.seconds};
    }
    return {cases.size(), cases.size() - result.passed, 0, result.seconds};
}

// pugixml's output, straight into the sink.
class sink_writer final : public pugi::xml_writer {
  public:
    explicit sink_writer(report_sink& out) : m_out(out) {}
    void write(const void* data, std::size_t size) override {
        m_out.write(std::string_view(static_cast<const char*>(data), size));
    }

  private:
    report_sink& m_out;
};

constexpr const char* kIndent = "  ";
constexpr unsigned kFormat = pugi::format_default;

// pugixml copies the strings it is given, so the temporaries from xmlText may go at the end of
// each statement.
void fillSuite(pugi::xml_node suite, const program_result& result, const case_list& cases) {
    suite.append_attribute("name") = xmlText(result.path).c_str();
    counts(suite, suiteTally(result, cases));
    suite.append_attribute("skipped") = 0;
    timeAttribute(suite, result.seconds);
    // A program that cannot run is one error of its own, not a failure of every case.
    if (!result.loaded) {
        pugi::xml_node testcase = suite.append_child("testcase");
        testcase.append_attribute("name") = messages::kLoadTestName;
        testcase.append_attribute("classname") = xmlText(result.path).c_str();
        timeAttribute(testcase, result.seconds);
        pugi::xml_node error = testcase.append_child("error");
        error.append_attribute("message") = xmlText(result.error).c_str();
        error.append_child(pugi::node_pcdata).set_value(xmlText(programErrorText(result)).c_str());
        return;
    }
    // Outcomes are looked up by the case's index, so a loaded result must still hold its outcomes,
    // made from this same case list; after dropOutcomes there would be nothing to read.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        pugi::xml_node testcase = suite.append_child("testcase");
        testcase.append_attribute("name") = xmlText(cases[i].name).c_str();
        testcase.append_attribute("classname") = xmlText(result.path).c_str();
        timeAttribute(testcase, result.cases[i].seconds);
        if (!result.cases.passed(i)) {
            pugi::xml_node failure = testcase.append_child("failure");
            failure.append_attribute("message") = xmlText(result.cases[i].reason).c_str();
            failure.append_child(pugi::node_pcdata)
                .set_value(xmlText(failureText(cases[i], result.cases[i])).c_str());
        }
    }
}

}  // namespace

void junitReport(report_sink& out, const std::vector<program_result>& results,
                 const case_list& cases) {
    tally total;
    for (const program_result& result : results) {
        const tally suite = suiteTally(result, cases);
        total.tests += suite.tests;
        total.failures += suite.failures;
        total.errors += suite.errors;
        total.seconds += suite.seconds;
    }
    // The declaration and the root's opening tag as pugixml writes them for a root without
    // children ("<testsuites ... />"), opened instead; then one suite at a time.
    std::string head;
    {
        pugi::xml_document document;
        pugi::xml_node all = document.append_child("testsuites");
        all.append_attribute("name") = messages::kProgram;
        counts(all, total);
        timeAttribute(all, total.seconds);
        std::ostringstream text;
        document.save(text, kIndent, kFormat, pugi::encoding_utf8);
        head = text.str();
    }
    constexpr std::string_view kEmptyEnd = " />\n";
    // Without results the self-closed root is already the complete report.
    if (results.empty() || !head.ends_with(kEmptyEnd)) {
        out.write(head);
        return;
    }
    // Swaps the four characters of the self-closing end for a plain ">" and line end, so that the
    // suites can follow inside the root.
    head.resize(head.size() - kEmptyEnd.size());
    out.write(head + ">\n");
    sink_writer writer(out);
    for (const program_result& result : results) {
        pugi::xml_document document;
        fillSuite(document.append_child("testsuite"), result, cases);
        // Printing the node and not the document keeps a second XML declaration out of the report;
        // the depth of 1 indents the suite under the root.
        document.first_child().print(writer, kIndent, kFormat, pugi::encoding_utf8, 1);
    }
    out.write("</testsuites>\n");
}

std::string junitReport(const std::vector<program_result>& results, const case_list& cases) {
    string_sink text;
    junitReport(text, results, cases);
    return text.take();
}

}  // namespace check
