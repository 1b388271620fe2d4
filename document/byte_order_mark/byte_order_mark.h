#pragma once

#include <cstddef>
#include <string_view>

// Notepad and many other editors on Windows begin a UTF-8 file with a byte-order mark.
// It is no part of the text: every reader of a source, a machine file, an inbox file, a
// case file or an outbox file skips it, by this one rule, and only at the very start of
// the file; anywhere else the same bytes are data as any others.

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How many of a file's first bytes are the mark: its length, or 0. `start` holds the
// file's first bytes, at least as many as the mark has unless the file is shorter.
constexpr std::size_t byteOrderMarkLength(std::string_view start) {
    return start.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// Whether a file's first bytes, fewer than the mark has, may still be its beginning: a
// reader whose input comes in pieces reads on before it decides.
constexpr bool byteOrderMarkUndecided(std::string_view start) {
    return start.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(start);
}

// A whole file's text without its mark.
constexpr std::string_view withoutByteOrderMark(std::string_view text) {
    return text.substr(byteOrderMarkLength(text));
}
