// The word routines and the one diagnosis no source can reach through the reader.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "code_generator.h"
#include "source_reader.h"
#include "tables.h"

namespace {

using namespace quorrel;

struct words_case {
    const char* name;
    std::string line;
    long count;
    std::string first;
    std::string second;
    std::string third;
};

class Words : public testing::TestWithParam<words_case> {};

TEST_P(Words, CountAndPick) {
    const words_case& c = GetParam();
    EXPECT_EQ(num_words_on_line(c.line), c.count);
    EXPECT_EQ(get_word(1, c.line), c.first);
    EXPECT_EQ(get_word(2, c.line), c.second);
    EXPECT_EQ(get_word(3, c.line), c.third);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Words,
    testing::Values(words_case{"empty", "", 0, "", "", ""},
                    words_case{"white_space_only", " \t\v\f\r\n", 0, "", "", ""},
                    words_case{"comment_only", "; ADD x", 0, "", "", ""},
                    words_case{"comment_after_words", "ADD x;note y", 2, "ADD", "x", ""},
                    words_case{"comment_glued_to_a_word", "ADD;x", 1, "ADD", "", ""},
                    words_case{"every_kind_of_space", ".l\tLOAD\vx\fy\r\n", 4, ".l", "LOAD", "x"},
                    // Bytes of 128 and above, and NUL, belong to words.
                    words_case{"bytes_above_127", "caf\xc3\xa9 \x80", 2, "caf\xc3\xa9", "\x80", ""},
                    words_case{"nul_inside_a_word", std::string("a\0b c", 5), 2,
                               std::string("a\0b", 3), "c", ""},
                    words_case{"thousand_byte_word", std::string(1000, 'w').append(" x"), 2,
                               std::string(1000, 'w'), "x", ""}),
    [](const testing::TestParamInfo<words_case>& info) { return std::string(info.param.name); });

class CodeGenerator : public testing::Test {
  protected:
    void SetUp() override {
        reset_tables();
        debug_file = std::tmpfile();
        error_file = std::tmpfile();
        ASSERT_NE(debug_file, nullptr);
        ASSERT_NE(error_file, nullptr);
    }
    void TearDown() override {
        std::fclose(debug_file);
        std::fclose(error_file);
        debug_file = error_file = nullptr;
        reset_tables();
    }

    static std::string contents(std::FILE* file) {
        std::string text;
        std::rewind(file);
        for (int c; (c = std::getc(file)) != EOF;) {
            text += static_cast<char>(c);
        }
        return text;
    }
};

// A value that is no operation code when its data operand is resolved can only come from a
// corrupted record; it must be reported rather than assembled.
TEST_F(CodeGenerator, CorruptValueWithDataOperandIsError303) {
    file_data_count = 2;
    file_data_table[0] = {"", "STOP", "", "00", ""};
    file_data_table[1] = {"", "LOAD", "x", "01", "9"};
    MB_table[2] = {"x", "5"};

    EXPECT_EQ(assemble_data(), 1);
    EXPECT_EQ(contents(error_file), "error #303 on line 1\n");
    // The listing is written all the same.
    std::string listing = "0\t\tSTOP\t\t00\t000\n1\t\tLOAD\tx\t01\t95\n2\tx\t5\n";
    for (int k = 3; k < 100; ++k) {
        listing += std::to_string(k) + "\t\t\n";
    }
    EXPECT_EQ(contents(debug_file), listing);
}

}  // namespace
