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
// end is not part of the line, and a last line without one still counts.
class line_reader {
  public:
    explicit line_reader(std::istream& input) : m_input(input) {}
    bool next(std::string& line);

  private:
    std::istream& m_input;
};
