#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "instruction.h"

// What Step Back needs to go back over the instructions executed since a program started:
// the state every so many instructions (a checkpoint) and every inbox value read since the
// oldest checkpoint. The machine goes back to the checkpoint before the instruction to undo
// and executes again, without showing anything, up to that instruction; from the same
// state and the same inbox values it takes the same path. A log of every change would
// cost a memory write per instruction, which a Run cannot afford; this costs one copy of
// the mailboxes every few thousand.
class execution_history {
  public:
    static constexpr std::size_t kDefaultCapacity = 10'000'000;
    static constexpr std::uint64_t kCheckpointInterval = 4096;

    struct checkpoint {
        // Only the first mailboxCount mailboxes are ever read: clearing all of them at every
        // checkpoint made a small program's Run, recorded for Step Back, 2% slower.
        checkpoint() {}  // NOLINT(modernize-use-equals-default): = default would clear them
        std::uint64_t executed = 0;  // instructions executed before it
        std::uint64_t read = 0;      // inbox values read before it
        std::uint64_t printed = 0;   // outbox values printed before it
        std::int32_t counter = 0;
        std::int32_t result = 0;  // the calculator's signed reading
        std::size_t mailboxCount = 0;
        std::array<std::int32_t, instruction::kChangeable> mailboxes;
    };

    // At least this many of the newest instructions stay within reach (up to one
    // checkpoint interval more); older ones give way. At least 1.
    void setCapacity(std::size_t instructions);
    std::size_t capacity() const { return m_capacity; }

    // Forgets everything; the program starts again.
    void clear();

    std::uint64_t executed() const { return m_executed; }
    // Instructions that Step Back can still undo.
    std::uint64_t reachable() const;
    // Older instructions gave way since the last clear.
    bool dropped() const { return m_dropped; }

    // Instructions to go before the next checkpoint is due; 0 when it is due now.
    std::uint64_t untilCheckpoint() const;
    // The state before instruction number executed() + 1; the caller copies the first
    // mailboxCount mailboxes into it.
    checkpoint& addCheckpoint(std::int32_t counter, std::int32_t result, std::uint64_t printed,
                              std::size_t mailboxCount);
    void countExecuted(std::uint64_t instructions) { m_executed += instructions; }
    void addRead(std::int32_t value) { m_read.push_back(value); }
    template <class Iterator>
    void addRead(Iterator first, Iterator last) {
        m_read.insert(m_read.end(), first, last);
    }

    // Goes back to the newest checkpoint at or before instruction number `target` (0: the
    // start) and forgets everything after it; appends the inbox values read since then, in
    // the order they were read, to `readSince`. Not beyond reach.
    const checkpoint& rewindTo(std::uint64_t target, std::deque<std::int32_t>& readSince);

  private:
    void dropUnreachable();

    std::deque<checkpoint> m_checkpoints;
    // The values read since the oldest checkpoint, from m_readFirst on; the values before
    // it gave way and are taken out now and then. The memory stays for the next program.
    std::vector<std::int32_t> m_read;
    std::size_t m_readFirst = 0;
    std::uint64_t m_readBefore = 0;  // values read before m_read[m_readFirst]
    std::uint64_t m_executed = 0;
    std::size_t m_capacity = kDefaultCapacity;
    bool m_dropped = false;
};
