#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace cli {

// A count such as a number of instructions: digits alone, from 1 up to what T holds.
// Parsed by hand: a stream conversion would take "-1" as T's largest value and "1e3" as 1.
template <std::unsigned_integral T>
std::optional<T> wholeNumberFromOne(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    T value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || value == 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace cli
