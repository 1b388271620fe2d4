/*
 * Answers Qt's accessibility queries for menu bars and for the tool buttons that sit in them. An
 * installed factory picks the interface for an object; the bar's interface then lists its actions
 * first and its corner widgets after them. An action's interface is made on the first request and
 * kept in Qt's accessibility cache, so later requests and index searches meet the same pointer.
 * Menus are not modelled here: items and buttons hand out the interface Qt has for their QMenu.
 * Presses that could hold up the caller are queued to the event loop.
 */
#include "menu_bar_accessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

#include <unordered_map>

namespace {

// A menu's title as it is read: without its mnemonic marks.
QString plainTitle(QString text) {
    // The doubled mark is parked as \x01 while single marks are removed, so a literal ampersand
    // survives: "&Save && E&xit" becomes "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// A press from a screen reader comes by a call that waits for its answer: what the press
// opens opens once the call has been answered.
void later(QObject* target, const char* slot) {
    // The slot is looked up by name at run time, so it must be an invokable method without
    // arguments; a misspelled name still compiles. Qt drops the queued call if the target is
    // destroyed first.
    QMetaObject::invokeMethod(target, slot, Qt::QueuedConnection);
}

// One of the menu bar's own actions, most of them with a menu.
class bar_item_accessible final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    bar_item_accessible(QMenuBar* bar, QAction* action) : m_bar(bar), m_action(action) {}

    // Both QPointers turn null when their object is destroyed, which can happen while a client
    // still holds this interface.
    bool isValid() const override { return m_bar != nullptr && m_action != nullptr; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override {
        return m_bar != nullptr ? m_bar->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    int childCount() const override { return menu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && menu() != nullptr ? QAccessible::queryAccessibleInterface(menu())
                                               : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && menu() != nullptr && child->object() == menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? plainTitle(m_action->text()) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // actionGeometry answers in the bar's own coordinates, but accessibility rectangles are in
        // screen coordinates, so the corner is mapped and the size kept.
        const QRect local = m_bar->actionGeometry(m_action);
        return QRect(m_bar->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !m_action->isVisible();
        state.disabled = !m_action->isEnabled();
        state.focusable = true;
        // An action cannot hold keyboard focus itself; being the bar's active action stands for
        // it.
        state.focused = m_bar->activeAction() == m_action;
        state.hasPopup = menu() != nullptr;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast must come before the conversion to void*: the action interface is the second
        // base and lies at another address than this.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        return isValid() && m_action->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid() || !m_action->isEnabled()) {
            return;
        }
        if (menu() != nullptr) {
            // Making the action active opens its menu and returns at once, so it needs no queue. A
            // plain action's trigger may run a handler that opens a modal dialog, so that one goes
            // through later().
            m_bar->setActiveAction(m_action);
        } else {
            later(m_action, "trigger");
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QMenu* menu() const { return m_action != nullptr ? m_action->menu() : nullptr; }

    QPointer<QMenuBar> m_bar;
    QPointer<QAction> m_action;
};

class menu_bar_accessible final : public QAccessibleWidget {
  public:
    explicit menu_bar_accessible(QMenuBar* bar) : QAccessibleWidget(bar, QAccessible::MenuBar) {}

    int childCount() const override {
        return static_cast<int>(bar()->actions().size() + corners().size());
    }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = bar()->actions();
        if (index < 0) {
            return nullptr;
        }
        if (index < actions.size()) {
            return itemOf(actions[index]);
        }
        const QList<QWidget*> corner = corners();
        // With three actions and one corner widget, index 3 becomes 0 and finds the widget, while
        // index 4 becomes 1 and gives null.
        index -= static_cast<int>(actions.size());
        return index < corner.size() ? QAccessible::queryAccessibleInterface(corner[index])
                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            // Comparing pointers works because child() returns the cached interface each time. The
            // search may itself create and register items that nobody has asked for yet.
            if (this->child(i) == child) {
                return i;
            }
        }
        return -1;
    }

  private:
    QMenuBar* bar() const { return static_cast<QMenuBar*>(widget()); }
    QList<QWidget*> corners() const {
        QList<QWidget*> found;
        // An empty corner takes no index: a widget in the right corner alone comes directly after
        // the actions.
        for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
            if (QWidget* widget = bar()->cornerWidget(corner); widget != nullptr) {
                found.push_back(widget);
            }
        }
        return found;
    }
    QAccessibleInterface* itemOf(QAction* action) const {
        // Qt's menus name their menu bar's item as its parent: one interface for both.
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action)) {
            return known;
        }
        auto* item = new bar_item_accessible(bar(), action);
        // Registering hands ownership to Qt's cache and ties the interface to the action, so the
        // query above finds it next time. Without it each call would make another interface and
        // indexOfChild would not match.
        QAccessible::registerAccessibleInterface(item);
        return item;
    }
};

// A button that opens a menu: the menu is its child.
class menu_button_accessible final : public QAccessibleWidget {
  public:
    explicit menu_button_accessible(QToolButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the button wins; otherwise its visible text is read without
        // mnemonic marks.
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) {
            return plainTitle(button()->text());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = menu() != nullptr;
        state.expanded = menu() != nullptr && menu()->isVisible();
        return state;
    }
    int childCount() const override { return menu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && menu() != nullptr ? QAccessible::queryAccessibleInterface(menu())
                                               : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && menu() != nullptr && child->object() == menu() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction()) {
            // showMenu does not return until the menu is closed, so a direct call would keep the
            // screen reader waiting all that time.
            later(button(), "showMenu");
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

  private:
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
    QMenu* menu() const { return button()->menu(); }
};

// The class name is ignored and the object's type decides. Null leaves the object to the other
// factories, Qt's own included.
QAccessibleInterface* menuBarFactory(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<QMenuBar*>(object)) {
        return new menu_bar_accessible(bar);
    }
    // A button in a menu bar opens a menu; it may get the menu only after it was made.
    if (auto* button = qobject_cast<QToolButton*>(object);
        button != nullptr && qobject_cast<QMenuBar*>(button->parentWidget()) != nullptr) {
        // The parent is tested when the interface is first requested, so a button must already be
        // in the bar by then; its menu is looked up afresh on each call.
        return new menu_button_accessible(button);
    }
    return nullptr;
}

}  // namespace

void installMenuBarAccessibility() {
    static const bool installed = [] {
        // Qt asks the factory installed last first, so this must run after the QApplication is
        // constructed, which installs the one for standard widgets. The static makes repeated
        // calls harmless.
        QAccessible::installFactory(&menuBarFactory);
        return true;
    }();
    (void)installed;
}
