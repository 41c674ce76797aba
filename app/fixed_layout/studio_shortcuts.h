// app/fixed_layout/studio_shortcuts.h: the undo, redo and delete keys of the comic and picture-book
// studios, answered wherever the focus is inside the studio.
#pragma once

#include <functional>

class QWidget;

namespace brevadine::app {

struct StudioKeyActions
{
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<void()> removeSelection;   // Delete and Backspace: the selected item, after its question
};

// A focused text field keeps its own editing keys: it overrides these shortcuts.
void installStudioShortcuts(QWidget *studio, StudioKeyActions actions);

} // namespace brevadine::app
