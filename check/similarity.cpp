/*
 * Reduces each program to a list of tokens, groups the programs whose lists are equal, and
 * compares the distinct lists by a bounded edit distance. A walk over the control flow first
 * separates code from data, and the tokens are built on that split, so a change to where an
 * instruction may lead changes the shapes as well. A match between two shapes is then expanded to
 * the programs that own them.
 */
#include "similarity.h"

#include <algorithm>
#include <array>
#include <map>

#include "instruction.h"

namespace check {

namespace {

using instruction::decode;

constexpr std::size_t kMailboxes = 100;

// How an instruction leaves: on to the next mailbox, to its operand, both, or nowhere.
struct flow {
    bool next = false;
    bool jump = false;
    bool usesData = false;
};

// A conditional branch may go either way, so both of its successors count. An in/out instruction
// goes on only with an operand that means read or print; with another one it ends the path, as
// STOP does.
flow flowOf(std::int32_t value) {
    const auto [operation, operand] = decode(value);
    switch (operation) {
        case instruction::kAdd:
        case instruction::kSubtract:
        case instruction::kStore:
        case instruction::kStoreAddress:
        case instruction::kLoad:
            return {true, false, true};
        case instruction::kBranch:
            return {false, true, false};
        case instruction::kBranchZero:
        case instruction::kBranchPositive:
            return {true, true, false};
        case instruction::kInOut:
            return {operand == instruction::kRead || operand == instruction::kPrint, false, false};
        default:  // STOP, and what the machine cannot execute
            return {};
    }
}

// Walks depth first from mailbox 0. The seen check ends loops, and the bounds checks drop the step
// past mailbox 99 as well as targets beyond a shorter array. A mailbox marked here is therefore a
// valid index into mailboxes, which shapeOf relies on.
std::array<bool, kMailboxes> reachable(const mailbox_array& mailboxes) {
    std::array<bool, kMailboxes> seen{};
    std::vector<std::size_t> pending{0};
    while (!pending.empty()) {
        const std::size_t at = pending.back();
        pending.pop_back();
        if (at >= kMailboxes || at >= mailboxes.size() || seen[at]) {
            continue;
        }
        seen[at] = true;
        const flow f = flowOf(mailboxes[at]);
        if (f.next) {
            pending.push_back(at + 1);
        }
        if (f.jump) {
            pending.push_back(static_cast<std::size_t>(decode(mailboxes[at]).operand));
        }
    }
    return seen;
}

constexpr std::uint32_t kDataToken = 0x8000'0000u;
enum operand_kind : std::uint32_t { noOperand, codeOperand, dataOperand };

// The index takes the low eight bits and the kind the next eight, so an index must stay below 256;
// ranks and data orders stay below 100. Operation 1 on data item 5 gives 2 << 16 | 2 << 8 | 5,
// which is 0x20205.
std::uint32_t token(std::int32_t operation, operand_kind kind, std::uint32_t index) {
    return static_cast<std::uint32_t>(operation + 1) << 16 | kind << 8 | index;
}

// Levenshtein distance, or limit + 1 once it is certain to exceed the limit.
std::size_t boundedDistance(const program_shape& a, const program_shape& b, std::size_t limit) {
    const std::size_t longer = std::max(a.size(), b.size());
    const std::size_t shorter = std::min(a.size(), b.size());
    // Each extra element costs at least one insertion, so lengths 10 and 14 cannot be within 3
    // changes and the table is not needed.
    if (longer - shorter > limit) {
        return limit + 1;
    }
    // Two rows of the table are enough: row holds the distances for the first i - 1 elements of a,
    // next those for the first i.
    std::vector<std::size_t> row(b.size() + 1), next(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        next[0] = i;
        std::size_t best = next[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (a[i - 1] != b[j - 1])});
            best = std::min(best, next[j]);
        }
        // Later rows grow out of this one by adding 0 or 1 a step, so no later distance can fall
        // below its smallest value.
        if (best > limit) {
            return limit + 1;
        }
        row.swap(next);
    }
    return std::min(row[b.size()], limit + 1);
}

}  // namespace

program_shape shapeOf(const mailbox_array& mailboxes) {
    const std::array<bool, kMailboxes> code = reachable(mailboxes);
    std::array<std::uint32_t, kMailboxes> rank{};
    std::uint32_t ranked = 0;
    // Ranks close the gaps that unreachable mailboxes leave: code at 0, 1 and 5 gets ranks 0, 1
    // and 2. They must be complete before the tokens are made, since a branch may point forward.
    for (std::size_t at = 0; at < kMailboxes; ++at) {
        if (code[at]) {
            rank[at] = ranked++;
        }
    }
    // Data items in the order the code first names them; that order, not their mailboxes,
    // is what two copies share.
    std::array<std::int32_t, kMailboxes> dataOrder{};
    dataOrder.fill(-1);
    std::vector<std::size_t> data;
    program_shape shape;
    for (std::size_t at = 0; at < kMailboxes; ++at) {
        if (!code[at]) {
            continue;
        }
        const std::int32_t value = mailboxes[at];
        const auto [operation, operand] = decode(value);
        const flow f = flowOf(value);
        // These have no mailbox operand to rename, so they are dealt with before the operand is
        // used as an index.
        if (operation == instruction::kStop || operation == instruction::kNoOperation ||
            (operation == instruction::kInOut && !f.next)) {
            // STOP's digits do nothing; an instruction the machine cannot run is itself.
            shape.push_back(operation == instruction::kStop ? token(operation, noOperand, 0)
                                                            : kDataToken | (value & 0x7fff'ffff));
            continue;
        }
        // The operand here selects reading or printing rather than a mailbox, so it goes into the
        // token as it is.
        if (operation == instruction::kInOut) {
            shape.push_back(token(operation, noOperand, static_cast<std::uint32_t>(operand)));
            continue;
        }
        const auto target = static_cast<std::size_t>(operand);
        if (code[target]) {
            // A branch, or code that rewrites code.
            shape.push_back(token(operation, codeOperand, rank[target]));
            continue;
        }
        // Code that names mailboxes 50, 40 and 50 again gets data items 0, 1 and 0, and data
        // becomes {50, 40}.
        if (dataOrder[target] < 0) {
            dataOrder[target] = static_cast<std::int32_t>(data.size());
            data.push_back(target);
        }
        shape.push_back(
            token(operation, dataOperand, static_cast<std::uint32_t>(dataOrder[target])));
    }
    // A changed constant thus costs one token here and leaves the instructions' tokens alone. A
    // data mailbox beyond the end of the array counts as 0.
    for (const std::size_t at : data) {
        shape.push_back(kDataToken | (at < mailboxes.size() ? mailboxes[at] & 0x7fff'ffff : 0));
    }
    return shape;
}

std::vector<similar_pair> similarPairs(const std::vector<const mailbox_array*>& programs) {
    // The same shape is compared once, however many programs share it.
    std::map<program_shape, std::vector<std::size_t>> byShape;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        // A null entry is skipped but still uses up its index, so the indexes in the pairs match
        // the caller's list.
        if (programs[i] != nullptr) {
            byShape[shapeOf(*programs[i])].push_back(i);
        }
    }
    // Both lists point into byShape, so the map must outlive them and keep its entries.
    std::vector<const program_shape*> shapes;
    std::vector<const std::vector<std::size_t>*> owners;
    for (const auto& [shape, indexes] : byShape) {
        shapes.push_back(&shape);
        owners.push_back(&indexes);
    }

    std::vector<similar_pair> pairs;
    // Shapes come in the map's order, so the program from the second shape may have the lower
    // index; min and max keep first < second.
    const auto add = [&pairs](std::size_t a, std::size_t b, std::size_t changes, double score) {
        pairs.push_back({std::min(a, b), std::max(a, b), changes, score});
    };
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        const std::vector<std::size_t>& same = *owners[s];
        for (std::size_t i = 0; i < same.size(); ++i) {
            for (std::size_t j = i + 1; j < same.size(); ++j) {
                add(same[i], same[j], 0, 1.0);
            }
        }
        for (std::size_t t = s + 1; t < shapes.size(); ++t) {
            const std::size_t changes = boundedDistance(*shapes[s], *shapes[t], kMaxChanges);
            if (changes > kMaxChanges) {
                continue;
            }
            // Two different shapes cannot both be empty, so the divisor is at least 1. With 10
            // tokens in the longer shape, 2 changes score 0.8 and are kept, while 3 score 0.7 and
            // are dropped.
            const double longer =
                static_cast<double>(std::max(shapes[s]->size(), shapes[t]->size()));
            const double score = 1.0 - static_cast<double>(changes) / longer;
            if (score < kMinScore) {
                continue;
            }
            for (const std::size_t a : same) {
                for (const std::size_t b : *owners[t]) {
                    add(a, b, changes, score);
                }
            }
        }
    }
    // No two pairs share both indexes, so this order is total and the result does not depend on
    // how the map sorted the shapes.
    std::sort(pairs.begin(), pairs.end(), [](const similar_pair& x, const similar_pair& y) {
        if (x.score != y.score) {
            return x.score > y.score;
        }
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    return pairs;
}

}  // namespace check
