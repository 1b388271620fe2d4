/*
 * Holds one flag a mailbox, 0 or 1, and a count of those set. Toggling grows the flags on demand,
 * and a mailbox beyond them simply has no breakpoint.
 */
#include "breakpoints.h"

#include <algorithm>

// False means either that the breakpoint was removed or that the mailbox is out of range and
// nothing changed.
bool breakpoint_set::toggle(std::int32_t mailbox, std::size_t reach) {
    if (mailbox < 0 || static_cast<std::size_t>(mailbox) >= reach) {
        return false;
    }
    const auto index = static_cast<std::size_t>(mailbox);
    cover(index + 1);
    m_flags[index] ^= 1;
    const bool set = m_flags[index] != 0;
    if (set) {
        ++m_count;
    } else {
        --m_count;
    }
    return set;
}

bool breakpoint_set::has(std::int32_t mailbox) const {
    return mailbox >= 0 && static_cast<std::size_t>(mailbox) < m_flags.size() &&
           m_flags[static_cast<std::size_t>(mailbox)] != 0;
}

void breakpoint_set::clear() {
    // Zeroes the flags without shrinking them, so the covered range stays.
    std::fill(m_flags.begin(), m_flags.end(), 0);
    m_count = 0;
}

std::vector<std::int32_t> breakpoint_set::list() const {
    std::vector<std::int32_t> set;
    set.reserve(m_count);
    for (std::size_t i = 0; i < m_flags.size(); ++i) {
        if (m_flags[i] != 0) {
            set.push_back(static_cast<std::int32_t>(i));
        }
    }
    return set;
}

void breakpoint_set::cover(std::size_t mailboxes) {
    if (m_flags.size() < mailboxes) {
        m_flags.resize(mailboxes, 0);
    }
}
