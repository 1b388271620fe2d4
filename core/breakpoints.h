#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The mailboxes before which Run and Continue pause. One byte a mailbox, so that the run
// loop tests a mailbox with one load.
class breakpoint_set {
  public:
    // Any mailbox below `reach`; true when the mailbox now has one.
    bool toggle(std::int32_t mailbox, std::size_t reach);
    bool has(std::int32_t mailbox) const;
    void clear();
    std::vector<std::int32_t> list() const;  // ascending
    bool empty() const { return m_count == 0; }

    // Makes flags() hold at least this many mailboxes; it never shrinks, so a toggle
    // between two slices of a Run keeps what the loop reads.
    void cover(std::size_t mailboxes);
    const std::uint8_t* flags() const { return m_flags.data(); }

  private:
    std::vector<std::uint8_t> m_flags;
    std::size_t m_count = 0;
};
