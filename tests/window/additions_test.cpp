// What the window adds around the form: the Debug menu and its keys, the status bar, zoom,
// lists that grow with the window, a first size within the screen, the side panel with
// the source, Reassemble and Reload, and the choices kept in the settings.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "assembly.h"
#include "diagnostics.h"
#include "dialog_templates.h"
#include "framework/dialog_template.h"
#include "resource.h"
#include "source_panel.h"
#include "window_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Reads two numbers and prints their sum; READ is on line 3.
constexpr const char* kSum =
    "; sum\n.zem\n        READ\n        STO first\n        READ\n        ADD first\n"
    "        PRINT\n        STOP\n.DC first\n.END\n";
// Prints its one inbox value twice.
constexpr const char* kTwice =
    ".zem\n        READ\n        PRINT\n        PRINT\n        STOP\n.END\n";

// Each test begins with a started window and nothing loaded. Tests of remembered choices drop the
// application and start it again, so that what the second window shows comes from what was saved
// and not from the first window's state.
class AdditionsTest : public WindowTest {
  protected:
    // The base fixture is set up first, since start() builds on it. A fatal failure here makes
    // GoogleTest skip the test body, so the tests can use the window without checking it again.
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(start());
    }

    // The old application is gone before the next one starts, so the two never share the settings
    // at the same time. A failed ASSERT_TRUE returns from this helper only; the calling test goes
    // on.
    void restart() {
        app.reset();
        settle();
        ASSERT_TRUE(start());
    }

    QDockWidget& sideDock() const { return *control<QDockWidget>("sidePanelDock"); }
    source_panel& panel() const { return frame().sourcePanel(); }
    // Asks whether the dock would show if the frame does, so the answer doesn't depend on the
    // frame itself being on the screen.
    bool panelShown() const { return sideDock().isVisibleTo(&frame()); }

    // Gives a control's rectangle in the form's coordinates, however deep the control is nested,
    // so it can be compared directly with a rectangle from dialog_units. mapTo needs the control
    // to be a descendant of the form.
    QRect placed(const char* name) const {
        QWidget* widget = control<QWidget>(name);
        return QRect(widget->mapTo(&view(), QPoint(0, 0)), widget->size());
    }

    QByteArray contentsOf(const QString& path) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
};

// A separator becomes "-", so an expected list checks the grouping as well as the order. The texts
// keep their "&" marks and the key name after the tab.
std::vector<std::string> actionTexts(const QList<QAction*>& actions) {
    std::vector<std::string> texts;
    for (const QAction* action : actions) {
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return texts;
}

// ---------------------------------------------------------------------------------
// The Debug menu and its keys.

TEST_F(AdditionsTest, DebugMenuStandsApartFromTheMenuBarsMenus) {
    QMenuBar* bar = frame().menuBar();
    EXPECT_THAT(actionTexts(bar->actions()), ElementsAre("&File", "Assemble", "&Tests", "&Help"));
    // The Debug button sits in the menu bar's corner, which is why the bar's own actions above are
    // four and don't include it. The cast gives null when the corner is empty or holds something
    // else.
    auto* button = qobject_cast<QToolButton*>(bar->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Debug");
    ASSERT_NE(button->menu(), nullptr);
    EXPECT_THAT(
        actionTexts(button->menu()->actions()),
        ElementsAre("&Continue\tF5", "&Step\tF10", "Step &Back\tShift+F10", "-",
                    "Toggle &Breakpoint\tF9", "C&lear Breakpoints\tCtrl+Shift+F9", "-",
                    "&Animate\tF8", "&Pause\tPause", "S&top\tEsc", "-",
                    "&Reassemble and Reload\tCtrl+R", "-", "Zoom &In\tCtrl++", "Zoom &Out\tCtrl+-",
                    "&Normal Size\tCtrl+0", "-", "Side &Panel", "Tool Ba&r",
                    "T&heme"));
    // The keys are the frame's, never Qt shortcuts that could act on their own.
    for (const QAction* action : button->menu()->actions()) {
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    }
}

// 901 reads the 4 into the calculator, and 902 prints it to the outbox, padded to three digits as
// "004". The counter then stands at 2, on a mailbox not yet executed, so no halt has put up a
// message.
TEST_F(AdditionsTest, DebugStepAndItsKeyStepAsTheButtonDoes) {
    openMachine(machineFile({901, 902, 0}));
    openInbox(writeFile("in.txt", "4\n"));
    key(&frame(), Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(form().calculatorDisplay, "4");
    triggerAction("debugStepAction");
    EXPECT_THAT(form().outbox, ElementsAre("004"));
    EXPECT_EQ(form().instructionCounter, "2");
    EXPECT_THAT(messageTexts(), IsEmpty());
}

// No file is opened here, and the zoom is still at its normal size, which is why the command that
// resets it belongs to the list too.
TEST_F(AdditionsTest, CommandsThatNeedNothingLoadedStayDisabled) {
    for (const char* name :
         {"continueAction", "stepBackAction", "toggleBreakpointAction", "clearBreakpointsAction",
          "animateAction", "pauseAction", "stopAction", "reassembleAction", "zoomResetAction"}) {
        EXPECT_FALSE(control<QAction>(name)->isEnabled()) << name;
    }
    // A disabled command's key does nothing either.
    for (const Qt::Key key : {Qt::Key_F5, Qt::Key_F8, Qt::Key_Escape}) {
        QTest::keyClick(&frame(), key);
    }
    QTest::keyClick(&frame(), Qt::Key_R, Qt::ControlModifier);
    // A key that acted in spite of its disabled command would leave a trace as a message box or a
    // file dialog, so both records must be empty.
    EXPECT_THAT(messageTexts(), IsEmpty());
    EXPECT_THAT(ui.dialogs, IsEmpty());
}

TEST_F(AdditionsTest, EditingKeysDoNothingInTheSourceEither) {
    openMachine(assembledSource(QStringLiteral("sum"), kSum));
    QClipboard* clipboard = QApplication::clipboard();
    // A known text is put on the clipboard first. With the whole source selected, a copy by either
    // key would replace it.
    clipboard->setText(QStringLiteral("clip"));
    source_view& source = panel().view();
    source.setFocus();
    source.selectAll();
    QTest::keyClick(&source, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&source, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "clip");
}

// ---------------------------------------------------------------------------------
// The status bar.

TEST_F(AdditionsTest, StatusBarNamesTheLoadedFilesWithTheirSizes) {
    struct load_step {
        const char* what;
        std::function<void()> load;
        const char* files;
    };
    const QString missing = dir.filePath(QStringLiteral("missing.zem"));
    // The steps run in order in one window, and each expects what the earlier ones left. A
    // cancelled dialog or a missing file changes nothing, while a file that was read but gave no
    // program or values still replaces its own part of the text and leaves the other part alone.
    const load_step steps[] = {
        {"nothing yet", [] {}, ""},
        {"machine file",
         [&] {
             openMachine(machineFile({901, 0}, "sum.zem"));
         },
         "sum.zem: 100 mailboxes"},
        {"inbox file", [&] { openInbox(writeFile("sum.inbox.txt", "1\n2\n")); },
         "sum.zem: 100 mailboxes \u00b7 sum.inbox.txt: 2 values"},
        {"one value", [&] { openInbox(writeFile("one.txt", "7\n")); },
         "sum.zem: 100 mailboxes \u00b7 one.txt: 1 value"},
        {"a cancelled dialog", [&] { openMachine(std::nullopt); },
         "sum.zem: 100 mailboxes \u00b7 one.txt: 1 value"},
        {"a path that names no file", [&] { openMachine(missing); },
         "sum.zem: 100 mailboxes \u00b7 one.txt: 1 value"},
        {"an empty machine file", [&] { openMachine(writeFile("empty.zem", "")); },
         "empty.zem: empty, nothing loaded \u00b7 one.txt: 1 value"},
        {"an illegal inbox", [&] { openInbox(writeFile("bad.txt", "1\n900\n")); },
         "empty.zem: empty, nothing loaded \u00b7 bad.txt: illegal number, nothing loaded"},
        {"one mailbox", [&] { openMachine(writeFile("one.zem", "0 901\n")); },
         "one.zem: 1 mailbox \u00b7 bad.txt: illegal number, nothing loaded"},
        {"the framework's Open",
         [&] {
             // The path is queued before the key is pressed, because the Open dialog takes its
             // answer from this list.
             ui.answers.push_back(machineFile({0}, "opened.zem"));
             key(&frame(), Qt::Key_O, Qt::ControlModifier);
         },
         "opened.zem: 100 mailboxes \u00b7 bad.txt: illegal number, nothing loaded"},
    };
    for (const auto& [what, load, files] : steps) {
        SCOPED_TRACE(what);
        load();
        // Pending events are handled before the label is read, so that a late update still counts
        // for this step.
        settle();
        EXPECT_EQ(filesStatus(), files);
    }
    // The caption keeps to the framework's rule.
    EXPECT_EQ(frame().windowTitle(), "opened.zem - Brimlow");

    app.reset();
    command_line_info commandLine;
    // The size shown is the file's own and not a fixed 100: 120 here, and "1 mailbox" in the
    // singular for the file with one line above.
    commandLine.fileName = machineFileOfSize(120, QStringLiteral("big.zem"));
    ASSERT_TRUE(start(commandLine));
    EXPECT_EQ(filesStatus(), "big.zem: 120 mailboxes");
}

// No inbox is opened, so 901 halts at once for want of a value; a lone 0 is the instruction that
// ends a program. Both halt at mailbox 00, and only the wording tells them apart.
TEST_F(AdditionsTest, HaltIsNamedInTheStatusBar) {
    openMachine(machineFile({901, 0}));
    step();
    EXPECT_EQ(statusMessage(), "Inbox empty at mailbox 00");
    openMachine(machineFile({0}));
    run();
    EXPECT_EQ(statusMessage(), "Program done at mailbox 00");
    // A press on a machine that is not ready halts nothing.
    step();
    EXPECT_EQ(statusMessage(), "");
}

TEST_F(AdditionsTest, WhileAHaltsBoxIsUpTheStatusBarSaysTheHalt) {
    // READ, READ with one value: the second READ halts, after a stop at its breakpoint.
    openMachine(machineFile({901, 901}));
    openInbox(writeFile("in.txt", "7\n"));
    // F9 works on the selected row, so mailbox 01 is selected first. F5 then runs mailbox 00,
    // which takes the 7, and stops before 01 with the inbox used up.
    control<list_box_control>("mailboxList")->setCurrentRow(1);
    key(&frame(), Qt::Key_F9, Qt::NoModifier);
    key(&frame(), Qt::Key_F5, Qt::NoModifier);
    settle();
    ASSERT_EQ(statusMessage(), "Stopped before mailbox 01");
    step();
    ASSERT_FALSE(ui.messages.empty());
    // Each recorded message carries the status text as it was while its box was up. It would still
    // read "Stopped before mailbox 01" if the halt were named only after the box had closed.
    for (const recorded_message& shown : ui.messages) {
        EXPECT_EQ(shown.status, "Inbox empty at mailbox 01") << shown.text;
    }

    // Run's halt too.
    clearMessages();
    openMachine(machineFile({901, 0}));
    run();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.front().status, "Inbox empty at mailbox 00");
}

// What a screen reader finds: the names of an interface's children.
std::vector<std::string> childNames(QAccessibleInterface* iface) {
    std::vector<std::string> names;
    for (int i = 0; i < iface->childCount(); ++i) {
        names.push_back(iface->child(i)->text(QAccessible::Name).toStdString());
    }
    return names;
}

TEST_F(AdditionsTest, ScreenReadersReadTheStatusBarTheDebugMenuAndTheToolBarsFullNames) {
    // The status bar's parts by their text, described by what they are.
    openMachine(machineFile({901, 0}));
    // With no inbox the first step halts at mailbox 00, which gives the label a text to be read.
    // The second step, further down, clears that text, and the accessible name has to become empty
    // with it.
    step();
    auto* status = control<QLabel>("statusMessage");
    auto* files = control<QLabel>("filesStatus");
    EXPECT_EQ(accessibleName(status), "Inbox empty at mailbox 00");
    EXPECT_EQ(accessibleName(files), "prog.zem: 100 mailboxes");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Description),
              "Status");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(files)->text(QAccessible::Description),
              "Loaded files");
    step();
    EXPECT_EQ(accessibleName(status), "");

    // The Debug menu's button after the menu bar's menus, with its menu below it.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(frame().menuBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_THAT(childNames(bar), ElementsAre("File", "Assemble", "Tests", "Help", "Debug"));
    // A screen reader walks both ways, so each child must name the bar as its parent, and the bar
    // must find that child at the same index. This includes the corner button, which comes last,
    // at index 4.
    for (int i = 0; i < bar->childCount(); ++i) {
        EXPECT_EQ(bar->child(i)->parent(), bar) << i;
        EXPECT_EQ(bar->indexOfChild(bar->child(i)), i);
    }
    QAccessibleInterface* debug = bar->child(4);
    EXPECT_EQ(debug->object(), control<QToolButton>("debugMenuButton"));
    EXPECT_EQ(debug->role(), QAccessible::ButtonMenu);
    ASSERT_EQ(debug->childCount(), 1);
    QAccessibleInterface* menu = debug->child(0);
    EXPECT_EQ(menu->object(), control<QMenu>("debugMenu"));
    ASSERT_GT(menu->childCount(), 0);
    // Cuts the name at the tab, leaving the command without its key: "Continue" from "Continue"
    // and "F5".
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name).section(u'\t', 0, 0), "Continue");
    // The menu bar's own items still open their menus.
    ASSERT_EQ(bar->child(0)->childCount(), 1);
    EXPECT_EQ(bar->child(0)->child(0)->object(), control<QMenu>("fileMenu"));
    // Assemble is a plain command in the bar, so it has no menu below it.
    EXPECT_EQ(bar->child(1)->childCount(), 0);

    // Every tool bar button by its command's full name, whatever it shows.
    QAccessibleInterface* toolBar =
        QAccessible::queryAccessibleInterface(control<QToolBar>("debugToolBar"));
    ASSERT_NE(toolBar, nullptr);
    std::vector<std::string> buttons;
    for (int i = 0; i < toolBar->childCount(); ++i) {
        // Children with another role are passed over, so the list compares the buttons alone and
        // in their order.
        if (toolBar->child(i)->role() == QAccessible::Button) {
            buttons.push_back(toolBar->child(i)->text(QAccessible::Name).toStdString());
        }
    }
    EXPECT_THAT(buttons, ElementsAre("Continue", "Step", "Step Back", "Toggle Breakpoint",
                                     "Animate", "Pause", "Stop", "Reassemble and Reload"));
}

// ---------------------------------------------------------------------------------
// Zoom, growing lists and the first size.

TEST_F(AdditionsTest, ZoomScalesTheWholeFormAndIsRemembered) {
    // The normal size and font are taken before any key is pressed; every later expectation is a
    // proportion of them.
    const QSize normal = view().templateSize();
    const qreal normalPoints = view().font().pointSizeF();
    struct zoom_key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int zoom;
    };
    // Each row gives the zoom after its key, starting from 100. Plus is tried from the main keys,
    // with Shift, from the keypad, and as the bare Equal key. The last press finds the zoom at 75
    // already and leaves it there.
    const zoom_key keys[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 125},
        {Qt::Key_Equal, Qt::ControlModifier, 150},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 175},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 200},
        {Qt::Key_Minus, Qt::ControlModifier, 175},
        {Qt::Key_0, Qt::ControlModifier, 100},
        {Qt::Key_Minus, Qt::ControlModifier, 75},
        {Qt::Key_Minus, Qt::ControlModifier, 75},
    };
    for (const auto& [key, modifiers, zoom] : keys) {
        SCOPED_TRACE(zoom);
        QTest::keyClick(&frame(), key, modifiers);
        EXPECT_EQ(view().zoom(), zoom);
        // The font carries the zoom: at 150 it has one and a half times the normal point size, at
        // 75 three quarters of it.
        EXPECT_DOUBLE_EQ(view().font().pointSizeF(), normalPoints * zoom / 100.0);
        // Every control scales with the font: the mailbox list keeps its template place.
        const dialog_units units(view().font());
        EXPECT_EQ(placed("mailboxList").topLeft(), units.rect(328, 15, 48, 191).topLeft());
        EXPECT_EQ(control<QWidget>("stepButton")->font().pointSizeF(), view().font().pointSizeF());
    }
    EXPECT_LT(view().templateSize().width(), normal.width());
    EXPECT_FALSE(control<QAction>("zoomOutAction")->isEnabled());

    // Going back to 100 must restore the exact size, so rounding from the earlier zooms may not
    // add up.
    QTest::keyClick(&frame(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view().templateSize(), normal);
    QTest::keyClick(&frame(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&frame(), Qt::Key_Plus, Qt::ControlModifier);
    const QSize zoomed = view().templateSize();
    // Two presses give 150, but font metrics round to whole pixels, so the test asks only for more
    // than 1.4 times the width. For a normal width of 400 that is more than 560, where exact
    // scaling would give 600.
    EXPECT_GT(zoomed.width(), normal.width() * 14 / 10);
    restart();
    EXPECT_EQ(view().zoom(), 150);
    EXPECT_EQ(view().templateSize(), zoomed);
}

TEST_F(AdditionsTest, FormStartsWhereTheTemplatePlacesItAndItsListsGrowWithTheWindow) {
    settle();
    // Right under the menu bar, at the template's size, nothing of it hidden.
    auto* client = control<QScrollArea>("formScrollArea");
    EXPECT_EQ(client->mapTo(&frame(), QPoint(0, 0)).y(),
              frame().menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(view().pos(), QPoint(0, 0));
    EXPECT_EQ(view().size(), view().templateSize());
    EXPECT_FALSE(client->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(client->verticalScrollBar()->isVisible());
    const dialog_units units(view().font());
    const QRect mailboxes = placed("mailboxList");
    const QRect inbox = placed("inboxList");
    const QRect outbox = placed("outboxList");
    const QRect outboxLabel = placed("outboxLabel");
    EXPECT_EQ(mailboxes, units.rect(328, 15, 48, 191));
    EXPECT_EQ(inbox, units.rect(20, 14, 48, 81));
    EXPECT_EQ(outbox, units.rect(20, 124, 48, 81));

    auto* list = control<list_box_control>("mailboxList");
    // Whole rows that fit into the list: its viewport height divided by the height of a line of
    // text.
    const int rowsBefore = list->viewport()->height() / list->fontMetrics().height();
    // The frame grows in both directions, but the form takes up only the height. Its width stays
    // the template's, as the next checks show.
    frame().resize(frame().width() + 100, frame().height() + 200);
    settle();
    ASSERT_EQ(view().height(), view().templateSize().height() + 200);
    EXPECT_EQ(view().width(), view().templateSize().width());
    // The 200 extra pixels go to the mailbox list in full, while the left column shares them. The
    // inbox list grows by 100, and the outbox list moves down by 100 and grows by 100: its top
    // edge shifts by 100 and its bottom edge by 200. The outbox label moves along with its list.
    EXPECT_EQ(placed("mailboxList"), mailboxes.adjusted(0, 0, 0, 200));
    EXPECT_EQ(placed("inboxList"), inbox.adjusted(0, 0, 0, 100));
    EXPECT_EQ(placed("outboxList"), outbox.adjusted(0, 100, 0, 200));
    EXPECT_EQ(placed("outboxLabel"), outboxLabel.translated(0, 100));
    // The middle column stays where it was.
    EXPECT_EQ(placed("runButton"), units.rect(167, 149, 50, 14));
    EXPECT_GT(list->viewport()->height() / list->fontMetrics().height(), rowsBefore + 10);
}

TEST_F(AdditionsTest, FirstSizeFitsTheScreenAndTheFormScrollsInside) {
    // A zoom that makes the form larger than any screen.
    for (int i = 0; i < 10; ++i) {
        // The zoom steps don't stay at 25 all the way up: ten of those from 100 would end at 350,
        // and this ends at 400.
        QTest::keyClick(&frame(), Qt::Key_Plus, Qt::ControlModifier);
    }
    ASSERT_EQ(view().zoom(), 400);
    // The first size is chosen at the start, so the window has to be made again with the
    // remembered zoom.
    restart();
    const QRect screen = frame().screen()->availableGeometry();
    // frameGeometry includes the window's title bar and borders, and the available geometry leaves
    // out the space the desktop keeps for itself, so this compares all that the window takes with
    // all that it may have.
    EXPECT_LE(frame().frameGeometry().width(), screen.width());
    EXPECT_LE(frame().frameGeometry().height(), screen.height());
    auto* client = control<QScrollArea>("formScrollArea");
    EXPECT_GT(view().width(), client->viewport()->width());
    EXPECT_TRUE(client->horizontalScrollBar()->isVisible());
}

// ---------------------------------------------------------------------------------
// The side panel.

TEST_F(AdditionsTest, SidePanelShowsTheSourceBesideTheMachineFile) {
    EXPECT_FALSE(panelShown());
    openMachine(machineFile({901, 0}, "nosource.zem"));
    EXPECT_FALSE(panelShown());

    const QString machine = assembledSource(QStringLiteral("sum"), kSum);
    // Small enough for the form and the panel side by side on the test's screen.
    QTest::keyClick(&frame(), Qt::Key_Minus, Qt::ControlModifier);
    settle();
    openMachine(machine);
    settle();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(panel().view().toPlainText().toStdString() + "\n", kSum);
    EXPECT_EQ(panel().view().lineText(3), "        READ");
    EXPECT_EQ(control<QLabel>("sourceTitle")->text(), "sum.asm");
    EXPECT_FALSE(panel().sourceNewer());
    // The panel comes beside the form, which keeps its width.
    EXPECT_GE(control<QScrollArea>("formScrollArea")->viewport()->width(),
              view().templateSize().width());
    EXPECT_FALSE(control<QScrollArea>("formScrollArea")->horizontalScrollBar()->isVisible());

    // A machine file without a source takes the panel away again.
    openMachine(machineFile({0}, "other.zem"));
    EXPECT_FALSE(panelShown());

    // Named on the command line, the file opens with its source beside the whole form.
    app.reset();
    command_line_info commandLine;
    commandLine.fileName = machine;
    ASSERT_TRUE(start(commandLine));
    EXPECT_TRUE(panelShown());
    EXPECT_GE(control<QScrollArea>("formScrollArea")->viewport()->width(),
              view().templateSize().width());
}

TEST_F(AdditionsTest, SidePanelSaysWhenTheSourceIsNewerThanTheMachineFile) {
    const QString machine = assembledSource(QStringLiteral("sum"), kSum);
    QFile source(dir.filePath(QStringLiteral("sum.asm")));
    // Setting a file's time needs an open file. ReadWrite keeps the contents, where WriteOnly
    // alone would empty it.
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    // The times are set outright, a minute to either side of the machine file's, so the test
    // neither waits nor depends on how finely the file system keeps time.
    const QDateTime made = QFileInfo(machine).lastModified();
    ASSERT_TRUE(source.setFileTime(made.addSecs(60), QFileDevice::FileModificationTime));
    source.close();
    openMachine(machine);
    EXPECT_TRUE(panel().sourceNewer());
    EXPECT_EQ(control<QLabel>("sourceNotice")->text(),
              "The source is newer than the machine file: Reassemble and Reload (Ctrl+R) "
              "brings them together.");
    // Reassembling brings them together.
    key(&frame(), Qt::Key_R, Qt::ControlModifier);
    settle();
    QFile later(dir.filePath(QStringLiteral("sum.asm")));
    ASSERT_TRUE(later.open(QIODevice::ReadWrite));
    ASSERT_TRUE(later.setFileTime(made.addSecs(-60), QFileDevice::FileModificationTime));
    later.close();
    // The machine file is opened again so that the two times are compared anew, now with the
    // source a minute older than the first machine file.
    openMachine(machine);
    EXPECT_FALSE(panel().sourceNewer());

    // Saved again while the program is loaded, it brings the notice back.
    writeFile("sum.asm", kSum);
    QFile saved(dir.filePath(QStringLiteral("sum.asm")));
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    ASSERT_TRUE(saved.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                  QFileDevice::FileModificationTime));
    saved.close();
    // The notice comes from the window on its own, without a file being opened, so the loop lets
    // events run in steps of 20 ms. It ends as soon as the notice is there, and gives up after 5
    // seconds.
    for (int waited = 0; waited < 5000 && !panel().sourceNewer(); waited += 20) {
        QTest::qWait(20);
    }
    EXPECT_TRUE(panel().sourceNewer());
}

// The choice outlasts both the window and the file: after the restart, a machine file that has a
// source would bring up the panel, but the saved choice keeps it hidden. The command then shows it
// again with the same file still loaded.
TEST_F(AdditionsTest, SidePanelCommandHidesItAndIsRemembered) {
    const QString machine = assembledSource(QStringLiteral("sum"), kSum);
    openMachine(machine);
    ASSERT_TRUE(panelShown());
    triggerAction("sidePanelAction");
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(control<QAction>("sidePanelAction")->isChecked());
    restart();
    openMachine(machine);
    EXPECT_FALSE(panelShown());
    triggerAction("sidePanelAction");
    EXPECT_TRUE(panelShown());
}

TEST_F(AdditionsTest, ToolBarCommandAndSpeedAreRemembered) {
    auto* toolBar = control<QToolBar>("debugToolBar");
    ASSERT_TRUE(toolBar->isVisibleTo(&frame()));
    auto* slider = control<QSlider>("speedSlider");
    // The ends of the slider are the ends of the speed range: its maximum shows 1000/s, and 0 at
    // the end of the test shows 1/s. After the restart the speed is checked in the label and in
    // the loaded choices.
    slider->setValue(slider->maximum());
    EXPECT_EQ(control<QLabel>("speedValue")->text(), "1000/s");
    triggerAction("toolBarAction");
    EXPECT_FALSE(toolBar->isVisibleTo(&frame()));
    restart();
    EXPECT_FALSE(control<QToolBar>("debugToolBar")->isVisibleTo(&frame()));
    EXPECT_EQ(control<QLabel>("speedValue")->text(), "1000/s");
    EXPECT_EQ(frame().choices().animateSpeed, 1000);
    control<QSlider>("speedSlider")->setValue(0);
    EXPECT_EQ(control<QLabel>("speedValue")->text(), "1/s");
}

// Each key press changes the speed by about an eighth, so that a learner finds a pace between
// two that are too fast and too slow; sixty presses span the whole range.
TEST_F(AdditionsTest, SpeedSliderStepsEvenlyOverThePowersOfTen) {
    // Twenty presses make a power of ten, so after n presses the speed is 10 to the power n/20,
    // rounded. Four presses give 1.58, shown as 2; 21 give 11.2, shown as 11; 22 give 12.6, shown
    // as 13.
    auto* slider = control<QSlider>("speedSlider");
    // Home goes to the slowest speed, so the count of presses doesn't depend on the speed the
    // window started with.
    key(slider, Qt::Key_Home, Qt::NoModifier);
    const std::pair<int, const char*> shown[] = {
        {0, "1/s"},    {4, "2/s"},    {20, "10/s"},  {21, "11/s"},   {22, "13/s"},
        {40, "100/s"}, {41, "112/s"}, {59, "891/s"}, {60, "1000/s"}, {61, "1000/s"},
    };
    int presses = 0;
    for (const auto& [after, speed] : shown) {
        // The count runs on from row to row, so the rows must be in rising order. The last row
        // presses once more at the top, where the speed stays at 1000.
        for (; presses < after; ++presses) {
            key(slider, Qt::Key_Right, Qt::NoModifier);
        }
        EXPECT_EQ(control<QLabel>("speedValue")->text().toStdString(), speed)
            << presses << " presses";
    }
    EXPECT_EQ(frame().session().speed(), 1000);
}

TEST_F(AdditionsTest, ASavedSpeedOutsideTheRangeReadsAsTheDefault) {
    // Both ends of the range are kept. A value of 37 falls between two slider steps, 35 and 40,
    // and is still kept exactly. Numbers outside 1 to 1000 and text that is no number give 5.
    const std::pair<QVariant, const char*> saved[] = {
        {1, "1/s"},
        {1000, "1000/s"},
        {37, "37/s"},
        {0, "5/s"},
        {1001, "5/s"},
        {-3, "5/s"},
        {QStringLiteral("fast"), "5/s"},
    };
    for (const auto& [speed, shown] : saved) {
        SCOPED_TRACE(speed.toString().toStdString());
        app.reset();
        // Written while no window is open, so that the next start is what reads it.
        settings()->setValue(QStringLiteral("Window/AnimateSpeed"), speed);
        ASSERT_TRUE(start());
        EXPECT_EQ(control<QLabel>("speedValue")->text().toStdString(), shown);
        // The label and the session must agree, since the label alone could show one pace while
        // the program ran at another.
        EXPECT_EQ(std::to_string(frame().session().speed()) + "/s", shown);
    }
}

// ---------------------------------------------------------------------------------
// Reassemble and Reload.

TEST_F(AdditionsTest, ReassembleWritesQuorrelsFilesAndReloadsMachineThenInbox) {
    const QString machine = assembledSource(QStringLiteral("prog"), kSum);
    const QString inbox = writeFile("prog.txt", "5\n6\n");
    openMachine(machine);
    openInbox(inbox);
    // Two steps use up the 5 and start the processor, so the checks below can tell a reloaded
    // program and a refilled inbox from ones left as they were.
    step(2);
    ASSERT_TRUE(cpu().started());
    // Forgets the dialogs from opening the two files; what is recorded from here on belongs to the
    // reload.
    ui.dialogs.clear();

    writeFile("prog.asm", kTwice);
    key(&frame(), Qt::Key_R, Qt::ControlModifier);
    settle();
    // The three files are Quorrel's for the new source.
    const quorrel::memory_result expected = quorrel::assemble_in_memory(kTwice);
    EXPECT_EQ(contentsOf(machine).toStdString(), expected.machine_file_text);
    EXPECT_EQ(contentsOf(dir.filePath(QStringLiteral("prog.dbg"))).toStdString(),
              expected.listing_text);
    EXPECT_EQ(contentsOf(dir.filePath(QStringLiteral("prog.err"))).toStdString(), "");
    // Both files loaded again, in that order, without a dialog or a message.
    EXPECT_THAT(ui.dialogs, IsEmpty());
    EXPECT_THAT(messageTexts(), IsEmpty());
    const form_snapshot shown = form();
    // Mailbox 01 held the old program's STO, so 902, the new program's first PRINT, shows that the
    // new one is loaded. The inbox has its 5 back, although the earlier steps had read it.
    EXPECT_EQ(shown.mailboxes.at(1), "01 : 902");
    EXPECT_THAT(shown.inbox, ElementsAre("5", "6"));
    EXPECT_FALSE(document().m_machineLoaded);
    EXPECT_EQ(QString::fromStdString(document().m_machinePath), machine);
    EXPECT_TRUE(cpu().machineReady());
    EXPECT_FALSE(cpu().started());
    EXPECT_EQ(panel().view().toPlainText().toStdString() + "\n", kTwice);
    EXPECT_EQ(statusMessage(), "prog.asm assembled and reloaded");
    EXPECT_EQ(filesStatus(), "prog.zem: 100 mailboxes \u00b7 prog.txt: 2 values");
    // READ takes the 5 and the first PRINT writes it. The new program prints what it reads, where
    // the old one would have read a second value.
    step(2);
    EXPECT_THAT(form().outbox, ElementsAre("005"));
}

TEST_F(AdditionsTest, AfterReassemblyTheCounterAndRunningLineShowWhereTheNextStepStarts) {
    openMachine(assembledSource(QStringLiteral("prog"), kSum));
    openInbox(writeFile("prog.txt", "5\n6\n"));
    step(2);
    ASSERT_EQ(form().instructionCounter, "2");
    ASSERT_EQ(panel().view().currentLine(), 5);
    writeFile("prog.asm", kTwice);
    key(&frame(), Qt::Key_R, Qt::ControlModifier);
    settle();
    EXPECT_EQ(form().instructionCounter, "0");
    EXPECT_THAT(form().marked, ElementsAre(0));
    EXPECT_EQ(panel().view().currentLine(), 2);
    step();
    EXPECT_EQ(form().instructionCounter, "1");
    EXPECT_EQ(panel().view().currentLine(), 3);
}

TEST_F(AdditionsTest, FailedReassemblyLoadsNothingAndListsTheErrorFile) {
    const QString machine = assembledSource(QStringLiteral("prog"), kSum);
    openMachine(machine);
    openInbox(writeFile("prog.txt", "5\n"));
    // One step starts the processor, which must still be started after the failure: a reload would
    // have reset it.
    step();
    const form_snapshot before = form();
    // A copy of the document's mailboxes as well as of the form's, since the list on the form
    // could stay the same while the memory behind it changed.
    const auto mailboxesBefore = document().m_mailboxes;

    // Line 5 (4 counting from 0) has a word too many, and the terminator is missing.
    const std::string broken = ".zem\n        READ\n        PRINT\n\n        STOP now please\n";
    writeFile("prog.asm", broken);
    key(&frame(), Qt::Key_R, Qt::ControlModifier);
    settle();
    EXPECT_THAT(messageTexts(), IsEmpty());
    EXPECT_EQ(form().mailboxes, before.mailboxes);
    EXPECT_EQ(document().m_mailboxes, mailboxesBefore);
    EXPECT_TRUE(cpu().started());
    EXPECT_EQ(statusMessage(), "prog.asm did not assemble; nothing was loaded");

    ASSERT_TRUE(panelShown());
    QListWidget& errors = panel().errorList();
    ASSERT_EQ(errors.count(), 2);
    // Each as the diagnostics say it: where, what, and their hint; the error file stays the
    // assembler's.
    std::vector<quorrel::diagnostic> said = quorrel::diagnose_text(broken);
    // The diagnostics may hold other levels besides errors, and the panel lists errors alone, so
    // the rest are dropped before the two are compared one by one.
    std::erase_if(said, [](const auto& d) { return d.level != quorrel::severity::error; });
    ASSERT_EQ(said.size(), 2u);
    // The diagnostics count lines from 1 and the error file counts from 0, so the same line is 5
    // here and 4 in the error file's text below.
    EXPECT_EQ(said[0].line, 5);
    for (int i = 0; i < 2; ++i) {
        const quorrel::diagnostic& d = said[static_cast<std::size_t>(i)];
        EXPECT_EQ(errors.item(i)->text().toStdString(),
                  "Line " + std::to_string(d.line) + ", column " + std::to_string(d.column) + ": " +
                      d.text + (d.hint.empty() ? "" : "\nHint: " + d.hint));
    }
    EXPECT_EQ(contentsOf(dir.filePath(QStringLiteral("prog.err"))).toStdString(),
              "Too many parameters on line 4\nNo '.end' in input file\n");
    // The assembler's diagnostics of that line come with it: where, and what to do.
    EXPECT_TRUE(errors.item(0)->toolTip().startsWith(QStringLiteral("prog.asm:5:")))
        << errors.item(0)->toolTip().toStdString();
    // The message about the missing terminator names no line in the error file, and its entry has
    // no tool tip.
    EXPECT_TRUE(errors.item(1)->toolTip().isEmpty());
    EXPECT_EQ(control<QLabel>("errorHeading")->text(),
              "prog.asm did not assemble; nothing was loaded. The assembler says:");
    // The panel shows the source that failed, and a message its line.
    EXPECT_EQ(panel().view().lineText(5), "        STOP now please");
    // The click goes to the viewport, which is the widget that takes a list's mouse events and the
    // one whose coordinates visualItemRect uses.
    QTest::mouseClick(errors.viewport(), Qt::LeftButton, {},
                      errors.visualItemRect(errors.item(0)).center());
    EXPECT_EQ(panel().view().chosenLine(), 5);
    // The cursor's position in a line counts from 0 and a diagnostic's column from 1, hence the
    // subtraction: column 9 is position 8.
    EXPECT_EQ(panel().view().textCursor().positionInBlock(), said[0].column - 1);
    // The missing terminator, where the diagnostics looked for it.
    QTest::mouseClick(errors.viewport(), Qt::LeftButton, {},
                      errors.visualItemRect(errors.item(1)).center());
    EXPECT_EQ(panel().view().chosenLine(), said[1].line);
    EXPECT_EQ(panel().view().textCursor().positionInBlock(), said[1].column - 1);

    // Once the source is right, the errors go and the program loads.
    writeFile("prog.asm", kTwice);
    key(&frame(), Qt::Key_R, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(panel().hasErrors());
    EXPECT_EQ(form().mailboxes.at(1), "01 : 902");
}

}  // namespace
