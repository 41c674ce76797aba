// app/components/press_keys.h: the keys that press a focused card, row or tile.
#pragma once

#include <QKeyEvent>

namespace brevadine::app {

// Return, Enter or Space with no modifier (the keypad's Enter counts). Held with another key it is
// the window's: Ctrl+Space opens the command bar whatever has the focus.
[[nodiscard]] inline bool pressesFocusedItem(const QKeyEvent &event)
{
    const int key = event.key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return false;
    return (event.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
}

// Return or Enter, with any modifier: the keys that press a chip or row among fields, where Space types.
[[nodiscard]] inline bool isReturnOrEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace brevadine::app
