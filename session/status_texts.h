#pragma once

// What the status line says, from the facts; the texts themselves are in session_texts.h.
// Every text is UTF-8.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "machine.h"

// The format with "%1", "%2", ... replaced by the values in order, all at once: a value
// that holds a marker itself keeps it.
std::string fillIn(std::string_view format, std::initializer_list<std::string_view> values);

// A file as the last load left it.
struct file_status {
    enum class state { none, loaded, empty, illegal };
    std::string name;  // without its folder
    state kind = state::none;
    std::int64_t count = 0;

    bool operator==(const file_status&) const = default;
};

// "sum.zem: 100 mailboxes · sum.inbox.txt: 2 values"; empty when neither was loaded.
std::string filesStatus(const file_status& machineFile, const file_status& inboxFile);

// A count with thousands separators, the same in every locale: 1,234,567.
std::string countText(std::uint64_t count);

// A source line as the status line names it.
struct source_place {
    int line = 0;
    std::string text;  // the line's statement, its words one space apart

    bool operator==(const source_place&) const = default;
};

// "Inbox empty at line 12: READ", or "... at mailbox 03" without a source; empty for a
// halt that is none.
std::string haltStatus(halt kind, int mailbox, const std::optional<source_place>& place);
// "Stopped before mailbox 07", with the line when the source has one.
std::string stoppedStatus(int mailbox, const std::optional<source_place>& place);
// Stop's: "Stopped before mailbox 00 after 4,200,000,000 instructions", then the line.
std::string stoppedAfterStatus(int mailbox, std::uint64_t executed,
                               const std::optional<source_place>& place);
// "Stepped back before mailbox 03", the same way.
std::string backStatus(int mailbox, const std::optional<source_place>& place);

// The form's actual size, in percent.
inline constexpr int kActualSizePercent = 100;
// "150%"; empty at the actual size.
std::string zoomStatus(int percent);
