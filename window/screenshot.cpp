// Renders the main window with a machine file and an inbox file loaded and a few
// steps taken, for the README; with ABOUT.png also the About box:
//   brimlow_screenshot MACHINE_FILE INBOX_FILE STEPS OUTPUT.png [ABOUT.png]

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <deque>

#include "about_dlg.h"
#include "brimlow_app.h"
#include "brimlow_view.h"
#include "main_frame.h"
#include "resource.h"

namespace {

// Answers the two file dialogs in turn and reports any message instead of showing it.
class scripted_ui final : public ui_services {
  public:
    explicit scripted_ui(std::deque<QString> answers) : m_answers(std::move(answers)) {}
    void messageBox(QWidget*, const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    std::optional<QString> openFile(QWidget*, const file_dialog_request&) override {
        if (m_answers.empty()) {
            return std::nullopt;
        }
        QString path = m_answers.front();
        m_answers.pop_front();
        return path;
    }
    void runModal(QDialog&) override {}

  private:
    std::deque<QString> m_answers;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s MACHINE_FILE INBOX_FILE STEPS OUTPUT.png [ABOUT.png]\n",
                     argv[0]);
        return 2;
    }
    QTemporaryDir settingsDir;
    scripted_ui ui({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    CBrimlowApp app(ui, [&settingsDir] {
        return std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("brimlow.ini")),
                                           QSettings::IniFormat);
    });
    if (!app.InitInstance()) {
        return 1;
    }
    CMainFrame& frame = *app.GetMainWnd();
    frame.OnCmdMsg(ID_OPEN_MACHINE_FILE);
    frame.OnCmdMsg(ID_OPEN_INBOX_FILE);
    const int steps = std::atoi(argv[3]);
    for (int i = 0; i < steps; ++i) {
        app.GetView()->OnStep();
    }
    QApplication::processEvents();
    app.GetView()->flushDisplay();
    if (!frame.grab().save(QString::fromLocal8Bit(argv[4]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    if (argc == 6) {
        CAboutDlg about(&frame);
        about.show();
        QApplication::processEvents();
        if (!about.grab().save(QString::fromLocal8Bit(argv[5]))) {
            std::fprintf(stderr, "cannot write %s\n", argv[5]);
            return 1;
        }
    }
    return 0;
}
