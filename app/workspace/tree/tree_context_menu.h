// app/workspace/tree/tree_context_menu.h: the tree's pop-up menu: a header line that cannot be
// chosen (shown in capitals), entries of icon and label, submenus and thin dividers. Choosing an
// entry closes the menu and hands the entry to the caller, who starts its flow.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "app/workspace/tree/tree_menu.h"

#include <QPoint>

#include <functional>

class QMenu;
class QWidget;

namespace brevadine::app {

using MenuChoice = std::function<void(const MenuEntry &entry)>;

// Shown at once without waiting (no nested event loop); deleted when it closes.
QMenu *showTreeMenu(QWidget *parent, const QString &header, const std::vector<MenuEntry> &entries, const BrevadineColors &colors,
                    const QPoint &globalPosition, MenuChoice chosen);

} // namespace brevadine::app
