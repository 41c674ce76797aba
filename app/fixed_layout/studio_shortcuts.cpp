// app/fixed_layout/studio_shortcuts.cpp
#include "app/fixed_layout/studio_shortcuts.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace brevadine::app {

// Builds a table of key sequences and their callbacks, then turns each row into a shortcut owned
// by the studio widget. Undo, redo and removal each have more than one key, so their callbacks are
// copied into several rows.
void installStudioShortcuts(QWidget *studio, StudioKeyActions actions)
{
    const struct
    {
        QKeySequence keys;
        std::function<void()> run;
    } rows[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), actions.undo},
        {QKeySequence(Qt::META | Qt::Key_Z), actions.undo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), actions.redo},
        {QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Z), actions.redo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), actions.redo},
        {QKeySequence(Qt::Key_Delete), actions.removeSelection},
        {QKeySequence(Qt::Key_Backspace), actions.removeSelection},
    };
    for (const auto &row : rows) {
        // Within the studio only: two open studios, or a scene beside one, keep their own keys.
        auto *shortcut = new QShortcut(row.keys, studio, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        // The connection stores its own copy of row.run, so it still works after rows is gone.
        QObject::connect(shortcut, &QShortcut::activated, studio, row.run);
    }
}

} // namespace brevadine::app
