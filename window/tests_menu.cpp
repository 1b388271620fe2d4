#include "tests_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>

#include "brimlow_view.h"
#include "case_loading.h"
#include "program_check.h"
#include "tests_dialog.h"

namespace tests_texts {
std::string summary(std::size_t passed, std::size_t total) {
    return std::to_string(passed) + " of " + std::to_string(total) + " cases passed";
}
}  // namespace tests_texts

namespace {

// A pair's file stands for the folder of pairs it is in.
std::string casesLocation(const std::string& chosen) {
    for (const std::string_view suffix : {check::kInboxSuffix, check::kOutboxSuffix}) {
        if (chosen.ends_with(suffix)) {
            return std::filesystem::path(chosen).parent_path().string();
        }
    }
    return chosen;
}

}  // namespace

tests_menu::tests_menu(QMenuBar& bar, QAction* before, CBrimlowDoc& document, CBrimlowView& view,
                       debug_session& session, ui_services& ui, QWidget& owner)
    : QObject(&bar),
      m_document(document),
      m_view(view),
      m_session(session),
      m_ui(ui),
      m_owner(owner) {
    auto* menu = new QMenu(QString::fromUtf8(tests_texts::kMenu), &bar);
    menu->setObjectName(QStringLiteral("testsMenu"));
    bar.insertMenu(before, menu);
    QAction* run = menu->addAction(QString::fromUtf8(tests_texts::kRunTests));
    run->setObjectName(QStringLiteral("runTestsAction"));
    connect(run, &QAction::triggered, this, &tests_menu::OnRunTests);
}

void tests_menu::OnRunTests() {
    m_view.flushDisplay();
    const std::string& machinePath = m_session.chosenMachine();
    if (machinePath.empty()) {
        m_ui.messageBox(&m_owner, QString::fromUtf8(tests_texts::kNoMachineFile));
        return;
    }
    const auto chosen = m_ui.openFile(
        &m_owner, openFileRequest(tests_texts::kCaseFilter, QString::fromStdString(m_casesPath), true));
    if (!chosen) {
        return;
    }
    m_casesPath = chosen->toStdString();
    const check::case_set cases = check::loadCases(casesLocation(m_casesPath));
    if (!cases.loaded()) {
        QStringList errors;
        for (const std::string& error : cases.errors) {
            errors << QString::fromStdString(error);
        }
        m_ui.messageBox(&m_owner, errors.join(u'\n'));
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const check::program_result result =
        check::checkProgram(machinePath, cases.cases, m_view.GetMachine().maxSteps());
    QApplication::restoreOverrideCursor();
    if (!result.loaded) {
        m_ui.messageBox(&m_owner, QString::fromStdString(result.error + "\n" + result.details).trimmed());
        return;
    }

    CTestsDlg dialog(result, cases.cases, &m_owner);
    m_ui.runModal(dialog);
    if (const auto chosenCase = dialog.chosenCase()) {
        loadCase(cases.cases[*chosenCase]);
    }
}

void tests_menu::loadCase(const check::test_case& chosen) {
    // As the framework's Open reads a machine file: every line stored makes the form
    // refresh and the machine ready again.
    const loaded_file loaded = loadFile(m_session.chosenMachine(), file_kind::machine);
    if (!loaded.loaded()) {
        m_ui.messageBox(&m_owner, QString::fromUtf8(messages::kIncorrectPath));
        return;
    }
    m_document.openLoadedMachineFile(loaded);
    m_session.testCaseLoaded(chosen.name, chosen.inbox);
}
