#pragma once

#include <QDialog>
#include <QIcon>

// The application icon, drawn from its SVG at the usual sizes.
QIcon applicationIcon();

// Dialog 100: the program's name and version. OK, Enter, Escape and the close box end it.
class CAboutDlg final : public QDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
