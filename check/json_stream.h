#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "report_sink.h"

namespace check {

// Writes JSON laid out byte for byte as nlohmann's dump(2) lays out a whole document, one
// value at a time, so that a report of any size goes out without the document in memory.
// Texts that are not UTF-8 get U+FFFD for their bad bytes, as dump's replace handler does.
class json_stream {
  public:
    using json = nlohmann::ordered_json;

    explicit json_stream(report_sink& out) : m_out(out) {}

    void beginObject() { open('{', '}'); }
    void beginArray() { open('[', ']'); }
    // Closes the innermost object or array.
    void end();
    // In an object: the name of the value that comes next.
    void key(std::string_view name);
    // Any value, however deep, laid out at the depth it is written at.
    void value(const json& item);
    // An array of whole numbers, without a json value for each.
    template <class Range>
    void numbers(const Range& values) {
        beginArray();
        for (const auto value : values) {
            number(value);
        }
        end();
    }
    // One whole number in an array.
    void number(long long value);

  private:
    struct level {
        char close;
        bool empty;
    };

    template <class Whole>
    void writeWhole(Whole value) {
        char text[24];
        const auto last = std::to_chars(text, text + sizeof text, value).ptr;
        m_out.write(std::string_view(text, static_cast<std::size_t>(last - text)));
    }
    void open(char opening, char closing);
    void beforeValue();
    void newLine(std::size_t depth);

    report_sink& m_out;
    std::vector<level> m_levels;
    bool m_afterKey = false;
};

// A value as dump(2) writes it on its own, bad UTF-8 replaced.
std::string dumped(const nlohmann::ordered_json& item);

}  // namespace check
