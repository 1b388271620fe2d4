// A hand-made machine file may hold values outside 000..999. LOAD and PRINT convert them
// by the one rule of the three-digit convention and reduce nothing, so such a value can
// print outside -500..499; Step and Run agree. (Found by fuzzing the cycle: the outbox
// holds only signed readings when every mailbox holds 000..999, not otherwise.)
#include <gtest/gtest.h>

#include <vector>

#include "machine.h"

namespace {

TEST(BeyondThreeDigits, LoadAndPrintPassTheValueThroughUnreduced) {
    struct beyond_case {
        std::int32_t value;
        std::int32_t printed;
        std::int32_t display;
        bool zero;
        bool positive;
    };
    const beyond_case cases[] = {
        {-100, -1100, -100, false, false},
        {1000, 0, 0, true, true},
        {1499, 499, 499, false, true},
        {1500, 500, 1500, false, true},
    };
    for (const auto& [value, printed, display, zero, positive] : cases) {
        SCOPED_TRACE(value);
        for (const bool run : {false, true}) {
            // LOAD 03, PRINT, STOP, the value.
            mailbox_array mailboxes{503, 902, 0, value};
            inbox_queue inbox;
            null_display screen;
            machine m(mailboxes, inbox, screen);
            m.makeReady();
            if (run) {
                m.OnRun();
            } else {
                for (int press = 0; press < 3; ++press) {
                    m.OnStep();
                }
            }
            EXPECT_EQ(m.lastHalt(), halt::programDone);
            EXPECT_EQ(m.outbox(), std::vector<std::int32_t>{printed});
            EXPECT_EQ(m.formVariables().m_calculatorDisplay, display);
            EXPECT_EQ(m.formVariables().m_zeroLight, zero);
            EXPECT_EQ(m.formVariables().m_positiveLight, positive);
        }
    }
}

}  // namespace
