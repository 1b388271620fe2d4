/*
 * Writes a JSON document to a sink piece by piece, holding only a stack of the objects and arrays
 * still open. Keys, values and opening brackets first pass through beforeValue, which writes the
 * comma and line start they need, while open and end push and pop the stack. In an object the
 * caller gives a key before each value, and each opened level needs its own end.
 */
#include "json_stream.h"

#include <algorithm>

namespace check {

namespace {

constexpr int kIndent = 2;

}  // namespace

std::string dumped(const nlohmann::ordered_json& item) {
    return item.dump(kIndent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The indent goes out in pieces of at most 256 spaces: depth 200 needs 400, written as 256 and
// then 144.
void json_stream::newLine(std::size_t depth) {
    static const std::string kSpaces(256, ' ');
    m_out.write("\n");
    for (std::size_t left = depth * kIndent; left > 0;) {
        const std::size_t now = std::min(left, kSpaces.size());
        m_out.write(std::string_view(kSpaces).substr(0, now));
        left -= now;
    }
}

// A value after its key stays on the key's line, so the flag is used up and no comma is written.
// Otherwise the comma comes before the second and later items, as nothing here knows which item is
// last.
void json_stream::beforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty()) {
        return;
    }
    level& inner = m_levels.back();
    if (!inner.empty) {
        m_out.write(",");
    }
    inner.empty = false;
    newLine(m_levels.size());
}

void json_stream::open(char opening, char closing) {
    beforeValue();
    m_out.write(std::string_view(&opening, 1));
    m_levels.push_back({closing, true});
}

void json_stream::end() {
    // Needs an open level, as back() on an empty vector is undefined. A level that got no items
    // closes on its opening line, giving [] or {}.
    const level inner = m_levels.back();
    m_levels.pop_back();
    if (!inner.empty) {
        newLine(m_levels.size());
    }
    m_out.write(std::string_view(&inner.close, 1));
}

void json_stream::number(long long value) {
    beforeValue();
    writeWhole(value);
}

namespace {

// Text that dump writes as it is, between quotes: most keys and names.
bool plain(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

}  // namespace

void json_stream::key(std::string_view name) {
    beforeValue();
    if (plain(name)) {
        m_out.write("\"");
        m_out.write(name);
        m_out.write("\": ");
    } else {
        m_out.write(dumped(json(name)));
        m_out.write(": ");
    }
    m_afterKey = true;
}

void json_stream::value(const json& item) {
    beforeValue();
    // The common values as dump writes them, without a string made for each.
    switch (item.type()) {
        case json::value_t::number_integer:
            writeWhole(item.get<std::int64_t>());
            return;
        case json::value_t::number_unsigned:
            writeWhole(item.get<std::uint64_t>());
            return;
        case json::value_t::boolean:
            m_out.write(item.get<bool>() ? "true" : "false");
            return;
        case json::value_t::null:
            m_out.write("null");
            return;
        case json::value_t::string:
            if (const auto& text = item.get_ref<const std::string&>(); plain(text)) {
                m_out.write("\"");
                m_out.write(text);
                m_out.write("\"");
                return;
            }
            break;
        default:
            break;
    }
    // The text is laid out from depth zero, so each line after its first gets the current depth's
    // indent in front of its own.
    const std::string text = dumped(item);
    // A string never holds a raw line end, so every one in the text is the layout's.
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        m_out.write(std::string_view(text).substr(at, end - at));
        newLine(m_levels.size());
    }
    m_out.write(std::string_view(text).substr(at));
}

}  // namespace check
