#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

// The value of a line of either file: a machine-file line holds two decimal integers
// ("%d %d"), the mailbox number, which the line's position makes redundant, and the
// value; an inbox line's value is what atoi gives for the whole line.
enum class line_format { machine, inbox };

// Takes each line's value from the bytes as they come, so that a line of any length
// costs no memory. A line ends at LF; a CR before it is white space to both formats, so
// CRLF ends a line too.
class line_scanner {
  public:
    explicit line_scanner(line_format format) : m_format(format) {}

    // Reads bytes up to the first line end among them, which it takes too; returns how
    // many it took. lineEnded() then tells whether a line is complete.
    std::size_t scan(const char* begin, const char* end);
    bool lineEnded() const { return m_ended; }
    // Bytes of a line without its line end yet: at the end of the input, a last line.
    bool midLine() const { return m_midLine; }

    // The line just completed (or, at the end of the input, the unfinished last one):
    // a machine line's second integer, or nothing when it has not two; an inbox line's
    // value. Readies the scanner for the next line.
    std::optional<std::int32_t> takeLine();

    // One byte of the line being read; a LF here is white space, as within a text.
    void consume(char c);

  private:
    enum class phase : std::uint8_t { space, sign, digits, rest };

    void completeInteger();

    line_format m_format;
    phase m_phase = phase::space;
    bool m_negative = false;
    bool m_ended = false;
    bool m_midLine = false;
    int m_integers = 0;
    std::int64_t m_magnitude = 0;
    std::int32_t m_value = 0;
};

// The same rules for a line held whole.
std::optional<std::int32_t> machineLineValue(std::string_view line);
std::int32_t inboxLineValue(std::string_view line);

// Reads whole lines, for text whose size is bounded before it comes here: a line is held
// whole, so its memory grows with the longest line. A line ends at LF, CRLF or the end of
// the input; the line end is not part of the line, and a last line without one still
// counts.
class line_reader {
  public:
    explicit line_reader(std::istream& input) : m_input(input) {}
    // The line stays valid until the next call.
    bool next(std::string_view& line);
    bool next(std::string& line);

  private:
    // Reads more input behind what is left; false at the end.
    bool fill();

    std::istream& m_input;
    std::string m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_atEnd = false;
};
