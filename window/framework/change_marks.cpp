/*
 * Tints a control's background to mark it as changed, and takes the tint away again. The mark is a
 * dynamic property on the widget itself, so no separate list of marked controls is kept.
 * showChanged acts only when the mark flips, and followTheme builds on that: it switches each
 * marked control off and on again to have its ground mixed anew.
 */
#include "framework/change_marks.h"

#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kChangedProperty = "showsChanged";

}  // namespace

// Integer division drops fractions: 255 under a tint of 0 at 25 percent gives 19125 / 100 = 191. A
// percent from 0 to 100 keeps each channel between those of the two colours.
QColor blended(const QColor& ground, const QColor& tint, int percent) {
    const auto mix = [percent](int a, int b) { return (a * (100 - percent) + b * percent) / 100; };
    return QColor(mix(ground.red(), tint.red()), mix(ground.green(), tint.green()),
                  mix(ground.blue(), tint.blue()));
}

QColor changedGround(const QColor& ground) {
    const theme_marks& marks = currentMarks();
    return blended(ground, marks.changed, marks.changedShare);
}

void showChanged(QWidget& control, bool changed) {
    if (showsChanged(control) == changed) {
        return;
    }
    control.setProperty(kChangedProperty, changed);
    const bool edit = qobject_cast<QLineEdit*>(&control) != nullptr;
    const QPalette::ColorRole role = edit ? QPalette::Base : QPalette::Window;
    if (changed) {
        // From the parent's palette, so that a change of theme is followed next time.
        QPalette palette = control.palette();
        palette.setColor(role, changedGround(control.parentWidget() != nullptr
                                                 ? control.parentWidget()->palette().color(role)
                                                 : palette.color(role)));
        control.setPalette(palette);
        // A check box or a label does not fill its background by itself, so without this the tint
        // would not show.
        if (!edit) {
            control.setAutoFillBackground(true);
        }
    } else {
        // Back to what the parent hands down.
        control.setPalette(QPalette());
        control.setAutoFillBackground(false);
    }
}

bool showsChanged(const QWidget& control) {
    return control.property(kChangedProperty).toBool();
}

void followTheme(QWidget& root) {
    for (QWidget* control : root.findChildren<QWidget*>()) {
        if (showsChanged(*control)) {
            showChanged(*control, false);
            showChanged(*control, true);
        }
    }
}
