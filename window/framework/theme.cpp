/*
 * Turns a theme into the application's style, its palettes and the colours of the marks.
 * applyTheme alone changes the state: before the first change it keeps what the desktop gave, then
 * it records the theme in g_applied and sets style, palette and tool tip palette in that order.
 * marksOf and themePalette answer for the theme passed to them, while the mark functions at the
 * end answer for g_applied, so a palette given to those should belong to the applied theme. An
 * invalid counter colour in a marks table means that the colour is derived from the palette.
 */
#include "framework/theme.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "framework/change_marks.h"

namespace {

// Today's marks, over whatever palette the desktop gives.
const theme_marks kSystemMarks = {
    .changed = QColor(255, 176, 0),
    .changedShare = 40,
    .breakpoint = QColor(220, 40, 40),
    .counterTint = QColor(),
    .counterBarOnSelection = QColor(),
    .currentLineShare = 35,
    .chosenLineShare = 30,
    .boxFrame = QColor(),
    .failed = QColor(Qt::red),
};

// The designed themes' changed ground is a colour of its own, whatever the ground: one
// that stands out 3:1 from both the window and the lists while text on it keeps 4.5:1.
const theme_marks kLightMarks = {
    .changed = QColor(215, 105, 0),
    .changedShare = 100,
    .breakpoint = QColor(200, 30, 30),
    .counterTint = QColor(180, 210, 255, 80),
    .counterBarOnSelection = QColor(255, 255, 255),
    .currentLineShare = 35,
    .chosenLineShare = 30,
    .boxFrame = QColor(50, 50, 50),
    .failed = QColor(190, 0, 0),
};

// The counter's tint is the highlight of kDark, (40, 115, 210), with alpha 80: change the two
// together.
const theme_marks kDarkMarks = {
    .changed = QColor(146, 98, 0),
    .changedShare = 100,
    .breakpoint = QColor(235, 70, 70),
    .counterTint = QColor(40, 115, 210, 80),
    .counterBarOnSelection = QColor(255, 255, 255),
    .currentLineShare = 35,
    .chosenLineShare = 30,
    .boxFrame = QColor(205, 205, 210),
    .failed = QColor(255, 120, 120),
};

// The tables below name these fields in designated initializers, which have to keep the order of
// declaration. A field left out there would be an invalid colour.
struct palette_colours {
    QColor window, windowText, base, alternateBase, text, placeholder, button, buttonText;
    QColor highlight, highlightedText, link, toolTipBase, toolTipText, disabled;
    QColor light, midlight, mid, dark, shadow;
};

QPalette paletteOf(const palette_colours& c) {
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.windowText);
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::AlternateBase, c.alternateBase);
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::PlaceholderText, c.placeholder);
    palette.setColor(QPalette::Button, c.button);
    palette.setColor(QPalette::ButtonText, c.buttonText);
    palette.setColor(QPalette::BrightText, c.highlightedText);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, c.highlightedText);
    palette.setColor(QPalette::Link, c.link);
    palette.setColor(QPalette::LinkVisited, c.link);
    palette.setColor(QPalette::ToolTipBase, c.toolTipBase);
    palette.setColor(QPalette::ToolTipText, c.toolTipText);
    palette.setColor(QPalette::Light, c.light);
    palette.setColor(QPalette::Midlight, c.midlight);
    palette.setColor(QPalette::Mid, c.mid);
    palette.setColor(QPalette::Dark, c.dark);
    palette.setColor(QPalette::Shadow, c.shadow);
    // Has to follow the calls above: setColor without a group writes every group, so an earlier
    // disabled colour would be overwritten.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Disabled, role, c.disabled);
    }
    // A window in the background keeps its selection readable.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, c.highlightedText);
    return palette;
}

const palette_colours kLight = {
    .window = {240, 240, 240},
    .windowText = {20, 20, 20},
    .base = {255, 255, 255},
    .alternateBase = {245, 245, 245},
    .text = {20, 20, 20},
    .placeholder = {95, 95, 95},
    .button = {225, 225, 228},
    .buttonText = {20, 20, 20},
    .highlight = {0, 90, 180},
    .highlightedText = {255, 255, 255},
    .link = {0, 80, 170},
    .toolTipBase = {255, 255, 225},
    .toolTipText = {20, 20, 20},
    .disabled = {120, 120, 120},
    .light = {255, 255, 255},
    .midlight = {228, 228, 228},
    .mid = {160, 160, 160},
    .dark = {110, 110, 110},
    .shadow = {70, 70, 70},
};

// Here dark (140) is lighter than window (28) and mid (44), the reverse of the light table, so
// lines drawn in that role still show on the dark ground.
const palette_colours kDark = {
    .window = {28, 28, 30},
    .windowText = {240, 240, 240},
    .base = {18, 18, 20},
    .alternateBase = {36, 36, 40},
    .text = {240, 240, 240},
    .placeholder = {160, 160, 160},
    .button = {52, 52, 56},
    .buttonText = {240, 240, 240},
    .highlight = {40, 115, 210},
    .highlightedText = {255, 255, 255},
    .link = {110, 170, 255},
    .toolTipBase = {52, 52, 56},
    .toolTipText = {240, 240, 240},
    .disabled = {130, 130, 130},
    .light = {80, 80, 86},
    .midlight = {60, 60, 65},
    .mid = {44, 44, 48},
    .dark = {140, 140, 146},
    .shadow = {0, 0, 0},
};

// Fusion, which honours the palette, with the frames and ticks the theme's marks choose:
// Fusion derives them from the window's colour, which on a dark one leaves them nearly
// invisible.
class themed_style final : public QProxyStyle {
  public:
    explicit themed_style(window_theme theme)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_theme(theme) {}

    QPalette standardPalette() const override { return themePalette(m_theme); }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        QIcon drawn = QProxyStyle::standardIcon(icon, option, widget);
        // Relies on Qt declaring its media icons in one unbroken range of the enumeration. An icon
        // outside it, such as SP_ArrowRight, goes back as Fusion drew it.
        if (icon < SP_MediaPlay || icon > SP_MediaVolumeMuted) {
            return drawn;
        }
        // Qt's media icons are dark grey whatever the palette: they take the buttons' text
        // colour, which stands out from the buttons.
        QList<QSize> sizes = drawn.availableSizes();
        // An icon may list no sizes; without these the loop would add nothing and the result would
        // be an empty icon.
        if (sizes.isEmpty()) {
            sizes = {QSize(16, 16), QSize(24, 24), QSize(32, 32)};
        }
        const QPalette palette = themePalette(m_theme);
        QIcon tinted;
        for (const QSize& size : sizes) {
            // The disabled pixmap is added too, in the palette's disabled text colour, so that Qt
            // need not derive a greyed one from the normal pixmap.
            for (const auto& [mode, group] : {std::pair{QIcon::Normal, QPalette::Active},
                                              std::pair{QIcon::Disabled, QPalette::Disabled}}) {
                QPixmap pixmap = drawn.pixmap(size);
                QPainter painter(&pixmap);
                // SourceIn keeps the pixmap's alpha and replaces its colour: the shape and its
                // soft edges stay, and transparent pixels stay transparent.
                painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                painter.fillRect(pixmap.rect(), palette.color(group, QPalette::ButtonText));
                painter.end();
                tinted.addPixmap(pixmap, mode);
            }
        }
        return tinted;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
            case PE_IndicatorCheckBox:
                drawCheckBox(*option, *painter);
                return;
            case PE_FrameLineEdit:
            case PE_Frame:
                drawFrame(*option, *painter);
                return;
            default:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

  private:
    // Counts on a valid boxFrame. The light and dark marks have one, and applyTheme makes this
    // style for those two themes only.
    QColor frameColor(const QStyleOption& option) const {
        const bool focused = (option.state & State_HasFocus) != 0;
        return focused ? option.palette.color(QPalette::Highlight) : marksOf(m_theme).boxFrame;
    }

    void drawFrame(const QStyleOption& option, QPainter& painter) const {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(frameColor(option), 1));
        painter.setBrush(Qt::NoBrush);
        // An outline of one pixel reaches one past the rectangle's width and height. For 100 by 20
        // at the origin, 99 by 19 is drawn, which covers columns 0 to 99 and rows 0 to 19.
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }

    void drawCheckBox(const QStyleOption& option, QPainter& painter) const {
        const QRect box = option.rect.adjusted(0, 0, -1, -1);
        const QPalette& colours = option.palette;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        const bool pressed = (option.state & State_Sunken) != 0;
        painter.fillRect(option.rect, pressed ? blended(colours.color(QPalette::Base),
                                                        colours.color(QPalette::Text), 15)
                                              : colours.color(QPalette::Base));
        // Unlike frameColor, this asks for focus that came by the keyboard, so a box that was
        // merely clicked keeps its plain frame.
        const bool keyboardFocus =
            (option.state & State_HasFocus) != 0 && (option.state & State_KeyboardFocusChange) != 0;
        painter.setPen(QPen(
            keyboardFocus ? colours.color(QPalette::Highlight) : marksOf(m_theme).boxFrame, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        if ((option.state & State_On) != 0) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            // The tick scales with the box. An option of 14 by 14 gives a box of 13, with the tick
            // running from (2.86, 6.76) through (5.46, 9.36) to (10.14, 3.64), in a pen 13 / 7 =
            // 1.86 wide; below a width of 10.5 the pen stays at 1.5.
            const qreal width = box.width();
            const qreal height = box.height();
            QPainterPath tick;
            tick.moveTo(box.left() + width * 0.22, box.top() + height * 0.52);
            tick.lineTo(box.left() + width * 0.42, box.top() + height * 0.72);
            tick.lineTo(box.left() + width * 0.78, box.top() + height * 0.28);
            painter.setPen(QPen(colours.color(QPalette::Text), std::max(1.5, width / 7.0),
                                Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(tick);
        }
        painter.restore();
    }

    window_theme m_theme;
};

window_theme g_applied = window_theme::system;
// What the desktop gave, kept at the first change for a return to the system theme.
QString g_systemStyle;
QPalette g_systemPalette;
QPalette g_systemToolTips;
// Once true it stays true: later the application holds a theme's palette, which must not be kept
// as the desktop's.
bool g_systemKept = false;

}  // namespace

// The settings keep these words, so changing one makes a saved choice unreadable. The pointer is
// to a literal and stays valid.
const char* themeName(window_theme theme) {
    switch (theme) {
        case window_theme::light:
            return "light";
        case window_theme::dark:
            return "dark";
        case window_theme::system:
            break;
    }
    return "system";
}

// Compares with themeName, so the spelling stands in one place. The match is exact: "Dark" gives
// nullopt. A new theme has to join this list to be read back.
std::optional<window_theme> themeNamed(std::string_view name) {
    for (const window_theme theme :
         {window_theme::system, window_theme::light, window_theme::dark}) {
        if (name == themeName(theme)) {
            return theme;
        }
    }
    return std::nullopt;
}

const theme_marks& marksOf(window_theme theme) {
    switch (theme) {
        case window_theme::light:
            return kLightMarks;
        case window_theme::dark:
            return kDarkMarks;
        case window_theme::system:
            break;
    }
    return kSystemMarks;
}

QPalette themePalette(window_theme theme) {
    switch (theme) {
        case window_theme::light:
            return paletteOf(kLight);
        case window_theme::dark:
            return paletteOf(kDark);
        case window_theme::system:
            break;
    }
    // Until the first change the application still has the desktop's palette; after it, only the
    // kept copy does.
    return g_systemKept ? g_systemPalette : QApplication::palette();
}

void applyTheme(window_theme theme) {
    if (theme == g_applied) {
        return;
    }
    // Has to come before the style and palette are set, since afterwards these calls would answer
    // with the theme's own.
    if (!g_systemKept) {
        g_systemStyle = QApplication::style()->name();
        g_systemPalette = QApplication::palette();
        g_systemToolTips = QToolTip::palette();
        g_systemKept = true;
    }
    // First, for the widgets that look at the marks as the new palette reaches them.
    g_applied = theme;
    if (theme == window_theme::system) {
        // QApplication takes ownership of the style and deletes the one before. The palette
        // follows the style, so that it prevails over one the new style may bring.
        QApplication::setStyle(QStyleFactory::create(g_systemStyle));
        QApplication::setPalette(g_systemPalette);
        QToolTip::setPalette(g_systemToolTips);
    } else {
        QApplication::setStyle(new themed_style(theme));
        QApplication::setPalette(themePalette(theme));
        // Tool tips keep a palette of their own.
        QToolTip::setPalette(themePalette(theme));
    }
}

window_theme appliedTheme() {
    return g_applied;
}

const theme_marks& currentMarks() {
    return marksOf(g_applied);
}

QColor breakpointColor() {
    return currentMarks().breakpoint;
}

QColor counterTint(const QPalette& palette) {
    const theme_marks& marks = currentMarks();
    if (marks.counterTint.isValid()) {
        return marks.counterTint;
    }
    // Without a tint of the theme's own, the selection's colour at alpha 80 of 255 covers about 31
    // percent of the ground.
    QColor tint = palette.color(QPalette::Highlight);
    tint.setAlpha(80);
    return tint;
}

QColor counterBar(const QPalette& palette, bool onSelection) {
    const QColor highlight = palette.color(QPalette::Highlight);
    if (!onSelection) {
        return highlight;
    }
    // darker(200) halves the brightness: a highlight of (0, 90, 180) gives a bar of (0, 45, 90).
    const theme_marks& marks = currentMarks();
    return marks.counterBarOnSelection.isValid() ? marks.counterBarOnSelection
                                                 : highlight.darker(200);
}

// With the light palette, 35 percent of the highlight (0, 90, 180) over white comes to about (166,
// 197, 229).
QColor currentLineGround(const QPalette& palette) {
    return blended(palette.color(QPalette::Base), palette.color(QPalette::Highlight),
                   currentMarks().currentLineShare);
}

QColor chosenLineGround(const QPalette& palette) {
    return blended(palette.color(QPalette::Base), breakpointColor(),
                   currentMarks().chosenLineShare);
}
