#pragma once

// The source's lines as the assembler reads them: which line each mailbox's statement
// stands on, and what a line's statement is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "status_texts.h"

// Index: mailbox; value: its line from 1, or 0 for a mailbox no line fills, as the
// assembler's reader files the lines of the source's bytes.
std::vector<int> mailboxLines(std::string_view source);

// The same map the other way round: index line - 1, value the mailbox or -1. A line that
// fills several mailboxes names the first.
std::vector<int> lineMailboxes(const std::vector<int>& lineOfMailbox, int lineCount);

// The source's bytes as a text view shows them: a carriage return belongs to no line, and
// the line end of the last line starts no line of its own.
std::string shownSourceText(std::string_view source);

// A line's statement as the assembler reads it: the text before its comment.
std::string_view statementOf(std::string_view line);

// The source as it is shown beside the machine, line by line from 1, with the mailbox that
// each line fills when the lines are the loaded program's.
class source_lines {
  public:
    source_lines() = default;
    // shown is the text as shown; lineOfMailbox as mailboxLines gives it, or empty when no
    // line is the loaded program's.
    source_lines(std::string shown, const std::vector<int>& lineOfMailbox);

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    const std::string& text() const { return m_text; }
    std::string_view lineText(int line) const;
    // Index line - 1: the mailbox or -1.
    const std::vector<int>& mailboxes() const { return m_mailboxes; }
    // -1 for a line that fills none.
    int mailboxOfLine(int line) const;
    // The line that names the mailbox first, or 0.
    int lineOfMailbox(int mailbox) const;
    // The line and its statement, as the status line names them; none for a mailbox that
    // no line fills.
    std::optional<source_place> placeOf(int mailbox) const;

  private:
    std::string m_text;
    std::vector<std::string_view> m_lines;
    std::vector<int> m_mailboxes;
};
