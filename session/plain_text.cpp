/*
 * Recognises white space in UTF-8 by comparing bytes, without decoding characters. spaceLength()
 * makes that test, and trimmed() and simplified() step through a text by the length it returns;
 * shownLines() looks for its two line ends itself. trimmed() and shownLines() return views into
 * the caller's text, which must outlive them, while simplified() returns a string of its own.
 */
#include "plain_text.h"

#include <array>

namespace {

// The encodings of the white-space characters beyond ASCII.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a",
    "\u2028", "\u2029", "\u202f", "\u205f", "\u3000",
};

constexpr std::string_view kParagraphSeparator = "\u2029";

}  // namespace

std::size_t spaceLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
        return 1;
    }
    if (byte < 0x80) {
        return 0;
    }
    for (const std::string_view space : kWideSpaces) {
        // substr() stops at the end of the text, so a sequence cut short there compares unequal
        // and is not read past.
        if (text.substr(at, space.size()) == space) {
            return space.size();
        }
    }
    return 0;
}

std::string_view trimmed(std::string_view text) {
    while (const std::size_t length = spaceLength(text, 0)) {
        text.remove_prefix(length);
    }
    // From the front, since a character's length is only known from its first byte.
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = spaceLength(text, at)) {
            at += length;
        } else {
            // One past the last byte that is not white space: "a b " ends with 3, which keeps the
            // inner space and drops the last.
            end = ++at;
        }
    }
    return text.substr(0, end);
}

std::string simplified(std::string_view text) {
    text = trimmed(text);
    std::string result;
    result.reserve(text.size());
    bool inSpace = false;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = spaceLength(text, at)) {
            inSpace = true;
            at += length;
            continue;
        }
        // The space is written only once another character follows, so a run of any length gives
        // one: "a \t b" becomes "a b".
        if (inSpace) {
            result += ' ';
            inSpace = false;
        }
        result += text[at++];
    }
    return result;
}

std::vector<std::string_view> shownLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\n') {
            lines.push_back(text.substr(start, at - start));
            start = ++at;
        } else if (text.substr(at, kParagraphSeparator.size()) == kParagraphSeparator) {
            lines.push_back(text.substr(start, at - start));
            at += kParagraphSeparator.size();
            start = at;
        } else {
            ++at;
        }
    }
    // Added even when nothing follows the last line end: "a\n" gives "a" and an empty line.
    lines.push_back(text.substr(start));
    return lines;
}
