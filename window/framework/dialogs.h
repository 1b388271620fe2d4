#pragma once

// Modal user interface: message boxes, the open-file dialog and modal dialogs. The
// application gets one at construction, so tests can answer every dialog and record
// every message without a modal loop.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>

class QDialog;
class QWidget;

struct file_dialog_request {
    QString title;
    QStringList nameFilters;  // Qt's form: "ZEM Files (*.zem)"
    QString initialName;      // a full path, or empty
    bool mustExist = false;
};

// The framework's open-file dialog on a filter of the form "Name (*.ext)|*.ext|...||".
file_dialog_request openFileRequest(std::string_view filter, const QString& initialName,
                                    bool mustExist);

class ui_services {
  public:
    virtual ~ui_services() = default;
    // A warning box with an OK button, captioned with the application title. Returns
    // once the user has closed it.
    virtual void messageBox(QWidget* owner, const QString& text) = 0;
    // Returns the chosen full path, or nothing when the user cancels.
    virtual std::optional<QString> openFile(QWidget* owner, const file_dialog_request& request) = 0;
    virtual void runModal(QDialog& dialog) = 0;
    // While work goes on on another thread: a modal box showing what progress() says, a
    // few times a second, with a Cancel button, until finished() holds. Returns false
    // when the user cancelled first. Unless overridden, the real box.
    virtual bool waitWithProgress(QWidget* owner, const std::function<QString()>& progress,
                                  const std::function<bool()>& finished);
};

// The real boxes and dialogs.
class qt_ui_services final : public ui_services {
  public:
    void messageBox(QWidget* owner, const QString& text) override;
    std::optional<QString> openFile(QWidget* owner, const file_dialog_request& request) override;
    void runModal(QDialog& dialog) override;
};

// "ZEM Files (*.zem)|*.zem|All Files (*.*)|*.*||" -> {"ZEM Files (*.zem)", "All Files (*)"}.
// Qt reads a filter's patterns from its parentheses, and "*.*" would hide every name
// without a dot, so the patterns of the second field replace them, "*.*" becoming "*".
QStringList qtNameFilters(std::string_view filter);
