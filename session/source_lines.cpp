/*
 * Ties mailbox numbers to the lines of a displayed source, in both directions. The displayed text
 * is the source without its byte order mark and carriage returns; source_lines cuts it into views
 * and turns the mailbox-to-line map into one entry per line. Lookups both ways then use that
 * inverted map, so a mailbox that shares its line with an earlier one is not found.
 */
#include "source_lines.h"

#include <algorithm>

#include "byte_order_mark.h"
#include "plain_text.h"
#include "source_map.h"

std::vector<int> mailboxLines(std::string_view source) {
    const quorrel::source_map lines = quorrel::map_source_lines(source);
    return std::vector<int>(lines.begin(), lines.end());
}

std::vector<int> lineMailboxes(const std::vector<int>& lineOfMailbox, int lineCount) {
    std::vector<int> mailboxes(static_cast<std::size_t>(std::max(lineCount, 0)), -1);
    for (std::size_t mailbox = 0; mailbox < lineOfMailbox.size(); ++mailbox) {
        const int line = lineOfMailbox[mailbox];
        if (line >= 1 && line <= lineCount && mailboxes[static_cast<std::size_t>(line - 1)] < 0) {
            mailboxes[static_cast<std::size_t>(line - 1)] = static_cast<int>(mailbox);
        }
    }
    return mailboxes;
}

std::string shownSourceText(std::string_view source) {
    // Its lines are the assembler's, which never sees the mark.
    source = withoutByteOrderMark(source);
    std::string text;
    text.reserve(source.size());
    for (const char c : source) {
        if (c != '\r') {
            text += c;
        }
    }
    if (text.ends_with('\n')) {
        text.pop_back();
    }
    return text;
}

std::string_view statementOf(std::string_view line) {
    return line.substr(0, line.find(';'));
}

// m_lines holds views, so they are cut from m_text and not from shown, which has been moved from
// by then. m_text must stay declared before m_lines to be built first.
source_lines::source_lines(std::string shown, const std::vector<int>& lineOfMailbox)
    : m_text(std::move(shown)), m_lines(shownLines(m_text)) {
    if (!lineOfMailbox.empty()) {
        m_mailboxes = lineMailboxes(lineOfMailbox, lineCount());
    }
}

std::string_view source_lines::lineText(int line) const {
    if (line < 1 || line > lineCount()) {
        return {};
    }
    return m_lines[static_cast<std::size_t>(line - 1)];
}

int source_lines::mailboxOfLine(int line) const {
    if (line < 1 || static_cast<std::size_t>(line) > m_mailboxes.size()) {
        return -1;
    }
    return m_mailboxes[static_cast<std::size_t>(line - 1)];
}

int source_lines::lineOfMailbox(int mailbox) const {
    if (mailbox < 0) {
        return 0;
    }
    // Not std::ranges::find: emscripten's C++ library has none.
    const auto found = std::find(m_mailboxes.begin(), m_mailboxes.end(), mailbox);
    return found == m_mailboxes.end() ? 0 : static_cast<int>(found - m_mailboxes.begin()) + 1;
}

std::optional<source_place> source_lines::placeOf(int mailbox) const {
    const int line = lineOfMailbox(mailbox);
    if (line <= 0) {
        return std::nullopt;
    }
    // The statement as the assembler reads it: its words, without the comment.
    const std::string_view text = lineText(line);
    std::string statement = simplified(statementOf(text));
    // A line with nothing before its semicolon is named by its whole text instead.
    return source_place{line, statement.empty() ? simplified(text) : std::move(statement)};
}
