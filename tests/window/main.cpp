#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "window_fixture.h"

int main(int argc, char* argv[]) {
    // Whatever Qt itself remembers (the file dialog's last folder) stays out of the
    // user's settings too.
    QTemporaryDir settingsHome;
    // Headless wherever the tests run, also when CTest lists them, on screens of known sizes.
    if (const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        platform.isEmpty() || platform == "offscreen") {
        qputenv("QT_QPA_PLATFORM", headlessPlatform(settingsHome.path()));
    }
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settingsHome.path());
        QSettings::setPath(format, QSettings::SystemScope, settingsHome.path());
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
