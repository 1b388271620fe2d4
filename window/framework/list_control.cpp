/*
 * Draws and scrolls a list of fixed-height rows, and gathers the changes asked of it until a
 * flush. The scroll bar counts in rows, not pixels, so its value is the index of the top row, and
 * painting, hit testing and scrolling all calculate from it. Changing the rows goes through the
 * same steps: alter the vector, correct the selection, update the scroll range, repaint, announce.
 * list_box stands in front of the control and reduces a series of resets, additions and removals
 * to one replace, or one removal followed by one append.
 */
#include "framework/list_control.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>

#include <algorithm>
#include <ranges>

#include "framework/change_marks.h"
#include "framework/list_accessible.h"
#include "session_texts.h"

namespace {

// The mark is the selection's colour, lighter, with a bar of it at the left (theme.h).
constexpr int kMarkBarWidth = 3;

bool holds(const std::vector<int>& rows, int row) {
    return std::ranges::find(rows, row) != rows.end();
}

// Sorted without repeats, so that comparing two sets is comparing two vectors.
std::vector<int> normalised(std::vector<int> rows) {
    // For example, 5, 2, 5 becomes 2, 5. The sort must come first, as unique drops only
    // neighbouring repeats.
    std::ranges::sort(rows);
    rows.erase(std::ranges::unique(rows).begin(), rows.end());
    return rows;
}

void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& color) {
    // A logical pixel wide, so that it scales with the screen.
    const QPen pen(color, 1, Qt::DotLine);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // An outline one pixel wide reaches one pixel past the rectangle at the right and bottom, so
    // it is drawn smaller to stay inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace

list_box_control::list_box_control(QWidget* parent) : QAbstractScrollArea(parent) {
    installListAccessibility();
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
}

void list_box_control::setFormatter(formatter format) {
    m_format = format;
}

QString list_box_control::text(int row) const {
    if (!exists(row) || m_format == nullptr) {
        return {};
    }
    // Formatted anew on each call, so painting and screen readers see the value as it stands.
    return QString::fromStdString(m_format(row, m_rows[static_cast<std::size_t>(row)]));
}

void list_box_control::replace(std::vector<std::int32_t> rows) {
    // Like emptying the list first: the selection goes, the view returns to the top.
    m_rows = std::move(rows);
    m_current = -1;
    // The range must be set before any scrolling, because the bar clamps its value to the range it
    // has.
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    // The mark may have been set before its row existed; this is where the view catches up with
    // it.
    if (exists(m_marked)) {
        ensureVisible(m_marked);
    }
    viewport()->update();
    announceRowsChanged(*this);
}

void list_box_control::append(std::span<const std::int32_t> rows) {
    if (rows.empty()) {
        return;
    }
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    updateScrollRange();
    viewport()->update();
    announceRowsChanged(*this);
}

void list_box_control::removeLast(std::size_t count) {
    // Asking for more rows than there are empties the list instead of wrapping the unsigned size
    // below zero.
    count = std::min(count, m_rows.size());
    if (count == 0) {
        return;
    }
    m_rows.resize(m_rows.size() - count);
    // The selection survives unless its own row was taken off.
    if (!exists(m_current)) {
        m_current = -1;
    }
    updateScrollRange();
    viewport()->update();
    announceRowsChanged(*this);
}

void list_box_control::setCurrentRow(int row) {
    // A row out of range clears the selection, so m_current is -1 or an existing row.
    const int current = exists(row) ? row : -1;
    if (current == m_current) {
        return;
    }
    m_current = current;
    // Scroll before announcing, so that a screen reader asking for the row's rectangle or state
    // finds it on screen.
    if (m_current >= 0) {
        ensureVisible(m_current);
    }
    viewport()->update();
    if (m_current >= 0) {
        announceRow(*this, QAccessible::Selection, m_current);
        // The row has the keyboard focus only while the list has it; otherwise focusInEvent
        // announces it later.
        if (hasFocus()) {
            announceRow(*this, QAccessible::Focus, m_current);
        }
    }
}

void list_box_control::setMarkedRow(int row) {
    if (row == m_marked) {
        return;
    }
    const int previous = m_marked;
    // Kept even when no such row exists yet, so unlike m_current it must be checked with exists()
    // before it is used as an index.
    m_marked = row;
    if (exists(m_marked)) {
        ensureVisible(m_marked);
    }
    viewport()->update();
    // The old row loses the mark's description and the new one gains it, so both are announced; -1
    // on either side is skipped.
    for (const int changed : {previous, m_marked}) {
        if (exists(changed)) {
            announceRow(*this, QAccessible::DescriptionChanged, changed);
        }
    }
}

void list_box_control::setChangedRows(std::vector<int> rows) {
    replaceRows(m_changed, std::move(rows));
}

void list_box_control::setFlaggedRows(std::vector<int> rows) {
    replaceRows(m_flagged, std::move(rows));
}

void list_box_control::replaceRows(std::vector<int>& kept, std::vector<int> rows) {
    // Both sides are sorted without repeats, so the same rows given in another order cause no
    // repaint and no announcement.
    rows = normalised(std::move(rows));
    if (rows != kept) {
        std::swap(kept, rows);
        viewport()->update();
        // After the swap, rows holds the old set and kept the new one. A row in both is announced
        // twice.
        for (const auto& set : {rows, kept}) {
            for (const int row : set) {
                if (exists(row)) {
                    announceRow(*this, QAccessible::DescriptionChanged, row);
                }
            }
        }
    }
}

QString list_box_control::description(int row) const {
    QStringList parts;
    if (row == m_marked && !m_markDescription.isEmpty()) {
        parts.push_back(m_markDescription);
    }
    if (holds(m_flagged, row) && !m_flagDescription.isEmpty()) {
        parts.push_back(m_flagDescription);
    }
    if (holds(m_changed, row) && !m_changedDescription.isEmpty()) {
        parts.push_back(m_changedDescription);
    }
    return parts.join(QString::fromUtf8(session_texts::kDescriptionSeparator));
}

int list_box_control::rowHeight() const {
    // At least 1, because the height is used as a divisor.
    return std::max(1, fontMetrics().height());
}

int list_box_control::visibleRows() const {
    // Counts whole rows: a viewport 100 pixels high with rows of 15 gives 6, and the partly shown
    // seventh is left out.
    return std::max(1, viewport()->height() / rowHeight());
}

QRect list_box_control::visualRect(int row) const {
    // With row 5 at the top and rows of 15 pixels, row 7 begins at 30 and row 4 at -15. The row
    // need not exist or be in view.
    const int top = (row - verticalScrollBar()->value()) * rowHeight();
    return QRect(0, top, viewport()->width(), rowHeight());
}

int list_box_control::rowAt(const QPoint& point) const {
    // Integer division rounds towards zero, so a point just above the viewport would otherwise
    // count as being in the top row.
    if (point.y() < 0 || !viewport()->rect().contains(point)) {
        return -1;
    }
    const int row = verticalScrollBar()->value() + point.y() / rowHeight();
    return exists(row) ? row : -1;
}

void list_box_control::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(visibleRows());
    // The largest value puts the last row at the bottom: 20 rows with 6 visible give 0 to 14. A
    // list that fits gives 0 to 0.
    bar->setRange(0, std::max(0, count() - visibleRows()));
}

void list_box_control::ensureVisible(int row) {
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value()) {
        bar->setValue(row);
    } else if (row >= bar->value() + visibleRows()) {
        // Scrolls no further than needed: with 6 rows visible from 0, row 10 moves the top to 5,
        // so that 5 to 10 show.
        bar->setValue(row - visibleRows() + 1);
    }
}

void list_box_control::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int first = verticalScrollBar()->value();
    // Unlike visibleRows(), this takes in the partly shown row at the bottom, and stops at the end
    // of the list.
    const int last = std::min(count() - 1, first + viewport()->height() / rowHeight());
    for (int row = first; row <= last; ++row) {
        paintRow(painter, row);
    }
    if (hasFocus() && !exists(m_current)) {
        // Nothing selected: the whole list shows that it has the focus.
        drawFocusMark(painter, viewport()->rect().adjusted(1, 1, -1, -1),
                      palette().color(QPalette::Text));
    }
}

void list_box_control::paintRow(QPainter& painter, int row) {
    const QRect rect = visualRect(row);
    const bool selected = row == m_current;
    const bool marked = row == m_marked;
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor textColor = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    // The selection covers the changed and marked grounds; without it the mark's tint is painted
    // after the changed ground.
    if (selected) {
        painter.fillRect(rect, highlight);
    } else {
        if (holds(m_changed, row)) {
            painter.fillRect(rect, changedGround(palette().color(QPalette::Base)));
        }
        if (marked) {
            painter.fillRect(rect, counterTint(palette()));
        }
    }
    if (marked) {
        // On the selection the bar takes another colour, to stay visible.
        painter.fillRect(QRect(rect.left(), rect.top(), kMarkBarWidth, rect.height()),
                         counterBar(palette(), selected));
    }
    // The text starts at the same place whether or not the row has the bar.
    const int margin = kMarkBarWidth + fontMetrics().averageCharWidth() / 2;
    painter.setPen(textColor);
    painter.drawText(rect.adjusted(margin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text(row));
    if (holds(m_flagged, row)) {
        // A row 16 pixels high gets a dot of 8, with a gap of about half that to its right. The
        // dot is painted after the text and so lies over a long one.
        const int diameter = std::max(4, rect.height() / 2);
        const QRect dot(rect.right() - diameter - diameter / 2, rect.center().y() - diameter / 2,
                        diameter, diameter);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Base), 1));
        painter.setBrush(breakpointColor());
        painter.drawEllipse(dot);
        painter.restore();
    }
    if (selected && hasFocus()) {
        drawFocusMark(painter, rect, textColor);
    }
}

void list_box_control::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The height decides how many rows fit, and with that the page step and the end of the range.
    updateScrollRange();
}

void list_box_control::mousePressEvent(QMouseEvent* event) {
    // A press below the last row leaves the selection as it is.
    if (const int row = rowAt(event->position().toPoint()); row >= 0) {
        setCurrentRow(row);
    }
    event->accept();
}

void list_box_control::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const int row = rowAt(event->position().toPoint()); row >= 0) {
        // Select first, so that a receiver of the signal already finds the row in currentRow().
        setCurrentRow(row);
        emit rowDoubleClicked(row);
    }
    event->accept();
}

void list_box_control::keyPressEvent(QKeyEvent* event) {
    // With nothing selected this is -1: Down then gives 0, and Up and Page Up are raised to 0.
    int row = m_current;
    switch (event->key()) {
        case Qt::Key_Up:
            row = std::max(0, row - 1);
            break;
        case Qt::Key_Down:
            row = row + 1;
            break;
        case Qt::Key_PageUp:
            row = std::max(0, row - visibleRows());
            break;
        case Qt::Key_PageDown:
            row = row + visibleRows();
            break;
        case Qt::Key_Home:
            row = 0;
            break;
        case Qt::Key_End:
            row = count() - 1;
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    if (count() > 0) {
        // Steps past the end are cut here, so Page Down near the end selects the last row. An
        // empty list swallows the key.
        setCurrentRow(std::min(row, count() - 1));
    }
    event->accept();
}

void list_box_control::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    if (exists(m_current)) {
        announceRow(*this, QAccessible::Focus, m_current);
    }
}

void list_box_control::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

list_box::list_box(list_box_control::formatter format, source rebuildFrom)
    : m_format(format), m_source(std::move(rebuildFrom)) {}

void list_box::bind(list_box_control* control) {
    // Binding the same control again does nothing. What is pending is left for flush(), not
    // applied here.
    if (control != m_control) {
        m_control = control;
        if (m_control != nullptr) {
            m_control->setFormatter(m_format);
        }
    }
}

void list_box::ResetContent() {
    // A reset and a rebuild exclude each other, and both make earlier additions and removals
    // pointless, so those are dropped.
    m_reset = true;
    m_rebuild = false;
    m_removed = 0;
    m_added.clear();
}

// A row still waiting in m_added is simply withdrawn. Otherwise the row to go is one from the
// rebuild or one the control already shows; after a reset with nothing added there is none.
void list_box::RemoveLastString() {
    if (!m_added.empty()) {
        m_added.pop_back();
    } else if (m_rebuild) {
        // The rebuild's rows are not known before the flush: take the last one then.
        m_rebuild = false;
        m_reset = true;
        if (m_source) {
            m_source(m_added);
        }
        if (!m_added.empty()) {
            m_added.pop_back();
        }
    } else if (!m_reset) {
        ++m_removed;
    }
}

void list_box::AddString(std::int32_t value) {
    m_added.push_back(value);
}

void list_box::Rebuild() {
    m_rebuild = true;
    m_reset = false;
    m_removed = 0;
    m_added.clear();
}

bool list_box::flush() {
    // Without a control nothing is lost: the requests stay pending until one is bound.
    if (!pending() || m_control == nullptr) {
        return false;
    }
    if (m_rebuild) {
        std::vector<std::int32_t> rows;
        if (m_source) {
            m_source(rows);
        }
        // Rows added after Rebuild() follow those of the source.
        rows.insert(rows.end(), m_added.begin(), m_added.end());
        m_control->replace(std::move(rows));
    } else if (m_reset) {
        m_control->replace(std::move(m_added));
    } else {
        // Removal comes first, since m_removed counts rows already shown: 5 shown, 2 removed and 1
        // added leaves 4, with the new row last.
        m_control->removeLast(m_removed);
        m_control->append(m_added);
    }
    m_reset = false;
    m_rebuild = false;
    m_removed = 0;
    m_added.clear();
    return true;
}
