/*
 * Checks the mnemonic given for a mailbox value, from the bands of hundreds to the values that
 * name no instruction, for which the text is empty. Each row becomes a test of its own, named from
 * its value and mnemonic.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "instruction.h"

namespace {

struct named_value {
    std::int32_t value;
    std::string_view mnemonic;
};

class Mnemonic : public testing::TestWithParam<named_value> {};

TEST_P(Mnemonic, NamesWhatTheMachineWouldExecute) {
    EXPECT_EQ(instruction::mnemonicOf(GetParam().value), GetParam().mnemonic);
}

// Each band at both ends, and the values that execute as no instruction.
INSTANTIATE_TEST_SUITE_P(
    Values, Mnemonic,
    testing::Values(named_value{0, "STOP"}, named_value{1, ""}, named_value{99, ""},
                    named_value{-1, ""}, named_value{INT_MIN, ""}, named_value{100, "ADD"},
                    named_value{199, "ADD"}, named_value{200, "SUB"}, named_value{399, "STO"},
                    named_value{400, "STA"}, named_value{512, "LOAD"}, named_value{600, "B"},
                    named_value{707, "BZ"}, named_value{899, "BP"}, named_value{900, ""},
                    named_value{901, "READ"}, named_value{902, "PRINT"}, named_value{903, ""},
                    named_value{999, ""}, named_value{1000, ""}, named_value{INT_MAX, ""}),
    // The value, "minus" for its sign, and the mnemonic: value_901_READ, value_minus1.
    [](const testing::TestParamInfo<named_value>& info) {
        const std::int32_t value = info.param.value;
        std::string name = "value_";
        // Widened to 64 bits before the sign is turned, because the negated INT_MIN does not fit
        // 32 bits. The sign is spelled out since a test name may hold only letters, digits and
        // underscores.
        name += value < 0 ? "minus" + std::to_string(-static_cast<std::int64_t>(value))
                          : std::to_string(value);
        // Without a mnemonic the name ends at the number, as in value_900.
        if (!info.param.mnemonic.empty()) {
            name += "_" + std::string(info.param.mnemonic);
        }
        return name;
    });

}  // namespace
