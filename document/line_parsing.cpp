/*
 * Gets numbers out of lines of text, and splits a stream into whole lines. In line_scanner, scan()
 * finds the line end and passes the other bytes to consume(), a state machine over m_phase, while
 * completeInteger() closes each number. takeLine() must follow each completed line, because it
 * hands over the value and resets the state for the next one. line_reader works apart from this:
 * next() cuts lines out of a buffer that fill() tops up.
 */
#include "line_parsing.h"

#include <cstring>
#include <limits>

namespace {

// The white space that C's scanning and atoi skip. A line is text, so a NUL ends it: being
// neither white space, sign nor digit, it stops every scan.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past this the magnitude stops growing: a huge number saturates instead of wrapping to
// something small and legal.
constexpr std::int64_t kSaturated = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

}  // namespace

void line_scanner::consume(char c) {
    m_midLine = true;
    for (;;) {
        switch (m_phase) {
            case phase::space:
                if (isCSpace(c)) {
                    return;
                }
                if (c == '+' || c == '-') {
                    m_negative = c == '-';
                    m_phase = phase::sign;
                } else if (isDigit(c)) {
                    m_magnitude = c - '0';
                    m_phase = phase::digits;
                } else {
                    // Any other character ends the scan of this line, keeping the integers found
                    // so far.
                    m_phase = phase::rest;
                }
                return;
            case phase::sign:
                if (isDigit(c)) {
                    m_magnitude = c - '0';
                    m_phase = phase::digits;
                } else {
                    // A sign needs its digit at once: the inbox line "- 5" holds no integer and
                    // gives 0.
                    m_phase = phase::rest;
                }
                return;
            case phase::digits:
                if (isDigit(c)) {
                    // Once past the limit, further digits are dropped. The largest value reached
                    // is 21474836489, far within 64 bits and still too big for 32, so
                    // completeInteger() clamps it.
                    if (m_magnitude <= kSaturated) {
                        m_magnitude = m_magnitude * 10 + (c - '0');
                    }
                    return;
                }
                completeInteger();
                // The blank between the two integers matches any white space, even none.
                if (m_phase == phase::space) {
                    // The byte that ended the first integer is looked at again, as it may begin
                    // the second: "3-4" gives 3, then -4.
                    continue;
                }
                return;
            case phase::rest:
                return;
        }
    }
}

void line_scanner::completeInteger() {
    // Out-of-range values become the nearest 32-bit limit: 99999999999 gives 2147483647.
    std::int64_t value = m_negative ? -m_magnitude : m_magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        value = std::numeric_limits<std::int32_t>::max();
    } else if (value < std::numeric_limits<std::int32_t>::min()) {
        value = std::numeric_limits<std::int32_t>::min();
    }
    m_value = static_cast<std::int32_t>(value);
    ++m_integers;
    m_negative = false;
    m_magnitude = 0;
    // A machine line's first integer is overwritten in m_value by its second.
    const int wanted = m_format == line_format::machine ? 2 : 1;
    m_phase = m_integers < wanted ? phase::space : phase::rest;
}

std::size_t line_scanner::scan(const char* begin, const char* end) {
    m_ended = false;
    const char* at = begin;
    while (at != end) {
        if (m_phase == phase::rest) {
            // The value is known: only the line end matters now.
            const auto* lineFeed =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            // The phase stays at rest, so the next call goes on looking for the line end.
            if (lineFeed == nullptr) {
                return static_cast<std::size_t>(end - begin);
            }
            at = lineFeed;
        }
        const char c = *at++;
        // The line feed never reaches consume(), so an empty line sets m_ended but not m_midLine,
        // and still counts as a line.
        if (c == '\n') {
            m_ended = true;
            break;
        }
        consume(c);
    }
    return static_cast<std::size_t>(at - begin);
}

std::optional<std::int32_t> line_scanner::takeLine() {
    // Digits that run up to the line end have met no byte to close them, so the number is closed
    // here.
    if (m_phase == phase::digits) {
        completeInteger();
    }
    std::optional<std::int32_t> value;
    if (m_format == line_format::inbox) {
        // m_value is not reset between lines, so without an integer it must not be used: it may
        // hold an earlier line's value.
        value = m_integers > 0 ? m_value : 0;
    } else if (m_integers == 2) {
        value = m_value;
    }
    m_phase = phase::space;
    m_negative = false;
    m_ended = false;
    m_midLine = false;
    m_integers = 0;
    m_magnitude = 0;
    return value;
}

namespace {

std::optional<std::int32_t> wholeLineValue(line_format format, std::string_view line) {
    line_scanner scanner(format);
    for (const char c : line) {
        scanner.consume(c);
    }
    return scanner.takeLine();
}

}  // namespace

std::optional<std::int32_t> machineLineValue(std::string_view line) {
    return wholeLineValue(line_format::machine, line);
}

std::int32_t inboxLineValue(std::string_view line) {
    // The inbox format gives a value for every line, 0 at least, so there is one to take.
    return *wholeLineValue(line_format::inbox, line);
}

bool line_reader::next(std::string_view& line) {
    for (;;) {
        // Worked out anew on each pass, because fill() moves the text and may reallocate the
        // buffer.
        const char* const begin = m_buffer.data() + m_begin;
        const std::size_t left = m_end - m_begin;
        if (const auto* found = static_cast<const char*>(std::memchr(begin, '\n', left))) {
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
            // The input has ended without a line feed, so a CR at the very end stays in the line.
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
    // The copy stays valid after later calls, unlike the view.
    line.assign(view);
    return true;
}

bool line_reader::fill() {
    constexpr std::size_t kBlock = 1 << 16;
    // After the end has been seen once, the stream is not asked again.
    if (m_atEnd) {
        return false;
    }
    // Keep the unfinished line at the front, and make room behind it for a block.
    m_buffer.erase(0, m_begin);
    // Both offsets shift with the erased text: 10 and 14 become 0 and 4. Bytes from m_end on are
    // room, not text.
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
