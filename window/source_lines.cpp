#include "source_lines.h"

#include <algorithm>

std::optional<std::vector<int>> mailboxLines(const QByteArray&) {
    // The assembler does not offer the map yet.
    return std::nullopt;
}

std::vector<int> lineMailboxes(const std::vector<int>& lineOfMailbox, int lineCount) {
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
