#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brimlow_app.h"
#include "brimlow_view.h"
#include "framework/dialogs.h"
#include "framework/list_control.h"
#include "main_frame.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The screens the headless platform offers, the first one primary: common laptop and
// desktop sizes, and two at twice the scale, whose sizes are in their own (logical) pixels.
struct test_screen {
    const char* name;
    int width;
    int height;
    int pixelRatio;
};
inline constexpr test_screen kTestScreens[] = {
    {"1366x768", 1366, 768, 1},  {"1024x768", 1024, 768, 1},  {"1920x1080", 1920, 1080, 1},
    {"1600x900@2", 800, 450, 2}, {"1280x800@2", 640, 400, 2},
};
// The headless platform with those screens, side by side; its configuration is written to
// folder.
QByteArray headlessPlatform(const QString& folder);

// What a person sees on the form at one moment.
struct form_snapshot {
    std::vector<std::string> mailboxes;
    std::vector<std::string> inbox;
    std::vector<std::string> outbox;
    std::string calculatorDisplay;
    std::string instructionCounter;
    bool zeroLight = false;
    bool positiveLight = false;
    // The mailbox row marked as the counter's, and the one the user selected (none or one).
    std::vector<int> marked;
    std::vector<int> selected;
};

std::vector<std::string> listRows(const QWidget& window, const char* name);
form_snapshot snapshotOf(const QWidget& window);

struct recorded_message {
    std::string text;
    form_snapshot form;
    // What a screen reader read of the status bar's message while the box was up.
    std::string status;
};

// The name by which a screen reader reads the widget.
std::string accessibleName(QObject* object);

// Records every message with the form as it stood, answers file dialogs from a queue
// and records modal dialogs instead of running them.
class recording_ui final : public ui_services {
  public:
    void messageBox(QWidget* owner, const QString& text) override;
    std::optional<QString> openFile(QWidget* owner, const file_dialog_request& request) override;
    void runModal(QDialog& dialog) override;
    // Waits as the real box does, without a box: records each text it would show, and
    // cancels once cancelWhen says so of one.
    bool waitWithProgress(QWidget* owner, const std::function<QString()>& progress,
                          const std::function<bool()>& finished) override;

    std::vector<std::string> texts() const;

    std::vector<recorded_message> messages;
    std::deque<std::optional<QString>> answers;
    std::vector<file_dialog_request> dialogs;
    std::vector<QString> modalTitles;
    // Runs inside runModal with the dialog, before it is recorded.
    std::function<void(QDialog&)> onModal;
    // What the progress boxes showed, each text once, in order.
    std::vector<QString> progressTexts;
    std::function<bool(const QString&)> cancelWhen;
};

// The application started on its own settings file, with helpers that drive the real
// form through menu commands, clicks and keys.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application; tests that need a command line call it themselves.
    bool start(const command_line_info& commandLine = {});

    QString writeFile(const QString& name, const std::string& content);
    // One line per value: "NN VVV".
    // Padded with 000 up to 100 mailboxes.
    QString machineFile(std::initializer_list<int> values, const QString& name = "prog.zem");
    QString machineFileOfSize(int lines, const QString& name);

    // NAME.asm with this text, assembled beside it as Quorrel would: the path of NAME.zem.
    QString assembledSource(const QString& name, const std::string& source);

    void triggerAction(const char* objectName);
    void openMachine(const std::optional<QString>& answer);
    void openInbox(const std::optional<QString>& answer);
    void click(const char* objectName);
    void step(int times = 1);
    void run();
    void key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers);

    // Lets the event loop deliver what is pending, as before a repaint.
    void settle();
    form_snapshot form();
    std::vector<std::string> messageTexts() const { return ui.texts(); }
    // The status bar's two parts: what just happened, and the loaded files.
    std::string statusMessage() const;
    std::string filesStatus() const;
    void clearMessages() { ui.messages.clear(); }

    CMainFrame& frame() const { return *app->GetMainWnd(); }
    CBrimlowView& view() const { return *app->view(); }
    CBrimlowDoc& document() const { return *app->GetDocument(); }
    machine& cpu() const { return app->view()->cpu(); }
    template <class T>
    T* control(const char* name) const {
        return frame().findChild<T*>(QString::fromUtf8(name));
    }
    std::unique_ptr<QSettings> settings() const;

    QTemporaryDir dir;
    QString settingsPath;
    recording_ui ui;
    std::unique_ptr<CBrimlowApp> app;
};
