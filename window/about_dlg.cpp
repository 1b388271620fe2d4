/*
 * Draws the application icon from an SVG resource and builds the about dialog from its template.
 * The dialog's constructor creates the controls first, then looks up the icon label and the OK
 * button among them, skipping whichever is not found.
 */
#include "about_dlg.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

#include "dialog_templates.h"
#include "resource.h"

namespace {

QPixmap renderIcon(QSvgRenderer& renderer, int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap holds undefined pixels, and the SVG need not paint over all of them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

}  // namespace

QIcon applicationIcon() {
    // The resources live in a static library, whose linker keeps them only when named.
    Q_INIT_RESOURCE(brimlow);
    QSvgRenderer renderer(QStringLiteral(":/brimlow/brimlow.svg"));
    QIcon icon;
    // An SVG that cannot be loaded gives an icon without pixmaps.
    if (!renderer.isValid()) {
        return icon;
    }
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 128}) {
        icon.addPixmap(renderIcon(renderer, size));
    }
    return icon;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QString::fromUtf8(aboutTemplate().caption));
    setModal(true);
    createControls(*this, aboutTemplate());
    if (auto* iconLabel = findChild<QLabel*>(QStringLiteral("aboutIcon"))) {
        iconLabel->setPixmap(applicationIcon().pixmap(iconLabel->size()));
    }
    if (auto* ok = qobject_cast<QPushButton*>(controlById(*this, IDOK))) {
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        ok->setFocus();
    }
}
