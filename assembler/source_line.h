#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The source's lines and words as every part of the assembler sees them. A line is read
// by streaming, so that the memory a line takes never depends on its length: only the
// first bytes, the first words and the count of its words are kept.
namespace quorrel {

// The longest word the reader keeps, the longest line the source format was made for; a
// longer word that would be stored is reported instead.
inline constexpr long max_word_length = 79;

// The bytes of a line kept for showing it (diagnostics); the rest is cut off.
inline constexpr std::size_t max_shown_length = 240;

// White space is exactly space, tab, line feed, vertical tab, form feed and carriage
// return; every other byte, also NUL and bytes of 128 and above, belongs to words.
inline bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The word rule, one byte at a time: a word is a longest run of bytes that are not white
// space, in the part of a line before its first ';'.
class word_walker {
  public:
    enum class step { between, starts, goes_on };

    step take(char c) {
        if (m_comment) {
            return step::between;
        }
        if (c == ';') {
            m_in_word = false;
            m_comment = true;
            return step::between;
        }
        if (is_white_space(c)) {
            m_in_word = false;
            return step::between;
        }
        if (m_in_word) {
            return step::goes_on;
        }
        m_in_word = true;
        return step::starts;
    }
    bool in_comment() const { return m_comment; }

  private:
    bool m_in_word = false;
    bool m_comment = false;
};

struct source_word {
    std::string text;  // at most max_word_length bytes of it
    long column = 0;   // bytes before it on its line: 0 for a word in column 1
    long length = 0;   // the whole word's length, also past what text keeps

    bool too_long() const { return length > max_word_length; }
};

struct source_line {
    long number = -1;                  // counting from 0
    std::string head;                  // the first four bytes, line end included
    std::array<source_word, 4> words;  // the first four; those past word_count are empty
    long word_count = 0;               // the words before the first ';'
    std::string shown;                 // the line without its line end, cut off
    bool cut = false;                  // whether shown lost bytes past max_shown_length

    char first() const { return head.empty() ? '\0' : head[0]; }
    // The n-th word (1 for the first) as kept; empty when the line has fewer.
    const std::string& word(long n) const { return words[static_cast<std::size_t>(n - 1)].text; }
};

// What a line is read for: only its first bytes (before the header), or its words too,
// or also what shows it.
enum class line_part { head, words, shown };

// Hands out a stream's lines in order; a line ends after its line feed, and a last line
// without one still counts. A byte-order mark at the stream's start is no part of its
// first line.
class line_scanner {
  public:
    explicit line_scanner(std::FILE* file) : m_file(file) {}
    line_scanner(const line_scanner&) = delete;
    line_scanner& operator=(const line_scanner&) = delete;

    // False once the stream holds no more bytes; a read error ends the stream too.
    bool next(source_line& line, line_part wanted);

  private:
    bool fill();

    std::FILE* m_file;
    char m_buffer[65536];
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    long m_number = 0;
    bool m_started = false;
};

}  // namespace quorrel
