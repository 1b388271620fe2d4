// The Theme commands: the system's look left as it is, a light and a dark palette whose text,
// check boxes and marks keep WCAG AA contrast, and the choice remembered.

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolTip>

#include <cmath>

#include "framework/change_marks.h"
#include "framework/theme.h"
#include "window_fixture.h"

namespace {

// WCAG 2: the relative luminance of an sRGB colour, and the contrast of two.
double relativeLuminance(const QColor& color) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) +
           0.0722 * linear(color.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour with an alpha over an opaque ground, as the painter composes them.
QColor over(const QColor& ground, const QColor& tint) {
    const double a = tint.alphaF();
    const auto mix = [a](int g, int t) {
        return static_cast<int>(std::lround(g * (1 - a) + t * a));
    };
    return QColor(mix(ground.red(), tint.red()), mix(ground.green(), tint.green()),
                  mix(ground.blue(), tint.blue()));
}

constexpr double kText = 4.5;
constexpr double kMark = 3.0;

TEST(ContrastTest, FollowsTheWcagFormula) {
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast(QColor(40, 90, 160), QColor(40, 90, 160)), 1.0, 1e-9);
    // #777 on white, the well-known grey just below AA for text.
    EXPECT_NEAR(contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrast(Qt::white, QColor(0x77, 0x77, 0x77)), 4.48, 0.01);
}

// Ticks the zero light and changes mailbox 05: LOAD 05, SUB 05, STO 05, STOP; 05 holds 7.
const std::initializer_list<int> kZero{505, 205, 305, 0, 0, 7};

class ThemeTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        m_style = QApplication::style()->name();
        m_palette = QApplication::palette();
        ASSERT_TRUE(start());
    }
    void restart() {
        app.reset();
        settle();
        ASSERT_TRUE(start());
    }

    QString m_style;
    QPalette m_palette;
};

struct contrast_case {
    const char* what;
    QColor front;
    QColor ground;
    double least;
};

// Everything the form draws with the palette and the marks, as pairs of colours.
std::vector<contrast_case> drawnPairs(const QPalette& p) {
    const theme_marks& marks = currentMarks();
    const QColor base = p.color(QPalette::Base);
    const QColor window = p.color(QPalette::Window);
    const QColor changedBase = changedGround(base);
    const QColor changedWindow = changedGround(window);
    const QColor highlight = p.color(QPalette::Highlight);
    std::vector<contrast_case> pairs = {
        {"window text", p.color(QPalette::WindowText), window, kText},
        {"list and edit text", p.color(QPalette::Text), base, kText},
        {"button text", p.color(QPalette::ButtonText), p.color(QPalette::Button), kText},
        {"selected text", p.color(QPalette::HighlightedText), highlight, kText},
        {"tool tip", p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipBase), kText},
        {"line numbers", p.color(QPalette::Text), p.color(QPalette::AlternateBase), kText},
        {"margin mailboxes", p.color(QPalette::PlaceholderText), p.color(QPalette::AlternateBase),
         kText},
        {"failed verdict", marks.failed, base, kText},
        // A changed row, edit field or check box's edge.
        {"changed row text", p.color(QPalette::Text), changedBase, kText},
        {"changed edge text", p.color(QPalette::WindowText), changedWindow, kText},
        {"changed row", changedBase, base, kMark},
        {"changed edge", changedWindow, window, kMark},
        // The counter's row: its ground, alone and on a changed row, and its bar.
        {"counter row text", p.color(QPalette::Text), over(base, counterTint(p)), kText},
        {"changed counter row text", p.color(QPalette::Text), over(changedBase, counterTint(p)),
         kText},
        {"counter bar", counterBar(p, false), base, kMark},
        {"counter bar selected", counterBar(p, true), highlight, kMark},
        // Breakpoints: in the list on their ring of the ground, in the source's margin.
        {"breakpoint", breakpointColor(), base, kMark},
        {"breakpoint in margin", breakpointColor(), p.color(QPalette::AlternateBase), kMark},
        // The source's current line and its bar, and a line chosen from the errors.
        {"current line text", p.color(QPalette::Text), currentLineGround(p), kText},
        {"current line bar", highlight, p.color(QPalette::AlternateBase), kMark},
        {"chosen line text", p.color(QPalette::Text), chosenLineGround(p), kText},
        // Check boxes, edit fields and lists: the frame on the window, on a changed edge and
        // around the box's own ground; the tick inside.
        {"box frame", marks.boxFrame, window, kMark},
        {"box frame on changed edge", marks.boxFrame, changedWindow, kMark},
        {"box frame around its ground", marks.boxFrame, base, kMark},
        {"tick", p.color(QPalette::Text), base, kMark},
        {"focused frame", highlight, window, kMark},
    };
    return pairs;
}

TEST_F(ThemeTest, LightAndDarkKeepEveryTextAndMarkReadable) {
    for (const auto& [action, theme] : {std::pair{"themeLightAction", window_theme::light},
                                        std::pair{"themeDarkAction", window_theme::dark}}) {
        SCOPED_TRACE(action);
        triggerAction(action);
        settle();
        ASSERT_EQ(appliedTheme(), theme);
        const QPalette palette = QApplication::palette();
        EXPECT_EQ(palette, themePalette(theme));
        EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase),
                  palette.color(QPalette::ToolTipBase));
        // Fusion, which honours the palette, under the theme's frames and ticks.
        const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->baseStyle()->name().toLower(), "fusion");
        // The tool bar's icons: a good part of each stands out from the tool bar.
        const QColor ground = palette.color(QPalette::Window);
        for (QAction* action : control<QToolBar>("debugToolBar")->actions()) {
            if (action->icon().isNull()) {
                continue;
            }
            const QImage image = action->icon().pixmap(16).toImage();
            int opaque = 0;
            int standing = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.alpha() > 128) {
                        ++opaque;
                        standing += contrast(pixel, ground) >= kMark ? 1 : 0;
                    }
                }
            }
            EXPECT_GE(standing * 4, opaque)
                << action->objectName().toStdString() << ": " << standing << " of " << opaque;
        }
        for (const contrast_case& c : drawnPairs(palette)) {
            EXPECT_GE(contrast(c.front, c.ground), c.least)
                << c.what << ": " << c.front.name().toStdString() << " on "
                << c.ground.name().toStdString();
        }
    }
}

// The pixels of a check box's indicator, as the style draws it.
struct indicator_pixels {
    QColor frame;    // the middle of its left edge
    QColor outside;  // just left of it
    int tickPixels;  // inside, pixels that stand out 3:1 from the box's ground
};

indicator_pixels drawnIndicator(QCheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.text = box.text();
    option.state |= box.isChecked() ? QStyle::State_On : QStyle::State_Off;
    // In the edge around the box, which shows the ground beside the indicator.
    QWidget& edge = *box.parentWidget();
    const QRect indicator = box.style()
                                ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box)
                                .translated(box.mapTo(&edge, QPoint(0, 0)));
    const QImage image = edge.grab().toImage();
    indicator_pixels pixels;
    const int middle = indicator.center().y();
    pixels.frame = image.pixelColor(indicator.left(), middle);
    pixels.outside = image.pixelColor(indicator.left() - 1, middle);
    const QColor ground = box.palette().color(QPalette::Base);
    pixels.tickPixels = 0;
    for (int y = indicator.top() + 2; y < indicator.bottom() - 1; ++y) {
        for (int x = indicator.left() + 2; x < indicator.right() - 1; ++x) {
            if (contrast(image.pixelColor(x, y), ground) >= kMark) {
                ++pixels.tickPixels;
            }
        }
    }
    return pixels;
}

TEST_F(ThemeTest, DarkCheckBoxesShowTheirFrameTickedOrNotAndTheirTick) {
    triggerAction("themeDarkAction");
    settle();
    for (const char* name : {"zeroLight", "positiveLight"}) {
        auto* box = control<QCheckBox>(name);
        ASSERT_NE(box, nullptr) << name;
        for (const bool ticked : {false, true}) {
            SCOPED_TRACE(std::string(name) + (ticked ? " ticked" : " unticked"));
            box->setChecked(ticked);
            const indicator_pixels drawn = drawnIndicator(*box);
            EXPECT_GE(contrast(drawn.frame, drawn.outside), kMark)
                << drawn.frame.name().toStdString() << " beside "
                << drawn.outside.name().toStdString();
            if (ticked) {
                EXPECT_GT(drawn.tickPixels, 4);
            } else {
                EXPECT_EQ(drawn.tickPixels, 0);
            }
        }
        box->setChecked(false);
    }
    // Ticked by the program, on the changed edge's amber.
    openMachine(machineFile(kZero));
    step(2);
    settle();
    auto* zero = control<QCheckBox>("zeroLight");
    ASSERT_TRUE(zero->isChecked());
    ASSERT_TRUE(showsChanged(*zero->parentWidget()));
    const indicator_pixels drawn = drawnIndicator(*zero);
    EXPECT_EQ(drawn.outside, changedGround(QApplication::palette().color(QPalette::Window)));
    EXPECT_GE(contrast(drawn.frame, drawn.outside), kMark);
    EXPECT_GT(drawn.tickPixels, 4);
}

TEST_F(ThemeTest, SystemIsTheDesktopsLookAtStartAndAfterAnotherTheme) {
    EXPECT_EQ(appliedTheme(), window_theme::system);
    EXPECT_EQ(QApplication::style()->name(), m_style);
    EXPECT_EQ(QApplication::palette(), m_palette);
    EXPECT_TRUE(control<QAction>("themeSystemAction")->isChecked());
    // Today's marks over the desktop's palette.
    EXPECT_EQ(breakpointColor(), QColor(220, 40, 40));
    EXPECT_EQ(changedGround(Qt::white), blended(Qt::white, QColor(255, 176, 0), 40));

    triggerAction("themeDarkAction");
    triggerAction("themeSystemAction");
    settle();
    EXPECT_EQ(QApplication::style()->name(), m_style);
    EXPECT_EQ(QApplication::palette(), m_palette);
    EXPECT_TRUE(control<QAction>("themeSystemAction")->isChecked());
    EXPECT_FALSE(control<QAction>("themeDarkAction")->isChecked());
}

TEST_F(ThemeTest, TheChoiceIsRememberedAndAnUnknownOneReadsAsSystem) {
    triggerAction("themeDarkAction");
    EXPECT_EQ(settings()->value(QStringLiteral("Window/Theme")).toString(), "dark");
    restart();
    EXPECT_EQ(appliedTheme(), window_theme::dark);
    EXPECT_TRUE(control<QAction>("themeDarkAction")->isChecked());
    EXPECT_EQ(QApplication::palette(), themePalette(window_theme::dark));

    app.reset();
    settings()->setValue(QStringLiteral("Window/Theme"), QStringLiteral("purple"));
    ASSERT_TRUE(start());
    EXPECT_EQ(appliedTheme(), window_theme::system);
    EXPECT_EQ(QApplication::palette(), m_palette);
}

TEST_F(ThemeTest, WhatIsMarkedTakesTheNewThemesColours) {
    openMachine(machineFile(kZero));
    step(2);  // LOAD, SUB: the calculator changed to 0
    auto* display = control<QLineEdit>("calculatorDisplay");
    ASSERT_TRUE(showsChanged(*display));
    triggerAction("themeDarkAction");
    settle();
    EXPECT_TRUE(showsChanged(*display));
    EXPECT_EQ(display->palette().color(QPalette::Base), marksOf(window_theme::dark).changed);
    triggerAction("themeLightAction");
    settle();
    EXPECT_EQ(display->palette().color(QPalette::Base), marksOf(window_theme::light).changed);
}

}  // namespace
