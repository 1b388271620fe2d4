#include <filesystem>
#include <set>

#include "reports.h"
#include "scores.h"

namespace check {

namespace {

std::string quotedField(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

// RFC 4180: a field with a comma, a quote or a line end is quoted, its quotes doubled.
std::string csvField(const std::string& text) {
    return text.find_first_of(",\"\r\n") == std::string::npos ? text : quotedField(text);
}

// A spreadsheet takes a cell that starts with one of these for a formula: a submission
// named "=HYPERLINK(...).asm" would run as one. Such a text is quoted with a leading
// single quote, which the spreadsheet reads as "this is text". Numbers never pass through
// here, so a negative one stays a number.
std::string csvText(const std::string& text) {
    constexpr std::string_view kFormulaStarts = "=+-@\t\r";
    if (!text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos) {
        return quotedField("'" + text);
    }
    return csvField(text);
}

// Who handed the program in, for a grade book: the file's name without its extension, or,
// when two programs share one (everyone's sum.asm in a folder of their own), the folder's.
std::vector<std::string> studentNames(const std::vector<program_result>& results) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::set<std::string> seen;
    bool distinct = true;
    for (const program_result& result : results) {
        names.push_back(fs::path(result.path).stem().string());
        distinct = distinct && seen.insert(names.back()).second;
    }
    if (!distinct) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            const fs::path folder = fs::path(results[i].path).parent_path().filename();
            if (!folder.empty()) {
                names[i] = folder.string();
            }
        }
    }
    return names;
}

}  // namespace

void csvReport(report_sink& out, const std::vector<program_result>& results,
               const case_list& cases) {
    out.write("name,passed,total,score,max_score,student\n");
    const std::vector<std::string> students = studentNames(results);
    for (std::size_t i = 0; i < results.size(); ++i) {
        const program_score score = programScore(results[i], cases);
        out.write(csvText(results[i].path) + "," + std::to_string(results[i].passed) + "," +
                  std::to_string(cases.size()) + "," + pointsText(score.points) + "," +
                  pointsText(score.maxPoints) + "," + csvText(students[i]) + "\n");
    }
}

std::string csvReport(const std::vector<program_result>& results, const case_list& cases) {
    string_sink text;
    csvReport(text, results, cases);
    return text.take();
}

}  // namespace check
