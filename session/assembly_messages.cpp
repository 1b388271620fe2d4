#include "assembly_messages.h"

#include <charconv>
#include <regex>

#include "diagnostics.h"
#include "plain_text.h"
#include "source_lines.h"

namespace {

int lineOf(const std::vector<int>& lineOfMailbox, long mailbox) {
    if (mailbox < 0 || static_cast<std::size_t>(mailbox) >= lineOfMailbox.size()) {
        return 0;
    }
    return lineOfMailbox[static_cast<std::size_t>(mailbox)];
}

bool isWordSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The words of a line's statement.
std::vector<std::string_view> wordsOf(std::string_view line) {
    const std::string_view statement = statementOf(line);
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < statement.size()) {
        while (at < statement.size() && isWordSpace(statement[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < statement.size() && !isWordSpace(statement[at])) {
            ++at;
        }
        if (at > start) {
            words.push_back(statement.substr(start, at - start));
        }
    }
    return words;
}

// The last line (from 1) whose words begin with these; a duplicate is the later one.
int lastLineStartingWith(std::string_view source, const std::vector<std::string_view>& start) {
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = source.find('\n', from);
        lines.push_back(source.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos) {
            break;
        }
        from = end + 1;
    }
    for (std::size_t i = lines.size(); i-- > 0;) {
        const std::vector<std::string_view> words = wordsOf(lines[i]);
        if (words.size() >= start.size() && std::equal(start.begin(), start.end(), words.begin())) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// A number as the message writes it; 0 when it does not fit.
long numberIn(std::string_view digits) {
    long number = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc()) {
        return 0;
    }
    return number;
}

}  // namespace

int messageLine(std::string_view message, std::string_view source,
                const std::vector<int>& lineOfMailbox) {
    static const std::regex kOnLine(" on line (-?[0-9]+)");
    static const std::regex kDuplicate("^duplicate (jump|DC|DC and Jump) name : (.*)$");
    std::match_results<std::string_view::const_iterator> match;
    if (std::regex_search(message.begin(), message.end(), match, kOnLine)) {
        const long number = numberIn(std::string_view(&*match[1].first, match[1].length()));
        if (message.starts_with("Too ")) {
            // The reader counts the source's lines from 0.
            return static_cast<int>(number) + 1;
        }
        if (message.find(" value ") != std::string_view::npos) {
            // The checker counts data rows from 1; row j is mailbox j.
            return lineOf(lineOfMailbox, number - 1);
        }
        // The code generator names the mailbox.
        return lineOf(lineOfMailbox, number);
    }
    const std::string_view whole = trimmed(message);
    if (std::regex_match(whole.begin(), whole.end(), match, kDuplicate)) {
        const std::string_view name(match[2].first, static_cast<std::size_t>(match[2].length()));
        if (match[1] == "jump") {
            return lastLineStartingWith(source, {name});
        }
        return lastLineStartingWith(source, {".DC", name});
    }
    return 0;
}

std::vector<assembly_message> assemblyMessages(std::string_view errorFile, std::string_view source,
                                               std::string_view sourceName, quorrel::stage failed) {
    const std::string shown = shownSourceText(source);
    // Which line each mailbox's statement stands on, for the messages that name a mailbox
    // or a data row.
    const std::vector<int> lineOfMailbox =
        source.empty() ? std::vector<int>() : mailboxLines(source);
    const std::vector<quorrel::diagnostic> diagnostics = quorrel::diagnose_text(source);
    std::vector<assembly_message> messages;
    for (std::size_t from = 0; from <= errorFile.size();) {
        std::size_t end = errorFile.find('\n', from);
        if (end == std::string_view::npos) {
            end = errorFile.size();
        }
        const std::string_view line = errorFile.substr(from, end - from);
        from = end + 1;
        if (trimmed(line).empty()) {
            continue;
        }
        assembly_message message{std::string(line), messageLine(line, shown, lineOfMailbox), 0, {}};
        std::string detail;
        for (const quorrel::diagnostic& found : diagnostics) {
            if (message.line > 0 && found.line == message.line) {
                detail += quorrel::format_diagnostic(found, sourceName, false);
            }
        }
        message.detail = trimmed(detail);
        messages.push_back(std::move(message));
    }
    if (messages.empty()) {
        // Without a word in the error file, the console's line says which stage failed.
        messages.push_back({std::string(trimmed(quorrel::abort_line(failed))), 0, 0, {}});
    }
    return messages;
}
