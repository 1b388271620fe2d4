/*
 * Cuts a stream into lines through one fixed buffer and sorts the bytes into head, words and shown
 * text as they pass. next takes bytes from m_pos up to m_end and calls fill once the two meet, so
 * a line may span many buffers. What a source_line holds lasts only until it is handed to next
 * again.
 */
#include "source_line.h"

#include <algorithm>
#include <cstring>

#include "byte_order_mark.h"

namespace quorrel {

// Overwrites the buffer, so it may be called only when m_pos has reached m_end. False means that
// the stream gave no more bytes.
bool line_scanner::fill() {
    m_pos = 0;
    m_end = std::fread(m_buffer, 1, sizeof m_buffer, m_file);
    if (!m_started) {
        m_started = true;
        // Reads on while the bytes so far cannot settle whether a mark is there; a stream that
        // ends early stops it.
        while (byteOrderMarkUndecided({m_buffer, m_end})) {
            const std::size_t more =
                std::fread(m_buffer + m_end, 1, sizeof m_buffer - m_end, m_file);
            if (more == 0) {
                break;
            }
            m_end += more;
        }
        m_pos = byteOrderMarkLength({m_buffer, m_end});
        // The mark was all that was read, and returning false here would pass for the end of the
        // stream. m_started is set by now, so this calls itself only once.
        if (m_pos == m_end && m_end > 0) {
            return fill();
        }
    }
    return m_end > m_pos;
}

bool line_scanner::next(source_line& line, line_part wanted) {
    line.head.clear();
    // Only the words the line before had need clearing.
    const std::size_t used = std::min(line.words.size(), static_cast<std::size_t>(line.word_count));
    for (std::size_t k = 0; k < used; ++k) {
        line.words[k].text.clear();
        line.words[k].column = line.words[k].length = 0;
    }
    line.word_count = 0;
    line.shown.clear();
    line.cut = false;

    // A line read for its head that lies whole in the buffer needs only its end found.
    if (wanted == line_part::head && m_pos < m_end) {
        const char* const start = m_buffer + m_pos;
        const void* const line_end = std::memchr(start, '\n', m_end - m_pos);
        if (line_end != nullptr) {
            // The line feed counts in: for a line of one letter the length is 2, and the head
            // keeps both bytes.
            const std::size_t length =
                static_cast<std::size_t>(static_cast<const char*>(line_end) - start) + 1;
            line.head.assign(start, std::min<std::size_t>(length, 4));
            m_pos += length;
            line.number = m_number++;
            return true;
        }
    }

    word_walker walker;
    long column = 0;
    while (true) {
        if (m_pos == m_end && !fill()) {
            // No byte at all means no line; after some bytes this is a last line without a line
            // feed.
            if (column == 0) {
                return false;
            }
            break;
        }
        const char* const start = m_buffer + m_pos;
        const std::size_t available = m_end - m_pos;
        // Past the first bytes, a line read for its head, or a comment past what is
        // shown, needs nothing but its end.
        const bool only_the_end =
            column >= 4 && (wanted == line_part::head ||
                            (walker.in_comment() && (wanted != line_part::shown ||
                                                     line.shown.size() >= max_shown_length)));
        if (only_the_end) {
            const void* line_end = std::memchr(start, '\n', available);
            if (line_end == nullptr) {
                m_pos = m_end;
                column += static_cast<long>(available);
                line.cut = line.cut || wanted == line_part::shown;
                continue;
            }
            m_pos += static_cast<std::size_t>(static_cast<const char*>(line_end) - start) + 1;
            // When the line feed comes at once, no byte was lost: a line of exactly 240 bytes is
            // not cut.
            line.cut = line.cut || (wanted == line_part::shown && line_end != start);
            break;
        }

        const char c = *start;
        ++m_pos;
        if (column < 4) {
            line.head += c;
        }
        if (c == '\n') {
            break;
        }
        if (wanted == line_part::shown) {
            if (line.shown.size() < max_shown_length) {
                line.shown += c;
            } else {
                line.cut = true;
            }
        }
        if (wanted != line_part::head) {
            const word_walker::step step = walker.take(c);
            if (step == word_walker::step::starts) {
                ++line.word_count;
            }
            // word_count has already risen for a starting word, so it numbers the current one; a
            // fifth word is counted but not kept.
            if (step != word_walker::step::between &&
                line.word_count <= static_cast<long>(line.words.size())) {
                source_word& word = line.words[static_cast<std::size_t>(line.word_count - 1)];
                if (step == word_walker::step::starts) {
                    word.column = column;
                }
                // length runs on past the text: a word of 80 bytes keeps 79 and has length 80,
                // which too_long relies on.
                if (word.length < max_word_length) {
                    word.text += c;
                }
                ++word.length;
            }
        }
        ++column;
    }
    // A line that ended in carriage return and line feed shows without either.
    if (!line.cut && !line.shown.empty() && line.shown.back() == '\r') {
        line.shown.pop_back();
    }
    line.number = m_number++;
    return true;
}

}  // namespace quorrel
