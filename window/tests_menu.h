#pragma once

#include <QObject>

#include "debug_session.h"

class QAction;
class QMenuBar;

// The texts of the Tests menu and its dialog that only the window has.
namespace tests_texts {
inline constexpr const char* kMenu = "&Tests";
inline constexpr const char* kRunTests = "&Run Tests...";
inline constexpr const char* kLoadCase = "&Load Case";
}  // namespace tests_texts

// The Tests menu: checks the machine file loaded last against a case file or a folder of
// pairs, as brimlow-check would, and loads a chosen case for stepping. The session runs
// it; the menu only starts it.
class tests_menu final : public QObject {
    Q_OBJECT

  public:
    // Adds the menu before `before` (the Help menu) on the bar.
    tests_menu(QMenuBar& bar, QAction* before, debug_session& session);
};
