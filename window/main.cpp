#include <QApplication>

#include <cstdio>
#include <cstring>

#include "brimlow_app.h"
#include "command_line.h"
#include "framework/dialogs.h"

int main(int argc, char* argv[]) {
    // Help needs no display.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brimlow"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    const parsed_command_line parsed = parseCommandLine(QApplication::arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "Brimlow: %s\n%s", qPrintable(parsed.error), kUsage);
        return 2;
    }

    qt_ui_services ui;
    CBrimlowApp app(ui);
    if (!app.InitInstance(parsed.info)) {
        app.ExitInstance();
        return 1;
    }
    return QApplication::exec();
}
