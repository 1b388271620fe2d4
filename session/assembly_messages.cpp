#include "assembly_messages.h"

#include <limits>

#include "plain_text.h"
#include "session_texts.h"
#include "status_texts.h"

namespace {

int lineNumber(long number) {
    return number > 0 && number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : 0;
}

// The diagnostics' own words about a record, where they say anything.
std::optional<diagnosis> diagnosisOf(const quorrel::message& record) {
    if (!record.explained) {
        return std::nullopt;
    }
    const quorrel::message::explanation& said = *record.explained;
    return diagnosis{lineNumber(said.line), lineNumber(said.column), said.text, said.hint};
}

}  // namespace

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
                            diagnosisOf(record)});
    }
    if (messages.empty()) {
        // Without a word in the error file, the console's line says which stage failed.
        messages.push_back({std::string(trimmed(quorrel::abort_line(failed))), 0, 0, {}, {}});
    }
    return messages;
}
