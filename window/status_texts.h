#pragma once

// What the status bar says, from the facts; the texts themselves are in resource.h.

#include <QString>

#include <cstdint>
#include <optional>

#include "machine.h"

// A file as the last load left it.
struct file_status {
    enum class state { none, loaded, empty, illegal };
    QString name;  // without its folder
    state kind = state::none;
    std::int64_t count = 0;
};

// "sum.zem: 100 mailboxes · sum.inbox.txt: 2 values"; empty when neither was loaded.
QString filesStatus(const file_status& machineFile, const file_status& inboxFile);

// A count with thousands separators, the same in every locale: 1,234,567.
QString countText(std::uint64_t count);

// A source line as the status bar names it.
struct source_place {
    int line = 0;
    QString text;  // the line without its indentation
};

// "Inbox empty at line 12: READ", or "... at mailbox 03" without a source.
QString haltStatus(halt kind, int mailbox, const std::optional<source_place>& place);
// "Stopped before mailbox 07", with the line when the source has one.
QString stoppedStatus(int mailbox, const std::optional<source_place>& place);
// "Stepped back before mailbox 03", the same way.
QString backStatus(int mailbox, const std::optional<source_place>& place);
