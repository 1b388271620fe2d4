/*
 * Shows modal boxes with Qt's widgets and prepares what they need. openFileRequest gathers the
 * settings of a file dialog, passing its filter string through qtNameFilters, and
 * qt_ui_services::openFile turns such a request into a QFileDialog. waitWithProgress keeps a box
 * up until the caller's function reports the end or the user cancels.
 */
#include "framework/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <vector>

#include "resource.h"

file_dialog_request openFileRequest(std::string_view filter, const QString& initialName,
                                    bool mustExist) {
    file_dialog_request request;
    request.title = QString::fromUtf8(kOpenTitle);
    request.nameFilters = qtNameFilters(filter);
    request.initialName = initialName;
    request.mustExist = mustExist;
    return request;
}

void qt_ui_services::messageBox(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kAppTitle), text, QMessageBox::Ok,
                    owner);
    box.exec();
}

std::optional<QString> qt_ui_services::openFile(QWidget* owner,
                                                const file_dialog_request& request) {
    QFileDialog dialog(owner, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile makes the dialog refuse a name that does not exist, while AnyFile lets the user
    // enter a new one.
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(request.nameFilters);
    if (!request.initialName.isEmpty()) {
        const QFileInfo initial(request.initialName);
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

void qt_ui_services::runModal(QDialog& dialog) {
    dialog.exec();
}

// Returns true once finished() reports the end and false when the user gives up; nothing here
// stops the work in that case. Both functions are called on this thread, again and again from the
// timer, so a slow one would hold up the box.
bool ui_services::waitWithProgress(QWidget* owner, const std::function<QString()>& progress,
                                   const std::function<bool()>& finished) {
    QProgressDialog box(progress(), QStringLiteral("Cancel"), 0, 0, owner);
    box.setWindowTitle(QString::fromUtf8(kAppTitle));
    box.setWindowModality(Qt::ApplicationModal);
    box.setMinimumDuration(0);
    // With these two off, the box neither resets nor hides itself on reaching a maximum; accept or
    // a cancel ends the wait.
    box.setAutoReset(false);
    box.setAutoClose(false);
    QTimer poll;
    const int tenthOfASecond = 100;
    poll.setInterval(tenthOfASecond);
    QObject::connect(&poll, &QTimer::timeout, &box, [&] {
        if (finished()) {
            box.accept();
        } else {
            box.setLabelText(progress());
        }
    });
    poll.start();
    // A finish that came while the box was being made.
    if (finished()) {
        return true;
    }
    // Cancel, Escape and the close box all end it without accepting.
    return box.exec() == QDialog::Accepted;
}

QStringList qtNameFilters(std::string_view filter) {
    std::vector<QString> fields;
    while (!filter.empty()) {
        const auto bar = filter.find('|');
        fields.push_back(QString::fromUtf8(filter.substr(0, bar)));
        if (bar == std::string_view::npos) {
            break;
        }
        filter.remove_prefix(bar + 1);
    }
    QStringList filters;
    // Fields come in pairs, a name and then its patterns; a last name without patterns is dropped.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].isEmpty()) {
            break;  // the "||" that ends the list
        }
        QString name = fields[i];
        const auto open = name.lastIndexOf(u'(');
        // A name that starts with its only parenthesis is kept whole, since cutting there would
        // leave it empty.
        if (open > 0) {
            name = name.left(open).trimmed();
        }
        // Semicolons separate the patterns here, spaces in Qt's form: "Text|*.txt;*.log" becomes
        // "Text (*.txt *.log)".
        QStringList patterns = fields[i + 1].split(u';', Qt::SkipEmptyParts);
        for (auto& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        filters.push_back(name + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return filters;
}
