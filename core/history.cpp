#include "history.h"

#include <algorithm>

namespace {

constexpr std::size_t kFirstSlots = 4096;

}  // namespace

void execution_history::setCapacity(std::size_t entries) {
    entries = std::max<std::size_t>(entries, 1);
    std::vector<entry> kept;
    const std::size_t keep = std::min(m_size, entries);
    kept.reserve(keep);
    for (std::size_t i = m_size - keep; i < m_size; ++i) {
        kept.push_back(m_slots[(m_first + i) % m_slots.size()]);
    }
    m_dropped = m_dropped || keep < m_size;
    m_slots = std::move(kept);
    m_first = 0;
    m_size = keep;
    m_capacity = entries;
    dropOrphan();
}

void execution_history::clear() {
    m_first = 0;
    m_size = 0;
    m_dropped = false;
}

void execution_history::release() {
    clear();
    m_slots = {};
}

std::size_t execution_history::writeIndex() const {
    return (m_first + m_size) % m_slots.size();
}

// Below capacity the entries never wrap around, so growing keeps them where they are.
void execution_history::grow() {
    const std::size_t slots = std::min(std::max(m_slots.size() * 2, kFirstSlots), m_capacity);
    m_slots.resize(slots);
}

execution_history::room execution_history::reserve() {
    if (m_slots.size() < m_capacity && m_size == m_slots.size()) {
        grow();
    }
    m_reservedAt = writeIndex();
    entry* const slots = m_slots.data();
    return {slots + m_reservedAt, slots + m_slots.size()};
}

void execution_history::commit(const entry* upTo) {
    const std::size_t written = static_cast<std::size_t>(upTo - (m_slots.data() + m_reservedAt));
    const std::size_t slots = m_slots.size();
    if (m_size + written <= slots) {
        m_size += written;
        return;
    }
    // The newest entries overwrote the oldest.
    m_first = (m_first + m_size + written - slots) % slots;
    m_size = slots;
    m_dropped = true;
    dropOrphan();
}

// A READ whose value entry gave way can no longer be undone.
void execution_history::dropOrphan() {
    if (m_size > 0 && m_slots[m_first].kind() == readWithValue) {
        m_first = (m_first + 1) % m_slots.size();
        --m_size;
        m_dropped = true;
    }
}

void execution_history::push(entry e) {
    const room free = reserve();
    *free.begin = e;
    commit(free.begin + 1);
}

execution_history::entry execution_history::pop() {
    --m_size;
    return m_slots[(m_first + m_size) % m_slots.size()];
}
