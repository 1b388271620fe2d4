#pragma once

// UTF-8 text as the window's toolkit treats it: white space is what Unicode calls a
// separator, plus the ASCII controls from tab to carriage return; a byte that is no part
// of a well-formed character is a character of its own and never white space.

#include <string>
#include <string_view>
#include <vector>

// The bytes of the white-space character that begins at `at`, or 0.
std::size_t spaceLength(std::string_view text, std::size_t at);

// Without white space at either end.
std::string_view trimmed(std::string_view text);
// Trimmed, and each run of white space inside one space.
std::string simplified(std::string_view text);

// The lines of a text as a text view holds them: a line feed or a paragraph separator
// ends one. An empty text is one empty line.
std::vector<std::string_view> shownLines(std::string_view text);
