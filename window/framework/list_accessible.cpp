/*
 * Serves a list control to accessibility clients as a list interface with one child interface per
 * row. Qt calls the factory with an object, gets a list interface for a list control, and that
 * creates row interfaces by index and keeps their ids. A row holds no text of its own: it asks the
 * control at the time of the query, so it follows changes of content, scrolling and selection. In
 * the other direction, the control calls the announce functions after it has changed, and those
 * post events naming the list and, where it matters, the row.
 */
#include "framework/list_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

#include <unordered_map>

#include "framework/list_control.h"

namespace {

// One row, known by its index and not by its value: after the rows are replaced, the same
// interface speaks for whatever now stands at that index.
class row_accessible final : public QAccessibleInterface {
  public:
    row_accessible(list_box_control* list, int row) : m_list(list), m_row(row) {}

    int row() const { return m_row; }

    // A row outlives a shrinking list: with 3 rows left, index 5 is invalid, and it becomes valid
    // again once the list has grown past it.
    bool isValid() const override { return m_list != nullptr && m_row < m_list->count(); }
    // A row has no QObject behind it, so Qt cannot drop the interface along with an object; the
    // list's destructor does it by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_list != nullptr ? m_list->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_list.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        switch (t) {
            case QAccessible::Name:
                return m_list->text(m_row);
            case QAccessible::Description:
                return m_list->description(m_row);
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // visualRect answers in viewport coordinates, while accessibility expects screen
        // coordinates.
        const QRect local = m_list->visualRect(m_row);
        return QRect(m_list->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.disabled = !m_list->isEnabled();
        state.selected = m_row == m_list->currentRow();
        state.focused = state.selected && m_list->hasFocus();
        // The rectangle of a row scrolled away lies above or below the viewport, so a missing
        // intersection means that nothing of the row shows.
        if (!m_list->viewport()->rect().intersects(m_list->visualRect(m_row))) {
            state.offscreen = true;
            state.invisible = true;
        }
        return state;
    }

  private:
    // Becomes null when the control is destroyed, which the validity check relies on.
    QPointer<list_box_control> m_list;
    int m_row;
};

class list_accessible final : public QAccessibleWidget {
  public:
    explicit list_accessible(list_box_control* list) : QAccessibleWidget(list, QAccessible::List) {}

    ~list_accessible() override {
        // Registration handed the rows to Qt's cache, so they are released there by id and not
        // deleted directly.
        for (const auto& [row, id] : m_rows) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    list_box_control* list() const { return static_cast<list_box_control*>(widget()); }

    int childCount() const override { return list()->count(); }

    // Rows get their interface when first asked for, so a long list costs nothing until
    // a screen reader walks it.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= list()->count()) {
            return nullptr;
        }
        // Asking twice for a row must give the same interface, since clients hold on to it by its
        // id.
        if (const auto found = m_rows.find(index); found != m_rows.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        auto* row = new row_accessible(list(), index);
        m_rows.emplace(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const row_accessible*>(child);
        // The row must belong to this very list and still exist; a row of another list gives -1.
        return row != nullptr && row->parent() == this && row->isValid() ? row->row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const int row = list()->rowAt(point);
        return row >= 0 ? child(row) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        return list()->hasFocus() ? child(list()->currentRow()) : nullptr;
    }

  private:
    mutable std::unordered_map<int, QAccessible::Id> m_rows;
};

QAccessibleInterface* listFactory(const QString&, QObject* object) {
    if (auto* list = qobject_cast<list_box_control*>(object)) {
        return new list_accessible(list);
    }
    // Null tells Qt to go on to its other factories.
    return nullptr;
}

}  // namespace

void installListAccessibility() {
    // The initialiser of a static local runs once, so the constructor of each list control can
    // call this freely.
    static const bool installed = [] {
        QAccessible::installFactory(&listFactory);
        return true;
    }();
    (void)installed;
}

void announceRow(list_box_control& list, QAccessible::Event event, int row) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent announcement(&list, event);
    // The event carries the list and a child index; Qt finds the row's interface through child().
    announcement.setChild(row);
    QAccessible::updateAccessibility(&announcement);
}

void announceRowsChanged(list_box_control& list) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent announcement(&list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&announcement);
}
