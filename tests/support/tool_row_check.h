// tests/support/tool_row_check.h: a studio's top bar as the author meets it: how many rows its
// buttons stand on, and the tools in the row's "More tools" menu rather than the row.
#pragma once

#include "app/components/overflow_row.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

#include <set>

namespace brevadine::app {

// The rows of the bar's visible buttons, told apart by their centres' heights.
inline int toolRows(QWidget &bar)
{
    QApplication::processEvents();
    std::set<int> rows;
    for (QAbstractButton *button : bar.findChildren<QAbstractButton *>())
        if (button->isVisible())
            rows.insert(button->mapTo(&bar, button->rect().center()).y() / 8);   // a row's buttons may differ by a few pixels
    return int(rows.size());
}

// The labels of the row's tools that are neither shown nor in its "More tools" menu: a tool the
// author could not reach.
inline QStringList toolsOutOfReach(OverflowRow &row)
{
    QMenu *menu = row.moreButton()->menu();
    Q_EMIT menu->aboutToShow();   // the menu lists what is hidden when it opens
    QStringList entries;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            entries << action->text();
    QStringList lost;
    for (QWidget *widget : row.overflowed())
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QString label = button->text().isEmpty() ? button->toolTip() : button->text();
            if (!entries.contains(label))
                lost << label;
        }
    return lost;
}

} // namespace brevadine::app
