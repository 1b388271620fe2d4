#include "reports.h"

namespace check {

namespace {

// RFC 4180: a field with a comma, a quote or a line end is quoted, its quotes doubled.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

}  // namespace

std::string csvReport(const std::vector<program_result>& results,
                      const std::vector<test_case>& cases) {
    std::string text = "name,passed,total\n";
    for (const program_result& result : results) {
        text += csvField(result.path) + "," + std::to_string(result.passed) + "," +
                std::to_string(cases.size()) + "\n";
    }
    return text;
}

}  // namespace check
