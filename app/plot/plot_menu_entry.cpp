// app/plot/plot_menu_entry.cpp
#include "app/plot/plot_menu_entry.h"

#include "common/icons/icon.h"

#include <QMenu>
#include <QWidget>

namespace brevadine::app {

// Adds one coloured entry to a pop-up menu and defers its command to a later turn of the event
// loop.
QAction *addPlotMenuEntry(QMenu &menu, QWidget *view, const QString &icon, const QString &label, std::function<void()> run, bool danger)
{
    const QColor color = danger ? QColor(0x8A, 0x4A, 0x4A) : QColor(0xF2, 0xEB, 0xDD);
    QAction *action = menu.addAction(common::Icon(icon, color, 18), label);
    // With `view` as the connection's context, destroying it drops the connection, so the lambda
    // never runs with a dead pointer.
    QObject::connect(action, &QAction::triggered, view, [view, run = std::move(run)] {
        QMetaObject::invokeMethod(view, run, Qt::QueuedConnection);
    });
    return action;
}

} // namespace brevadine::app
