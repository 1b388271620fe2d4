#include "assembly_messages.h"

#include <limits>

#include "plain_text.h"

namespace {

int lineNumber(long number) {
    return number > 0 && number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : 0;
}

}  // namespace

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
                            line > 0 ? std::string(trimmed(record.detail)) : std::string()});
    }
    if (messages.empty()) {
        // Without a word in the error file, the console's line says which stage failed.
        messages.push_back({std::string(trimmed(quorrel::abort_line(failed))), 0, 0, {}});
    }
    return messages;
}
