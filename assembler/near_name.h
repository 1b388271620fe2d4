#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Which defined name a word that names nothing was probably meant to be: a slip of case,
// or of a letter or two.
namespace quorrel {

// Insertions, deletions, substitutions and swaps of two neighbouring bytes, each counting
// one; no byte is edited twice.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The candidate that `written` is most likely a slip for, by its index: one that differs
// only in case, or by one edit when both are at most five bytes long and by two when
// either is longer (names of one or two bytes only by case). The closest wins, with case
// counting last; of equally close ones the first. Nothing when none is close, and never
// a candidate equal to `written`.
std::optional<std::size_t> closest_name(std::string_view written,
                                        const std::vector<std::string_view>& candidates);

}  // namespace quorrel
