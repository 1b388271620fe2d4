#include "line_parsing.h"

#include <cstring>
#include <limits>

namespace {

// The white space that C's scanning and atoi skip. A line is text, so a NUL ends it: being
// neither white space, sign nor digit, it stops every scan below.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct scanned {
    std::int32_t value = 0;
    bool converted = false;
};

// One "%d" conversion starting at pos: white space, an optional sign, then digits.
// Values beyond 32 bits saturate, so a huge number stays huge instead of wrapping to
// something small and legal.
scanned scanDecimal(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && isCSpace(text[pos])) {
        ++pos;
    }
    std::size_t cursor = pos;
    bool negative = false;
    if (cursor < text.size() && (text[cursor] == '+' || text[cursor] == '-')) {
        negative = text[cursor] == '-';
        ++cursor;
    }
    if (cursor >= text.size() || !isDigit(text[cursor])) {
        return {};
    }
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    while (cursor < text.size() && isDigit(text[cursor])) {
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (text[cursor] - '0');
        }
        ++cursor;
    }
    pos = cursor;
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        value = std::numeric_limits<std::int32_t>::max();
    } else if (value < std::numeric_limits<std::int32_t>::min()) {
        value = std::numeric_limits<std::int32_t>::min();
    }
    return {static_cast<std::int32_t>(value), true};
}

// Most lines are short: looking at a few bytes first is quicker than a call to memchr.
const char* findLineFeed(const char* begin, std::size_t size) {
    constexpr std::size_t kShort = 16;
    const std::size_t first = size < kShort ? size : kShort;
    for (std::size_t i = 0; i < first; ++i) {
        if (begin[i] == '\n') {
            return begin + i;
        }
    }
    return size > kShort
               ? static_cast<const char*>(std::memchr(begin + kShort, '\n', size - kShort))
               : nullptr;
}

}  // namespace

std::optional<std::int32_t> machineLineValue(std::string_view line) {
    std::size_t pos = 0;
    if (!scanDecimal(line, pos).converted) {
        return std::nullopt;
    }
    // The blank between the two conversions matches any white space, even none.
    const scanned value = scanDecimal(line, pos);
    if (!value.converted) {
        return std::nullopt;
    }
    return value.value;
}

std::int32_t inboxLineValue(std::string_view line) {
    std::size_t pos = 0;
    return scanDecimal(line, pos).value;
}

bool line_reader::next(std::string_view& line) {
    for (;;) {
        const char* const begin = m_buffer.data() + m_begin;
        const std::size_t left = m_end - m_begin;
        if (const char* found = findLineFeed(begin, left)) {
            std::size_t length = static_cast<std::size_t>(found - begin);
            m_begin += length + 1;
            // Only a CR that a LF follows is part of the line end.
            if (length > 0 && begin[length - 1] == '\r') {
                --length;
            }
            line = std::string_view(begin, length);
            return true;
        }
        if (!fill()) {
            if (left == 0) {
                return false;
            }
            line = std::string_view(m_buffer.data() + m_begin, left);
            m_begin = m_end;
            return true;
        }
    }
}

bool line_reader::next(std::string& line) {
    std::string_view view;
    if (!next(view)) {
        return false;
    }
    line.assign(view);
    return true;
}

bool line_reader::fill() {
    constexpr std::size_t kBlock = 1 << 16;
    if (m_atEnd) {
        return false;
    }
    // Keep the unfinished line at the front, and make room behind it for a block.
    m_buffer.erase(0, m_begin);
    m_end -= m_begin;
    m_begin = 0;
    if (m_buffer.size() < m_end + kBlock) {
        m_buffer.resize(m_end + kBlock);
    }
    const std::streamsize got =
        m_input.rdbuf() == nullptr
            ? 0
            : m_input.rdbuf()->sgetn(m_buffer.data() + m_end, static_cast<std::streamsize>(kBlock));
    if (got <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += static_cast<std::size_t>(got);
    return true;
}
