#pragma once

// The source's lines as the assembler reads them: which line each mailbox's statement
// stands on, and what a line's statement is.

#include <QByteArray>
#include <QString>

#include <vector>

// Index: mailbox; value: its line from 1, or 0 for a mailbox no line fills, as the
// assembler's reader files the lines.
std::vector<int> mailboxLines(const QByteArray& source);

// The same map the other way round: index line - 1, value the mailbox or -1.
std::vector<int> lineMailboxes(const std::vector<int>& lineOfMailbox, int lineCount);

// A line's statement as the assembler reads it: the text before its comment.
QString statementOf(const QString& line);
