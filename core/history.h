#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The changes of the instructions executed since a program started, newest last, so that
// they can be undone one by one. Each entry holds the mailbox the instruction came from,
// what kind of change it made and the one value that change destroyed; the machine makes
// and reads the entries. When full, the oldest entries give way.
class execution_history {
  public:
    enum tag : std::uint32_t {
        // Only the counter moved (branches, PRINT has its own tag below).
        counterOnly,
        // The calculator took a new value; `old` is the signed reading it had.
        calculator,
        // READ: `old` is the calculator before; the value read is the calculator after.
        read,
        // READ of a value whose reading differs from itself: the entry before holds it.
        readWithValue,
        // Holds the value for the readWithValue entry after it.
        readValue,
        // STO or STA into another mailbox than its own: `old` is that mailbox's value.
        store,
        // STO or STA into its own mailbox: `old` is the instruction itself.
        storeSelf,
        print,
        // The instruction halted; `old` is the calculator's signed reading before it.
        halted,
    };

    struct entry {
        std::uint32_t where;  // mailbox << kTagBits | tag
        std::int32_t old;

        std::int32_t mailbox() const { return static_cast<std::int32_t>(where >> kTagBits); }
        tag kind() const { return static_cast<tag>(where & kTagMask); }
    };
    static_assert(sizeof(entry) == 8);

    static constexpr std::uint32_t kTagBits = 4;
    static constexpr std::uint32_t kTagMask = (1u << kTagBits) - 1;
    // Mailboxes from this one on cannot be named in an entry.
    static constexpr std::size_t kMailboxLimit = std::size_t{1} << (32 - kTagBits);
    static constexpr std::size_t kDefaultCapacity = 10'000'000;

    static entry make(std::int32_t mailbox, tag kind, std::int32_t old) {
        return {static_cast<std::uint32_t>(mailbox) << kTagBits | kind, old};
    }

    // At least one entry. Shrinking drops the oldest.
    void setCapacity(std::size_t entries);
    std::size_t capacity() const { return m_capacity; }

    // Forgets every entry and that any was dropped; keeps the memory for the next program.
    void clear();
    // Forgets everything and gives the memory back.
    void release();

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    // Older entries gave way since the last clear.
    bool dropped() const { return m_dropped; }

    void push(entry e);
    // The newest entry, taken off. Not on an empty history.
    entry pop();

    // Writing many entries without a call each: write from `begin` on, then commit up to
    // where writing stopped; `end` is never reached without a commit.
    struct room {
        entry* begin;
        entry* end;
    };
    // Never empty.
    room reserve();
    void commit(const entry* upTo);

  private:
    std::size_t writeIndex() const;
    void grow();
    void dropOrphan();

    std::vector<entry> m_slots;
    std::size_t m_first = 0;
    std::size_t m_size = 0;
    std::size_t m_capacity = kDefaultCapacity;
    std::size_t m_reservedAt = 0;
    bool m_dropped = false;
};
