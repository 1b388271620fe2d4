// The list control and the list box member, for what they do that Qt's own list does
// not: changes that wait for a flush, rows formatted only when shown, a mark of the
// owner's apart from the user's selection, a focus mark, and rows a screen reader sees.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "framework/list_control.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Shows a real list_box_control in a small window, changes it directly or through a list_box bound
// to it, and reads the result back as texts, row numbers, grabbed images and accessibility items.
// The usual formatter writes index and value into the text, so one string proves both the place
// and the content of a row. It also counts its calls here. SetUp() zeroes the count once the
// window is up, and the tests on long lists read it to prove that rows out of view cost nothing.
int formatted = 0;

std::string countingRow(std::int32_t index, std::int32_t value) {
    ++formatted;
    return std::to_string(index) + ":" + std::to_string(value);
}

// Value and index are equal, so the last row of 100'000 reads "99999:99999" and a shifted row
// would show two different numbers.
std::vector<std::int32_t> rowsUpTo(int count) {
    std::vector<std::int32_t> rows(static_cast<std::size_t>(count));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

std::vector<std::string> textsOf(const list_box_control& list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.count(); ++row) {
        texts.push_back(list.text(row).toStdString());
    }
    return texts;
}

// A list_box declared in a test body is destroyed before the fixture's list, so it never outlives
// the control it is bound to.
class ListControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        list.setFormatter(&countingRow);
        list.resize(120, 200);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        // A window shown offscreen may take the focus at once; the tests give it.
        list.clearFocus();
        // Zeroed last, so that nothing painted while the window came up counts against the test.
        formatted = 0;
    }

    // A widget gets the keyboard focus only in an active window, and the window system may grant
    // that later, hence the wait. A failed ASSERT leaves this helper, not the test that called it.
    void giveFocus() {
        list.activateWindow();
        list.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([this] { return list.hasFocus(); }));
    }

    // grab() paints at once, so the picture shows the present state without waiting for a paint
    // event. The row has to be in view.
    QImage rowImage(int row) { return list.viewport()->grab(list.visualRect(row)).toImage(); }

    list_box_control list;
};

// ---------------------------------------------------------------------------------
// The list box member.

TEST_F(ListControlTest, ChangesWaitForTheFlush) {
    std::vector<std::int32_t> values{1, 2, 3};
    int rebuilds = 0;
    list_box member(&countingRow, [&values, &rebuilds](std::vector<std::int32_t>& rows) {
        ++rebuilds;
        rows.assign(values.begin(), values.end());
    });

    // Unbound, whatever is asked waits.
    member.AddString(7);
    EXPECT_TRUE(member.pending());
    // With no control to write to, flush() answers false and keeps what waits. bind() writes
    // nothing either, so the 7 arrives only with the flush after it.
    EXPECT_FALSE(member.flush());
    member.bind(&list);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(member.flush());
    EXPECT_THAT(textsOf(list), ElementsAre("0:7"));
    EXPECT_FALSE(member.pending());
    EXPECT_FALSE(member.flush());

    // Many rebuilds cost one, from the source as it stands at the flush.
    for (int i = 0; i < 1000; ++i) {
        member.Rebuild();
    }
    // Changed after the requests on purpose: had Rebuild() read the source at once, the flush
    // would show 1, 2, 3.
    values = {4, 5};
    EXPECT_THAT(textsOf(list), ElementsAre("0:7"));
    EXPECT_TRUE(member.flush());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_THAT(textsOf(list), ElementsAre("0:4", "1:5"));

    // Rows added after a reset or a rebuild come after what it leaves.
    member.ResetContent();
    member.AddString(8);
    member.AddString(9);
    member.flush();
    EXPECT_THAT(textsOf(list), ElementsAre("0:8", "1:9"));
    // The rebuild replaces 8 and 9 with the source's 4 and 5, and the 6 asked for after it becomes
    // row 2.
    member.Rebuild();
    member.AddString(6);
    member.flush();
    EXPECT_THAT(textsOf(list), ElementsAre("0:4", "1:5", "2:6"));
    member.AddString(3);
    member.flush();
    EXPECT_THAT(textsOf(list), ElementsAre("0:4", "1:5", "2:6", "3:3"));
    EXPECT_EQ(member.GetCount(), 4);
}

// Additions and removals have to be replayed in sequence. From 1, 2, 3 two come off, 7 comes and
// goes, and 8 stays: 1, 8. All additions first and then three removals would leave 1, 2 instead.
TEST_F(ListControlTest, LastRowsComeOffInTheOrderAsked) {
    std::vector<std::int32_t> values{1, 2, 3};
    list_box member(&countingRow, [&values](std::vector<std::int32_t>& rows) {
        rows.assign(values.begin(), values.end());
    });
    member.bind(&list);
    member.Rebuild();
    member.flush();
    // Shown rows first, then rows that wait: take two off, add one, take it off again.
    member.RemoveLastString();
    member.RemoveLastString();
    member.AddString(7);
    member.RemoveLastString();
    member.AddString(8);
    member.flush();
    EXPECT_THAT(textsOf(list), ElementsAre("0:1", "1:8"));
    // Off a rebuild that waits, and off an empty list, where there is nothing to take.
    member.Rebuild();
    // The removal applies to rows that do not exist until the flush: the source gives 1, 2, 3 and
    // the 3 comes off.
    member.RemoveLastString();
    member.flush();
    EXPECT_THAT(textsOf(list), ElementsAre("0:1", "1:2"));
    member.ResetContent();
    member.RemoveLastString();
    member.flush();
    EXPECT_THAT(textsOf(list), IsEmpty());
    list.setCurrentRow(-1);
    member.AddString(5);
    member.flush();
    // The only row is selected and then taken off, so the selection has to fall back to -1. The
    // second removal finds nothing left and must do no harm.
    list.setCurrentRow(0);
    member.RemoveLastString();
    member.RemoveLastString();
    member.flush();
    EXPECT_THAT(textsOf(list), IsEmpty());
    EXPECT_EQ(list.currentRow(), -1);
}

// ---------------------------------------------------------------------------------
// The control.

TEST_F(ListControlTest, LongListFormatsOnlyTheRowsItShows) {
    list.replace(rowsUpTo(100'000));
    EXPECT_EQ(formatted, 0);
    // The extra row is the one cut by the edge: in a height of 200, rows of 16 fit 12 times whole
    // and once in part, so 200 / 16 + 1 = 13.
    const int shown = list.viewport()->height() / list.visualRect(0).height() + 1;
    list.grab();
    // Without this lower bound a list that painted nothing at all would pass.
    EXPECT_GT(formatted, 0);
    EXPECT_LE(formatted, shown);

    formatted = 0;
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    list.grab();
    EXPECT_LE(formatted, shown);
    // There and back again at the far end: the row's rectangle must lead to the same row, which a
    // slip in the scroll offset would break.
    EXPECT_EQ(list.rowAt(list.visualRect(99'999).center()), 99'999);
    EXPECT_EQ(list.text(99'999), "99999:99999");
}

TEST_F(ListControlTest, ResetDropsTheSelectionAndKeepsTheMark) {
    list.replace(rowsUpTo(10));
    list.setCurrentRow(3);
    list.setMarkedRow(5);
    // Row 3 exists among the 20 new rows too, so the selection goes because of the reset and not
    // because its row is missing.
    list.replace(rowsUpTo(20));
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(list.markedRow(), 5);

    // A mark beyond the rows waits for them, and comes into view with them.
    list.setMarkedRow(900);
    list.replace(rowsUpTo(3));
    // The mark is kept as asked and not cut down to the last row, 2; otherwise it could not reach
    // row 900 later.
    EXPECT_EQ(list.markedRow(), 900);
    list.replace(rowsUpTo(1000));
    EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(900)));
}

TEST_F(ListControlTest, KeysAndClicksMoveTheSelectionAndNeverTheMark) {
    list.replace(rowsUpTo(50));
    list.setMarkedRow(7);
    giveFocus();
    // Whole rows only, without the cut one counted in the long list's test: a page key moves by
    // what fits completely.
    const int page = list.viewport()->height() / list.visualRect(0).height();
    struct key_case {
        Qt::Key key;
        int selected;
    };
    // One sequence, not separate cases: a key starts from the row the previous one left. The first
    // Down goes from no selection to row 0, Up stops at 0 and Down stops at 49. With 12 rows to a
    // page, Page Up gives 37 and Page Down from the top gives 12.
    const key_case keys[] = {
        {Qt::Key_Down, 0},
        {Qt::Key_Down, 1},
        {Qt::Key_Up, 0},
        {Qt::Key_Up, 0},
        {Qt::Key_End, 49},
        {Qt::Key_Down, 49},
        {Qt::Key_PageUp, 49 - page},
        {Qt::Key_Home, 0},
        {Qt::Key_PageDown, page},
    };
    for (const auto& [key, selected] : keys) {
        QTest::keyClick(&list, key);
        EXPECT_EQ(list.currentRow(), selected) << QTest::toString(key);
        EXPECT_EQ(list.markedRow(), 7);
    }
    // The keys may have scrolled the list, and a click reaches row 2 only while it is in view.
    list.verticalScrollBar()->setValue(0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(2).center());
    EXPECT_EQ(list.currentRow(), 2);
    // Below the last row there is nothing to select.
    list.replace(rowsUpTo(2));
    // Selected beforehand, so that a click that cleared the selection would be noticed.
    list.setCurrentRow(1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(5).center());
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(list.markedRow(), 7);
}

TEST_F(ListControlTest, MarkSelectionAndFocusEachShow) {
    list.replace(rowsUpTo(10));
    // Same text on every compared row, so only the marks make a difference.
    list.setFormatter([](std::int32_t, std::int32_t) { return std::string("00 : 000"); });
    const QImage plain = rowImage(1);
    list.setMarkedRow(1);
    const QImage marked = rowImage(1);
    // The mark comes off first, so that the next picture holds the selection alone.
    list.setMarkedRow(-1);
    list.setCurrentRow(1);
    const QImage selected = rowImage(1);
    list.setMarkedRow(1);
    const QImage selectedAndMarked = rowImage(1);
    EXPECT_NE(marked, plain);
    EXPECT_NE(selected, plain);
    EXPECT_NE(selected, marked);
    EXPECT_NE(selectedAndMarked, selected);

    giveFocus();
    EXPECT_NE(rowImage(1), selectedAndMarked);
    // With nothing selected the list as a whole shows the focus.
    list.replace({});
    const QImage focusedEmpty = list.viewport()->grab().toImage();
    list.clearFocus();
    EXPECT_NE(list.viewport()->grab().toImage(), focusedEmpty);
}

// ---------------------------------------------------------------------------------
// What a screen reader sees.

TEST_F(ListControlTest, ScreenReaderSeesEachRowAsAnItemWithItsText) {
    list.replace(rowsUpTo(100'000));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(iface->childCount(), 100'000);
    // Valid children run from 0 to 99'999, so this is the first index past the end.
    EXPECT_EQ(iface->child(100'000), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);

    for (const int row : {0, 1, 99'999}) {
        SCOPED_TRACE(row);
        QAccessibleInterface* item = iface->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isValid());
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), list.text(row));
        EXPECT_EQ(item->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(item), row);
        // Asking again gives the same object, so items can be compared by pointer, as the checks
        // further down do.
        EXPECT_EQ(iface->child(row), item);
    }
    // Only the rows asked for were formatted.
    EXPECT_LE(formatted, 10);

    // Accessibility rectangles are in screen coordinates, and childAt() expects the same, so no
    // mapping is needed.
    const QRect second = iface->child(1)->rect();
    EXPECT_EQ(iface->childAt(second.center().x(), second.center().y()), iface->child(1));
    EXPECT_TRUE(iface->child(99'999)->state().offscreen);

    // A row that went with a reset is no longer valid.
    QAccessibleInterface* last = iface->child(99'999);
    list.replace(rowsUpTo(5));
    EXPECT_FALSE(last->isValid());
    EXPECT_EQ(iface->childCount(), 5);
}

TEST_F(ListControlTest, ScreenReaderHearsTheSelectedAndTheMarkedRow) {
    list.replace(rowsUpTo(10));
    list.setMarkDescription(QStringLiteral("Instruction Counter"));
    list.setMarkedRow(4);
    list.setCurrentRow(2);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(iface, nullptr);
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        const QAccessible::State state = iface->child(row)->state();
        EXPECT_TRUE(state.selectable);
        // The flag is a one-bit integer field; the cast makes this a comparison of two bools.
        EXPECT_EQ(bool(state.selected), row == 2);
        EXPECT_FALSE(state.focused);
        EXPECT_EQ(iface->child(row)->text(QAccessible::Description),
                  row == 4 ? "Instruction Counter" : "");
    }
    // Row 2 is selected, but the list itself lacks the focus, so no row may claim it.
    EXPECT_EQ(iface->focusChild(), nullptr);

    giveFocus();
    EXPECT_TRUE(iface->child(2)->state().focused);
    EXPECT_EQ(iface->focusChild(), iface->child(2));
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_TRUE(iface->child(3)->state().selected);
    EXPECT_FALSE(iface->child(2)->state().selected);
    EXPECT_EQ(iface->focusChild(), iface->child(3));
    list.setMarkedRow(5);
    EXPECT_EQ(iface->child(4)->text(QAccessible::Description), "");
    EXPECT_EQ(iface->child(5)->text(QAccessible::Description), "Instruction Counter");
}

// ---------------------------------------------------------------------------------
// The owner's changed and flagged rows.

TEST_F(ListControlTest, ChangedAndFlaggedRowsShowSurviveAResetAndAreDescribed) {
    list.replace(rowsUpTo(10));
    list.setFormatter([](std::int32_t, std::int32_t) { return std::string("00 : 000"); });
    list.setMarkDescription(QStringLiteral("Instruction Counter"));
    list.setChangedDescription(QStringLiteral("Changed"));
    list.setFlagDescription(QStringLiteral("Breakpoint"));
    const QImage plain = rowImage(1);
    // Out of order and with 3 twice: the control hands them back sorted and without the duplicate.
    list.setChangedRows({3, 1, 3});
    EXPECT_THAT(list.changedRows(), ElementsAre(1, 3));
    const QImage changed = rowImage(1);
    // Cleared before the flag is set, so that each picture shows one kind of mark.
    list.setChangedRows({});
    list.setFlaggedRows({1});
    const QImage flagged = rowImage(1);
    EXPECT_NE(changed, plain);
    EXPECT_NE(flagged, plain);
    EXPECT_NE(flagged, changed);

    list.setChangedRows({1});
    list.setMarkedRow(1);
    list.replace(rowsUpTo(5));
    EXPECT_THAT(list.changedRows(), ElementsAre(1));
    EXPECT_THAT(list.flaggedRows(), ElementsAre(1));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    // The order is fixed as mark, flag, changed, whatever the order of the calls: here the flag
    // was set first and the mark last.
    EXPECT_EQ(iface->child(1)->text(QAccessible::Description),
              "Instruction Counter, Breakpoint, Changed");
    EXPECT_EQ(iface->child(2)->text(QAccessible::Description), "");
}

TEST_F(ListControlTest, DoubleClickOnARowSelectsAndReportsIt) {
    list.replace(rowsUpTo(10));
    std::vector<int> reported;
    QObject::connect(&list, &list_box_control::rowDoubleClicked,
                     [&reported](int row) { reported.push_back(row); });
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(4).center());
    // A double click also contains an ordinary press, yet the row must be reported just once.
    EXPECT_THAT(reported, ElementsAre(4));
    EXPECT_EQ(list.currentRow(), 4);
    // Below the last row nothing is reported.
    list.replace(rowsUpTo(2));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(6).center());
    EXPECT_THAT(reported, ElementsAre(4));
}

}  // namespace
