/*
 * Keeps what a replay needs: checkpoints, the inbox values read since the oldest one, and a count
 * of instructions executed. Checkpoints store absolute counts while m_read loses its front, so
 * m_readFirst and m_readBefore together turn such a count into an index. The first checkpoint must
 * be added before rewindTo, which cuts all three records back to one checkpoint.
 */
#include "history.h"

#include <algorithm>

void execution_history::setCapacity(std::size_t instructions) {
    // A capacity of 0 would make the checkpoint interval 0, so one would always be due.
    m_capacity = std::max<std::size_t>(instructions, 1);
    dropUnreachable();
}

void execution_history::clear() {
    m_checkpoints.clear();
    m_read.clear();
    m_readFirst = 0;
    m_readBefore = 0;
    m_executed = 0;
    m_dropped = false;
}

std::uint64_t execution_history::reachable() const {
    return m_checkpoints.empty() ? 0 : m_executed - m_checkpoints.front().executed;
}

// A small capacity brings the checkpoints closer, so that it is kept to.
std::uint64_t execution_history::untilCheckpoint() const {
    if (m_checkpoints.empty()) {
        return 0;
    }
    const std::uint64_t interval = std::min<std::uint64_t>(kCheckpointInterval, m_capacity);
    const std::uint64_t since = m_executed - m_checkpoints.back().executed;
    // With capacity 1000, a checkpoint at 3000 and 3400 executed, 600 remain. Past the interval,
    // as after lowering the capacity, the unsigned subtraction would wrap.
    return since >= interval ? 0 : interval - since;
}

execution_history::checkpoint& execution_history::addCheckpoint(std::int32_t counter,
                                                                std::int32_t result,
                                                                std::uint64_t printed,
                                                                std::size_t mailboxCount) {
    checkpoint& added = m_checkpoints.emplace_back();
    added.executed = m_executed;
    added.read = m_readBefore + (m_read.size() - m_readFirst);
    added.printed = printed;
    added.counter = counter;
    added.result = result;
    added.mailboxCount = mailboxCount;
    dropUnreachable();
    return m_checkpoints.back();
}

// The oldest checkpoint goes once the next one alone keeps enough within reach.
void execution_history::dropUnreachable() {
    // With capacity 10000 and checkpoints every 4096, at 16384 executed the one at 0 goes, since
    // 16384 - 4096 = 12288 suffices; 4096 stays, since 8192 would not.
    while (m_checkpoints.size() >= 2 && m_executed - m_checkpoints[1].executed >= m_capacity) {
        m_checkpoints.pop_front();
        m_dropped = true;
    }
    if (m_checkpoints.empty()) {
        return;
    }
    const std::uint64_t oldest = m_checkpoints.front().read;
    m_readFirst += static_cast<std::size_t>(oldest - m_readBefore);
    m_readBefore = oldest;
    // Taking out what gave way costs as much as what stays, so only once that is little.
    if (m_readFirst > kCheckpointInterval && m_readFirst > m_read.size() / 2) {
        m_read.erase(m_read.begin(), m_read.begin() + static_cast<std::ptrdiff_t>(m_readFirst));
        m_readFirst = 0;
    }
}

const execution_history::checkpoint& execution_history::rewindTo(
    std::uint64_t target, std::deque<std::int32_t>& readSince) {
    while (m_checkpoints.size() > 1 && m_checkpoints.back().executed > target) {
        m_checkpoints.pop_back();
    }
    const checkpoint& back = m_checkpoints.back();
    const auto kept =
        m_read.begin() + static_cast<std::ptrdiff_t>(m_readFirst + (back.read - m_readBefore));
    readSince.insert(readSince.end(), kept, m_read.end());
    m_read.erase(kept, m_read.end());
    // The count falls back too, so instructions executed again must be counted again.
    m_executed = back.executed;
    return back;
}
