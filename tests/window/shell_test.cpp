// The application shell: start-up, caption, menu, accelerator keys, the framework's
// New, Open and Save, a file named at start-up, the recent-file list, the About box and the
// real message box and file dialog.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "about_dlg.h"
#include "dialog_templates.h"
#include "framework/dialog_template.h"
#include "resource.h"
#include "window_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Starts the whole application on substitute user interface services, drives it with menu actions
// and keys, and reads the outcome from the form, the machine, the document and the settings.
// Replies for file dialogs are queued in ui.answers before the key that asks for one, with nullopt
// for a cancel, and ui.dialogs records what was asked. SetUp() has already started the
// application, so a test that needs another command line or other settings resets app, prepares
// them and starts again. The tests towards the end use the real dialogs, which a timer has to
// close from inside their modal loop.
class ShellTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(start());
    }

    QByteArray contentsOf(const QString& path) {
        QFile file(path);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. A
        // file that fails to open is reported here and then reads as empty.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

std::vector<std::string> actionTexts(const QList<QAction*>& actions) {
    std::vector<std::string> texts;
    for (const QAction* action : actions) {
        // A separator has no text to compare, so it becomes "-" and its place in the menu is
        // checked with the rest. The texts keep the ampersand that marks the access key.
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return texts;
}

// ---------------------------------------------------------------------------------
// Start-up and the form's controls.

TEST_F(ShellTest, StartsUntitledWithAnEmptyForm) {
    EXPECT_EQ(frame().windowTitle(), "Untitled - Brimlow");
    EXPECT_TRUE(frame().isVisible());
    EXPECT_FALSE(frame().windowIcon().isNull());
    const form_snapshot shown = form();
    EXPECT_THAT(shown.mailboxes, IsEmpty());
    EXPECT_THAT(shown.inbox, IsEmpty());
    EXPECT_THAT(shown.outbox, IsEmpty());
    EXPECT_EQ(shown.calculatorDisplay, "0");
    EXPECT_EQ(shown.instructionCounter, "0");
    EXPECT_FALSE(shown.zeroLight);
    EXPECT_FALSE(shown.positiveLight);
    EXPECT_FALSE(cpu().machineReady());
    EXPECT_THAT(messageTexts(), IsEmpty());
}

TEST_F(ShellTest, ControlsCarryTheirIdentifiersTextsAndTabOrder) {
    struct expected_control {
        const char* name;
        int id;
        const char* text;
    };
    // The order of the rows matters: it is the expected tab order, checked pair by pair below. A
    // null text means that the control has no fixed caption to compare.
    const expected_control controls[] = {
        {"zeroLight", IDC_ZERO_LIGHT, "Zero Light"},
        {"positiveLight", IDC_POSITIVE_LIGHT, "Positive Light"},
        {"calculatorDisplay", IDC_CALCULATOR_DISPLAY, nullptr},
        {"inboxList", IDC_INBOX_LIST, nullptr},
        {"outboxList", IDC_OUTBOX_LIST, nullptr},
        {"mailboxList", IDC_MAILBOX_LIST, nullptr},
        {"instructionCounter", IDC_INSTRUCTION_COUNTER, nullptr},
        {"stepButton", IDC_STEP, "Step"},
        {"runButton", IDC_RUN, "Run"},
    };
    std::vector<QWidget*> tabOrder;
    for (const auto& expected : controls) {
        SCOPED_TRACE(expected.name);
        QWidget* widget = control<QWidget>(expected.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(controlById(view(), expected.id), widget);
        EXPECT_TRUE(widget->isEnabled());
        EXPECT_NE(widget->focusPolicy() & Qt::TabFocus, 0);
        if (expected.text != nullptr) {
            // Read as a property, so check boxes and push buttons go through the same line without
            // a cast to their types.
            EXPECT_EQ(widget->property("text").toString(), expected.text);
        }
        tabOrder.push_back(widget);
    }
    // Compares each control with its successor, so nine controls give eight comparisons; the step
    // from the last back to the first is not checked.
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i) {
        QWidget* next = tabOrder[i]->nextInFocusChain();
        // The focus chain also links widgets that take no focus, such as labels, and these have to
        // be passed over. The chain is a ring and holds the controls checked above to accept Tab,
        // so the loop ends.
        while (next->focusPolicy() == Qt::NoFocus) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, tabOrder[i + 1]) << tabOrder[i]->objectName().toStdString();
    }
    for (const char* name : {"stepButton", "runButton"}) {
        EXPECT_FALSE(control<QPushButton>(name)->isDefault()) << name;
    }
    struct expected_label {
        const char* name;
        const char* text;
    };
    for (const auto& [name, text] :
         {expected_label{"calculatorDisplayLabel", "Calculator Display"},
          expected_label{"mailboxesLabel", "Mailboxes"}, expected_label{"outboxLabel", "Outbox"},
          expected_label{"instructionCounterLabel", "Instruction Counter"},
          expected_label{"inboxLabel", "Inbox"}}) {
        ASSERT_NE(control<QLabel>(name), nullptr) << name;
        EXPECT_EQ(control<QLabel>(name)->text(), text);
    }
}

TEST_F(ShellTest, ScreenReadersFindEveryFieldByItsLabel) {
    openMachine(machineFile({901, 0}));
    settle();
    struct named_field {
        const char* control;
        const char* name;
        QAccessible::Role role;
    };
    const named_field fields[] = {
        {"calculatorDisplay", "Calculator Display", QAccessible::EditableText},
        {"instructionCounter", "Instruction Counter", QAccessible::EditableText},
        {"zeroLight", "Zero Light", QAccessible::CheckBox},
        {"positiveLight", "Positive Light", QAccessible::CheckBox},
        {"inboxList", "Inbox", QAccessible::List},
        {"outboxList", "Outbox", QAccessible::List},
        {"mailboxList", "Mailboxes", QAccessible::List},
    };
    // The bindings go by position, not by field name: name is the control's object name, and label
    // is the field called name, the text a screen reader should speak.
    for (const auto& [name, label, role] : fields) {
        SCOPED_TRACE(name);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control<QWidget>(name));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), label);
        EXPECT_EQ(iface->role(), role);
    }
    QAccessibleInterface* counter =
        QAccessible::queryAccessibleInterface(control<QWidget>("instructionCounter"));
    // The label is the field's name and the content its value, so a reader can tell "Instruction
    // Counter" from the "0" in it.
    EXPECT_EQ(counter->text(QAccessible::Value), "0");
    // The mailbox at the counter tells which it is.
    QAccessibleInterface* mailboxes =
        QAccessible::queryAccessibleInterface(control<QWidget>("mailboxList"));
    // The file gives two numbers, yet the list has a row for all 100 mailboxes.
    ASSERT_EQ(mailboxes->childCount(), 100);
    EXPECT_EQ(mailboxes->child(0)->text(QAccessible::Name), "00 : 901");
    EXPECT_EQ(mailboxes->child(0)->text(QAccessible::Description), "Instruction Counter");
    EXPECT_EQ(mailboxes->child(1)->text(QAccessible::Description), "");
}

TEST_F(ShellTest, LayoutKeepsTheRelativePlacesOfTheControls) {
    // Places are mapped into the view, so that controls with different parents can be compared.
    const auto where = [this](const char* name) {
        QWidget* widget = control<QWidget>(name);
        return QRect(widget->mapTo(&view(), QPoint(0, 0)), widget->size());
    };
    struct relation {
        const char* first;
        const char* second;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*holds)(const QRect&, const QRect&);
        const char* what;
    };
    // A caption may reach a unit into the control under it, as the template has it.
    const auto above = [](const QRect& a, const QRect& b) { return a.center().y() < b.top(); };
    // right() is the last column inside the rectangle, so controls that touch pass: one over
    // columns 0 to 49 is left of one that starts at 50.
    const auto leftOf = [](const QRect& a, const QRect& b) { return a.right() < b.left(); };
    const auto sameRow = [](const QRect& a, const QRect& b) { return a.top() == b.top(); };
    const relation relations[] = {
        {"inboxLabel", "inboxList", above, "above"},
        {"inboxList", "outboxLabel", above, "above"},
        {"outboxLabel", "outboxList", above, "above"},
        {"mailboxesLabel", "mailboxList", above, "above"},
        {"inboxList", "calculatorDisplayLabel", leftOf, "left of"},
        {"calculatorDisplay", "mailboxList", leftOf, "left of"},
        {"calculatorDisplayLabel", "zeroLight", above, "above"},
        {"zeroLight", "positiveLight", leftOf, "left of"},
        {"zeroLight", "positiveLight", sameRow, "on the row of"},
        {"zeroLight", "calculatorDisplay", above, "above"},
        {"calculatorDisplay", "instructionCounterLabel", above, "above"},
        {"instructionCounterLabel", "instructionCounter", above, "above"},
        {"instructionCounter", "runButton", above, "above"},
        {"runButton", "stepButton", above, "above"},
    };
    for (const auto& [first, second, holds, what] : relations) {
        EXPECT_TRUE(holds(where(first), where(second))) << first << " " << what << " " << second;
    }
    // Everything lies inside the form, and no text is cut.
    const QRect client = view().rect();
    for (QWidget* widget : view().findChildren<QWidget*>()) {
        // Widgets without the property are not controls of the form, for example the viewport and
        // scroll bars inside a list, and the rules on place and overlap do not apply to them.
        if (!widget->property("controlId").isValid()) {
            continue;
        }
        SCOPED_TRACE(widget->objectName().toStdString());
        const QRect placed(widget->mapTo(&view(), QPoint(0, 0)), widget->size());
        EXPECT_TRUE(client.contains(placed));
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)) {
            // For labels and buttons the minimum size follows from the text, so a narrower widget
            // would cut it.
            EXPECT_LE(widget->minimumSizeHint().width(), widget->width());
            EXPECT_LE(widget->fontMetrics().height(), widget->height());
        }
        // Nothing covers another control.
        for (QWidget* other : view().findChildren<QWidget*>()) {
            // A parent and its child overlap by nature, so such pairs are left out.
            if (other != widget && other->property("controlId").isValid() &&
                !other->isAncestorOf(widget) && !widget->isAncestorOf(other)) {
                const QRect otherPlaced(other->mapTo(&view(), QPoint(0, 0)), other->size());
                const QRect overlap = placed.intersected(otherPlaced);
                // The template's captions touch their lists by one unit at most.
                EXPECT_LE(overlap.height(), 2) << "overlaps " << other->objectName().toStdString();
            }
        }
    }
}

TEST_F(ShellTest, MenuMatchesTheResource) {
    QMenuBar* bar = frame().menuBar();
    EXPECT_THAT(actionTexts(bar->actions()), ElementsAre("&File", "Assemble", "&Tests", "&Help"));
    QAction* assemble = bar->actions().at(1);
    // The entry is a command placed directly in the bar; with a menu attached, a click would open
    // that instead of triggering it.
    EXPECT_EQ(assemble->menu(), nullptr);
    EXPECT_TRUE(assemble->isEnabled());
    EXPECT_THAT(actionTexts(bar->actions().at(0)->menu()->actions()),
                ElementsAre("-", "Open&Machinefile...", "Open&Inboxfile...", "E&xit"));
    // Qt hides a separator at the start of a menu while this setting is on, which is its default,
    // so the File menu needs it off.
    EXPECT_FALSE(bar->actions().at(0)->menu()->separatorsCollapsible());
    EXPECT_THAT(actionTexts(bar->actions().at(3)->menu()->actions()),
                ElementsAre("&About Brimlow..."));
}

TEST_F(ShellTest, FileMenuShowsTheSeparatorLineItBeginsWith) {
    QMenu* file = frame().menuBar()->actions().at(0)->menu();
    // popup() returns at once, whereas exec() would block here until the menu closed.
    file->popup(frame().mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // Picture and geometry are both taken while the menu is still open, so that they describe the
    // same layout.
    const QImage image = file->grab().toImage();
    const QRect separator = file->actionGeometry(file->actions().at(0));
    const QRect first = file->actionGeometry(file->actions().at(1));
    file->close();
    // A hidden separator would have an empty rectangle, and the scan below would then prove
    // nothing.
    ASSERT_FALSE(separator.isEmpty());
    EXPECT_LT(separator.bottom(), first.top());
    // Some row below the menu's edge, across the middle, differs from the menu's ground.
    const int x = separator.center().x();
    // Two colours are no evidence of a line: the menu's border, read in the top row, and its
    // background, read just inside the first entry. With a separator from 1 to 8 and an entry from
    // 9, the background comes from row 10 and rows 1 to 8 are searched for a third colour.
    const QRgb edge = image.pixel(x, 0);
    const QRgb ground = image.pixel(x, first.top() + 1);
    bool line = false;
    for (int y = 1; y <= separator.bottom(); ++y) {
        line = line || (image.pixel(x, y) != ground && image.pixel(x, y) != edge);
    }
    EXPECT_TRUE(line);
}

TEST_F(ShellTest, AssembleDoesNothing) {
    openMachine(machineFile({901, 0}));
    const form_snapshot before = form();
    // Emptied after the file is opened, so that whatever is recorded from here on was caused by
    // Assemble.
    ui.dialogs.clear();
    triggerAction("assembleAction");
    const form_snapshot after = form();
    EXPECT_EQ(after.mailboxes, before.mailboxes);
    EXPECT_EQ(after.instructionCounter, before.instructionCounter);
    EXPECT_THAT(messageTexts(), IsEmpty());
    EXPECT_THAT(ui.dialogs, IsEmpty());
    EXPECT_THAT(ui.modalTitles, IsEmpty());
    EXPECT_EQ(frame().windowTitle(), "Untitled - Brimlow");
}

// ---------------------------------------------------------------------------------
// Accelerators.

TEST_F(ShellTest, EditingKeysAreUsedUpEvenInAnEditField) {
    struct editing_key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const editing_key keys[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
        {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier},
        {"F6", Qt::Key_F6, Qt::NoModifier},
        {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier},
    };
    QClipboard* clipboard = QApplication::clipboard();
    auto* display = control<QLineEdit>("calculatorDisplay");
    frame().activateWindow();
    display->setFocus();
    // Something typed, so that undo would have work to do.
    QTest::keyClicks(display, "5");
    // The display starts at "0" and the typed 5 goes behind it.
    ASSERT_EQ(display->text(), "05");
    for (const auto& [name, key, modifiers] : keys) {
        SCOPED_TRACE(name);
        // Set afresh for each key, so that one key that reached the clipboard does not make the
        // following ones fail too.
        clipboard->setText(QStringLiteral("clip"));
        // With everything selected a slip cannot stay hidden: copy would put "05" on the
        // clipboard, cut would empty the field as well, paste would turn it into "clip", and undo
        // would take the typed 5 away.
        display->selectAll();
        QTest::keyClick(display, key, modifiers);
        EXPECT_EQ(display->text(), "05");
        EXPECT_EQ(clipboard->text(), "clip");
    }
    EXPECT_THAT(messageTexts(), IsEmpty());
    EXPECT_THAT(ui.dialogs, IsEmpty());
}

TEST_F(ShellTest, FileKeysWorkFromTheWindowAndFromAnEditField) {
    struct file_key {
        const char* name;
        bool fromEdit;
    };
    // A line edit handles some key combinations itself, so the accelerators are tried with the
    // focus inside one as well as on the frame.
    const file_key targets[] = {{"window", false}, {"edit field", true}};
    const auto target = [this](bool fromEdit) -> QWidget* {
        if (!fromEdit) {
            return &frame();
        }
        auto* edit = control<QLineEdit>("instructionCounter");
        edit->setFocus();
        return edit;
    };
    const QString path = machineFile({0}, "keys.zem");
    for (const auto& [name, fromEdit] : targets) {
        SCOPED_TRACE(name);
        ui.answers.push_back(path);
        key(target(fromEdit), Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(frame().windowTitle(), "keys.zem - Brimlow");
        // New also takes the caption back, without which the second round's Open would find the
        // expected title already there.
        key(target(fromEdit), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(frame().windowTitle(), "Untitled - Brimlow");
    }
    // Two rounds queued two paths. An empty queue shows that Open asked for a file in both, from
    // the edit field too.
    EXPECT_TRUE(ui.answers.empty());
}

// ---------------------------------------------------------------------------------
// The framework's New, Open and Save.

TEST_F(ShellTest, OpenReadsAMachineFileAndNamesTheCaption) {
    const QString path = machineFile({901, 312, 0}, "sum.zem");
    openMachine(path);
    // Kept from the menu command, to be compared below with what the framework's Open makes of the
    // same file.
    const std::vector<std::string> viaMenu = form().mailboxes;

    // A new application, so that the mailboxes compared below come from the second Open and are
    // not left over from the first.
    app.reset();
    ASSERT_TRUE(start());
    // The request checked below must be the first one in the record, whatever was asked before.
    ui.dialogs.clear();
    ui.answers.push_back(path);
    key(&frame(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Open");
    EXPECT_EQ(ui.dialogs[0].nameFilters, QStringList{"All Files (*)"});
    EXPECT_TRUE(ui.dialogs[0].mustExist);
    EXPECT_EQ(form().mailboxes, viaMenu);
    EXPECT_EQ(frame().windowTitle(), "sum.zem - Brimlow");
    // The document's data alone would not do: the machine must be ready to run after this way of
    // opening too.
    EXPECT_TRUE(cpu().machineReady());
    EXPECT_TRUE(document().m_machineLoaded);
    EXPECT_THAT(app->GetRecentFiles().entries(), ElementsAre(QFileInfo(path).absoluteFilePath()));
    // The file commands leave the caption alone.
    openInbox(writeFile("in.txt", "1\n"));
    EXPECT_EQ(frame().windowTitle(), "sum.zem - Brimlow");
}

TEST_F(ShellTest, CancelledOrFailedOpenChangesNothing) {
    openMachine(machineFile({901, 0}));
    // Taken after a successful load, so that an Open that cleared the form before it failed would
    // show.
    const form_snapshot before = form();
    // nullopt is the user's cancel. It is no error, so no message may follow.
    ui.answers.push_back(std::nullopt);
    key(&frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_THAT(messageTexts(), IsEmpty());
    // The path lies in the test's folder but no such file was made. One message has to name it,
    // and the machine loaded before has to stay.
    ui.answers.push_back(dir.filePath(QStringLiteral("gone.zem")));
    key(&frame(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_NE(messageTexts()[0].find("gone.zem"), std::string::npos);
    EXPECT_EQ(form().mailboxes, before.mailboxes);
    EXPECT_EQ(frame().windowTitle(), "Untitled - Brimlow");
    // Neither the failed path nor the file loaded through the menu command may enter the recent
    // list.
    EXPECT_TRUE(app->GetRecentFiles().entries().isEmpty());
}

TEST_F(ShellTest, NewAfterAHaltRefillsTheListAndReadiesTheMachine) {
    // The program takes the 7 from the inbox, leaves it in mailbox 5 and halts, which is why "05 :
    // 007" is looked for after New.
    openMachine(machineFile({901, 305, 0}, "store.zem"));
    openInbox(writeFile("in.txt", "7\n"));
    clearMessages();
    run();
    ASSERT_FALSE(cpu().machineReady());
    // Stepping would now only complain; after New it runs on what the program left.
    openMachine(std::nullopt);
    key(&frame(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(frame().windowTitle(), "Untitled - Brimlow");
    EXPECT_EQ(form().mailboxes.at(5), "05 : 007");
    EXPECT_TRUE(cpu().machineReady());
    clearMessages();
    step();
    // The step gets as far as asking for input, and the only number, 7, was used up by the run.
    // The message therefore comes from a machine that works again, not from one that refuses to
    // step.
    EXPECT_THAT(messageTexts(), ElementsAre("Inbox Is Empty Step Will Halt"));
}

TEST_F(ShellTest, NewKeepsWhatTheDocumentHolds) {
    openMachine(machineFile({901, 0}));
    openInbox(writeFile("in.txt", "3\n4\n"));
    key(&frame(), Qt::Key_N, Qt::ControlModifier);
    const form_snapshot shown = form();
    EXPECT_EQ(shown.mailboxes.size(), 100u);
    EXPECT_THAT(shown.inbox, ElementsAre("3", "4"));
    // The document is checked besides the form, since a form that was merely not refreshed would
    // look right over an emptied document.
    EXPECT_EQ(document().m_mailboxes.size(), 100u);
}

TEST_F(ShellTest, SaveTouchesNoFile) {
    const QString machine = machineFile({901, 902, 0}, "keep.zem");
    // Opened through the framework and not by the menu command, so that the window has a named
    // file that Save could write to.
    ui.answers.push_back(machine);
    key(&frame(), Qt::Key_O, Qt::ControlModifier);
    openInbox(writeFile("keep.txt", "9\n"));
    const QByteArray before = contentsOf(machine);
    // The comparison of contents covers the machine file; the list of names would show a file
    // newly written beside it.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    ui.dialogs.clear();
    key(&frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(contentsOf(machine), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
    // Save must not ask for a name either.
    EXPECT_THAT(ui.dialogs, IsEmpty());
    EXPECT_THAT(messageTexts(), IsEmpty());
    EXPECT_EQ(document().m_mailboxes.size(), 100u);
    EXPECT_EQ(document().m_inbox.size(), 1u);
}

// ---------------------------------------------------------------------------------
// Command line and settings.

TEST_F(ShellTest, CommandLineFileOpensLoaded) {
    // SetUp() has already started an application without a file, and the command line counts only
    // at a start.
    app.reset();
    command_line_info commandLine;
    commandLine.fileName = machineFile({0}, "start.zem");
    ASSERT_TRUE(start(commandLine));
    EXPECT_EQ(frame().windowTitle(), "start.zem - Brimlow");
    EXPECT_EQ(form().mailboxes.size(), 100u);
    EXPECT_TRUE(cpu().machineReady());
    EXPECT_THAT(messageTexts(), IsEmpty());
}

TEST_F(ShellTest, UnreadableCommandLineFileEndsTheStart) {
    app.reset();
    // Two ways to fail: a name that does not exist, and a folder, which exists but cannot be read
    // as a file.
    for (const QString& path : {dir.filePath(QStringLiteral("missing.zem")), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        clearMessages();
        command_line_info commandLine;
        commandLine.fileName = path;
        EXPECT_FALSE(start(commandLine));
        EXPECT_EQ(messageTexts().size(), 1u);
        // The frame can still be asked after the failed start, but it was never shown to the user.
        EXPECT_FALSE(frame().isVisible());
    }
}

TEST_F(ShellTest, RecentFilesAreReadAtStartAndWrittenAtExit) {
    app.reset();
    {
        // The entries have to be stored before the next start reads them, so the handle is
        // confined to this block.
        auto stored = settings();
        stored->setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/old/a.zem"));
        stored->setValue(QStringLiteral("Recent File List/File2"), QStringLiteral("/old/b.zem"));
    }
    ASSERT_TRUE(start());
    EXPECT_THAT(app->GetRecentFiles().entries(), ElementsAre("/old/a.zem", "/old/b.zem"));
    std::vector<QString> opened;
    // Each newly opened file goes to the front: a, b becomes 3, 2, 1, a, b after three files. Only
    // four places exist, so b drops out and a ends as File4.
    for (const char* name : {"1.zem", "2.zem", "3.zem"}) {
        opened.push_back(QFileInfo(machineFile({0}, name)).absoluteFilePath());
        ui.answers.push_back(opened.back());
        key(&frame(), Qt::Key_O, Qt::ControlModifier);
    }
    // The list is written on exit, so the stored keys are read only after this.
    triggerAction("exitAction");
    EXPECT_FALSE(frame().isVisible());
    auto stored = settings();
    stored->beginGroup(QStringLiteral("Recent File List"));
    // Counts the keys, so that a fifth entry left behind would be noticed.
    EXPECT_EQ(stored->childKeys().size(), 4);
    EXPECT_EQ(stored->value("File1").toString(), opened[2]);
    EXPECT_EQ(stored->value("File2").toString(), opened[1]);
    EXPECT_EQ(stored->value("File3").toString(), opened[0]);
    EXPECT_EQ(stored->value("File4").toString(), "/old/a.zem");
}

// A file opened again moves to the front instead of taking a second place, which would
// push an older file off the four.
TEST_F(ShellTest, ReopenedFileMovesToTheFrontOfTheRecentFiles) {
    app.reset();
    settings()->setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/old/a.zem"));
    ASSERT_TRUE(start());
    // Compares bare file names, since the test's folder has a different path on every run.
    const auto recentNames = [this] {
        std::vector<std::string> names;
        for (const QString& path : app->GetRecentFiles().entries()) {
            names.push_back(QFileInfo(path).fileName().toStdString());
        }
        return names;
    };
    for (const char* name : {"1.zem", "2.zem", "3.zem"}) {
        machineFile({0}, QString::fromUtf8(name));
    }
    const struct {
        const char* opened;
        std::vector<std::string> recent;
    } opens[] = {
        {"1.zem", {"1.zem", "a.zem"}},
        {"2.zem", {"2.zem", "1.zem", "a.zem"}},
        {"1.zem", {"1.zem", "2.zem", "a.zem"}},
        {"1.zem", {"1.zem", "2.zem", "a.zem"}},
        {"3.zem", {"3.zem", "1.zem", "2.zem", "a.zem"}},
        {"2.zem", {"2.zem", "3.zem", "1.zem", "a.zem"}},
    };
    for (const auto& [opened, recent] : opens) {
        SCOPED_TRACE(opened);
        ui.answers.push_back(dir.filePath(QString::fromUtf8(opened)));
        key(&frame(), Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(recentNames(), recent);
    }
    triggerAction("exitAction");
    auto stored = settings();
    stored->beginGroup(QStringLiteral("Recent File List"));
    EXPECT_EQ(stored->childKeys().size(), 4);
    EXPECT_EQ(stored->value("File1").toString(),
              QFileInfo(dir.filePath("2.zem")).absoluteFilePath());
    EXPECT_EQ(stored->value("File4").toString().toStdString(), "/old/a.zem");
}

// Where the user's own settings live, with the configuration and home folders of the test.
class UserSettingsTest : public ShellTest {
  protected:
    // The base class starts the application on the test's settings. That one is ended here, so
    // that the test can start its own once the environment is changed.
    void SetUp() override {
        ShellTest::SetUp();
        app.reset();
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            // qgetenv() gives a null array for a variable that is not set and an empty one for a
            // variable set to nothing; TearDown() relies on the difference.
            m_saved.emplace_back(name, qgetenv(name));
        }
        qputenv("HOME", home().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        // The base goes first, so that whatever it still has to finish runs with the test's
        // folders in place.
        ShellTest::TearDown();
        for (const auto& [name, value] : m_saved) {
            if (value.isNull()) {
                // Setting the variable to an empty text would not restore the former state, since
                // unset and empty are different things to other readers.
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }

    QString home() const { return dir.filePath(QStringLiteral("home")); }
    // The application on the user's settings, as Brimlow starts it.
    void startOwn() {
        app = std::make_unique<CBrimlowApp>(ui);
        ASSERT_TRUE(app->InitInstance());
        settle();
    }
    // Leaves by the exit action because that is when the recent files are written.
    void openAndExit(const QString& path) {
        ui.answers.push_back(path);
        key(&frame(), Qt::Key_O, Qt::ControlModifier);
        triggerAction("exitAction");
    }

  private:
    // Holds bare pointers to the names, which is sound because they are string literals and live
    // as long as the program.
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(UserSettingsTest, LiveInTheConfigurationFolderNamedAfterTheApplication) {
    const QString configured = dir.filePath(QStringLiteral("config"));
    const struct {
        const char* xdgConfigHome;  // nullptr: unset
        QString expected;
    } places[] = {
        {nullptr, home() + "/.config/Brimlow/Brimlow.conf"},
        {"", home() + "/.config/Brimlow/Brimlow.conf"},
        // The base directories allow only an absolute path.
        {"relative/config", home() + "/.config/Brimlow/Brimlow.conf"},
        {"CONFIGURED", configured + "/Brimlow/Brimlow.conf"},
    };
    for (const auto& [xdgConfigHome, expected] : places) {
        SCOPED_TRACE(xdgConfigHome == nullptr ? "unset" : xdgConfigHome);
        // Three of the four rows expect the same path, so a file left by the previous round would
        // satisfy the check without anything being written.
        QDir(home()).removeRecursively();
        QDir(configured).removeRecursively();
        if (xdgConfigHome == nullptr) {
            qunsetenv("XDG_CONFIG_HOME");
        } else if (std::string_view(xdgConfigHome) == "CONFIGURED") {
            // CONFIGURED in the table means the absolute folder made for this test, whose path is
            // known only at run time.
            qputenv("XDG_CONFIG_HOME", configured.toUtf8());
        } else {
            qputenv("XDG_CONFIG_HOME", xdgConfigHome);
        }
        startOwn();
        const QString opened = QFileInfo(machineFile({0}, "kept.zem")).absoluteFilePath();
        // Zooming in one step gives 125, a value that shows the setting was really written and, at
        // the next start, really read.
        key(&frame(), Qt::Key_Plus, Qt::ControlModifier);
        openAndExit(opened);
        // The application ends before its file is read, so no change is still held in memory.
        app.reset();
        ASSERT_TRUE(QFileInfo::exists(expected));
        const QSettings stored(expected, QSettings::IniFormat);
        EXPECT_EQ(stored.value(QStringLiteral("Recent File List/File1")).toString(), opened);
        EXPECT_EQ(stored.value(QStringLiteral("Window/Zoom")).toInt(), 125);
        // Nothing at the earlier versions' place.
        EXPECT_FALSE(QFileInfo::exists(home() + "/.config/Local AppWizard-Generated Applications"));
        // The next start finds them: the recent files are kept, never shown.
        startOwn();
        EXPECT_THAT(app->GetRecentFiles().entries(), ElementsAre(opened));
        EXPECT_EQ(frame().choices().zoomPercent, 125);
        // Ended before the next round deletes the folders it works in.
        app.reset();
    }
}

TEST_F(UserSettingsTest, TheEarlierPlaceIsReadOnceWhenOnlyItHoldsThem) {
    const QString earlier = home() + "/.config/Local AppWizard-Generated Applications/Brimlow.conf";
    {
        // QSettings writes its changes at the latest when it is destroyed, so the block puts the
        // old file on disk before the start.
        QSettings old(earlier, QSettings::IniFormat);
        old.setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/old/a.zem"));
        old.setValue(QStringLiteral("Window/Zoom"), 150);
    }
    startOwn();
    EXPECT_THAT(app->GetRecentFiles().entries(), ElementsAre("/old/a.zem"));
    EXPECT_EQ(frame().choices().zoomPercent, 150);
    triggerAction("exitAction");
    app.reset();
    EXPECT_TRUE(QFileInfo::exists(home() + "/.config/Brimlow/Brimlow.conf"));

    // Once the new place holds them, the earlier one is left alone.
    QSettings(earlier, QSettings::IniFormat).setValue(QStringLiteral("Window/Zoom"), 200);
    startOwn();
    EXPECT_EQ(frame().choices().zoomPercent, 150);
    EXPECT_THAT(app->GetRecentFiles().entries(), ElementsAre("/old/a.zem"));
}

// ---------------------------------------------------------------------------------
// About box and the real dialogs.

TEST_F(ShellTest, AboutBoxShowsNameVersionAndIcon) {
    // Set inside the callback: if the box never opened, none of the checks in it would run and the
    // test would pass for nothing.
    bool checked = false;
    ui.onModal = [&checked](QDialog& dialog) {
        checked = true;
        EXPECT_EQ(dialog.windowTitle(), "About Brimlow");
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("aboutText"));
        // A failed ASSERT here leaves only the callback, which is enough to avoid using a null
        // pointer in the next line.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "Brimlow Version 1.0");
        auto* icon = dialog.findChild<QLabel*>(QStringLiteral("aboutIcon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull());
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->isDefault());
        // The places run from left to right: icon, text, button, with no overlap.
        EXPECT_LT(icon->geometry().right(), text->geometry().left());
        EXPECT_LT(text->geometry().right(), ok->geometry().left());
    };
    triggerAction("aboutAction");
    EXPECT_TRUE(checked);
    EXPECT_THAT(ui.modalTitles, ElementsAre("About Brimlow"));
}

// Controls a substitute font widens must not leave their dialog: at any font, each one
// lies inside, with room for its text.
TEST(DialogTemplates, EveryControlFitsItsDialogAtAnyFont) {
    struct font_case {
        const char* family;
        int pointSize;
    };
    // Qt takes another font where a family is not installed, so the widths vary with the machine;
    // the larger sizes widen the texts in any case. Four fonts and two templates make eight
    // dialogs.
    const font_case fonts[] = {
        {"MS Sans Serif", 8}, {"DejaVu Serif", 8}, {"DejaVu Sans", 12}, {"DejaVu Sans Mono", 16}};
    for (const dialog_template* original : {&aboutTemplate(), &formTemplate()}) {
        for (const auto& [family, pointSize] : fonts) {
            SCOPED_TRACE(std::to_string(original->id) + " " + family + " " +
                         std::to_string(pointSize));
            // Font and size are changed in a copy, since the template itself is shared and used by
            // other tests.
            dialog_template changed = *original;
            changed.fontFamily = family;
            changed.pointSize = pointSize;
            QWidget dialog;
            createControls(dialog, changed);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            for (const auto& item : changed.controls) {
                const auto* control =
                    dialog.findChild<QWidget*>(QString::fromUtf8(item.objectName));
                ASSERT_NE(control, nullptr) << item.objectName;
                // Mapped into the dialog's coordinates, so that the check also holds for a control
                // placed inside another.
                const QRect placed(control->mapTo(&dialog, QPoint(0, 0)), control->size());
                EXPECT_TRUE(dialog.rect().contains(placed)) << item.objectName;
                if (qobject_cast<const QLabel*>(control) != nullptr ||
                    qobject_cast<const QAbstractButton*>(control) != nullptr) {
                    EXPECT_LE(control->minimumSizeHint().width(), control->width())
                        << item.objectName;
                }
            }
        }
    }
}

TEST(DialogTemplates, AboutBoxHoldsItsOkButton) {
    CAboutDlg about;
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("okButton"));
    ASSERT_NE(ok, nullptr);
    // Checked on a dialog that is never shown, so the geometry has to be settled by the
    // constructor.
    EXPECT_TRUE(about.rect().contains(ok->geometry()));
    EXPECT_LE(ok->sizeHint().width(), ok->width());
    // The template's margin stays on the right.
    EXPECT_GE(about.width() - 1 - ok->geometry().right(), dialog_units(about.font()).x(7) - 1);
}

// Runs check on the modal widget once it is up; check closes it. The guard ends the
// wait with the test, should no modal loop ever run.
template <class Dialog>
void whenModal(QObject& guard, std::function<void(Dialog&)> check, bool& seen) {
    // A timer of 0 fires as soon as an event loop runs, which is the one the modal dialog starts.
    // So whenModal() has to be called before the blocking call. The check is copied into the
    // timer, but seen is held by reference and must live until the loop ends.
    QTimer::singleShot(0, &guard, [check, &seen] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // Set before the check runs, so that a check that stops early still counts as having seen
        // the dialog.
        seen = true;
        check(*dialog);
    });
}

TEST(RealDialogs, MessageBoxIsAWarningWithOkCaptionedBrimlow) {
    QWidget owner;
    qt_ui_services real;
    bool seen = false;
    whenModal<QMessageBox>(
        owner,
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Brimlow");
            EXPECT_EQ(box.text(), "Program Done");
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
            EXPECT_TRUE(box.isModal());
            // Ends the modal loop, without which the call to messageBox() would not return.
            box.button(QMessageBox::Ok)->click();
        },
        seen);
    real.messageBox(&owner, QStringLiteral("Program Done"));
    EXPECT_TRUE(seen);
}

TEST(RealDialogs, FileDialogOffersTheFiltersAndInitialName) {
    QTemporaryDir dir;
    // The file is never created: the dialog has to offer the name all the same.
    const QString initial = dir.filePath(QStringLiteral("prog.zem"));
    qt_ui_services real;
    bool seen = false;
    QObject guard;
    whenModal<QFileDialog>(
        guard,
        [&initial](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Open");
            EXPECT_EQ(dialog.nameFilters(), QStringList({"ZEM Files (*.zem)", "All Files (*)"}));
            // AnyFile also accepts a name that does not exist yet; the request below leaves
            // mustExist at its default.
            EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
            // value(0) gives an empty text when nothing is selected, so a missing name fails the
            // comparison instead of reading past the end.
            EXPECT_EQ(dialog.selectedFiles().value(0), initial);
            dialog.reject();
        },
        seen);
    file_dialog_request request;
    request.title = QStringLiteral("Open");
    request.nameFilters = qtNameFilters(kMachineFileFilter);
    request.initialName = initial;
    // The rejected dialog has to come back as nullopt, the same answer the other tests queue for a
    // cancel.
    EXPECT_EQ(real.openFile(nullptr, request), std::nullopt);
    EXPECT_TRUE(seen);
}

TEST(RealDialogs, AboutBoxEndsWithOkAndEscape) {
    qt_ui_services real;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        // A new box for each way of closing, which also serves as the guard, so a timer that has
        // not fired goes with it.
        CAboutDlg about;
        bool seen = false;
        whenModal<CAboutDlg>(
            about,
            [escape](CAboutDlg& dialog) {
                if (escape) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                } else {
                    dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
                }
            },
            seen);
        real.runModal(about);
        EXPECT_TRUE(seen);
        // runModal() has to leave the box closed after Escape just as after OK.
        EXPECT_FALSE(about.isVisible());
    }
}

TEST(NameFilters, BarSeparatedFiltersBecomeQtFilters) {
    struct filter_case {
        const char* filter;
        QStringList expected;
    };
    // The input is pairs of description and patterns, divided by bars and closed by an additional
    // bar. Qt wants one text per filter with the patterns in brackets, separated by spaces, so
    // "*.asm;*.zem" turns into "(*.asm *.zem)". An empty input gives an empty list, not a list
    // with one empty filter.
    const filter_case cases[] = {
        {kMachineFileFilter, {"ZEM Files (*.zem)", "All Files (*)"}},
        {kInboxFileFilter, {"Text Files (*.txt)", "All Files (*)"}},
        {kAllFilesFilter, {"All Files (*)"}},
        {"Sources (*.asm;*.zem)|*.asm;*.zem||", {"Sources (*.asm *.zem)"}},
        {"", {}},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(qtNameFilters(filter), expected) << filter;
    }
}

}  // namespace
