/*
 * Looks a pressed key up in an accelerator table, where the first entry with equal key and
 * modifiers gives the command.
 */
#include "framework/commands.h"

#include <QKeyEvent>

std::optional<unsigned> findAccelerator(std::span<const accelerator> table, const QKeyEvent& key) {
    // KeypadModifier, if left in, would make the exact comparison fail for keypad keys.
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QKeyCombination pressed(modifiers, static_cast<Qt::Key>(key.key()));
    for (const auto& entry : table) {
        if (entry.keys == pressed) {
            return entry.command;
        }
    }
    return std::nullopt;
}
