// Which defined name a mistyped one is taken for: slips of case and of one or two letters,
// a tighter bound for short names, the closest and then the first of equally close ones.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "near_name.h"

namespace {

using quorrel::closest_name;
using quorrel::edit_distance;

TEST(EditDistance, CountsEditsAndSwapsOfNeighbours) {
    EXPECT_EQ(edit_distance("", ""), 0u);
    EXPECT_EQ(edit_distance("", "abc"), 3u);
    EXPECT_EQ(edit_distance("one", "onee"), 1u);
    EXPECT_EQ(edit_distance("LAOD", "LOAD"), 1u);
    EXPECT_EQ(edit_distance("abcd", "badc"), 2u);
    EXPECT_EQ(edit_distance("kitten", "sitting"), 3u);
    // Case counts: the byte differs.
    EXPECT_EQ(edit_distance("Loop", "loop"), 1u);
    // No byte is edited twice: "ca" to "abc" is no swap followed by an insertion.
    EXPECT_EQ(edit_distance("ca", "abc"), 3u);
}

struct near_case {
    std::string name;
    std::string written;
    std::vector<std::string_view> candidates;
    std::optional<std::size_t> expected;
};

class ClosestName : public testing::TestWithParam<near_case> {};

TEST_P(ClosestName, IsASlipOrNothing) {
    EXPECT_EQ(closest_name(GetParam().written, GetParam().candidates), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ClosestName,
    testing::Values(near_case{"OneLetterTooMany", "onee", {"two", "one"}, 1},
                    near_case{"Swapped", "LAOD", {"ADD", "LOAD", "load"}, 1},
                    near_case{"CaseOnly", "Loop", {"top", "loop"}, 1},
                    // However many letters differ in case only, it is a slip.
                    near_case{"CaseOfWholeName", "COUNTER", {"counter"}, 0},
                    near_case{"CaseOfShortName", "X", {"y", "x"}, 1},
                    near_case{"TwoOffInALongName", "totl_sm", {"total_sum"}, 0},
                    near_case{"ThreeOffInALongName", "abcdef", {"xyzdef"}, std::nullopt},
                    near_case{"TwoOffInAShortName", "cnt", {"count"}, std::nullopt},
                    near_case{"TwoLetterNamesOnlyByCase", "ab", {"ac", "ba", "AB"}, 2},
                    near_case{"OneLetterNames", "x", {"y", "xy"}, std::nullopt},
                    // A slip of case only beats a slip of a letter; between equal slips of letters
                    // the case decides.
                    near_case{"CaseOnlyBeatsAnEdit", "Sum", {"Sun", "SUM"}, 1},
                    near_case{"CaseDecidesATie", "Sum", {"SUM", "sum"}, 1},
                    near_case{"FirstOfEquallyClose", "STP", {"STOP", "STO", "STA"}, 0},
                    near_case{"NeverItself", "one", {"one"}, std::nullopt},
                    near_case{"EmptyCandidatesSkipped", "a", {"", "A"}, 1},
                    near_case{"NoCandidates", "one", {}, std::nullopt}),
    [](const testing::TestParamInfo<near_case>& info) { return info.param.name; });

}  // namespace
