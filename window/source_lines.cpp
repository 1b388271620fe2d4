/*
 * Turns the map from mailboxes to source lines around, so that a line can be asked for its
 * mailbox, and cuts a line off at its first semicolon.
 */
#include "source_lines.h"

#include <algorithm>
#include <string_view>

#include "source_map.h"

std::vector<int> mailboxLines(const QByteArray& source) {
    const quorrel::source_map lines =
        quorrel::map_source_lines(std::string_view(source.constData(), source.size()));
    return std::vector<int>(lines.begin(), lines.end());
}

std::vector<int> lineMailboxes(const std::vector<int>& lineOfMailbox, int lineCount) {
    // A negative count gives an empty result, and line numbers outside 1 to lineCount are dropped:
    // {2, 2, 0} with three lines gives {-1, 0, -1}.
    std::vector<int> mailboxes(static_cast<std::size_t>(std::max(lineCount, 0)), -1);
    for (std::size_t mailbox = 0; mailbox < lineOfMailbox.size(); ++mailbox) {
        const int line = lineOfMailbox[mailbox];
        // A line that fills several mailboxes names the first.
        if (line >= 1 && line <= lineCount && mailboxes[static_cast<std::size_t>(line - 1)] < 0) {
            mailboxes[static_cast<std::size_t>(line - 1)] = static_cast<int>(mailbox);
        }
    }
    return mailboxes;
}

QString statementOf(const QString& line) {
    return line.section(u';', 0, 0);
}
