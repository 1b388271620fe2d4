#pragma once

#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

#include "brimlow_doc.h"
#include "debug_session.h"
#include "test_case.h"
#include "framework/dialogs.h"

class CBrimlowView;
class QAction;
class QMenuBar;
class QWidget;

// The texts of the Tests menu and its dialog.
namespace tests_texts {
inline constexpr const char* kMenu = "&Tests";
inline constexpr const char* kRunTests = "&Run Tests...";
// A pair's inbox or outbox file stands for its folder.
inline constexpr const char* kCaseFilter =
    "Case Files (*.cases;*.inbox.txt;*.outbox.txt)|*.cases;*.inbox.txt;*.outbox.txt|"
    "All Files (*.*)|*.*||";
inline constexpr const char* kNoMachineFile = "Open a machine file before running tests";
inline constexpr const char* kDialogTitle = "Test Results";
inline constexpr const char* kCaseColumn = "Case";
inline constexpr const char* kResultColumn = "Result";
inline constexpr const char* kInboxColumn = "Inbox";
inline constexpr const char* kExpectedColumn = "Expected";
inline constexpr const char* kActualColumn = "Actual";
inline constexpr const char* kLoadCase = "&Load Case";
std::string summary(std::size_t passed, std::size_t total);  // "3 of 5 cases passed"
}  // namespace tests_texts

// The Tests menu: checks the machine file loaded last against a case file or a folder of
// pairs, as brimlow-check would, and loads a chosen case for stepping: the machine file
// again, and the case's inbox in the inbox list.
class tests_menu final : public QObject {
    Q_OBJECT

  public:
    // Adds the menu before `before` (the Help menu) on the bar.
    tests_menu(QMenuBar& bar, QAction* before, CBrimlowDoc& document, CBrimlowView& view,
               debug_session& session, ui_services& ui, QWidget& owner);

    void OnRunTests();

  private:
    void loadCase(const check::test_case& chosen);

    CBrimlowDoc& m_document;
    CBrimlowView& m_view;
    debug_session& m_session;
    ui_services& m_ui;
    QWidget& m_owner;
    std::string m_casesPath;
};
