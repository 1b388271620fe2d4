/*
 * Puts a Tests menu into the bar, whose single action starts the session's test run. The session
 * is captured by reference and must outlive this object.
 */
#include "tests_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

tests_menu::tests_menu(QMenuBar& bar, QAction* before, debug_session& session) : QObject(&bar) {
    auto* menu = new QMenu(QString::fromUtf8(tests_texts::kMenu), &bar);
    menu->setObjectName(QStringLiteral("testsMenu"));
    bar.insertMenu(before, menu);
    QAction* run = menu->addAction(QString::fromUtf8(tests_texts::kRunTests));
    run->setObjectName(QStringLiteral("runTestsAction"));
    connect(run, &QAction::triggered, this, [&session] { session.runTests(); });
}
