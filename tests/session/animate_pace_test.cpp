// The speed slider's positions and the texts a mailbox row is described by, which the window
// and the page both show.

#include <gtest/gtest.h>

#include <cstdlib>

#include "animate_pace.h"
#include "row_description.h"

namespace {

TEST(AnimatePace, SliderPositionsRunOverThePowersOfTenWithinTheRange) {
    struct position_case {
        int position;
        int speed;
    };
    const position_case cases[] = {
        {-20, kSlowestAnimateSpeed},
        {0, 1},
        {3, 1},
        {4, 2},
        {14, 5},
        {20, 10},
        {21, 11},
        {59, 891},
        {60, 1000},
        {61, 1000},
        {200, kFastestAnimateSpeed},
    };
    for (const auto& [position, speed] : cases) {
        EXPECT_EQ(speedAtSliderPosition(position), speed) << position;
    }
    EXPECT_EQ(speedSliderPosition(kSlowestAnimateSpeed), 0);
    EXPECT_EQ(speedSliderPosition(kDefaultAnimateSpeed), 14);
    EXPECT_EQ(speedSliderPosition(kFastestAnimateSpeed), 60);
    // A speed set elsewhere (the settings, the page's session) puts the slider where it
    // stands for a speed near it.
    for (int speed = kSlowestAnimateSpeed; speed <= kFastestAnimateSpeed; ++speed) {
        const int position = speedSliderPosition(speed);
        EXPECT_LE(std::abs(speedAtSliderPosition(position) - speed), speed / 16 + 1) << speed;
    }
}

TEST(AnimatePace, SpeedTextHasNoThousandsSeparator) {
    EXPECT_EQ(speedText(5), "5/s");
    EXPECT_EQ(speedText(1000), "1000/s");
}

TEST(RowDescription, NamesWhatAppliesInTheWindowsOrder) {
    struct description_case {
        bool counter, breakpoint, changed;
        const char* text;
    };
    const description_case cases[] = {
        {false, false, false, ""},
        {true, false, false, "Instruction Counter"},
        {false, true, false, "Breakpoint"},
        {false, false, true, "Changed"},
        {false, true, true, "Breakpoint, Changed"},
        {true, true, true, "Instruction Counter, Breakpoint, Changed"},
    };
    for (const auto& [counter, breakpoint, changed, text] : cases) {
        EXPECT_EQ(mailboxRowDescription(counter, breakpoint, changed), text);
    }
    EXPECT_EQ(rowDescription({"", "a", "", "b"}), "a, b");
}

}  // namespace
