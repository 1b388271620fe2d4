#include <QApplication>

#include "brimlow_app.h"
#include "command_line.h"
#include "framework/dialogs.h"
#include "guarded_application.h"
#include "options.h"
#include "resource.h"
#include "unexpected_failure.h"

namespace {

int runBrimlow(int argc, char* argv[]) {
    if (const auto status = answerWithoutDisplay(argc, argv)) {
        return *status;
    }
    // Qt takes its own options (-platform, -style, ...) out of argv.
    guarded_application application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    QApplication::setApplicationVersion(QString::fromStdString(cli::version()));
    // The desktop entry's name, so that the desktop puts the window under its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRIMLOW_APP_ID));
    command_line_info commandLine;
    if (const auto status = parseCommandLine(argc, argv, commandLine)) {
        return *status;
    }

    qt_ui_services ui;
    CBrimlowApp app(ui);
    if (!app.InitInstance(commandLine)) {
        app.exitInstance();
        return 1;
    }
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    return cli::guardedMain(kAppTitle, "starting", guarded_application::kFailureStatus,
                            [&] { return runBrimlow(argc, argv); });
}
