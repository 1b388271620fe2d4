// Brimlow's window, offscreen, opening one file through one of its commands, for a test
// that runs it as a child process because the file may never end:
//   hostile_open_child machine|inbox|open|start PATH [later]
// (start: PATH named on the command line; later: the command comes from the event loop,
// as a menu's does)
// Every file dialog is answered with PATH; every message goes to standard output, one a
// line; the exit status is 0 once the command has returned.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "brimlow_app.h"
#include "framework/dialogs.h"
#include "guarded_application.h"
#include "main_frame.h"
#include "resource.h"

namespace {

class answering_ui final : public ui_services {
  public:
    explicit answering_ui(QString path) : m_path(std::move(path)) {}
    void messageBox(QWidget*, const QString& text) override {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }
    std::optional<QString> openFile(QWidget*, const file_dialog_request&) override {
        return m_path;
    }
    void runModal(QDialog&) override {}

  private:
    QString m_path;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "later") == 0)) {
        std::fprintf(stderr, "usage: hostile_open_child machine|inbox|open|start PATH [later]\n");
        return 2;
    }
    const char* command = argv[1];
    const bool later = argc == 4;
    guarded_application application(argc, argv);
    QTemporaryDir settings;
    answering_ui ui(QString::fromLocal8Bit(argv[2]));
    CBrimlowApp app(ui, [&settings] {
        return std::make_unique<QSettings>(settings.filePath(QStringLiteral("settings.ini")),
                                           QSettings::IniFormat);
    });
    command_line_info commandLine;
    if (std::strcmp(command, "start") == 0) {
        commandLine.fileName = QString::fromLocal8Bit(argv[2]);
    }
    if (!app.InitInstance(commandLine)) {
        return 1;
    }
    unsigned id = ID_FILE_OPEN;
    if (std::strcmp(command, "machine") == 0) {
        id = ID_OPEN_MACHINE_FILE;
    } else if (std::strcmp(command, "inbox") == 0) {
        id = ID_OPEN_INBOX_FILE;
    }
    if (later) {
        QTimer::singleShot(0, &application, [&app, id] {
            app.GetMainWnd()->routeCommand(id);
            QCoreApplication::quit();
        });
        return QApplication::exec();
    }
    app.GetMainWnd()->routeCommand(id);
    return 0;
}
