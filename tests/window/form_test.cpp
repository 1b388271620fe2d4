// The machine form: loading files into the lists, the three update branches, Step and
// Run with their halts as the form shows them, and the counter's mark.

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "resource.h"
#include "window_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives the window of a small decimal computer through its dialogs, menu commands and keys, then
// compares the form with what the document and CPU hold. FormTest starts the window, the tests
// load program lines and inbox values from temporary files, act with step, run or a key, and read
// back form() and messageTexts(). Messages collect in the fixture until clearMessages(), so a test
// that has already provoked some clears them before the action it checks. A halt takes away the
// machine's readiness, so a test that goes on after one has to open a machine file again.
constexpr const char* kNotReady = "You must load or reload the machine file";
constexpr const char* kReloadToDoAgain = "Reload Machine File To Do Again";
constexpr const char* kIncorrectPathText = "You Entered An Incorrect File Name or Path";
constexpr const char* kIllegal = "You Entered An Illegal Number in your input file";
constexpr const char* kCorrect = "Correct your inbox file and reload";

class FormTest : public WindowTest {
  protected:
    // The base fixture has to be set up before start() can use it. ASSERT_TRUE is fatal here, so a
    // window that fails to start skips the test body instead of letting it touch a missing frame.
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(start());
    }

    // Opens the machine file first and the inbox second. An empty inbox string means that no inbox
    // command is sent, which differs from opening an empty inbox file. Messages are not checked
    // here, so a caller that passes an illegal value must clear them itself.
    void load(std::initializer_list<int> program, const std::string& inbox = "") {
        openMachine(machineFile(program));
        if (!inbox.empty()) {
            openInbox(writeFile("inbox.txt", inbox));
        }
        settle();
    }
};

// ---------------------------------------------------------------------------------
// Loading.

struct machine_size_case {
    int lines;
    std::size_t rows;
    // Compared only when rows is above 0, so the empty case can leave it blank.
    const char* lastRow;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
// failure output; without it a struct like this is printed as raw bytes.
void PrintTo(const machine_size_case& c, std::ostream* os) {
    *os << c.lines << " lines";
}

class MachineFileSizes : public FormTest,
                         public ::testing::WithParamInterface<machine_size_case> {};

TEST_P(MachineFileSizes, ListHasOneRowPerLineInMailboxOrder) {
    const auto& param = GetParam();
    openMachine(machineFileOfSize(param.lines, "sized.zem"));
    const form_snapshot shown = form();
    // Fatal, because front() and back() below are undefined on an empty vector.
    ASSERT_EQ(shown.mailboxes.size(), param.rows);
    if (param.rows > 0) {
        EXPECT_EQ(shown.mailboxes.front(), "00 : 000");
        EXPECT_EQ(shown.mailboxes.back(), param.lastRow);
    }
    // Every stored line makes the machine ready; an empty file stores none.
    EXPECT_EQ(cpu().machineReady(), param.lines > 0);
    EXPECT_THAT(messageTexts(), IsEmpty());
}

// The row number is padded to at least two digits and the value to three: 3 lines end at "02 :
// 002", while 120 lines end at "119 : 119". The last case also shows that the list does not stop
// at 100 rows.
INSTANTIATE_TEST_SUITE_P(Window, MachineFileSizes,
                         ::testing::Values(machine_size_case{0, 0, ""},
                                           machine_size_case{3, 3, "02 : 002"},
                                           machine_size_case{100, 100, "99 : 099"},
                                           machine_size_case{120, 120, "119 : 119"}),
                         [](const auto& info) {
                             return "lines" + std::to_string(info.param.lines);
                         });

// All three lines begin with 7, so taking that number as an address would put them in one mailbox.
// They land in 00, 01 and 02 by position instead, and the word after 503 is ignored.
TEST_F(FormTest, MachineRowsPadValuesAndIgnoreTheFirstInteger) {
    openMachine(writeFile("sevens.zem", "7 503 LOAD\n7 5\n7 901\n"));
    EXPECT_THAT(form().mailboxes, ElementsAre("00 : 503", "01 : 005", "02 : 901"));
}

TEST_F(FormTest, EmptyMachineFileLeavesThePreviousListAndReadiness) {
    openMachine(writeFile("three.zem", "0 500\n1 0\n2 0\n"));
    // Mailbox 00 holds 500, which loads from mailbox 00 and does not halt, so a program is under
    // way when the empty file arrives. Still being started afterwards shows that the empty file
    // did not reset it.
    step();
    ASSERT_TRUE(cpu().started());
    openMachine(writeFile("empty.zem", ""));
    // The document emptied its mailboxes but sent no update: the list is stale on purpose.
    EXPECT_EQ(form().mailboxes.size(), 3u);
    EXPECT_TRUE(document().m_mailboxes.empty());
    EXPECT_TRUE(cpu().started());
}

struct inbox_case {
    const char* name;
    std::string content;
    std::vector<std::string> rows;
};

void PrintTo(const inbox_case& c, std::ostream* os) {
    *os << c.name;
}

class InboxFiles : public FormTest, public ::testing::WithParamInterface<inbox_case> {};

TEST_P(InboxFiles, RowsShowEachLegalValueInFileOrder) {
    openInbox(writeFile("inbox.txt", GetParam().content));
    EXPECT_EQ(form().inbox, GetParam().rows);
    EXPECT_THAT(messageTexts(), IsEmpty());
}

// 120 lines running through the legal values from -500 up.
inbox_case longInbox() {
    inbox_case longest{"lines120", "", {}};
    for (int i = 0; i < 120; ++i) {
        // Goes from -500 at i = 0 to 452 at i = 119. It must stay within -500 to 499, since a
        // single illegal value would throw the whole inbox away.
        const int value = i * 8 - 500;
        longest.content += std::to_string(value) + "\n";
        longest.rows.push_back(std::to_string(value));
    }
    return longest;
}

// The "bounds" case has no final line end, yet -500 still counts. In "atoi" a number ends at the
// first character that cannot belong to it, so "12abc" gives 12, and a line without a number,
// blank or not, still makes a row of 0.
INSTANTIATE_TEST_SUITE_P(
    Window, InboxFiles,
    ::testing::Values(inbox_case{"signed", "5\n-7\n0\n", {"5", "-7", "0"}},
                      inbox_case{"bounds", "499\n-500", {"499", "-500"}},
                      inbox_case{"atoi", "12abc\n\nxyz\r\n+3\n", {"12", "0", "0", "3"}},
                      inbox_case{"empty", "", {}}, longInbox()),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, IllegalInboxValueIsReportedOnceAndTheInboxThrownAway) {
    // The nearest values outside the legal range on either side, which runs from -500 to 499.
    for (const char* illegal : {"500", "-501"}) {
        SCOPED_TRACE(illegal);
        clearMessages();
        // The 5 is stored before the bad value is met, so the first box still shows it; 7 and 8
        // come after it and never reach the list.
        openInbox(writeFile("bad.txt", std::string("5\n") + illegal + "\n7\n8\n"));
        ASSERT_THAT(messageTexts(), ElementsAre(kIllegal, kCorrect));
        // Each box shows the list as it stands when it comes up.
        EXPECT_THAT(ui.messages[0].form.inbox, ElementsAre("5"));
        EXPECT_THAT(ui.messages[1].form.inbox, IsEmpty());
        EXPECT_THAT(form().inbox, IsEmpty());
        EXPECT_TRUE(document().m_inbox.empty());
        EXPECT_TRUE(document().m_inboxBad);
    }
}

TEST_F(FormTest, AfterABadInboxReadFindsItEmpty) {
    // The 1 is legal but is discarded along with 900. The machine itself stays ready, so the step
    // gets as far as READ and complains about the inbox, not about the machine file.
    load({901, 0}, "1\n900\n");
    clearMessages();
    step();
    EXPECT_THAT(messageTexts(), ElementsAre("Inbox Is Empty Step Will Halt"));
}

TEST_F(FormTest, BadInboxBranchRunsAgainOnEveryUpdate) {
    openInbox(writeFile("bad.txt", "999\n"));
    clearMessages();
    // Ctrl+N brings on another update without reading a file. The bad state still stands, so the
    // request to correct the file returns, but not the report of the illegal number.
    key(&frame(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_THAT(messageTexts(), ElementsAre(kCorrect));
}

TEST_F(FormTest, MissingFileIsReportedAndOfferedAgainByTheNextDialog) {
    struct command {
        const char* action;
        QStringList filters;
    };
    const command commands[] = {
        {"openMachineFileAction", {"ZEM Files (*.zem)", "All Files (*)"}},
        {"openInboxFileAction", {"Text Files (*.txt)", "All Files (*)"}},
    };
    // Filled lists make the later comparison meaningful: a failed open that cleared them would
    // show up, which it could not do with empty ones.
    load({1, 2, 3}, "4\n");
    const form_snapshot before = form();
    for (const auto& [action, filters] : commands) {
        SCOPED_TRACE(action);
        // Leaves just this command's two dialogs in the record, so that index 1 below is the one
        // opened after the failure.
        ui.dialogs.clear();
        clearMessages();
        const QString missing = dir.filePath(QStringLiteral("no/such/file"));
        ui.answers.push_back(missing);
        triggerAction(action);
        EXPECT_THAT(messageTexts(), ElementsAre(kIncorrectPathText));
        EXPECT_EQ(form().mailboxes, before.mailboxes);
        EXPECT_EQ(form().inbox, before.inbox);
        // No value stands for Cancel. The second dialog is opened only to see which name it
        // offers.
        ui.answers.push_back(std::nullopt);
        triggerAction(action);
        ASSERT_EQ(ui.dialogs.size(), 2u);
        for (const auto& dialog : ui.dialogs) {
            EXPECT_EQ(dialog.title, "Open");
            EXPECT_EQ(dialog.nameFilters, filters);
            EXPECT_FALSE(dialog.mustExist);
        }
        EXPECT_EQ(ui.dialogs[1].initialName, missing);
    }
}

TEST_F(FormTest, CancelStillSetsTheFlagsOfTheCommand) {
    load({0});
    step();  // halts: not ready any more
    openInbox(std::nullopt);
    // The inbox command clears this flag even when its dialog is cancelled, so the next update
    // takes the inbox branch and the halted machine stays halted.
    EXPECT_FALSE(document().m_machineLoaded);
    EXPECT_FALSE(document().m_inboxBad);
    // The inbox branch does not make the machine ready again.
    key(&frame(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(cpu().machineReady());

    openMachine(std::nullopt);
    // The cancelled machine command sets the flag that picks the branch of the next update. Ctrl+N
    // then readies the machine although no file has been read since the halt.
    EXPECT_TRUE(document().m_machineLoaded);
    key(&frame(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(cpu().machineReady());
    EXPECT_EQ(form().mailboxes.size(), 100u);
}

TEST_F(FormTest, InboxLoadNeitherReadiesTheMachineNorRestartsAProgram) {
    openInbox(writeFile("one.txt", "1\n"));
    EXPECT_FALSE(cpu().machineReady());
    load({901, 901, 0}, "1\n");
    step();
    openInbox(writeFile("two.txt", "2\n"));
    step();
    EXPECT_EQ(form().calculatorDisplay, "2");
    // The first step read 1 and moved to mailbox 01, and the second ran the READ there. A restart
    // at mailbox 00 would also display 2, so it is the counter, 2 and not 1, that proves the
    // program went on.
    EXPECT_EQ(form().instructionCounter, "2");
    EXPECT_TRUE(cpu().started());
}

// ---------------------------------------------------------------------------------
// Step and Run as the form shows them.

struct halt_case {
    const char* name;
    std::vector<int> program;
    std::string inbox;
    // Presses of Step, counting the one that halts and any after it.
    int steps;
    std::vector<std::string> messages;
    // The counter field while the first message is up, and afterwards.
    std::string counterDuringMessage;
    std::string counterAfter;
    std::string calculatorAfter;
    std::vector<std::string> outbox;
};

void PrintTo(const halt_case& c, std::ostream* os) {
    *os << c.name;
}

// A 100-line machine file whose first mailboxes hold the program.
std::string machineFileOf(std::vector<int> program) {
    // Fills up with 0, the stop instruction, so a program that runs past its own end halts. A
    // program longer than 100 would be cut.
    program.resize(100, 0);
    std::string content;
    for (std::size_t i = 0; i < program.size(); ++i) {
        content += std::to_string(i) + " " + std::to_string(program[i]) + "\n";
    }
    return content;
}

class StepHalts : public FormTest, public ::testing::WithParamInterface<halt_case> {};

TEST_P(StepHalts, MessagesAndFieldsAsShown) {
    const auto& param = GetParam();
    openMachine(writeFile("halt.zem", machineFileOf(param.program)));
    if (!param.inbox.empty()) {
        openInbox(writeFile("halt.txt", param.inbox));
    }
    step(param.steps);
    // Fatal, since front() below needs a message; every case lists at least one.
    ASSERT_EQ(messageTexts(), param.messages);
    EXPECT_EQ(ui.messages.front().form.instructionCounter, param.counterDuringMessage);
    const form_snapshot shown = form();
    EXPECT_EQ(shown.instructionCounter, param.counterAfter);
    EXPECT_EQ(shown.calculatorDisplay, param.calculatorAfter);
    EXPECT_EQ(shown.outbox, param.outbox);
    EXPECT_FALSE(cpu().machineReady());
}

// On an error the counter has already moved on while the message is up and is put back afterwards:
// in "overflow" 499 + 1 exceeds 499 at mailbox 01, so it shows 2, then 1. A stop leaves it in
// place, as at 8 after four READ and PRINT pairs. In "stopAtZero" the second press finds the
// machine no longer ready and adds one message. The display and the outbox write negatives
// differently: -500 is displayed as 500 but printed as -500.
INSTANTIATE_TEST_SUITE_P(
    Window, StepHalts,
    ::testing::Values(
        halt_case{"stopAtZero",
                  {0},
                  "",
                  2,
                  {"Program Done", "Machine File Should Be Reloaded", kNotReady},
                  "0",
                  "0",
                  "0",
                  {}},
        halt_case{
            "invalid001", {1}, "", 1, {"Invalid Instruction Step Will Halt"}, "1", "0", "0", {}},
        halt_case{
            "invalid900", {900}, "", 1, {"Invalid Instruction Step Will Halt"}, "1", "0", "0", {}},
        halt_case{
            "invalid903", {903}, "", 1, {"Invalid Instruction Step Will Halt"}, "1", "0", "0", {}},
        halt_case{"invalidNegative",
                  {-1},
                  "",
                  1,
                  {"Invalid Instruction Step Will Halt"},
                  "1",
                  "0",
                  "0",
                  {}},
        halt_case{
            "inboxEmpty", {901, 901}, "3", 2, {"Inbox Is Empty Step Will Halt"}, "2", "1", "3", {}},
        // LOAD 10 (499), ADD 11 (1): the display keeps 499.
        halt_case{"overflow",
                  {510, 111, 0, 0, 0, 0, 0, 0, 0, 0, 499, 1},
                  "",
                  2,
                  {"Calculator Overflow Step Will Halt"},
                  "2",
                  "1",
                  "499",
                  {}},
        halt_case{"printThenStop",
                  {901, 902, 901, 902, 901, 902, 901, 902, 0},
                  "-1\n42\n0\n-500\n",
                  9,
                  {"Program Done", "Machine File Should Be Reloaded"},
                  "8",
                  "8",
                  "500",
                  {"-001", "042", "000", "-500"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, ReadShowsTheThreeDigitValueAndDropsTheInboxRow) {
    load({901, 0}, "-1\n5\n");
    step();
    const form_snapshot shown = form();
    // A negative value is displayed as its complement to 1000: 1000 - 1 = 999. The lights tell it
    // from a positive number, and both are off here.
    EXPECT_EQ(shown.calculatorDisplay, "999");
    EXPECT_FALSE(shown.zeroLight);
    EXPECT_FALSE(shown.positiveLight);
    EXPECT_THAT(shown.inbox, ElementsAre("5"));
    EXPECT_EQ(shown.instructionCounter, "1");
}

// The only instruction executed is the stop, which calculates nothing, so the fields show what the
// start itself set. Zero counts as positive, hence both lights are on.
TEST_F(FormTest, StartOfAProgramResetsFieldsAndLights) {
    load({0});
    step();
    const form_snapshot shown = form();
    EXPECT_EQ(shown.calculatorDisplay, "0");
    EXPECT_TRUE(shown.zeroLight);
    EXPECT_TRUE(shown.positiveLight);
}

TEST_F(FormTest, StoreRewritesTheMailboxRow) {
    // 312 stores the display in mailbox 12, which is past the program's own three lines.
    load({901, 312, 0}, "7\n");
    step(2);
    EXPECT_EQ(form().mailboxes.at(12), "12 : 007");
}

struct run_case {
    const char* name;
    std::vector<int> program;
    std::string inbox;
    std::vector<std::string> messages;
    std::string counterAfter;
};

void PrintTo(const run_case& c, std::ostream* os) {
    *os << c.name;
}

class RunHalts : public FormTest, public ::testing::WithParamInterface<run_case> {};

TEST_P(RunHalts, EveryPressEndsWithTheReloadMessage) {
    const auto& param = GetParam();
    // An empty program means that no machine file is opened at all, which is how the "notReady"
    // case gets a machine that was never loaded.
    if (!param.program.empty()) {
        openMachine(writeFile("run.zem", machineFileOf(param.program)));
    }
    if (!param.inbox.empty()) {
        openInbox(writeFile("run.txt", param.inbox));
    }
    run();
    EXPECT_EQ(messageTexts(), param.messages);
    EXPECT_EQ(form().instructionCounter, param.counterAfter);
    EXPECT_FALSE(cpu().machineReady());
}

// Run words its halts with "Program" where Step says "Step", and adds the reload message even when
// it could not begin. The counter ends on the instruction that halted: in "invalid" 500 at mailbox
// 00 is carried out and 903 at 01 is refused, so it shows 1.
INSTANTIATE_TEST_SUITE_P(
    Window, RunHalts,
    ::testing::Values(
        run_case{"notReady", {}, "", {kNotReady, kReloadToDoAgain}, "0"},
        run_case{"programDone", {901, 902, 0}, "5", {"Program Done", kReloadToDoAgain}, "2"},
        run_case{"invalid",
                 {500, 903},
                 "",
                 {"Invalid Instruction Program Will Halt", kReloadToDoAgain},
                 "1"},
        run_case{"overflow",
                 {510, 111, 0, 0, 0, 0, 0, 0, 0, 0, 499, 1},
                 "",
                 {"Calculator Overflow Program Will Halt", kReloadToDoAgain},
                 "1"},
        run_case{"inboxEmpty",
                 {901, 901},
                 "3",
                 {"Inbox Is Empty Program Will Halt", kReloadToDoAgain},
                 "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, SecondRunWithoutReloadOnlyComplains) {
    load({0});
    run();
    clearMessages();
    run();
    EXPECT_THAT(messageTexts(), ElementsAre(kNotReady, kReloadToDoAgain));
}

TEST_F(FormTest, EachRunShowsOnlyItsOwnOutbox) {
    load({901, 902, 0}, "1\n2\n");
    run();
    ASSERT_THAT(form().outbox, ElementsAre("001"));
    // Only the machine file is loaded again. The inbox keeps its unread 2, which the second run
    // takes.
    openMachine(machineFile({901, 902, 0}));
    run();
    EXPECT_THAT(form().outbox, ElementsAre("002"));
}

TEST_F(FormTest, MessageBoxSeesTheFormAsTheProgramLeftIt) {
    load({901, 310, 902, 0}, "7\n");
    run();
    ASSERT_THAT(messageTexts(), ElementsAre("Program Done", kReloadToDoAgain));
    // This snapshot was taken while the first box was up, so it proves that the lists and fields
    // were refreshed before the message and not after it was closed.
    const form_snapshot& atDone = ui.messages.front().form;
    EXPECT_EQ(atDone.mailboxes.at(10), "10 : 007");
    EXPECT_THAT(atDone.outbox, ElementsAre("007"));
    EXPECT_THAT(atDone.inbox, IsEmpty());
    EXPECT_EQ(atDone.instructionCounter, "3");
    EXPECT_EQ(atDone.calculatorDisplay, "7");
    EXPECT_THAT(atDone.marked, ElementsAre(3));
}

TEST_F(FormTest, HaltedRunStaysVisibleUntilTheNextStart) {
    load({901, 902, 0}, "5\n");
    run();
    openMachine(machineFile({0}));
    form_snapshot shown = form();
    // Loading a new program leaves the old results on the form; the step further down clears them,
    // because it starts the program.
    EXPECT_THAT(shown.outbox, ElementsAre("005"));
    EXPECT_EQ(shown.calculatorDisplay, "5");
    EXPECT_EQ(shown.instructionCounter, "2");
    clearMessages();
    step();
    shown = form();
    EXPECT_THAT(shown.outbox, IsEmpty());
    EXPECT_EQ(shown.calculatorDisplay, "0");
    EXPECT_EQ(shown.instructionCounter, "0");
}

TEST_F(FormTest, ReloadMidProgramStartsAgainAtMailboxZero) {
    load({901, 902, 901, 902, 0}, "1\n2\n3\n");
    step(2);
    ASSERT_THAT(form().outbox, ElementsAre("001"));
    openMachine(machineFile({901, 902, 901, 902, 0}));
    step();
    const form_snapshot shown = form();
    // Going on from where it was would have given 3. The restarted program reads again at mailbox
    // 00 and takes 2, because the reload gave back neither the 1 already read nor emptied the rest
    // of the inbox.
    EXPECT_EQ(shown.instructionCounter, "1");
    EXPECT_EQ(shown.calculatorDisplay, "2");
    EXPECT_THAT(shown.outbox, IsEmpty());
    EXPECT_THAT(shown.inbox, ElementsAre("3"));
}

TEST_F(FormTest, InstructionLimitEndsARunawayRun) {
    // The window from SetUp was started without this limit, so it is closed before another is
    // started with it.
    app.reset();
    command_line_info commandLine;
    commandLine.maxSteps = 50;
    ASSERT_TRUE(start(commandLine));
    // 600 jumps to mailbox 00, which is this same instruction, so nothing but the limit can end
    // the run.
    load({600});
    run();
    EXPECT_THAT(messageTexts(),
                ElementsAre("Instruction Limit Of 50 Reached Program Will Halt", kReloadToDoAgain));
    EXPECT_FALSE(cpu().machineReady());
}

// ---------------------------------------------------------------------------------
// What the user does to the form stays on the screen only.

TEST_F(FormTest, HandEditsChangeNothingInTheMachine) {
    load({901, 0}, "5\n");
    auto* zero = control<QCheckBox>("zeroLight");
    auto* display = control<QLineEdit>("calculatorDisplay");
    // Puts the box in a known state first, so that the click is certain to switch it on.
    zero->setChecked(false);
    QTest::mouseClick(zero, Qt::LeftButton);
    display->setFocus();
    // With the old text selected, the typed digits replace it instead of being added to it.
    display->selectAll();
    QTest::keyClicks(display, "123");
    ASSERT_TRUE(zero->isChecked());
    ASSERT_EQ(display->text(), "123");
    step();
    const form_snapshot shown = form();
    EXPECT_EQ(shown.calculatorDisplay, "5");
    // Reading 5 has to switch this off. A light still on would be the user's click surviving the
    // step.
    EXPECT_FALSE(shown.zeroLight);
    EXPECT_TRUE(shown.positiveLight);
    EXPECT_EQ(cpu().calc().m_accumulator, 5);
}

TEST_F(FormTest, OnlyTheMachineMovesTheCounterMark) {
    load({901, 902, 901, 902, 310, 0}, "1\n2\n");
    EXPECT_THAT(form().marked, ElementsAre(0));
    step(3);
    EXPECT_THAT(form().marked, ElementsAre(3));

    // A click and an arrow key move the user's selection, not the mark.
    auto* list = control<list_box_control>("mailboxList");
    // The click selects row 1 and the Down key moves to row 2, away from the mark on row 3, so
    // that selection and mark can be told apart.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(1).center());
    list->setFocus();
    key(list, Qt::Key_Down, Qt::NoModifier);
    form_snapshot shown = form();
    EXPECT_THAT(shown.selected, ElementsAre(2));
    EXPECT_THAT(shown.marked, ElementsAre(3));
    EXPECT_EQ(cpu().counter(), 3);

    step();  // PRINT
    shown = form();
    EXPECT_THAT(shown.marked, ElementsAre(4));
    EXPECT_THAT(shown.selected, ElementsAre(2));

    step();  // STO 10 empties and refills the list, which takes the selection with it
    shown = form();
    EXPECT_THAT(shown.marked, ElementsAre(5));
    EXPECT_THAT(shown.selected, IsEmpty());
    step();  // STOP: the counter names its mailbox again
    EXPECT_THAT(form().marked, ElementsAre(5));
}

TEST_F(FormTest, CounterBeyondTheListMarksNothing) {
    // The single instruction jumps to its own mailbox, so the counter stays on the one row there
    // is and the mark has a place to stand. The second file, a READ, moves the counter past that
    // row.
    openMachine(writeFile("short.zem", "0 600\n"));
    step();
    EXPECT_THAT(form().marked, ElementsAre(0));
    openMachine(writeFile("short2.zem", "0 901\n"));
    openInbox(writeFile("in.txt", "1\n"));
    step();
    // The counter now names mailbox 01, which the file did not load.
    EXPECT_EQ(form().instructionCounter, "1");
    EXPECT_THAT(form().marked, IsEmpty());
}

}  // namespace
