#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

// A machine-file line holds two decimal integers ("%d %d"): the mailbox number, which
// the line's position makes redundant, and the value. Returns the second, or nothing
// when the line does not yield two integers.
std::optional<std::int32_t> machineLineValue(std::string_view line);

// An inbox line's value is what atoi gives for the whole line: 0 when it starts with
// no digits.
std::int32_t inboxLineValue(std::string_view line);

// Reads lines of any length. A line ends at LF, CRLF or the end of the input; the line
// end is not part of the line, and a last line without one still counts. The input is
// read in large blocks, so that long files load quickly.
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
