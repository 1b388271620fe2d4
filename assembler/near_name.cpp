/*
 * Ranks names by how few edits part them from a written word. Each candidate is measured twice:
 * with case folded, which decides whether it is close enough at all, and as written, which only
 * settles ties between equal folded distances.
 */
#include "near_name.h"

#include <algorithm>
#include <string>
#include <utility>

#include "letter_case.h"

namespace quorrel {

namespace {

// The edits a slip may take: short names have few letters to spare.
std::size_t edits_allowed(std::size_t longer) {
    return longer <= 2 ? 0 : longer <= 5 ? 1 : 2;
}

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b) {
    // Three rows of the table suffice: a swap looks two rows back.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> last(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        // Turning nothing into the first j bytes of b takes j insertions.
        last[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            // For ab against ba the swap costs before[0] + 1 = 1, where two substitutions would
            // cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // Rotates the rows: the finished one ends up in last, so the result is there even when a
        // is empty and the loop never runs.
        before.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

std::optional<std::size_t> closest_name(std::string_view written,
                                        const std::vector<std::string_view>& candidates) {
    const std::string written_folded = lower_case(written);
    std::optional<std::size_t> best;
    std::pair<std::size_t, std::size_t> best_distance;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const std::string_view candidate = candidates[k];
        if (candidate.empty() || candidate == written) {
            continue;
        }
        const std::size_t by_letters = edit_distance(written_folded, lower_case(candidate));
        if (by_letters > edits_allowed(std::max(written.size(), candidate.size()))) {
            continue;
        }
        // Pairs compare by their first part first: for lop, LOP gives (0, 3) and lap gives (1, 1),
        // so LOP wins.
        const std::pair<std::size_t, std::size_t> distance(by_letters,
                                                           edit_distance(written, candidate));
        if (!best || distance < best_distance) {
            best = k;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace quorrel
