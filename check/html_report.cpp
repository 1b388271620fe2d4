/*
 * Builds an HTML page from the check results. Section builders turn the results into html_section
 * values whose bodies are finished markup, put together with a few small helpers, and writePage
 * sends them to the sink between the page's head and the failed cases. Plain text has to be
 * escaped exactly once on its way into markup: cell and headings do that themselves, while tag
 * takes its text as ready markup. Outcomes of a program are read only after its loaded flag has
 * been tested.
 */
#include "html_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "case_text.h"
#include "check_messages.h"
#include "row_format.h"
#include "scores.h"
#include "table_report.h"

namespace check {

namespace {

// Around the first difference, so that a long outbox stays a short table.
constexpr std::size_t kOutboxShownAround = 10;
// The labels divide 100 by this in whole numbers while the choice of a bin divides in doubles, so
// a count that does not divide 100 evenly would let the two disagree.
constexpr std::size_t kHistogramBins = 10;

// Goes into the page unescaped, so it must not contain a closing style tag. Its class names, such
// as number, verdict, rate and difference, are the ones that the builders below put into
// attributes; a rename has to be made in both places.
constexpr const char* kStyle = R"(
:root { --pass: #1a7f37; --fail: #c62828; --bar: #3b6ea8; --line: #c8ccd2; --soft: #f3f5f8; }
body { font: 15px/1.45 system-ui, sans-serif; color: #1b1f24; margin: 2rem auto; max-width: 64rem; padding: 0 1rem; }
h1 { font-size: 1.6rem; margin-bottom: .2rem; }
h2 { font-size: 1.25rem; border-bottom: 2px solid var(--line); padding-bottom: .2rem; margin-top: 2rem; }
h3 { font-size: 1.05rem; margin: 1.4rem 0 .4rem; }
h4 { font-size: .95rem; margin: 1rem 0 .3rem; }
.summary { color: #444; margin-top: 0; }
table { border-collapse: collapse; margin: .4rem 0 1rem; }
th, td { border: 1px solid var(--line); padding: .25rem .6rem; text-align: left; vertical-align: top; }
th { background: var(--soft); }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
tr.fail td.verdict, .fail-text { color: var(--fail); font-weight: 600; }
tr.pass td.verdict { color: var(--pass); font-weight: 600; }
.rate { display: inline-block; width: 10rem; height: .8rem; border: 1px solid var(--line); vertical-align: middle; }
.rate span { display: block; height: 100%; background: var(--bar); }
.outbox td, .outbox th { font-family: ui-monospace, monospace; padding: .1rem .6rem; }
.outbox tr.difference td { background: #fde2e2; font-weight: 700; }
pre { background: var(--soft); padding: .5rem; white-space: pre-wrap; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: .1rem .8rem; margin: .3rem 0; }
dt { font-weight: 600; }
dd { margin: 0; font-family: ui-monospace, monospace; }
svg text { font: 12px system-ui, sans-serif; fill: #1b1f24; }
svg .bar { fill: var(--bar); }
svg .axis { stroke: #1b1f24; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
@media print {
  body { font-size: 10pt; margin: 0; max-width: none; }
  h2 { break-after: avoid; }
  article, tr, svg { break-inside: avoid; }
  thead { display: table-header-group; }
  nav { display: none; }
}
@page { margin: 1.5cm; }
)";

// Escapes neither the text nor the attributes, so that calls can be nested. A caller with plain
// text has to pass it through htmlEscaped first.
std::string tag(const char* name, const std::string& text, const std::string& attributes = "") {
    // Appended in place: GCC 12 at -O3 warns falsely (-Wrestrict) about a chain of + here.
    std::string element;
    // The 6 stands for the brackets and the slash, five characters, and the space before the
    // attributes. A td around three characters without attributes reserves 3 + 0 + 4 + 6 = 13 and
    // uses 12.
    element.reserve(text.size() + attributes.size() + 2 * std::strlen(name) + 6);
    element.append("<").append(name);
    if (!attributes.empty()) {
        element.append(" ").append(attributes);
    }
    element.append(">").append(text).append("</").append(name).append(">");
    return element;
}

// Markup passed here would show up as text, which is why the bar in casesSection goes through tag
// instead. A null cls leaves the attribute out.
std::string cell(const std::string& text, const char* cls = nullptr) {
    return tag("td", htmlEscaped(text), cls ? std::string("class=\"") + cls + "\"" : "");
}

// An empty name gives an empty heading cell; casesSection uses that for its column of bars.
std::string headings(std::initializer_list<const char*> names) {
    std::string row;
    for (const char* name : names) {
        row += tag("th", htmlEscaped(name), "scope=\"col\"");
    }
    return tag("thead", tag("tr", row));
}

std::string verdictWord(const program_result& result) {
    return result.allPassed() ? messages::kPass : messages::kFail;
}

// Pairs rows[i] with results[i] for the verdict and the colour, so it relies on classRows
// returning a row for each result in the same order.
html_section classSection(const std::vector<program_result>& results, const case_list& cases) {
    const std::vector<class_row> rows = classRows(results, cases);
    std::string body;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool pass = results[i].allPassed();
        body += tag("tr",
                    cell(rows[i].program) + cell(rows[i].cases, "number") +
                        cell(rows[i].points, "number") + cell(rows[i].percent, "number") +
                        cell(verdictWord(results[i]), "verdict") + cell(rows[i].failed),
                    pass ? "class=\"pass\"" : "class=\"fail\"");
    }
    return {"class", "Class",
            tag("table", headings({messages::kProgramHeading, messages::kCasesHeading,
                                   messages::kPointsHeading, messages::kPercentHeading, "verdict",
                                   messages::kFailedHeading}) +
                             tag("tbody", body)) +
                tag("p", htmlEscaped(classAverages(results, cases)))};
}

// Bars of ten percent each, the last one holding 100%.
html_section histogramSection(const std::vector<program_result>& results, const case_list& cases) {
    std::vector<std::size_t> bins(kHistogramBins, 0);
    for (const program_result& result : results) {
        // Weights that add up past the largest double leave no percentage (NaN).
        const double percent = std::clamp(programScore(result, cases).percent, 0.0, 100.0);
        // The NaN test has to come before the cast, since converting NaN to an integer is
        // undefined; such a program counts in the first bar. Otherwise 73.5 gives 73.5 / 10 = 7.35
        // and so bin 7, and 100 gives 10, which min brings back to the last bin, 9.
        const auto bin = static_cast<std::size_t>(
            std::isnan(percent) ? 0.0 : percent / (100.0 / kHistogramBins));
        ++bins[std::min(bin, kHistogramBins - 1)];
    }
    // At least 1, because without results each bin is 0 and the bar heights below would divide by
    // zero.
    const std::size_t tallest =
        std::max<std::size_t>(1, *std::max_element(bins.begin(), bins.end()));
    // Each bar takes 52 plus a gap of 8, so the drawing is 40 + 10 * 60 + 10 = 650 wide and 20 +
    // 160 + 40 = 220 high. The left margin holds the turned label, the bottom one the ranges and
    // the word under them.
    constexpr int kLeft = 40, kTop = 20, kBarWidth = 52, kGapWidth = 8, kHeight = 160;
    const int width = kLeft + static_cast<int>(kHistogramBins) * (kBarWidth + kGapWidth) + 10;
    const int height = kTop + kHeight + 40;
    std::string description;
    std::string shapes;
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const int x = kLeft + static_cast<int>(i) * (kBarWidth + kGapWidth);
        // Multiplies before dividing, as whole numbers would otherwise turn each bar but the
        // tallest into 0. A count of 3 with a tallest of 7 gives 160 * 3 / 7 = 68. In SVG y grows
        // downwards, so the top of that bar is the base line at 180 less 68, which is 112.
        const int barHeight = static_cast<int>(kHeight * bins[i] / tallest);
        const int y = kTop + kHeight - barHeight;
        // A label ends one below the start of the next, 0–9% and then 10–19%, and the last one
        // reads 90–100%. A score of 9.5 falls between two labels and counts in the lower bar.
        const std::string from = std::to_string(i * 100 / kHistogramBins);
        const std::string to =
            i + 1 == bins.size() ? "100" : std::to_string((i + 1) * 100 / kHistogramBins - 1);
        const std::string range = from + "–" + to + "%";
        description += (i == 0 ? "" : ", ") + range + ": " + std::to_string(bins[i]);
        shapes += "<rect class=\"bar\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                  "\" width=\"" + std::to_string(kBarWidth) + "\" height=\"" +
                  std::to_string(barHeight) + "\">" +
                  tag("title", htmlEscaped(range + ": " + std::to_string(bins[i]))) + "</rect>";
        // The count stands 4 above its bar; for the tallest bar kTop leaves the room.
        shapes += "<text x=\"" + std::to_string(x + kBarWidth / 2) + "\" y=\"" +
                  std::to_string(y - 4) + "\" text-anchor=\"middle\">" + std::to_string(bins[i]) +
                  "</text>";
        shapes += "<text x=\"" + std::to_string(x + kBarWidth / 2) + "\" y=\"" +
                  std::to_string(kTop + kHeight + 16) + "\" text-anchor=\"middle\">" +
                  htmlEscaped(range) + "</text>";
    }
    shapes += "<line class=\"axis\" x1=\"" + std::to_string(kLeft - 4) + "\" y1=\"" +
              std::to_string(kTop + kHeight) + "\" x2=\"" + std::to_string(width - 6) + "\" y2=\"" +
              std::to_string(kTop + kHeight) + "\"/>";
    shapes += "<text x=\"" + std::to_string(width / 2) + "\" y=\"" + std::to_string(height - 4) +
              "\" text-anchor=\"middle\">score</text>";
    shapes += "<text x=\"12\" y=\"" + std::to_string(kTop + kHeight / 2) +
              "\" text-anchor=\"middle\" transform=\"rotate(-90 12 " +
              std::to_string(kTop + kHeight / 2) + ")\">programs</text>";
    // With the role img a screen reader takes the drawing as a single picture, so the counts are
    // given again as text in the aria-label.
    const std::string svg = "<svg role=\"img\" width=\"" + std::to_string(width) + "\" height=\"" +
                            std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
                            " " + std::to_string(height) + "\" aria-label=\"" +
                            htmlEscaped("programs by score: " + description) + "\">" +
                            tag("title", htmlEscaped("programs by score")) + shapes + "</svg>";
    return {"scores", "Scores", svg};
}

// The case that tripped the most programs first; ties in the cases' order.
html_section casesSection(const std::vector<program_result>& results, const case_list& cases) {
    std::vector<std::size_t> passed(cases.size(), 0);
    for (const program_result& result : results) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // A program that did not load adds nothing here but still counts in results.size(), so
            // it lowers the rate of each case.
            passed[i] += result.loaded && result.cases.passed(i) ? 1 : 0;
        }
    }
    // Sorts positions and not the cases themselves, so that passed[i] and cases[i] still belong
    // together.
    std::vector<std::size_t> order(cases.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return passed[a] < passed[b]; });
    std::string body;
    for (const std::size_t i : order) {
        // Passed by 3 of 4 programs gives 100.0 * 3 / 4 = 75. The test for no results avoids 0 /
        // 0, a NaN that would end up in the bar's width.
        const double rate = results.empty() ? 0.0
                                            : 100.0 * static_cast<double>(passed[i]) /
                                                  static_cast<double>(results.size());
        const std::string bar =
            "<span class=\"rate\"><span style=\"width: " + decimalText(rate, 1) +
            "%\"></span></span>";
        body += tag("tr", cell(std::string(cases[i].name)) + cell(cases[i].origin()) +
                              cell(std::to_string(passed[i]) + "/" + std::to_string(results.size()),
                                   "number") +
                              cell(percentText(rate), "number") + tag("td", bar));
    }
    return {
        "cases", "Cases",
        tag("table", headings({"case", "where", "passed", "pass rate", ""}) + tag("tbody", body))};
}

// Expected and actual side by side, a row a position, the first difference marked.
std::string outboxTable(const test_case& c, const case_outcome& outcome) {
    const printed_outbox printed(c, outcome);
    const std::size_t longest = std::max(c.outbox.size(), printed.size());
    // A difference at 25 shows positions 15 to 35, with last = 36 being exclusive. Without a
    // difference the window starts at 0 and covers at most the first 11 positions. The comparison
    // before the subtraction keeps the unsigned value from wrapping round when the difference is
    // near the start.
    const std::size_t at = outcome.firstDifference.value_or(0);
    const std::size_t first = at > kOutboxShownAround ? at - kOutboxShownAround : 0;
    const std::size_t last = std::min(longest, at + kOutboxShownAround + 1);
    // An outbox that ends early says so once, on the row after its last value.
    const auto value = [](const auto& values, std::size_t i) -> std::string {
        // With three values, index 3 gives "(end)" and index 4 an empty cell. The parameter is
        // generic because both the expected vector and printed_outbox go through here.
        return i < values.size() ? outboxRow(values[i]) : i == values.size() ? "(end)" : "";
    };
    std::string body;
    const std::string skipped = tag("tr", cell("…") + cell("") + cell(""));
    if (first > 0) {
        body += skipped;
    }
    // Positions count from 0 here and from 1 on the page. An empty firstDifference equals no
    // index, so then no row is marked.
    for (std::size_t i = first; i < last; ++i) {
        body += tag("tr",
                    cell(std::to_string(i + 1), "number") + cell(value(c.outbox, i)) +
                        cell(value(printed, i)),
                    outcome.firstDifference == i ? "class=\"difference\"" : "");
    }
    // The difference can lie past the last value of both lists, where the loop has no row to mark.
    // With longest = 3 and a difference at 3, the loop ends with row 3 and this adds a marked row
    // 4.
    if (outcome.firstDifference && *outcome.firstDifference >= longest) {
        body +=
            tag("tr", cell(std::to_string(longest + 1), "number") + cell("(end)") + cell("(end)"),
                "class=\"difference\"");
    }
    if (last < longest) {
        body += skipped;
    }
    // Two empty outboxes without a difference have produced no row so far; this one keeps the
    // table from being a bare heading.
    if (longest == 0 && !outcome.firstDifference) {
        body += tag("tr", cell("") + cell("(none)") + cell("(none)"));
    }
    return tag("table", headings({"#", "expected", "actual"}) + tag("tbody", body),
               "class=\"outbox\"");
}

// Used for the link in the navigation and for the section itself, so a section passed in from
// outside needs a different id.
constexpr const char* kFailuresId = "failures";
constexpr const char* kFailuresTitle = "Failed cases";

// One program's failed cases, or nothing when it passed them all.
std::string failureArticle(const program_result& result, const case_list& cases) {
    // writePage takes the empty string as the sign that this program has no failure to show.
    if (result.allPassed()) {
        return {};
    }
    std::string article = tag("h3", htmlEscaped(result.path));
    if (!result.loaded) {
        article += tag("p", htmlEscaped(result.error), "class=\"fail-text\"");
        article += tag("pre", htmlEscaped(programErrorText(result)));
    }
    // For a program that did not load the condition is false at once, so its article ends with the
    // error and the messages above.
    for (std::size_t i = 0; result.loaded && i < cases.size(); ++i) {
        if (result.cases.passed(i)) {
            continue;
        }
        const case_outcome outcome = result.cases[i];
        article +=
            tag("h4", htmlEscaped(std::string(cases[i].name) + " (" + cases[i].origin() + ")"));
        article +=
            tag("dl", tag("dt", "inbox") + tag("dd", htmlEscaped(inboxText(cases[i].inbox))) +
                          tag("dt", "why") + tag("dd", htmlEscaped(whyText(outcome))) +
                          tag("dt", "halt") + tag("dd", htmlEscaped(haltText(outcome))));
        article += outboxTable(cases[i], outcome);
    }
    return tag("article", article);
}

// Leaves the section element open. The caller adds the body and the closing tag, which lets
// writePage put the failed cases in piece by piece.
std::string sectionStart(const std::string& id, const std::string& title) {
    return "<section id=\"" + htmlEscaped(id) + "\">" + tag("h2", htmlEscaped(title));
}

// The page, its sections in order and then the failed cases, written a program at a time.
void writePage(report_sink& out, const std::string& casesPath,
               const std::vector<program_result>& results, const case_list& cases,
               const std::vector<html_section>& sections) {
    std::size_t passed = 0;
    for (const program_result& result : results) {
        passed += result.allPassed() ? 1 : 0;
    }
    const std::string title = std::string(messages::kProgram) + ": " + casesPath;
    std::string navigation;
    // The id is escaped here just as in sectionStart, so that link and target match.
    const auto navigate = [&navigation](const std::string& id, const std::string& name) {
        navigation += tag("li", tag("a", htmlEscaped(name), "href=\"#" + htmlEscaped(id) + "\""));
    };
    for (const html_section& section : sections) {
        navigate(section.id, section.title);
    }
    navigate(kFailuresId, kFailuresTitle);
    out.write(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
        tag("title", htmlEscaped(title)) + "\n" + tag("style", kStyle) + "\n</head>\n<body>\n" +
        tag("header", tag("h1", htmlEscaped(title)) +
                          tag("p", htmlEscaped(messages::summary(passed, results.size() - passed)),
                              "class=\"summary\"") +
                          tag("nav", tag("ul", navigation))) +
        "\n<main>\n");
    // The body goes out as it is, because escaping it again would show its tags as text.
    for (const html_section& section : sections) {
        out.write(sectionStart(section.id, section.title) + section.body + "</section>");
    }
    out.write(sectionStart(kFailuresId, kFailuresTitle));
    bool anyFailed = false;
    for (const program_result& result : results) {
        const std::string article = failureArticle(result, cases);
        anyFailed = anyFailed || !article.empty();
        out.write(article);
    }
    if (!anyFailed) {
        out.write(tag("p", "Every program passed every case."));
    }
    out.write("</section>\n</main>\n</body>\n</html>\n");
}

}  // namespace

// Works byte by byte, and the bytes of a UTF-8 character beyond ASCII match none of the cases, so
// they pass unchanged. Both kinds of quotes are replaced as well, which makes the result fit for
// an attribute value. Calling it twice on a text would show the references themselves on the page.
std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                // The cast is needed where char is signed: a byte such as 0xC3 would be negative
                // there, count as less than 0x20 and be replaced. Line feed and tab stay, a
                // carriage return does not.
                if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') ||
                    c == '\x7f') {
                    // U+FFFD as its three bytes in UTF-8, the charset that the page declares.
                    escaped += "\xEF\xBF\xBD";
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

// The pairs hold positions in results, so they must have been made from this same list in this
// same order.
html_section similarSection(const std::vector<program_result>& results,
                            const std::vector<similar_pair>& pairs) {
    // Without pairs a sentence takes the place of the table. The id stays the same, so the
    // navigation link works either way.
    if (pairs.empty()) {
        return {"similar", messages::kSimilarTitle, tag("p", htmlEscaped(messages::kNoSimilar))};
    }
    std::string body;
    for (const similar_pair& pair : pairs) {
        body += tag("tr", cell(results[pair.first].path) + cell(results[pair.second].path) +
                              cell(messages::pairPercent(pair.score), "number") +
                              cell(messages::pairChanges(pair.changes)));
    }
    return {"similar", messages::kSimilarTitle,
            tag("p", htmlEscaped(messages::kSimilarHeading)) +
                tag("table", headings({messages::kProgramHeading, messages::kProgramHeading,
                                       messages::kSimilarHeading2, messages::kChangesHeading}) +
                                 tag("tbody", body))};
}

void htmlReport(report_sink& out, const std::string& casesPath,
                const std::vector<program_result>& results, const case_list& cases,
                const std::vector<html_section>& more) {
    // These sections are complete strings before writePage sends its first byte; only the failed
    // cases are put together while the page is being written.
    std::vector<html_section> sections{classSection(results, cases),
                                       histogramSection(results, cases),
                                       casesSection(results, cases)};
    sections.insert(sections.end(), more.begin(), more.end());
    writePage(out, casesPath, results, cases, sections);
}

std::string htmlReport(const std::string& casesPath, const std::vector<program_result>& results,
                       const case_list& cases, const std::vector<html_section>& more) {
    string_sink text;
    htmlReport(text, casesPath, results, cases, more);
    return text.take();
}

}  // namespace check
