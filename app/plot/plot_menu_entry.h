// app/plot/plot_menu_entry.h: an entry of the plot views' pop-up menus, in their colours.
#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace brevadine::app {

// `run` comes once the menu has closed, so that a command may open its dialog, and only while
// `view` lives: a tab closed in the same turn takes the queued entry with it.
QAction *addPlotMenuEntry(QMenu &menu, QWidget *view, const QString &icon, const QString &label, std::function<void()> run,
                          bool danger = false);

} // namespace brevadine::app
