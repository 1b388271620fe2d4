#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine.h"

// Pairs of programs whose assembled code is alike. The comparison sees the code as the
// machine would run it, so names, labels, comments, spacing and where the data items sit
// make no difference; what a pair means is the teacher's to decide.
//
// Each program becomes a shape: the instructions reachable from mailbox 00, in mailbox
// order, each operand named by the rank of the instruction it reaches or, for data, by
// the order in which the code first uses it; then the data items' values in that order.
// Two programs with the same shape are the same code. Shapes are compared by edit
// distance, bounded by kMaxChanges, so a class of 1,000 costs well under a second.
namespace check {

struct similar_pair {
    // Indexes into the programs given, first < second.
    std::size_t first = 0;
    std::size_t second = 0;
    // Instructions or data values inserted, removed or replaced between the two shapes.
    std::size_t changes = 0;
    // 1 for the same code, falling with each change against the longer shape.
    double score = 0;
};

// Pairs with more changes than this are not listed.
inline constexpr std::size_t kMaxChanges = 3;
// Nor are pairs where the changes are more than a quarter of the longer program.
inline constexpr double kMinScore = 0.75;

using program_shape = std::vector<std::uint32_t>;

program_shape shapeOf(const mailbox_array& mailboxes);

// Programs without code (not loaded) are given as nullptr and are in no pair. Most similar
// first; pairs of equal score in the programs' order.
std::vector<similar_pair> similarPairs(const std::vector<const mailbox_array*>& programs);

}  // namespace check
