#pragma once

// Dialog templates: controls laid out in dialog units, in template order.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <span>

class QWidget;

// The font a dialog template names, or the standard sans-serif font where it is missing,
// at scale times its point size.
QFont dialogFont(const QString& family, int pointSize, double scale = 1.0);

// Horizontal units are a quarter of the font's average character width, vertical ones
// an eighth of its height.
class dialog_units {
  public:
    explicit dialog_units(const QFont& font);
    int x(int units) const { return (units * m_baseX + 2) / 4; }
    int y(int units) const { return (units * m_baseY + 4) / 8; }
    QRect rect(int left, int top, int width, int height) const;

  private:
    int m_baseX;
    int m_baseY;
};

enum class control_kind {
    checkBox,
    leftTextCheckBox,
    staticText,
    edit,
    listBox,
    pushButton,
    defaultPushButton,
    icon,
};

// How a control follows a height of its dialog other than the template's: each part is a
// percentage of the height gained (or, when moving up and shrinking, lost).
struct vertical_stretch {
    int movePercent = 0;
    int growPercent = 0;
};

struct control_template {
    int id;
    control_kind kind;
    const char* text;
    int x, y, width, height;
    const char* objectName;
    bool staticEdge = false;
    // For a static text: the control it names, for screen readers (0 for none).
    int labelFor = 0;
    vertical_stretch stretch = {};
    // Where the dialog is lower than the template, if not as stretch says.
    std::optional<vertical_stretch> shrink = {};
};

struct dialog_template {
    int id;
    const char* caption;  // nullptr for a child form without caption
    int width, height;
    const char* fontFamily;
    int pointSize;
    std::span<const control_template> controls;
};

// Creates the controls inside parent in template order, which is also the tab order,
// and gives parent a fixed size that holds them all. Each control remembers its
// identifier for controlById.
void createControls(QWidget& parent, const dialog_template& dialog);

// Places the controls that createControls made at parent's current font, each moved and
// grown by its share of extraHeight. Returns the size that holds them all without it.
QSize placeControls(QWidget& parent, const dialog_template& dialog, int extraHeight = 0);
// The least height, at parent's current font, that the controls can give up height to
// below templateHeight (what placeControls returned): each list keeps a few rows, no
// control comes nearer than a few units to the one below it, and the template's bottom
// margin stays.
int leastHeight(const QWidget& parent, const dialog_template& dialog, int templateHeight);
QWidget* controlById(const QWidget& dialog, int id);
