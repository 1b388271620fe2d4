// The Debug menu's machine commands through the window: Continue after Steps, breakpoints
// in a loop, Step Back across a READ, a PRINT and a halt back to the load, the changes
// shown after each action, the source's current line, Animate's Pause and breakpoints, and
// a long Run, which only Stop stops, continued to the same end as an uninterrupted one.

#include <QAbstractButton>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QTextBlock>

#include <limits>

#include "framework/change_marks.h"
#include "resource.h"
#include "row_format.h"
#include "source_panel.h"
#include "window_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr const char* kReloadToDoAgain = "Reload Machine File To Do Again";

// countdown: prints n, n-1, ... 0. The loop's PRINT is mailbox 01, on line 4.
constexpr const char* kCountdown =
    ".zem\n"
    "        READ\n"
    ".loop   PRINT\n"
    "        SUB one\n"
    "        BP loop\n"
    "        STOP\n"
    ".DC one 1\n"
    ".END\n";

// The same program as Quorrel assembles it: READ, PRINT, SUB 05, BP 01, STOP, 1.
const std::initializer_list<int> kCountdownValues = {901, 902, 205, 801, 0, 1};

// Three loops inside each other: some 200 million instructions, then PRINT and STOP.
constexpr const char* kLong =
    ".zem\n"
    ".outer  LOAD a\n"
    "        BZ done\n"
    "        SUB one\n"
    "        STO a\n"
    "        LOAD big\n"
    "        STO b\n"
    ".middle LOAD b\n"
    "        BZ outer\n"
    "        SUB one\n"
    "        STO b\n"
    "        LOAD big\n"
    "        STO c\n"
    ".inner  LOAD c\n"
    "        BZ middle\n"
    "        SUB one\n"
    "        STO c\n"
    "        B inner\n"
    ".done   PRINT\n"
    "        STOP\n"
    ".DC a 160\n"
    ".DC b 0\n"
    ".DC c 0\n"
    ".DC big 499\n"
    ".DC one 1\n"
    ".END\n";

class DebuggerTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(start());
    }

    debug_session& debugger() const { return frame().session(); }
    source_view& source() const { return frame().sourcePanel().view(); }

    void load(const char* name, const char* program, const std::string& inbox) {
        openMachine(assembledSource(QString::fromUtf8(name), program));
        if (!inbox.empty()) {
            openInbox(writeFile(QString::fromUtf8(name) + QStringLiteral(".txt"), inbox));
        }
        settle();
    }

    void command(const char* action) {
        settle();
        triggerAction(action);
        settle();
    }

    // Until a run in slices or an animation has ended.
    void waitUntilIdle(int limitMs = 60'000) {
        for (int waited = 0; debugger().mode() != session_mode::idle && waited < limitMs;
             waited += 5) {
            QTest::qWait(5);
        }
        ASSERT_EQ(debugger().mode(), session_mode::idle);
        settle();
    }

    std::vector<int> changedRows() const {
        return control<list_box_control>("mailboxList")->changedRows();
    }
    std::vector<int> breakpointRows() const {
        return control<list_box_control>("mailboxList")->flaggedRows();
    }
    bool calculatorChanged() const { return showsChanged(*control<QWidget>("calculatorDisplay")); }
};

// ---------------------------------------------------------------------------------
// Continue and breakpoints.

TEST_F(DebuggerTest, ContinueAfterStepsEndsAsRunDoes) {
    openMachine(machineFile(kCountdownValues));
    openInbox(writeFile("in.txt", "2\n"));
    step(2);  // READ, PRINT
    ASSERT_THAT(form().outbox, ElementsAre("002"));
    key(&frame(), Qt::Key_F5, Qt::NoModifier);
    settle();
    EXPECT_THAT(messageTexts(), ElementsAre("Program Done", kReloadToDoAgain));
    const form_snapshot continued = form();
    EXPECT_THAT(continued.outbox, ElementsAre("002", "001", "000"));
    EXPECT_FALSE(cpu().machineReady());
    EXPECT_EQ(statusMessage(), "Program done at mailbox 04");

    // The same program run at one press ends the same way.
    clearMessages();
    openMachine(machineFile(kCountdownValues));
    openInbox(writeFile("in.txt", "2\n"));
    run();
    EXPECT_THAT(messageTexts(), ElementsAre("Program Done", kReloadToDoAgain));
    const form_snapshot ran = form();
    EXPECT_EQ(ran.outbox, continued.outbox);
    EXPECT_EQ(ran.mailboxes, continued.mailboxes);
    EXPECT_EQ(ran.instructionCounter, continued.instructionCounter);
    EXPECT_EQ(ran.calculatorDisplay, continued.calculatorDisplay);
}

TEST_F(DebuggerTest, BreakpointInsideALoopStopsBeforeItEveryTimeRound) {
    openMachine(machineFile(kCountdownValues));
    openInbox(writeFile("in.txt", "2\n"));
    // The row is chosen, then F9: the row shows the dot.
    auto* list = control<list_box_control>("mailboxList");
    list->setCurrentRow(1);
    key(&frame(), Qt::Key_F9, Qt::NoModifier);
    settle();
    EXPECT_THAT(breakpointRows(), ElementsAre(1));

    // Each Continue stops before the PRINT, with no box, the machine still ready.
    const std::vector<std::vector<std::string>> outboxes = {{}, {"002"}, {"002", "001"}};
    for (const auto& expected : outboxes) {
        SCOPED_TRACE(expected.size());
        command("continueAction");
        EXPECT_THAT(messageTexts(), IsEmpty());
        EXPECT_EQ(form().outbox, expected);
        EXPECT_EQ(cpu().counter(), 1);
        EXPECT_TRUE(cpu().machineReady());
        EXPECT_EQ(statusMessage(), "Stopped before mailbox 01");
        EXPECT_THAT(form().marked, ElementsAre(1));
    }
    // A double-click on the row takes the breakpoint away; the program runs to its end.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(1).center());
    EXPECT_THAT(breakpointRows(), IsEmpty());
    command("continueAction");
    EXPECT_THAT(form().outbox, ElementsAre("002", "001", "000"));
    EXPECT_THAT(messageTexts(), ElementsAre("Program Done", kReloadToDoAgain));
}

TEST_F(DebuggerTest, RunStopsAtABreakpointButNotBeforeThePressesFirstInstruction) {
    openMachine(machineFile(kCountdownValues));
    openInbox(writeFile("in.txt", "1\n"));
    // Nothing selected: F9 sets the breakpoint on the counter's mailbox, 00.
    key(&frame(), Qt::Key_F9, Qt::NoModifier);
    settle();
    EXPECT_THAT(breakpointRows(), ElementsAre(0));
    // Run starts at mailbox 00 and executes it; the loop never comes back to it.
    run();
    EXPECT_THAT(messageTexts(), ElementsAre("Program Done", kReloadToDoAgain));
    EXPECT_THAT(form().outbox, ElementsAre("001", "000"));
    command("clearBreakpointsAction");
    EXPECT_THAT(breakpointRows(), IsEmpty());
}

TEST_F(DebuggerTest, BreakpointsStayWithTheirFileThroughAReloadAndGoWithAnother) {
    const QString countdown = machineFile(kCountdownValues, "countdown.zem");
    openMachine(countdown);
    openInbox(writeFile("in.txt", "1\n"));
    control<list_box_control>("mailboxList")->setCurrentRow(4);
    command("toggleBreakpointAction");
    run();  // stops before the STOP, the machine still ready
    ASSERT_EQ(cpu().counter(), 4);
    EXPECT_THAT(messageTexts(), IsEmpty());
    command("continueAction");  // and Continue finishes it
    ASSERT_FALSE(cpu().machineReady());
    clearMessages();
    openMachine(countdown);
    EXPECT_THAT(breakpointRows(), ElementsAre(4));
    openMachine(machineFile({0}, "other.zem"));
    settle();
    EXPECT_THAT(breakpointRows(), IsEmpty());
    EXPECT_FALSE(control<QAction>("clearBreakpointsAction")->isEnabled());
}

// ---------------------------------------------------------------------------------
// Step Back and the changes shown after each action.

TEST_F(DebuggerTest, StepBackUndoesAHaltAPrintAndAReadBackToTheLoad) {
    // READ, STO 10, PRINT, READ: the second READ finds the inbox empty.
    openMachine(machineFile({901, 310, 902, 901}));
    openInbox(writeFile("in.txt", "7\n"));
    std::vector<form_snapshot> states{form()};
    for (int i = 0; i < 3; ++i) {
        step();
        states.push_back(form());
    }
    step();
    ASSERT_THAT(messageTexts(), ElementsAre("Inbox Is Empty Step Will Halt"));
    ASSERT_FALSE(cpu().machineReady());
    clearMessages();

    // Back over the halt: at the READ again, ready to step on.
    ASSERT_TRUE(control<QAction>("stepBackAction")->isEnabled());
    key(&frame(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(form().instructionCounter, "3");
    EXPECT_TRUE(cpu().machineReady());
    EXPECT_EQ(form().outbox, states[3].outbox);
    // Back over the PRINT, the STO and the READ.
    for (int back = 2; back >= 0; --back) {
        SCOPED_TRACE(back);
        command("stepBackAction");
        const form_snapshot shown = form();
        EXPECT_EQ(shown.outbox, states[static_cast<std::size_t>(back)].outbox);
        EXPECT_EQ(shown.inbox, states[static_cast<std::size_t>(back)].inbox);
        EXPECT_EQ(shown.mailboxes, states[static_cast<std::size_t>(back)].mailboxes);
        EXPECT_EQ(shown.calculatorDisplay,
                  states[static_cast<std::size_t>(back)].calculatorDisplay);
    }
    EXPECT_THAT(form().inbox, ElementsAre("7"));
    EXPECT_FALSE(control<QAction>("stepBackAction")->isEnabled());
    EXPECT_THAT(messageTexts(), IsEmpty());
    // Forward again, the same way.
    step(3);
    EXPECT_THAT(form().outbox, ElementsAre("007"));
}

TEST_F(DebuggerTest, WhatAnActionChangedShowsUntilTheNext) {
    // LOAD 10, STO 11, ADD 10, STOP with mailbox 10 holding 5.
    openMachine(machineFile({510, 311, 110, 0, 0, 0, 0, 0, 0, 0, 5}));
    // LOAD 10: from the form as the load left it (both lights off), the calculator and the
    // positive light change.
    step();
    EXPECT_THAT(changedRows(), IsEmpty());
    EXPECT_TRUE(calculatorChanged());
    EXPECT_FALSE(showsChanged(*control<QWidget>("zeroLightEdge")));
    EXPECT_TRUE(showsChanged(*control<QWidget>("positiveLightEdge")));
    step();  // STO 11
    EXPECT_THAT(changedRows(), ElementsAre(11));
    EXPECT_FALSE(calculatorChanged());
    step();  // ADD 10
    EXPECT_THAT(changedRows(), IsEmpty());
    EXPECT_TRUE(calculatorChanged());
    command("stepBackAction");  // the ADD undone: the calculator changed back
    EXPECT_TRUE(calculatorChanged());
    // A new load shows no changes.
    openMachine(machineFile({0}));
    EXPECT_THAT(changedRows(), IsEmpty());
    EXPECT_FALSE(calculatorChanged());
}

// ---------------------------------------------------------------------------------
// The source's lines, where the assembler tells which mailbox each fills.

class SourceLinesTest : public DebuggerTest {};

TEST_F(SourceLinesTest, PanelFollowsTheCurrentInstruction) {
    load("countdown", kCountdown, "1\n");
    EXPECT_EQ(source().currentLine(), 2);
    const std::vector<int> lines = {3, 4, 5, 3, 4, 5, 6, 6};
    for (const int line : lines) {
        step();
        settle();
        EXPECT_EQ(source().currentLine(), line);
    }
    EXPECT_EQ(statusMessage(), "Program done at line 6: STOP");
}

TEST_F(SourceLinesTest, HaltNamesItsSourceLine) {
    load("countdown", kCountdown, "");
    step();
    EXPECT_EQ(statusMessage(), "Inbox empty at line 2: READ");
}

TEST_F(SourceLinesTest, BreakpointsShowInTheMarginWhereAClickTogglesThem) {
    load("countdown", kCountdown, "2\n");
    auto* list = control<list_box_control>("mailboxList");
    list->setCurrentRow(1);
    key(&frame(), Qt::Key_F9, Qt::NoModifier);
    settle();
    EXPECT_THAT(source().breakpointLines(), ElementsAre(3));
    command("continueAction");
    EXPECT_EQ(statusMessage(), "Stopped before mailbox 01 at line 3: .loop PRINT");
    EXPECT_EQ(source().currentLine(), 3);

    // A click in the margin of line 2 (READ, mailbox 00) sets its breakpoint; one on a
    // line that fills no mailbox does nothing.
    auto* margin = source().findChild<QWidget*>(QStringLiteral("sourceMargin"));
    ASSERT_NE(margin, nullptr);
    const auto clickLine = [&](int line) {
        const QRect where =
            source().cursorRect(QTextCursor(source().document()->findBlockByNumber(line - 1)));
        QTest::mouseClick(margin, Qt::LeftButton, {}, QPoint(2, where.center().y()));
        settle();
    };
    clickLine(2);
    EXPECT_THAT(breakpointRows(), ElementsAre(0, 1));
    EXPECT_THAT(source().breakpointLines(), ElementsAre(2, 3));
    clickLine(1);
    EXPECT_THAT(breakpointRows(), ElementsAre(0, 1));
    clickLine(3);
    EXPECT_THAT(breakpointRows(), ElementsAre(0));

    // With the source's focus, F9 acts on the line of the text cursor.
    source().setFocus();
    source().setTextCursor(QTextCursor(source().document()->findBlockByNumber(3)));
    key(&source(), Qt::Key_F9, Qt::NoModifier);
    EXPECT_THAT(breakpointRows(), ElementsAre(0, 2));
}

TEST_F(SourceLinesTest, ErrorsOfAFailedReassemblyNameTheirLines) {
    load("countdown", kCountdown, "1\n");
    // SUB names nothing: the code generator reports mailbox 02.
    writeFile("countdown.asm",
              ".zem\n        READ\n.loop   PRINT\n        SUB once\n"
              "        BP loop\n        STOP\n.DC one 1\n.END\n");
    key(&frame(), Qt::Key_R, Qt::ControlModifier);
    settle();
    QListWidget& errors = frame().sourcePanel().errorList();
    ASSERT_GE(errors.count(), 1);
    QTest::mouseClick(errors.viewport(), Qt::LeftButton, {},
                      errors.visualItemRect(errors.item(0)).center());
    EXPECT_EQ(source().chosenLine(), 4) << errors.item(0)->text().toStdString();
    // The loaded program came from the source before: no line of this one is its.
    EXPECT_EQ(source().currentLine(), 0);
    EXPECT_EQ(source().mailboxOfLine(2), -1);
}

// ---------------------------------------------------------------------------------
// Animate, and long runs in slices.

TEST_F(DebuggerTest, AnimatePausesAndStepsOnFromWhereItStood) {
    load("countdown", kCountdown, "400\n");
    control<QSlider>("speedSlider")->setValue(control<QSlider>("speedSlider")->maximum());
    command("animateAction");
    EXPECT_EQ(debugger().mode(), session_mode::animating);
    EXPECT_TRUE(control<QAction>("pauseAction")->isEnabled());
    EXPECT_FALSE(control<QAbstractButton>("runButton")->isEnabled());
    QTest::qWait(100);
    key(&frame(), Qt::Key_Pause, Qt::NoModifier);
    settle();
    EXPECT_EQ(debugger().mode(), session_mode::idle);
    EXPECT_TRUE(cpu().machineReady());
    const std::size_t printed = form().outbox.size();
    EXPECT_GT(printed, 0u);
    EXPECT_LT(printed, 401u);
    EXPECT_THAT(messageTexts(), IsEmpty());
    // Step goes on from there.
    const int counter = cpu().counter();
    step();
    EXPECT_NE(cpu().counter(), counter);
    EXPECT_TRUE(control<QAbstractButton>("runButton")->isEnabled());

    // The form's Step in the middle of an animation steps once and pauses it.
    command("animateAction");
    QTest::qWait(30);
    settle();
    const std::size_t before = form().outbox.size();
    step();
    EXPECT_EQ(debugger().mode(), session_mode::idle);
    QTest::qWait(30);
    EXPECT_LE(form().outbox.size(), before + 1);
    EXPECT_THAT(messageTexts(), IsEmpty());
}

// A learner who stands on a breakpoint and animates expects the program to move: Animate
// executes the instruction it starts on, breakpoint or not, and stops at the next.
TEST_F(DebuggerTest, AnimateFromABreakpointExecutesItAndStopsAtTheNext) {
    load("countdown", kCountdown, "2\n");
    debugger().toggleBreakpointAt(0);
    debugger().toggleBreakpointAt(3);
    control<QSlider>("speedSlider")->setValue(control<QSlider>("speedSlider")->maximum());
    const std::vector<std::vector<std::string>> printed = {
        {"002"}, {"002", "001"}, {"002", "001", "000"}};
    for (const std::vector<std::string>& outbox : printed) {
        key(&frame(), Qt::Key_F8, Qt::NoModifier);
        waitUntilIdle();
        EXPECT_EQ(form().outbox, outbox);
        EXPECT_EQ(form().instructionCounter, "3");
        EXPECT_EQ(statusMessage(), "Stopped before mailbox 03 at line 5: BP loop");
    }
    EXPECT_THAT(messageTexts(), IsEmpty());
}

// "Running: 1,234 instructions" -> 1234.
std::uint64_t runningCount(const std::string& status) {
    EXPECT_EQ(status.rfind("Running: ", 0), 0u) << status;
    std::string digits;
    std::ranges::copy_if(status, std::back_inserter(digits),
                         [](char c) { return c >= '0' && c <= '9'; });
    return digits.empty() ? 0 : std::stoull(digits);
}

TEST_F(DebuggerTest, ContinueCountsOnFromWhereTheStopLeftTheRun) {
    app.reset();
    command_line_info commandLine;
    commandLine.maxSteps = 1'000'000'000'000;
    ASSERT_TRUE(start(commandLine));
    // B 00: round and round until stopped.
    openMachine(machineFile({600}));
    run();
    ASSERT_EQ(debugger().mode(), session_mode::running);
    // Long enough for several times what one press runs before it goes on in slices.
    QTest::qWait(600);
    const std::uint64_t beforeStop = runningCount(statusMessage());
    key(&frame(), Qt::Key_Escape, Qt::NoModifier);
    ASSERT_EQ(debugger().mode(), session_mode::idle);
    key(&frame(), Qt::Key_F5, Qt::NoModifier);
    ASSERT_EQ(debugger().mode(), session_mode::running);
    EXPECT_GT(runningCount(statusMessage()), beforeStop);
    key(&frame(), Qt::Key_Escape, Qt::NoModifier);
}

// Asks its questions one after the answer to the last, as a screen reader does: each a
// call delivered, as D-Bus delivers one, to an object that answers for others.
class questioner final : public QDBusVirtualObject {
  public:
    questioner(int questions, std::function<void()> each)
        : m_left(questions), m_each(std::move(each)) {}
    void ask() {
        QMetaObject::invokeMethod(
            this, [this] { answered(); }, Qt::QueuedConnection);
    }
    bool done() const { return m_left == 0; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }

  private:
    void answered() {
        m_each();
        if (--m_left > 0) {
            ask();
        }
    }
    int m_left;
    std::function<void()> m_each;
};

TEST_F(DebuggerTest, ALongRunLeavesRoomBetweenItsSlicesForQuestionsAskedInTurn) {
    app.reset();
    command_line_info commandLine;
    commandLine.maxSteps = 1'000'000'000'000;
    ASSERT_TRUE(start(commandLine));
    openMachine(machineFile({600}));
    run();
    ASSERT_EQ(debugger().mode(), session_mode::running);
    // Every slice shows a new count: the questions count the slices they waited for.
    constexpr int kQuestions = 200;
    int slices = 0;
    std::string shown = statusMessage();
    questioner reader(kQuestions, [&] {
        if (const std::string now = statusMessage(); now != shown) {
            shown = now;
            ++slices;
        }
    });
    reader.ask();
    for (int waited = 0; !reader.done() && waited < 60'000; waited += 5) {
        QTest::qWait(5);
    }
    ASSERT_TRUE(reader.done());
    EXPECT_EQ(debugger().mode(), session_mode::running);
    EXPECT_LT(slices, kQuestions / 4);
    key(&frame(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(debugger().mode(), session_mode::idle);
}

TEST_F(DebuggerTest, LongRunStoppedAndContinuedEndsAsAnUninterruptedRun) {
    app.reset();
    command_line_info commandLine;
    commandLine.maxSteps = 2'000'000'000;
    ASSERT_TRUE(start(commandLine));
    const QString machine = assembledSource(QStringLiteral("long"), kLong);

    // The uninterrupted run, on the machine alone.
    openMachine(machine);
    mailbox_array mailboxes = document().m_mailboxes;
    inbox_queue inbox;
    null_display nothing;
    ::machine alone(mailboxes, inbox, nothing);
    alone.setMaxSteps(commandLine.maxSteps);
    alone.makeReady();
    alone.OnRun();
    ASSERT_EQ(alone.lastHalt(), halt::programDone);

    // Step Back's reach, unbounded, counts every instruction the Run executes.
    cpu().setHistoryCapacity(std::numeric_limits<std::size_t>::max());
    run();
    // The press came back with the run still going, in slices.
    ASSERT_EQ(debugger().mode(), session_mode::running);
    EXPECT_FALSE(control<QAbstractButton>("runButton")->isEnabled());
    EXPECT_FALSE(control<QAbstractButton>("stepButton")->isEnabled());
    EXPECT_EQ(statusMessage().rfind("Running: ", 0), 0u) << statusMessage();
    // Pause is Animate's: a plain Run stops only with Stop.
    EXPECT_FALSE(control<QAction>("pauseAction")->isEnabled());
    EXPECT_TRUE(control<QAction>("stopAction")->isEnabled());
    key(&frame(), Qt::Key_Pause, Qt::NoModifier);
    EXPECT_EQ(debugger().mode(), session_mode::running);
    key(&frame(), Qt::Key_Escape, Qt::NoModifier);
    settle();
    ASSERT_EQ(debugger().mode(), session_mode::idle);
    EXPECT_TRUE(cpu().machineReady());
    EXPECT_THAT(messageTexts(), IsEmpty());
    EXPECT_EQ(statusMessage().rfind("Stopped before mailbox ", 0), 0u) << statusMessage();
    // Esc says how many instructions the press ran, then the line.
    const std::string stopped = "Stopped before mailbox " + mailboxNumber(cpu().counter()) +
                                " after " + countText(cpu().historySize()) +
                                " instructions at line ";
    EXPECT_EQ(statusMessage().rfind(stopped, 0), 0u) << statusMessage();
    EXPECT_GT(cpu().historySize(), 0u);

    key(&frame(), Qt::Key_F5, Qt::NoModifier);
    waitUntilIdle();
    EXPECT_THAT(messageTexts(), ElementsAre("Program Done", kReloadToDoAgain));
    EXPECT_EQ(document().m_mailboxes, mailboxes);
    EXPECT_EQ(cpu().outbox(), alone.outbox());
    EXPECT_EQ(cpu().counter(), alone.counter());
    EXPECT_EQ(cpu().calc().m_accumulator, alone.calc().m_accumulator);
    EXPECT_TRUE(control<QAbstractButton>("runButton")->isEnabled());
}

}  // namespace
