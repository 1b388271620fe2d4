// A failed assembly's messages as the source panel lists them: each placed on the line
// it names, with the diagnostics of that line.

#include <gtest/gtest.h>

#include "assembly.h"
#include "assembly_messages.h"

namespace {

TEST(ErrorFileLines, EachMessageNamesItsSourceLine) {
    // Mailbox m's statement stands on line 10 + m.
    std::vector<int> lineOfMailbox(100);
    for (int mailbox = 0; mailbox < 100; ++mailbox) {
        lineOfMailbox[static_cast<std::size_t>(mailbox)] = 10 + mailbox;
    }
    const std::string source = ".zem\n.a  B a\n.DC x 1\n.a  STOP\n.DC x 2\n.END\n";
    struct message_case {
        const char* message;
        int line;
    };
    const message_case cases[] = {
        {"Too few parameters on line 4", 5},
        {"Too many parameters on line 0", 1},
        {"numeric value on line 3 is too large to fit in mailbox ", 12},
        {"non-numeric characters in value 1x on line 1", 10},
        {"non-numeric characters in value -1x on line 2", 11},
        {"error #303 on line 7", 17},
        {"unknown mnemonic Load on line 0", 10},
        {"undefined operand cnt on line 99", 109},
        {"duplicate jump name : .a", 4},
        {"duplicate DC name : x", 5},
        {"duplicate DC and Jump name : x", 5},
        {"no '.zem' found in input file", 0},
        {"No '.end' in input file", 0},
        {"too many mailboxes to assign in input file", 0},
        {"error #303 on line 120", 0},
    };
    for (const auto& [message, line] : cases) {
        EXPECT_EQ(messageLine(message, source, lineOfMailbox), line) << message;
    }
}

TEST(ErrorFileLines, NumbersTooLongAndNamesAfterTheCommentFindNothing) {
    const std::vector<int> lineOfMailbox(100, 3);
    EXPECT_EQ(messageLine("error #303 on line 99999999999999999999999", "", lineOfMailbox), 3);
    EXPECT_EQ(messageLine("Too many parameters on line -1", "", lineOfMailbox), 0);
    // A name in a comment is no statement of the name.
    EXPECT_EQ(messageLine("duplicate DC name : x", ".zem\n.DC x 1\n; .DC x\n", lineOfMailbox), 2);
    // The message is read without the spaces around it.
    EXPECT_EQ(messageLine("  duplicate jump name : .a \t", ".a B a\n", lineOfMailbox), 1);
}

// What Quorrel's stages write into the error file for this source.
std::string errorFileOf(const std::string& source) {
    return quorrel::assemble_in_memory(source).error_file_text;
}

TEST(AssemblyMessages, PlacesTheErrorFilesMessagesWithTheirLinesDiagnostics) {
    // Line 5 (4 counting from 0) has a word too many, and the terminator is missing.
    const std::string source = ".zem\r\n        READ\n        PRINT\n\n        STOP now please\n";
    const quorrel::memory_result result = quorrel::assemble_in_memory(source);
    ASSERT_TRUE(result.failed);
    const std::vector<assembly_message> messages =
        assemblyMessages(result.error_file_text, source, "prog.asm", *result.failed);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Too many parameters on line 4");
    EXPECT_EQ(messages[0].line, 5);
    EXPECT_TRUE(messages[0].detail.starts_with("prog.asm:5:")) << messages[0].detail;
    EXPECT_FALSE(messages[0].detail.ends_with("\n"));
    EXPECT_EQ(messages[1].text, "No '.end' in input file");
    EXPECT_EQ(messages[1].line, 0);
    EXPECT_EQ(messages[1].detail, "");
}

TEST(AssemblyMessages, AMailboxMessageFindsItsLineThroughTheSourceMap) {
    // SUB names nothing: the code generator reports mailbox 02, on line 4.
    const std::string source =
        ".zem\n        READ\n.loop   PRINT\n        SUB once\n        BP loop\n        STOP\n"
        ".DC one 1\n.END\n";
    const std::vector<assembly_message> messages = assemblyMessages(
        errorFileOf(source), source, "countdown.asm", quorrel::stage::assemble_data);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].line, 4) << messages[0].text;
}

TEST(AssemblyMessages, WithoutAWordInTheErrorFileTheStageThatFailedIsNamed) {
    const std::vector<assembly_message> messages =
        assemblyMessages("\n  \n", "", "prog.asm", quorrel::stage::get_data);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "get_data failed, program aborted");
    EXPECT_EQ(messages[0].line, 0);
}

}  // namespace
