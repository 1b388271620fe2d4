// The form stays whole at every zoom on every screen: the side panel gives way to it, then
// its lists give up rows, and only a form that cannot fit at all scrolls.

#include <QDockWidget>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <cstdlib>
#include <map>
#include <string>

#include "framework/dialog_template.h"
#include "framework/settings.h"
#include "window_fixture.h"

namespace {

constexpr const char* kSource =
    "; adds two numbers read from the inbox and prints the sum\n.zem\n        READ\n"
    "        STO first\n        READ\n        ADD first\n        PRINT\n        STOP\n"
    ".DC first\n.END\n";

// The largest zoom at which the whole form is in view on each screen, filling it.
struct screen_case {
    const char* screen;
    int wholeUpTo;
};
constexpr screen_case kScreenCases[] = {
    {"1024x768", 150},   {"1366x768", 200},  {"1920x1080", 250},
    {"1600x900@2", 125}, {"1280x800@2", 75},
};

class LayoutTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(start());
        openMachine(assembledSource(QStringLiteral("sum"), kSource));
        settle();
    }

    // The window fills the screen, as a maximized one would.
    void fill(const char* name) {
        QScreen* screen = nullptr;
        for (QScreen* candidate : QGuiApplication::screens()) {
            if (candidate->name() == QString::fromUtf8(name)) {
                screen = candidate;
            }
        }
        ASSERT_NE(screen, nullptr) << name;
        frame().setScreen(screen);
        frame().setGeometry(screen->availableGeometry());
        settle();
        ASSERT_EQ(frame().screen(), screen);
        ASSERT_EQ(frame().size(), screen->availableGeometry().size());
    }

    void zoomKey(Qt::Key key) {
        QTest::keyClick(&frame(), key, Qt::ControlModifier);
        settle();
    }

    QScrollArea& client() const { return *control<QScrollArea>("formScrollArea"); }
    QDockWidget& dock() const { return *control<QDockWidget>("sidePanelDock"); }
    bool scrolls() const {
        return client().horizontalScrollBar()->isVisible() ||
               client().verticalScrollBar()->isVisible();
    }

    // Every control of the form, in the coordinates of the area that shows it.
    std::vector<std::pair<std::string, QRect>> controls() const {
        std::vector<std::pair<std::string, QRect>> placed;
        for (QWidget* widget : view().findChildren<QWidget*>()) {
            if (widget->property("controlId").isValid()) {
                placed.emplace_back(
                    widget->objectName().toStdString(),
                    QRect(widget->mapTo(client().viewport(), QPoint(0, 0)), widget->size()));
            }
        }
        return placed;
    }

    // The form is in view, or it cannot be: then the panel has given way, the lists have
    // given up what rows they can, and the form scrolls to what is out of view.
    void expectFormWhole(bool mustFit) {
        const QRect shown = client().viewport()->rect();
        bool whole = true;
        for (const auto& [name, where] : controls()) {
            if (!shown.contains(where)) {
                whole = false;
                EXPECT_FALSE(mustFit) << name << " out of view";
            }
        }
        const bool panelShown = dock().isVisibleTo(&frame());
        if (whole) {
            EXPECT_FALSE(scrolls());
        } else {
            EXPECT_TRUE(scrolls());
            // Each control is still reachable.
            for (QWidget* widget : view().findChildren<QWidget*>()) {
                if (widget->property("controlId").isValid()) {
                    EXPECT_TRUE(view().rect().contains(
                        QRect(widget->mapTo(&view(), QPoint(0, 0)), widget->size())))
                        << widget->objectName().toStdString();
                }
            }
        }
        if (client().horizontalScrollBar()->isVisible()) {
            EXPECT_FALSE(panelShown) << "a panel that kept room the form needs";
        }
        if (client().verticalScrollBar()->isVisible()) {
            EXPECT_EQ(view().height(), view().minimumHeight()) << "lists that kept rows";
        }
        // Hidden only for want of room beside the form.
        if (!panelShown) {
            EXPECT_LT(frame().width() - view().minimumWidth(), dock().minimumSizeHint().width());
        }
    }
};

TEST_F(LayoutTest, FormStaysWholeAtEveryZoomOnEveryScreen) {
    const auto& levels = window_choices::kZoomLevels;
    for (const auto& [screen, wholeUpTo] : kScreenCases) {
        SCOPED_TRACE(screen);
        zoomKey(Qt::Key_0);
        zoomKey(Qt::Key_Minus);
        fill(screen);
        // Up through every level, then down again: a panel that gave way comes back.
        std::vector<int> zooms(levels.begin(), levels.end());
        zooms.insert(zooms.end(), levels.rbegin() + 1, levels.rend());
        for (std::size_t i = 0; i < zooms.size(); ++i) {
            const int zoom = zooms[i];
            SCOPED_TRACE(zoom);
            ASSERT_EQ(view().zoom(), zoom);
            expectFormWhole(zoom <= wholeUpTo);
            if (i + 1 < zooms.size()) {
                zoomKey(zooms[i + 1] > zoom ? Qt::Key_Plus : Qt::Key_Minus);
            }
        }
    }
}

TEST_F(LayoutTest, PanelStandsBesideTheFormWhereThereIsRoomAndGivesWayWhereThereIsNot) {
    // The first size, on the 1366x768 screen: the source's lines are all in view beside
    // the form.
    ASSERT_EQ(frame().screen()->name(), "1366x768");
    ASSERT_EQ(view().zoom(), 100);
    ASSERT_TRUE(dock().isVisibleTo(&frame()));
    expectFormWhole(true);
    auto* source = control<QAbstractScrollArea>("sourceView");
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->horizontalScrollBar()->isVisible());
    EXPECT_GE(client().viewport()->width(), view().width());

    // A narrower window takes the room beside the form first, then narrows the panel, then
    // hides it.
    const int panelWidth = dock().width();
    const int formWidth = view().minimumWidth();
    frame().resize(frame().width() + 100, frame().height());
    settle();
    frame().resize(frame().width() - 60, frame().height());
    settle();
    EXPECT_EQ(dock().width(), panelWidth);
    frame().resize(formWidth + panelWidth - 60, frame().height());
    settle();
    EXPECT_TRUE(dock().isVisibleTo(&frame()));
    EXPECT_LT(dock().width(), panelWidth - 50);
    expectFormWhole(true);
    frame().resize(formWidth + 40, frame().height());
    settle();
    EXPECT_FALSE(dock().isVisibleTo(&frame()));
    expectFormWhole(true);
    // The choice stays: the room back brings it back.
    EXPECT_TRUE(frame().choices().sidePanel);
    frame().resize(1366, frame().height());
    settle();
    EXPECT_TRUE(dock().isVisibleTo(&frame()));
    expectFormWhole(true);
}

TEST_F(LayoutTest, LowerWindowTakesRowsFromTheListsBeforeTheFormScrolls) {
    fill("1366x768");
    const int lowest = view().minimumHeight();
    ASSERT_LT(lowest, view().templateSize().height());
    const int chrome = frame().height() - client().height();
    struct height_case {
        int viewHeight;
        bool scrolls;
    };
    const height_case cases[] = {
        {view().templateSize().height(), false},
        {(lowest + view().templateSize().height()) / 2, false},
        {lowest, false},
        {lowest - 20, true},
    };
    for (const auto& [viewHeight, scrollsThen] : cases) {
        SCOPED_TRACE(viewHeight);
        frame().resize(frame().width(), viewHeight + chrome);
        settle();
        EXPECT_EQ(client().verticalScrollBar()->isVisible(), scrollsThen);
        expectFormWhole(!scrollsThen);
        for (const char* list : {"inboxList", "outboxList", "mailboxList"}) {
            const auto* rows = control<list_box_control>(list);
            EXPECT_GE(rows->viewport()->height(), 3 * rows->fontMetrics().height()) << list;
        }
    }
    // Back at its height, the form is as the template places it.
    frame().resize(frame().width(), view().templateSize().height() + chrome);
    settle();
    const dialog_units units(view().font());
    EXPECT_EQ(control<QWidget>("runButton")->geometry(), units.rect(167, 149, 50, 14));
    EXPECT_EQ(control<QWidget>("stepButton")->geometry(), units.rect(167, 178, 50, 14));
}

TEST_F(LayoutTest, StatusBarShowsTheZoomWhileItIsNotTheActualSize) {
    auto* zoom = control<QLabel>("zoomStatus");
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->isVisibleTo(&frame()));
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Plus, "125%"}, {Qt::Key_Plus, "150%"}, {Qt::Key_0, ""}, {Qt::Key_Minus, "75%"}};
    for (const auto& [key, shown] : steps) {
        zoomKey(key);
        EXPECT_EQ(zoom->text().toStdString(), shown);
        EXPECT_EQ(zoom->isVisibleTo(&frame()), *shown != '\0');
    }
    // A remembered zoom shows from the start.
    app.reset();
    settle();
    ASSERT_TRUE(start());
    EXPECT_EQ(control<QLabel>("zoomStatus")->text().toStdString(), "75%");
}

TEST_F(LayoutTest, ZoomingInGrowsTheWindowAsFarAsTheScreenAllows) {
    // On the 1366x768 screen, from a window with little room beside the form.
    const QRect screen = frame().screen()->availableGeometry();
    frame().resize(view().minimumWidth() + 230, 500);
    settle();
    ASSERT_TRUE(dock().isVisibleTo(&frame()));
    const QSize first = frame().size();
    for (const int zoom : {125, 150, 175, 200}) {
        SCOPED_TRACE(zoom);
        zoomKey(Qt::Key_Plus);
        ASSERT_EQ(view().zoom(), zoom);
        expectFormWhole(true);
        // Where the screen has room for both, the panel stays beside the form.
        if (zoom <= 150) {
            EXPECT_TRUE(dock().isVisibleTo(&frame()));
        }
    }
    EXPECT_GT(frame().width(), first.width());
    EXPECT_TRUE(screen.contains(frame().frameGeometry()));
    // Beyond the screen the window stops at its edges and the form scrolls.
    zoomKey(Qt::Key_Plus);
    zoomKey(Qt::Key_Plus);
    EXPECT_TRUE(screen.contains(frame().frameGeometry()));
    EXPECT_EQ(frame().frameGeometry().size(), screen.size());
    expectFormWhole(false);
    // Zooming out leaves the window as it is.
    const QSize grown = frame().size();
    zoomKey(Qt::Key_0);
    EXPECT_EQ(frame().size(), grown);
    expectFormWhole(true);
}

// The least height of a small dialog is set by whichever rule binds first: a list keeps
// three rows, a control that stays put keeps the bottom margin, and a control that rises
// stops a few units under the one above it.
TEST(DialogTemplates, LeastHeightStopsAtTheFirstRuleThatBinds) {
    using enum control_kind;
    constexpr vertical_stretch kStays{0, 0};
    constexpr vertical_stretch kGrows{0, 100};
    constexpr vertical_stretch kGrowsHalf{0, 50};
    constexpr vertical_stretch kFollows{100, 0};
    struct dialog_case {
        const char* binds;
        control_template list;
        control_template other;
    };
    const dialog_case cases[] = {
        {"rows",
         {1, listBox, nullptr, 7, 7, 40, 200, "list", false, 0, kGrows},
         {2, pushButton, "Go", 50, 7, 40, 14, "other", false, 0, kStays}},
        {"margin",
         {1, listBox, nullptr, 7, 7, 40, 200, "list", false, 0, kGrows},
         {2, pushButton, "Go", 50, 150, 40, 14, "other", false, 0, kStays}},
        {"gap",
         {1, listBox, nullptr, 7, 7, 40, 100, "list", false, 0, kGrowsHalf},
         {2, pushButton, "Go", 7, 177, 40, 14, "other", false, 0, kFollows}},
    };
    for (const auto& [binds, list, other] : cases) {
        SCOPED_TRACE(binds);
        const control_template controls[] = {list, other};
        const dialog_template dialog{1, nullptr, 100, 0, "DejaVu Sans", 8, controls};
        QWidget form;
        createControls(form, dialog);
        const int full = placeControls(form, dialog).height();
        const int least = leastHeight(form, dialog, full);
        ASSERT_LT(least, full);
        form.setFixedHeight(least);
        placeControls(form, dialog, least - full);
        const QRect listRect = form.findChild<QWidget*>("list")->geometry();
        const QRect otherRect = form.findChild<QWidget*>("other")->geometry();
        const dialog_units units(form.font());
        const int rows = 3 * QFontMetrics(form.font()).lineSpacing();
        const int margin = least - 1 - otherRect.bottom();
        const int gap = otherRect.top() - listRect.bottom() - 1;
        // Every rule holds, within a pixel of rounding ...
        EXPECT_GE(listRect.height(), rows - 1);
        EXPECT_GE(margin, units.y(7) - 1);
        if (std::string(binds) == "gap") {
            EXPECT_GE(gap, units.y(3) - 1);
        }
        // ... and the one that binds holds with nothing to spare.
        const std::map<std::string, int> spare = {{"rows", listRect.height() - rows},
                                                  {"margin", margin - units.y(7)},
                                                  {"gap", gap - units.y(3)}};
        EXPECT_LE(std::abs(spare.at(binds)), 2);
    }
}

}  // namespace
