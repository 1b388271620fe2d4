#pragma once

// Command maps: tables of identifier and handler, searched in order; the notification
// map that binds the buttons of a form to its handlers; accelerator tables.

#include <QAbstractButton>
#include <QKeyCombination>
#include <QWidget>

#include <optional>
#include <span>

#include "framework/dialog_template.h"

class QKeyEvent;

template <class T>
struct command_entry {
    unsigned id;
    void (T::*handler)();
};

template <class T>
bool dispatchCommand(T& target, std::span<const command_entry<T>> map, unsigned id) {
    for (const auto& entry : map) {
        if (entry.id == id) {
            (target.*entry.handler)();
            return true;
        }
    }
    return false;
}

class command_target {
  public:
    virtual ~command_target() = default;
    // Returns whether a handler took the command.
    virtual bool routeCommand(unsigned id) = 0;
};

inline constexpr int BN_CLICKED = 0;

template <class T>
struct notify_entry {
    int notification;
    int controlId;
    void (T::*handler)();
};

// Connects every button the map names on form to its handler on target.
template <class T>
void bindNotifications(QWidget& form, T& target, std::span<const notify_entry<T>> map) {
    for (const auto& entry : map) {
        auto* button = qobject_cast<QAbstractButton*>(controlById(form, entry.controlId));
        if (button != nullptr && entry.notification == BN_CLICKED) {
            QObject::connect(button, &QAbstractButton::clicked, &form,
                             [&target, handler = entry.handler] { (target.*handler)(); });
        }
    }
}

struct accelerator {
    QKeyCombination keys;
    unsigned command;
};

// The command of the key in the table; keypad and other modifiers do not count.
std::optional<unsigned> findAccelerator(std::span<const accelerator> table, const QKeyEvent& key);
