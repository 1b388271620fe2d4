/*
 * Drives the application's real main window from a test and reads back what it shows. A test
 * starts the application and sends it actions, clicks and keys; the window's message boxes, file
 * dialogs, modal dialogs and waits go to the fixture's ui object, which records them and replies
 * from what the test prepared. A file dialog's answer must therefore be queued before the action
 * that opens it. Widgets are found by object name, so the names here must match the form's.
 */
#include "window_fixture.h"

#include "test_files.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include "assembly.h"
#include "framework/theme.h"

// Qt reads the platform string when the application object is constructed, so the value has to be
// in place by then.
QByteArray headlessPlatform(const QString& folder) {
    QJsonArray screens;
    int left = 0;
    for (const test_screen& screen : kTestScreens) {
        screens.append(QJsonObject{{"name", screen.name},
                                   {"x", left},
                                   {"y", 0},
                                   {"width", screen.width},
                                   {"height", screen.height},
                                   {"dpr", screen.pixelRatio}});
        // Each screen starts where the previous one ends: x is 0, 1366, 2390, 4310 and 5110 for
        // the five screens.
        left += screen.width;
    }
    const QString path = folder + QStringLiteral("/screens.json");
    test_support::writeFile(
        path.toStdString(),
        QJsonDocument(QJsonObject{{"screens", screens}}).toJson().toStdString());
    return "offscreen:configfile=" + path.toUtf8();
}

std::vector<std::string> listRows(const QWidget& window, const char* name) {
    std::vector<std::string> rows;
    const auto* list = window.findChild<list_box_control*>(QString::fromUtf8(name));
    if (list == nullptr) {
        // ADD_FAILURE marks the test failed without leaving it, so the caller goes on with an
        // empty list.
        ADD_FAILURE() << "no list " << name;
        return rows;
    }
    for (int row = 0; row < list->count(); ++row) {
        rows.push_back(list->text(row).toStdString());
    }
    return rows;
}

form_snapshot snapshotOf(const QWidget& window) {
    form_snapshot snapshot;
    snapshot.mailboxes = listRows(window, "mailboxList");
    snapshot.inbox = listRows(window, "inboxList");
    snapshot.outbox = listRows(window, "outboxList");
    // Unlike a missing list, a missing edit or check box fails nothing: its field keeps the
    // default, empty or false.
    if (const auto* edit = window.findChild<QLineEdit*>(QStringLiteral("calculatorDisplay"))) {
        snapshot.calculatorDisplay = edit->text().toStdString();
    }
    if (const auto* edit = window.findChild<QLineEdit*>(QStringLiteral("instructionCounter"))) {
        snapshot.instructionCounter = edit->text().toStdString();
    }
    if (const auto* box = window.findChild<QCheckBox*>(QStringLiteral("zeroLight"))) {
        snapshot.zeroLight = box->isChecked();
    }
    if (const auto* box = window.findChild<QCheckBox*>(QStringLiteral("positiveLight"))) {
        snapshot.positiveLight = box->isChecked();
    }
    if (const auto* list = window.findChild<list_box_control*>(QStringLiteral("mailboxList"))) {
        // A mark beyond the rows shows nowhere.
        if (list->markedRow() >= 0 && list->markedRow() < list->count()) {
            snapshot.marked.push_back(list->markedRow());
        }
        if (list->currentRow() >= 0) {
            snapshot.selected.push_back(list->currentRow());
        }
    }
    return snapshot;
}

// Gives "no interface" for a null object too, so callers can pass findChild's result unchecked.
// Qt's accessibility cache owns the interface; it must not be deleted here.
std::string accessibleName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->text(QAccessible::Name).toStdString() : "no interface";
}

// The snapshot is taken before returning, so changes the window makes after the box closes don't
// show in it. With no owner, form and status stay empty.
void recording_ui::messageBox(QWidget* owner, const QString& text) {
    recorded_message message{text.toStdString(), {}, {}};
    if (owner != nullptr) {
        message.form = snapshotOf(*owner->window());
        message.status =
            accessibleName(owner->window()->findChild<QLabel*>(QStringLiteral("statusMessage")));
    }
    messages.push_back(std::move(message));
}

// A queued nullopt plays a cancelled dialog; an empty queue also returns nullopt but fails the
// test. The request is recorded either way.
std::optional<QString> recording_ui::openFile(QWidget*, const file_dialog_request& request) {
    dialogs.push_back(request);
    if (answers.empty()) {
        ADD_FAILURE() << "a file dialog that the test did not expect";
        return std::nullopt;
    }
    std::optional<QString> answer;
    // The answer has to be taken out before pop_front destroys it.
    answer.swap(answers.front());
    answers.pop_front();
    return answer;
}

void recording_ui::runModal(QDialog& dialog) {
    // The hook may change the dialog, so the title recorded below is the one it leaves.
    if (onModal) {
        onModal(dialog);
    }
    modalTitles.push_back(dialog.windowTitle());
}

// False means cancelled or timed out. The loop itself delivers no events, so the work waited for
// must not depend on this thread's event loop.
bool recording_ui::waitWithProgress(QWidget*, const std::function<QString()>& progress,
                                    const std::function<bool()>& finished) {
    QElapsedTimer waited;
    waited.start();
    while (!finished()) {
        const QString text = progress();
        // Only consecutive repeats are dropped: "1", "1", "2", "1" is kept as "1", "2", "1".
        if (progressTexts.empty() || progressTexts.back() != text) {
            progressTexts.push_back(text);
        }
        // Asked after recording, so the text that led to a cancel is the last one kept.
        if (cancelWhen && cancelWhen(text)) {
            return false;
        }
        if (waited.elapsed() > 60'000) {
            ADD_FAILURE() << "a read that never ended, last at " << text.toStdString();
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

std::vector<std::string> recording_ui::texts() const {
    std::vector<std::string> result;
    for (const auto& message : messages) {
        result.push_back(message.text);
    }
    return result;
}

void WindowTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    settingsPath = dir.filePath(QStringLiteral("settings.ini"));
}

void WindowTest::TearDown() {
    app.reset();
    // The theme is the application's, not the window's: the next test starts on the system's.
    applyTheme(window_theme::system);
    settle();
}

// QSettings objects on one file share their values within a process, so a test sees what the
// application has set even before it reaches the disk.
std::unique_ptr<QSettings> WindowTest::settings() const {
    return std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
}

bool WindowTest::start(const command_line_info& commandLine) {
    // On a second start the new application is constructed before the assignment destroys the old
    // one; both use the same settings file.
    app = std::make_unique<CBrimlowApp>(ui, [this] { return settings(); });
    const bool started = app->InitInstance(commandLine);
    settle();
    return started;
}

QString WindowTest::writeFile(const QString& name, const std::string& content) {
    const QString path = dir.filePath(name);
    test_support::writeFile(path.toStdString(), content);
    return path;
}

QString WindowTest::machineFile(std::initializer_list<int> values, const QString& name) {
    std::vector<int> mailboxes(values);
    // The maximum keeps longer programs whole: 2 values grow to 100, 120 stay 120.
    mailboxes.resize(std::max<std::size_t>(mailboxes.size(), 100), 0);
    return writeFile(name, test_support::machineFileText(mailboxes));
}

QString WindowTest::machineFileOfSize(int lines, const QString& name) {
    std::vector<int> mailboxes;
    for (int mailbox = 0; mailbox < lines; ++mailbox) {
        // Keeps values within three digits: mailbox 999 holds 999, mailbox 1000 holds 0. Nothing
        // is padded here.
        mailboxes.push_back(mailbox % 1000);
    }
    return writeFile(name, test_support::machineFileText(mailboxes));
}

QString WindowTest::assembledSource(const QString& name, const std::string& source) {
    const QString base = dir.filePath(name);
    writeFile(name + QStringLiteral(".asm"), source);
    const quorrel::file_result result = quorrel::assemble_files(base.toStdString());
    // The path is returned even when assembly fails, so the file may not exist then.
    EXPECT_FALSE(result.failed) << "the test's source does not assemble";
    return base + QStringLiteral(".zem");
}

std::string WindowTest::statusMessage() const {
    const auto* label = control<QLabel>("statusMessage");
    return label != nullptr ? label->text().toStdString() : "no status message";
}

std::string WindowTest::filesStatus() const {
    const auto* label = control<QLabel>("filesStatus");
    return label != nullptr ? label->text().toStdString() : "no files status";
}

void WindowTest::triggerAction(const char* objectName) {
    auto* action = frame().findChild<QAction*>(QString::fromUtf8(objectName));
    // Leaves only this helper; the calling test continues after the failure.
    ASSERT_NE(action, nullptr) << objectName;
    action->trigger();
}

void WindowTest::openMachine(const std::optional<QString>& answer) {
    // If the action opens no dialog, the answer stays queued for the next one.
    ui.answers.push_back(answer);
    triggerAction("openMachineFileAction");
}

void WindowTest::openInbox(const std::optional<QString>& answer) {
    ui.answers.push_back(answer);
    triggerAction("openInboxFileAction");
}

void WindowTest::click(const char* objectName) {
    auto* button = control<QAbstractButton>(objectName);
    ASSERT_NE(button, nullptr) << objectName;
    QTest::mouseClick(button, Qt::LeftButton);
}

void WindowTest::step(int times) {
    for (int i = 0; i < times; ++i) {
        click("stepButton");
    }
}

void WindowTest::run() {
    click("runButton");
}

void WindowTest::key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(target, key, modifiers);
}

void WindowTest::settle() {
    QCoreApplication::processEvents();
}

// Settles first, so that updates still in the event queue are in the snapshot.
form_snapshot WindowTest::form() {
    settle();
    return snapshotOf(frame());
}
