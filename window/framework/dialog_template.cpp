/*
 * Turns a dialog template into widgets and lays them out. createControls makes the controls and
 * tags each with its name and identifier; placeControls finds them again by name, so it can be
 * called anew after the font or the height changes. leastHeight touches no control: it works out
 * from the template's positions and the same stretch rules how far the form can be lowered. Both
 * convert dialog units through parent's font, so that font must be set first.
 */
#include "framework/dialog_template.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "framework/list_control.h"

namespace {

constexpr const char* kControlIdProperty = "controlId";
// The space the templates leave between their controls and the right and bottom edges.
constexpr int kEdgeMargin = 7;
// Appended to a control's object name to name the frame around it, which is how placeControls
// finds that frame again.
constexpr const char* kEdgeSuffix = "Edge";
// A list that gives up height keeps this many rows.
constexpr int kLeastListRows = 3;
// Nor does a control come nearer than this to the one below it, in vertical units.
constexpr int kLeastGap = 3;

QWidget* createControl(const control_template& item) {
    const QString text = QString::fromUtf8(item.text != nullptr ? item.text : "");
    switch (item.kind) {
        case control_kind::checkBox:
        case control_kind::leftTextCheckBox: {
            auto* box = new QCheckBox(text);
            if (item.kind == control_kind::leftTextCheckBox) {
                box->setLayoutDirection(Qt::RightToLeft);
            }
            return box;
        }
        case control_kind::staticText: {
            auto* label = new QLabel(text);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // QLabel would otherwise guess the format and show text that looks like HTML as rich
            // text.
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case control_kind::edit:
            return new QLineEdit(text);
        case control_kind::listBox:
            return new list_box_control;
        case control_kind::pushButton:
        case control_kind::defaultPushButton: {
            auto* button = new QPushButton(text);
            const bool isDefault = item.kind == control_kind::defaultPushButton;
            // Push buttons in a QDialog are auto-default unless told otherwise, and one that has
            // the focus would then take Enter away from the default button.
            button->setAutoDefault(isDefault);
            button->setDefault(isDefault);
            return button;
        }
        case control_kind::icon:
            return new QLabel;
    }
    return nullptr;
}

// Only the sign of extraHeight matters here, so leastHeight passes -1 to get the shrinking rules.
// A control without shrink follows stretch both ways.
vertical_stretch stretchOf(const control_template& item, int extraHeight) {
    return extraHeight < 0 && item.shrink ? *item.shrink : item.stretch;
}

}  // namespace

QFont dialogFont(const QString& family, int pointSize, double scale) {
    QFont font;
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
        font = QFont(family);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    // The scaled size may be fractional: 9 points at a scale of 1.25 are 11.25.
    font.setPointSizeF(pointSize * scale);
    return font;
}

dialog_units::dialog_units(const QFont& font) {
    const QFontMetrics metrics(font);
    static constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
    // rounds it: an advance of 390 gives 15, then 16 / 2 = 8 for an average of 7.5.
    m_baseX = (metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)) / 26 + 1) / 2;
    m_baseY = metrics.height();
}

QRect dialog_units::rect(int left, int top, int width, int height) const {
    return QRect(x(left), y(top), x(width), y(height));
}

void createControls(QWidget& parent, const dialog_template& dialog) {
    parent.setFont(dialogFont(QString::fromUtf8(dialog.fontFamily), dialog.pointSize));
    QWidget* previous = nullptr;
    for (const auto& item : dialog.controls) {
        QWidget* control = createControl(item);
        control->setObjectName(QString::fromUtf8(item.objectName));
        control->setProperty(kControlIdProperty, item.id);
        if (item.staticEdge) {
            // A thin sunken edge around the control, drawn by a frame of its size.
            auto* edge = new QFrame(&parent);
            edge->setObjectName(control->objectName() + QString::fromUtf8(kEdgeSuffix));
            edge->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            edge->setLineWidth(1);
            auto* layout = new QHBoxLayout(edge);
            layout->setContentsMargins(1, 0, 1, 0);
            layout->addWidget(control);
        } else {
            control->setParent(&parent);
        }
        // Comes after the control has got its parent, since setTabOrder needs both widgets in the
        // same window. Controls that take no focus, such as plain labels, are left out of the
        // chain.
        if (control->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, control);
            }
            previous = control;
        }
    }
    // A second pass, because a label may come before the control it names, and controlById can
    // find that control only once it exists.
    for (const auto& item : dialog.controls) {
        if (item.labelFor != 0) {
            auto* label = qobject_cast<QLabel*>(
                parent.findChild<QWidget*>(QString::fromUtf8(item.objectName)));
            if (label != nullptr) {
                label->setBuddy(controlById(parent, item.labelFor));
            }
        }
    }
    parent.setFixedSize(placeControls(parent, dialog));
}

QSize placeControls(QWidget& parent, const dialog_template& dialog, int extraHeight) {
    const dialog_units units(parent.font());
    QRect extent;
    for (const auto& item : dialog.controls) {
        // Names must be unique under parent, as findChild returns a single match. It searches
        // nested children too, so it reaches controls inside an edge frame.
        const QString name = QString::fromUtf8(item.objectName);
        QWidget* control = parent.findChild<QWidget*>(name);
        if (control == nullptr) {
            continue;
        }
        // Where there is an edge frame, it is the frame that gets the geometry; its layout then
        // sizes the control inside.
        QWidget* placed = item.staticEdge
                              ? parent.findChild<QWidget*>(name + QString::fromUtf8(kEdgeSuffix))
                              : control;
        QRect where = units.rect(item.x, item.y, item.width, item.height);
        if (item.kind != control_kind::edit && item.kind != control_kind::listBox &&
            item.kind != control_kind::icon) {
            // A substitute font may run a few pixels wider than the template's: widen the
            // control to the right rather than cut its text.
            const int available = item.staticEdge ? where.width() - 4 : where.width();
            const int missing = control->minimumSizeHint().width() - available;
            if (missing > 0) {
                where.setWidth(where.width() + missing);
            }
        }
        // Gathered before the stretch is applied but after any widening, so the returned size does
        // not depend on extraHeight.
        extent |= where;
        // With 40 extra pixels, a movePercent of 25 and a growPercent of 50 put the control 10
        // lower and make it 20 taller. A negative extraHeight moves it up and makes it lower in
        // height by the same sums.
        const vertical_stretch stretch = stretchOf(item, extraHeight);
        where.translate(0, extraHeight * stretch.movePercent / 100);
        where.setHeight(where.height() + extraHeight * stretch.growPercent / 100);
        placed->setGeometry(where);
    }
    // A widened control moves the edge out with it, keeping the template's margin.
    return {std::max(units.x(dialog.width), extent.right() + 1 + units.x(kEdgeMargin)),
            std::max(units.y(dialog.height), extent.bottom() + 1 + units.y(kEdgeMargin))};
}

int leastHeight(const QWidget& parent, const dialog_template& dialog, int templateHeight) {
    const dialog_units units(parent.font());
    const int margin = units.y(kEdgeMargin);
    const int leastGap = units.y(kLeastGap);
    const int leastList = kLeastListRows * QFontMetrics(parent.font()).lineSpacing();
    // Starts from losing the whole height; each limit below can only reduce that.
    int shrink = templateHeight;
    // Height lost by the form makes room run out at this rate, in percent, where there is
    // room to lose.
    const auto limit = [&shrink](int room, int ratePercent) {
        // 30 pixels of room used up at 50 percent allow a loss of 60. At a rate of zero or less
        // the room never runs out, so it sets no limit.
        if (ratePercent > 0) {
            shrink = std::min(shrink, std::max(0, room) * 100 / ratePercent);
        }
    };
    for (const auto& item : dialog.controls) {
        const QRect where = units.rect(item.x, item.y, item.width, item.height);
        const vertical_stretch stretch = stretchOf(item, -1);
        // The form's bottom edge rises by the whole loss, the control's only by its move and grow
        // shares, so the space between them closes at the difference.
        limit(templateHeight - margin - where.bottom() - 1,
              100 - stretch.movePercent - stretch.growPercent);
        limit(where.height() - (item.kind == control_kind::listBox ? leastList : 0),
              stretch.growPercent);
        for (const auto& below : dialog.controls) {
            const QRect under = units.rect(below.x, below.y, below.width, below.height);
            const int gap = under.top() - where.bottom() - 1;
            // Passes over controls that do not start below this one and those that share no column
            // with it.
            if (gap < 0 || under.right() < where.left() || where.right() < under.left()) {
                continue;
            }
            // A gap already narrower than the least has no room, so it may not close further. A
            // gap of 20 with a least of 5, closing at 100 - 50 percent, allows a loss of 15 * 100
            // / 50 = 30.
            limit(gap - std::min(gap, leastGap),
                  stretchOf(below, -1).movePercent - stretch.movePercent - stretch.growPercent);
        }
    }
    return templateHeight - shrink;
}

QWidget* controlById(const QWidget& dialog, int id) {
    for (auto* child : dialog.findChildren<QWidget*>()) {
        const QVariant value = child->property(kControlIdProperty);
        // Children without the property, such as the edge frames, give an invalid value that would
        // convert to 0 and match an id of 0.
        if (value.isValid() && value.toInt() == id) {
            return child;
        }
    }
    return nullptr;
}
