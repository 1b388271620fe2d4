// A failed assembly's messages as the source panel lists them: each on the line it names,
// with what the diagnostics say about it.

#include <gtest/gtest.h>

#include <string>

#include "assembly.h"
#include "assembly_messages.h"
#include "diagnostics.h"

namespace {

std::vector<assembly_message> messagesOf(const std::string& source) {
    const quorrel::memory_result result =
        quorrel::assemble_in_memory(source, {.with_details = true});
    EXPECT_TRUE(result.failed) << source;
    return result.failed ? assemblyMessages(result.messages, *result.failed)
                         : std::vector<assembly_message>();
}

TEST(AssemblyMessages, EachMessageIsOnTheLineItNames) {
    const std::string longWord(80, 'w');
    struct message_case {
        std::string source;
        std::string text;  // the first message
        int line;
    };
    const message_case cases[] = {
        // The reader counts the source's lines from 0; the old pattern took this for a
        // mailbox and found the line of mailbox 01.
        {".zem\n        STO " + longWord + "\n        STOP\n.END\n",
         "Word longer than 79 characters on line 1", 2},
        // A mnemonic named "value" is not a data row.
        {".zem\n        READ\n        PRINT\n        value 3\n        STOP\n.END\n",
         "unknown mnemonic value on line 2", 4},
        {".zem\n        READ\n        PRINT\n\n        STOP now please\n.END\n",
         "Too many parameters on line 4", 5},
        // Data rows count from 1 and stand behind the code.
        {".zem\n        READ\n        STOP\n.DC x 1x\n.END\n",
         "non-numeric characters in value 1x on line 3", 4},
        // A duplicate is the later definition.
        {".zem\n.a      READ\n.a      STOP\n.END\n", "duplicate jump name : .a", 3},
        {".zem\n        STOP\n.DC x 1\n.DC x 2\n.END\n", "duplicate DC name : x", 4},
        // The code generator names the mailbox.
        {".zem\n        READ\n.loop   PRINT\n        SUB once\n        BP loop\n        STOP\n"
         ".DC one 1\n.END\n",
         "undefined operand once on line 2", 4},
        {"        STOP\n.END\n", "no '.zem' found in input file", 0},
    };
    for (const message_case& c : cases) {
        const std::vector<assembly_message> messages = messagesOf(c.source);
        ASSERT_FALSE(messages.empty()) << c.source;
        EXPECT_EQ(messages[0].text, c.text) << c.source;
        EXPECT_EQ(messages[0].line, c.line) << c.text;
    }
}

TEST(AssemblyMessages, CarryTheirColumnAndTheDiagnosticsDetail) {
    const std::vector<assembly_message> messages =
        messagesOf(".zem\r\n        READ\n        PRINT\n\n        STOP now please\n");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Too many parameters on line 4");
    EXPECT_EQ(messages[0].line, 5);
    EXPECT_EQ(messages[0].column, 9);
    EXPECT_TRUE(messages[0].detail.starts_with("source.asm:5:")) << messages[0].detail;
    EXPECT_FALSE(messages[0].detail.ends_with("\n"));
    EXPECT_EQ(messages[1].text, "No '.end' in input file");
    EXPECT_EQ(messages[1].line, 0);
    EXPECT_EQ(messages[1].column, 0);
    EXPECT_EQ(messages[1].detail, "");
}

TEST(AssemblyMessages, AreListedAsTheDiagnosticsSayThemWhereTheySayAnything) {
    // The error file counts its own way ("on line 2"); the list names the source's line.
    const std::string source =
        ".zem\n    READ\n\n; comment\n    STO first\n    FOO first\n    PRINT\n    STOP\n"
        ".DC first\n.END\n";
    const std::vector<assembly_message> messages = messagesOf(source);
    const std::vector<quorrel::diagnostic> said = quorrel::diagnose_text(source);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_FALSE(said.empty());
    ASSERT_TRUE(messages[0].diagnosed);
    EXPECT_EQ(*messages[0].diagnosed, (diagnosis{6, 5, said[0].text, said[0].hint}));
    EXPECT_EQ(listedText(messages[0]), "Line 6, column 5: " + said[0].text +
                                           (said[0].hint.empty() ? "" : "\nHint: " + said[0].hint));
    EXPECT_EQ(messages[0].shownLine(), 6);
    EXPECT_EQ(messages[0].shownColumn(), 5);

    // A message about the whole source too, where the diagnostics looked for what is missing.
    const std::vector<assembly_message> noHeader = messagesOf("        READ\n.END\n");
    ASSERT_FALSE(noHeader.empty());
    EXPECT_EQ(noHeader[0].line, 0);
    ASSERT_TRUE(noHeader[0].diagnosed);
    EXPECT_EQ(noHeader[0].shownLine(), noHeader[0].diagnosed->line);

    // Without a word from the diagnostics, the error file's.
    assembly_message plain{"cannot write prog.zem: No space left on device", 0, 0, {}, {}};
    EXPECT_EQ(listedText(plain), plain.text);
    EXPECT_EQ(plain.shownLine(), 0);
    plain.diagnosed = diagnosis{3, 0, "what", ""};
    EXPECT_EQ(listedText(plain), "Line 3: what");
}

TEST(AssemblyMessages, WithoutAWordInTheErrorFileTheStageThatFailedIsNamed) {
    const std::vector<assembly_message> messages = assemblyMessages({}, quorrel::stage::get_data);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "get_data failed, program aborted");
    EXPECT_EQ(messages[0].line, 0);
}

}  // namespace
