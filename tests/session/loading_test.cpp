// What is loaded and what follows from it, without a front end: the files line, the
// source beside the machine file, the breakpoints that go with another program, the
// document's update, and Reassemble and Reload with its reload rules.

#include <chrono>
#include <filesystem>

#include "session_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads two numbers and prints their sum; READ is on line 3.
constexpr const char* kSum =
    "; sum\n.zem\n        READ\n        STO first\n        READ\n        ADD first\n"
    "        PRINT\n        STOP\n.DC first\n.END\n";
// Prints its one inbox value twice.
constexpr const char* kTwice =
    ".zem\n        READ\n        PRINT\n        PRINT\n        STOP\n.END\n";

std::string machineText(const std::vector<int>& values) {
    return test_support::machineFileText(values);
}

TEST_F(SessionTest, FilesLineNamesWhatTheFileCommandsLoaded) {
    struct load_step {
        const char* what;
        std::function<void()> load;
        const char* files;
    };
    // The steps run in order on one session, so each expected line keeps what the earlier steps
    // loaded. A cancelled dialog and a path that names no file leave the line as it was, while an
    // empty or illegal file replaces its own half and leaves the other half alone.
    const load_step steps[] = {
        {"a machine file",
         [&] {
             openMachine(writeFile("sum.zem", machineText({901, 0})));
         },
         "sum.zem: 2 mailboxes"},
        {"an inbox file", [&] { openInbox(writeFile("sum.inbox.txt", "1\n2\n")); },
         "sum.zem: 2 mailboxes \u00b7 sum.inbox.txt: 2 values"},
        {"a cancelled dialog", [&] { openInbox(std::nullopt); },
         "sum.zem: 2 mailboxes \u00b7 sum.inbox.txt: 2 values"},
        {"a path that names no file", [&] { openMachine((dir / "gone.zem").string()); },
         "sum.zem: 2 mailboxes \u00b7 sum.inbox.txt: 2 values"},
        {"an empty machine file", [&] { openMachine(writeFile("empty.zem", "")); },
         "empty.zem: empty, nothing loaded \u00b7 sum.inbox.txt: 2 values"},
        {"an empty inbox file", [&] { openInbox(writeFile("none.txt", "")); },
         "empty.zem: empty, nothing loaded \u00b7 none.txt: 0 values"},
        {"a one-value inbox file", [&] { openInbox(writeFile("one.txt", "7\n")); },
         "empty.zem: empty, nothing loaded \u00b7 one.txt: 1 value"},
        {"an illegal inbox", [&] { openInbox(writeFile("bad.txt", "1\n900\n")); },
         "empty.zem: empty, nothing loaded \u00b7 bad.txt: illegal number, nothing loaded"},
        {"the framework's Open",
         [&] {
             // This way in asks no dialog: the document takes the loaded file, then the session
             // gets its initial update and the path. The inbox half still comes from the bad.txt
             // of the step before.
             const std::string path = writeFile("opened.zem", machineText({0}));
             document.openLoadedMachineFile(loadFile(path, file_kind::machine));
             session.initialUpdate();
             session.machineFileOpened(path);
         },
         "opened.zem: 1 mailbox \u00b7 bad.txt: illegal number, nothing loaded"},
    };
    for (const auto& [what, load, files] : steps) {
        SCOPED_TRACE(what);
        load();
        EXPECT_EQ(view.files, files);
    }
}

TEST_F(SessionTest, DocumentUpdatesMakeTheMachineReadyOrThrowABadInboxAway) {
    openMachine(writeFile("prog.zem", machineText({902, 902, 0})));
    EXPECT_GT(view.mailboxRefreshes, 0);
    EXPECT_TRUE(session.cpu().machineReady());
    EXPECT_TRUE(view.states.isEnabled(session_command::continueRun));
    // One step is enough to have a program under way, which the inbox load below must not end.
    session.pressStep();
    ASSERT_TRUE(session.cpu().started());

    // An inbox load leaves the program under way; an illegal value throws the inbox away
    // and says so once.
    const int refreshes = view.inboxRefreshes;
    // The 5 before the illegal 900 and the 6 and 7 after it go too: the whole inbox is empty, not
    // cut off at the bad value.
    openInbox(writeFile("bad.txt", "5\n900\n6\n7\n"));
    EXPECT_TRUE(session.cpu().started());
    EXPECT_THAT(document.m_inbox, IsEmpty());
    EXPECT_GT(view.inboxRefreshes, refreshes);
    EXPECT_THAT(view.messages, ElementsAre("You Entered An Illegal Number in your input file",
                                           "Correct your inbox file and reload"));
    // A new load of the machine file abandons it.
    openMachine(writeFile("prog.zem", machineText({902, 902, 0})));
    // The file has the same name and the same values as the first, so it is the load itself that
    // ends the run.
    EXPECT_FALSE(session.cpu().started());
}

TEST_F(SessionTest, ANewLoadClearsTheMarksOfTheLastProgramButAnEmptyFileKeepsThem) {
    // Mailbox 00 holds 510 and mailbox 10 holds 5. The step has to mark the calculator as changed,
    // so that there is a mark to lose.
    const std::string load =
        writeFile("load.zem", machineText({510, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}));
    const std::string empty = writeFile("empty.zem", "");
    openMachine(load);
    session.pressStep();
    ASSERT_TRUE(view.changes.calculator);
    // An empty file loads nothing, so the mark of the last step still belongs to the program in
    // the machine.
    openMachine(empty);
    EXPECT_TRUE(view.changes.calculator);
    openMachine(load);
    EXPECT_EQ(view.changes, change_record{});

    // No inbox was loaded, so the 901 in mailbox 00 halts on its first step. The halt's text
    // follows the same rule as the marks: an empty file keeps it and a real load clears it.
    openMachine(writeFile("read.zem", machineText({901})));
    session.pressStep();
    ASSERT_EQ(view.status, "Inbox empty at mailbox 00");
    openMachine(empty);
    EXPECT_EQ(view.status, "Inbox empty at mailbox 00");
    openMachine(load);
    EXPECT_EQ(view.status, "");
}

TEST_F(SessionTest, BreakpointsStayWithTheirFileThroughAReloadAndGoWithAnother) {
    const std::string countdown =
        writeFile("countdown.zem", machineText({901, 902, 205, 801, 0, 1}));
    openMachine(countdown);
    session.toggleBreakpointAt(4);
    openMachine(countdown);
    EXPECT_THAT(view.breakpoints, ElementsAre(4));
    // The same file by another way of writing its path.
    openMachine((dir / "." / "countdown.zem").string());
    // The extra "." makes the two strings differ, so the paths cannot be compared as plain text.
    EXPECT_THAT(view.breakpoints, ElementsAre(4));
    openMachine(writeFile("other.zem", machineText({0})));
    EXPECT_THAT(view.breakpoints, IsEmpty());
    EXPECT_FALSE(view.states.isEnabled(session_command::clearBreakpoints));
}

TEST_F(SessionTest, TheSourceBesideTheMachineFileIsShownWithTheMailboxOfEachLine) {
    openMachine(writeFile("nosource.zem", machineText({0})));
    EXPECT_FALSE(view.source);
    EXPECT_FALSE(enabled(session_command::reassemble));

    // Another .asm in the same folder must not be taken: the source goes by the machine file's own
    // name, sum.zem to sum.asm.
    writeFile("crlf.asm", "");
    const std::string machine = assembledSource("sum", kSum);
    openMachine(machine);
    ASSERT_TRUE(view.source);
    EXPECT_EQ(view.source->name, "sum.asm");
    EXPECT_EQ(view.source->path, (dir / "sum.asm").string());
    EXPECT_EQ(view.source->text + "\n", kSum);
    EXPECT_THAT(view.source->lineMailboxes, ElementsAre(-1, -1, 0, 1, 2, 3, 4, 5, 6, -1));
    EXPECT_EQ(view.currentLine, 3);
    EXPECT_FALSE(view.sourceNewer);
    EXPECT_TRUE(enabled(session_command::reassemble));

    // Without its source the program's lines are gone.
    std::filesystem::remove(dir / "sum.asm");
    openMachine(machine);
    EXPECT_FALSE(view.source);
    EXPECT_EQ(view.currentLine, 0);
    EXPECT_FALSE(enabled(session_command::reassemble));
}

TEST_F(SessionTest, SaysWhenTheSourceIsNewerThanTheMachineFile) {
    const std::string machine = assembledSource("sum", kSum);
    // The times are set from the machine file's own time, so the result does not hang on how fast
    // the test writes its files.
    const auto made = std::filesystem::last_write_time(machine);
    std::filesystem::last_write_time(dir / "sum.asm", made + std::chrono::seconds(60));
    openMachine(machine);
    EXPECT_TRUE(view.sourceNewer);
    // Within the same millisecond it is not newer.
    std::filesystem::last_write_time(dir / "sum.asm", made + std::chrono::microseconds(10));
    // Ten microseconds can cross into the next millisecond: 5.995 ms becomes 6.005 ms, which
    // floors to 6 and not 5. The check runs only when both times fall in the same one.
    if (std::chrono::floor<std::chrono::milliseconds>(made.time_since_epoch()) ==
        std::chrono::floor<std::chrono::milliseconds>(
            (made + std::chrono::microseconds(10)).time_since_epoch())) {
        // Has the session compare the times again without a new load of the machine file.
        session.sourceFileChanged();
        EXPECT_FALSE(view.sourceNewer);
    }
    std::filesystem::last_write_time(dir / "sum.asm", made - std::chrono::seconds(60));
    session.sourceFileChanged();
    EXPECT_FALSE(view.sourceNewer);
}

// Files saved by an editor that begins them with a byte-order mark load as without it:
// the mark is no part of a value, of the header line or of the source panel's first line.
TEST_F(SessionTest, FilesThatBeginWithAByteOrderMarkLoadAsWithout) {
    const std::string mark = "\xEF\xBB\xBF";
    // Starts with its header, which the mark would hide.
    const std::string source = kTwice;
    openMachine(writeFile("marked.zem", mark + machineText({901, 902, 0})));
    EXPECT_THAT(document.m_mailboxes, ElementsAre(901, 902, 0));
    openInbox(writeFile("marked.txt", mark + "42\n"));
    EXPECT_THAT(document.m_inbox, ElementsAre(42));
    // With the mark taken off nothing is left, which is read as an inbox of 0 values and not as an
    // illegal one.
    openInbox(writeFile("only_mark.txt", mark));
    EXPECT_THAT(document.m_inbox, IsEmpty());
    EXPECT_EQ(view.files, "marked.zem: 3 mailboxes \u00b7 only_mark.txt: 0 values");

    const std::string machine = assembledSource("prog", mark + source);
    openMachine(machine);
    ASSERT_TRUE(view.source);
    EXPECT_EQ(view.source->text + "\n", source);
    EXPECT_THAT(view.source->lineMailboxes, ElementsAre(-1, 0, 1, 2, 3, -1));
    EXPECT_EQ(document.m_mailboxes.at(0), 901);

    writeFile("prog.asm", mark + source);
    session.execute(session_command::reassemble);
    EXPECT_EQ(view.status, "prog.asm assembled and reloaded");
    // The file written from the marked source has to match, byte for byte, what the unmarked one
    // gives.
    EXPECT_EQ(test_support::readFile(machine),
              quorrel::assemble_in_memory(source).machine_file_text);
}

// ---------------------------------------------------------------------------------
// Reassemble and Reload.

TEST_F(SessionTest, ReassembleWritesQuorrelsFilesAndReloadsMachineThenInbox) {
    const std::string machine = assembledSource("prog", kSum);
    openMachine(machine);
    openInbox(writeFile("prog.txt", "5\n6\n"));
    // Two steps put the program under way with one value read, so that the reload has something to
    // reset.
    session.pressStep();
    session.pressStep();
    // Drops the two dialogs of the opens above. No answers are left either, so a dialog during
    // Reassemble would fail the test by itself.
    view.dialogs.clear();

    writeFile("prog.asm", kTwice);
    session.execute(session_command::reassemble);
    const quorrel::memory_result expected = quorrel::assemble_in_memory(kTwice);
    EXPECT_EQ(test_support::readFile(machine), expected.machine_file_text);
    EXPECT_EQ(test_support::readFile(dir / "prog.dbg"), expected.listing_text);
    EXPECT_EQ(test_support::readFile(dir / "prog.err"), "");
    // Both files read again, in that order, without a dialog or a message.
    EXPECT_THAT(view.dialogs, IsEmpty());
    EXPECT_THAT(view.messages, IsEmpty());
    // Mailbox 1 tells the programs apart: kSum has its STO there, kTwice its first PRINT, which is
    // 902.
    EXPECT_EQ(document.m_mailboxes.at(1), 902);
    EXPECT_THAT(document.m_inbox, ElementsAre(5, 6));
    EXPECT_EQ(document.m_machinePath, machine);
    EXPECT_TRUE(session.cpu().machineReady());
    EXPECT_FALSE(session.cpu().started());
    ASSERT_TRUE(view.source);
    EXPECT_EQ(view.source->text + "\n", kTwice);
    EXPECT_EQ(view.status, "prog.asm assembled and reloaded");
    EXPECT_EQ(view.files, "prog.zem: 100 mailboxes \u00b7 prog.txt: 2 values");
    // The tests run on it too.
    EXPECT_EQ(session.chosenMachine(), machine);
}

TEST_F(SessionTest, AfterReassemblyTheCounterAndRunningLineShowWhereTheNextStepStarts) {
    openMachine(assembledSource("prog", kSum));
    openInbox(writeFile("prog.txt", "5\n6\n"));
    session.pressStep();
    session.pressStep();
    ASSERT_EQ(view.form.m_instructionCounter, 2);
    ASSERT_EQ(view.currentLine, 5);

    writeFile("prog.asm", kTwice);
    session.execute(session_command::reassemble);
    EXPECT_EQ(view.form.m_instructionCounter, 0);
    EXPECT_EQ(view.currentLine, 2);
    session.pressStep();
    EXPECT_EQ(view.form.m_instructionCounter, 1);
    EXPECT_EQ(view.currentLine, 3);

    // After a halt too: Program done leaves the counter on the STOP.
    for (int i = 0; i < 3; ++i) {
        session.pressStep();
    }
    ASSERT_EQ(view.status, "Program done at line 5: STOP");
    // The source has not changed since, and the command still reloads and rewinds the counter.
    session.execute(session_command::reassemble);
    EXPECT_EQ(view.form.m_instructionCounter, 0);
    EXPECT_EQ(view.currentLine, 2);
}

TEST_F(SessionTest, FailedReassemblyLoadsNothingAndListsTheErrorFile) {
    const std::string machine = assembledSource("prog", kSum);
    openMachine(machine);
    openInbox(writeFile("prog.txt", "5\n"));
    session.pressStep();
    const mailbox_array before = document.m_mailboxes;
    const std::string files = view.files;

    // Line 5 has a word too many, and the terminator is missing.
    const std::string broken = ".zem\n        READ\n        PRINT\n\n        STOP now please\n";
    writeFile("prog.asm", broken);
    session.execute(session_command::reassemble);
    EXPECT_THAT(view.messages, IsEmpty());
    EXPECT_EQ(document.m_mailboxes, before);
    EXPECT_TRUE(session.cpu().started());
    EXPECT_EQ(view.files, files);
    EXPECT_EQ(view.status, "prog.asm did not assemble; nothing was loaded");
    EXPECT_EQ(view.assemblyHeading,
              "prog.asm did not assemble; nothing was loaded. The assembler says:");
    ASSERT_EQ(view.assemblyMessages.size(), 2u);
    EXPECT_EQ(view.assemblyMessages[0].text, "Too many parameters on line 4");
    EXPECT_EQ(view.assemblyMessages[0].line, 5);
    EXPECT_EQ(view.assemblyMessages[1].text, "No '.end' in input file");
    // The source that failed is shown, but none of its lines is the loaded program's.
    ASSERT_TRUE(view.source);
    EXPECT_EQ(view.source->text + "\n", broken);
    EXPECT_THAT(view.source->lineMailboxes, IsEmpty());
    EXPECT_EQ(view.currentLine, 0);
    // The old program can still be stepped, and a step that ends without a halt clears the failure
    // from the status line.
    session.pressStep();
    EXPECT_EQ(view.status, "");

    // Once the source is right, the messages go and the program loads.
    writeFile("prog.asm", kTwice);
    session.execute(session_command::reassemble);
    EXPECT_FALSE(view.assemblyHeading);
    EXPECT_EQ(document.m_mailboxes.at(1), 902);
}

TEST_F(SessionTest, ACasesInboxStaysThroughReassemblyUntilAnInboxFileIsRead) {
    const std::string machine = assembledSource("prog", kSum);
    openMachine(machine);
    openInbox(writeFile("prog.txt", "5\n6\n7\n"));
    session.loadTestCase(caseOf("small", {2, 2}).front());
    EXPECT_EQ(view.files, "prog.zem: 100 mailboxes \u00b7 case small: 2 values");
    EXPECT_THAT(document.m_inbox, ElementsAre(2, 2));

    // Reads the machine file again but not prog.txt, which would bring back 5, 6 and 7.
    session.execute(session_command::reassemble);
    EXPECT_THAT(document.m_inbox, ElementsAre(2, 2));
    EXPECT_EQ(view.files, "prog.zem: 100 mailboxes \u00b7 case small: 2 values");

    // Choosing the file by hand makes it the inbox's origin again, so the next Reassemble reads
    // it.
    openInbox(writeFile("prog.txt", "5\n6\n7\n"));
    session.execute(session_command::reassemble);
    EXPECT_THAT(document.m_inbox, ElementsAre(5, 6, 7));
    EXPECT_EQ(view.files, "prog.zem: 100 mailboxes \u00b7 prog.txt: 3 values");
}

TEST_F(SessionTest, ReassembleWithoutAnInboxReadsOnlyTheMachineFile) {
    openMachine(assembledSource("prog", kTwice));
    session.execute(session_command::reassemble);
    // The one dialog is that of openMachine. Reassemble adds none: with no inbox file loaded it
    // leaves the inbox alone and does not ask for one.
    EXPECT_THAT(view.dialogs, ElementsAre(std::pair<std::string, std::string>(kMachineFileFilter,
                                                                              std::string())));
    EXPECT_EQ(view.files, "prog.zem: 100 mailboxes");
    EXPECT_EQ(view.status, "prog.asm assembled and reloaded");
}

}  // namespace
