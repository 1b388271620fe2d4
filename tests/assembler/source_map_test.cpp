/*
 * Checks the table that map_source_lines builds from a source text: for each mailbox the line,
 * counted from 1, whose statement fills it, or 0 for none. Small sources are compared with maps
 * written by hand, where instructions take mailboxes from 0 in source order and data follows after
 * the last instruction. The samples in the examples folder are then assembled in memory, and the
 * map is held against the machine file, mailbox by mailbox. That second part catches the map and
 * the assembler drifting apart.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "source_map.h"
#include "source_reader.h"

namespace {

using quorrel::source_map;

// Mailbox to line; every other mailbox maps to 0.
source_map mapOf(const std::map<int, long>& lines) {
    // The braces set all entries to 0 first. As whole maps are compared, a line filed under a
    // mailbox the case does not list fails the test too.
    source_map map{};
    for (const auto& [mailbox, line] : lines) {
        map[static_cast<std::size_t>(mailbox)] = line;
    }
    return map;
}

// The name becomes part of the test name, so it may hold only letters, digits and underscores.
// Mailboxes left out of lines are expected to be 0.
struct map_case {
    const char* name;
    std::string source;
    std::map<int, long> lines;
};

class SourceMap : public testing::TestWithParam<map_case> {};

TEST_P(SourceMap, NamesTheLineOfEachMailbox) {
    EXPECT_EQ(quorrel::map_source_lines(GetParam().source), mapOf(GetParam().lines));
}

std::string manyReads(int count) {
    std::string source = ".zem\n";
    for (int i = 0; i < count; ++i) {
        source += " READ\n";
    }
    return source + ".END\n";
}

std::map<int, long> linesFromTwo(int count) {
    std::map<int, long> lines;
    for (int mailbox = 0; mailbox < count; ++mailbox) {
        lines[mailbox] = mailbox + 2;
    }
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceMap,
    testing::Values(
        map_case{"data_behind_the_code",
                 "; sum\n.zem\n        READ\n        STO first\n        READ\n        ADD first\n"
                 "        PRINT\n        STOP\n.DC first\n.END\n",
                 {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}}},
        map_case{"data_between_instructions",
                 ".zem\n READ\n.DC a 1\n PRINT\n.END\n",
                 {{0, 2}, {1, 4}, {2, 3}}},
        map_case{"carriage_returns",
                 ".zem\r\n READ\r\n STOP\r\n.DC x 5\r\n.END\r\n",
                 {{0, 2}, {1, 3}, {2, 4}}},
        map_case{"lines_before_the_header_blank_lines_and_comments",
                 "; notes\n\n.ZEMfile\n\n   ; only a comment\n READ ; read\n.END\n",
                 {{0, 6}}},
        map_case{"faulty_lines_file_nothing",
                 ".zem\n ADD\n READ\n.loop\n PRINT\n a b c\n STOP\n.END\n",
                 {{0, 3}, {1, 5}, {2, 7}}},
        map_case{"labels",
                 ".zem\n.start READ\n.next B start\n.DC start2 -5\n.END\n",
                 {{0, 2}, {1, 3}, {2, 4}}},
        map_case{"nothing_after_the_terminator", ".zem\n READ\n.ENDING\n PRINT\n", {{0, 2}}},
        map_case{"an_indented_terminator_is_a_statement",
                 ".zem\n READ\n .END\n PRINT\n.END\n",
                 {{0, 2}, {1, 4}}},
        map_case{"no_line_end_after_the_last_line", ".zem\n READ\n STOP", {{0, 2}, {1, 3}}},
        map_case{"no_header", " READ\n.END\n", {}}, map_case{"empty", "", {}},
        map_case{"only_the_first_hundred_have_mailboxes", manyReads(120), linesFromTwo(100)}),
    [](const auto& info) { return std::string(info.param.name); });

std::string readText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are, carriage returns included.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A line end after the last line adds no empty line, so "a\nb\n" gives two. Line n of the text
    // is at index n - 1.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Every sample: each instruction's mailbox names a line that holds its mnemonic, each data
// mailbox a DC line, and a mailbox the code generator filled with 000 names none.
TEST(SourceMapOfTheSamples, AgreesWithTheMachineFile) {
    // Three steps up from this file, past assembler and tests, lead to the folder that holds
    // examples.
    const std::filesystem::path examples =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() != ".asm") {
            continue;
        }
        ++samples;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string source = readText(entry.path());
        const std::vector<std::string> sourceLines = linesOf(source);
        const quorrel::memory_result assembled = quorrel::assemble_in_memory(source);
        ASSERT_FALSE(assembled.failed);
        const source_map map = quorrel::map_source_lines(source);
        const std::vector<std::string> machineLines = linesOf(assembled.machine_file_text);
        // Must hold before the loop, which uses the mailbox number as an index into both.
        ASSERT_EQ(machineLines.size(), map.size());
        for (std::size_t mailbox = 0; mailbox < map.size(); ++mailbox) {
            SCOPED_TRACE("mailbox " + std::to_string(mailbox));
            // Word 4 is the mnemonic. A data mailbox's line has no fourth word, so an empty action
            // marks data in the checks below.
            const std::string action = quorrel::get_word(4, machineLines[mailbox]);
            const long line = map[mailbox];
            if (line == 0) {
                EXPECT_EQ(action, "");
                EXPECT_EQ(quorrel::get_word(2, machineLines[mailbox]), "0");
                continue;
            }
            // Guards the index on the next line; 0 has already been dealt with above.
            ASSERT_LE(static_cast<std::size_t>(line), sourceLines.size());
            const std::string& text = sourceLines[static_cast<std::size_t>(line - 1)];
            const std::string first = quorrel::get_word(1, text);
            if (action.empty()) {
                EXPECT_TRUE(first == ".DC" || first == ".dc") << text;
            } else {
                // A label starts with a dot in the first column and pushes the mnemonic to word 2,
                // as in ".start READ".
                const bool labelled = text[0] == '.';
                EXPECT_EQ(quorrel::get_word(labelled ? 2 : 1, text), action) << text;
            }
        }
    }
    // Without this, a folder with no .asm files would pass without checking anything.
    EXPECT_GT(samples, 0);
}

}  // namespace
