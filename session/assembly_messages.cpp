#include "assembly_messages.h"

#include <charconv>
#include <limits>

#include "plain_text.h"
#include "session_texts.h"
#include "status_texts.h"

namespace {

int lineNumber(long number) {
    return number > 0 && number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : 0;
}

constexpr std::string_view kSeverities[] = {": error: ", ": warning: "};
constexpr std::string_view kHintMark = "= hint: ";

// A number from 1 that ends where `end` is in the text, preceded by a colon; 0 without.
int numberBefore(std::string_view text, std::size_t& end) {
    const std::size_t colon = text.rfind(':', end == 0 ? 0 : end - 1);
    if (colon == std::string_view::npos || colon + 1 >= end) {
        return 0;
    }
    int number = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, number);
    if (error != std::errc() || stop != last || number < 1) {
        return 0;
    }
    end = colon;
    return number;
}

// "NAME:LINE:COLUMN: error: TEXT"; the name may hold colons of its own.
std::optional<diagnosis> headline(std::string_view line) {
    for (const std::string_view severity : kSeverities) {
        const std::size_t at = line.find(severity);
        if (at == std::string_view::npos) {
            continue;
        }
        std::size_t end = at;
        diagnosis found;
        found.column = numberBefore(line, end);
        found.line = numberBefore(line, end);
        if (found.line == 0 || found.column == 0) {
            return std::nullopt;
        }
        found.text = std::string(trimmed(line.substr(at + severity.size())));
        return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<diagnosis> diagnosisOf(std::string_view detail) {
    std::optional<diagnosis> found;
    while (!detail.empty()) {
        const std::size_t end = detail.find('\n');
        const std::string_view line = detail.substr(0, end);
        detail = end == std::string_view::npos ? std::string_view() : detail.substr(end + 1);
        if (!found) {
            found = headline(line);
            continue;
        }
        // The source line and its caret come between; the next diagnostic's headline ends
        // the first.
        if (headline(line)) {
            break;
        }
        if (const std::string_view words = trimmed(line); words.starts_with(kHintMark)) {
            found->hint = std::string(trimmed(words.substr(kHintMark.size())));
            break;
        }
    }
    return found;
}

std::string listedText(const assembly_message& message) {
    if (!message.diagnosed) {
        return message.text;
    }
    const diagnosis& found = *message.diagnosed;
    const std::string line = std::to_string(found.line);
    std::string text = found.column > 0 ? fillIn(session_texts::kErrorAtLineColumn,
                                                 {line, std::to_string(found.column), found.text})
                                        : fillIn(session_texts::kErrorAtLine, {line, found.text});
    if (!found.hint.empty()) {
        text += '\n';
        text += fillIn(session_texts::kErrorHint, {found.hint});
    }
    return text;
}

std::vector<assembly_message> assemblyMessages(const std::vector<quorrel::message>& records,
                                               quorrel::stage failed) {
    std::vector<assembly_message> messages;
    for (const quorrel::message& record : records) {
        // The error file's blank lines never reached the panel.
        if (trimmed(record.text).empty()) {
            continue;
        }
        const int line = lineNumber(record.line);
        // The detail explains a line of the source; a message about the whole source has
        // none to show.
        messages.push_back({record.text, line, lineNumber(record.column),
                            line > 0 ? std::string(trimmed(record.detail)) : std::string(),
                            diagnosisOf(record.detail)});
    }
    if (messages.empty()) {
        // Without a word in the error file, the console's line says which stage failed.
        messages.push_back({std::string(trimmed(quorrel::abort_line(failed))), 0, 0, {}, {}});
    }
    return messages;
}
