// tests/support/widget_fit_check.h: the widgets shown under a box that run past its left or right
// edge, as the author would see them cut or hidden under a neighbour. Only the sides: what runs
// past the bottom of a scrolling pane is reached by scrolling.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace brevadine::app {

// Each visible widget under `box` (of the given object names, or all) that reaches past the box's
// left or right edge, with where it stands.
inline QStringList widgetsPastSides(QWidget &box, const QStringList &names = {})
{
    QApplication::processEvents();
    QStringList found;
    for (QWidget *widget : box.findChildren<QWidget *>()) {
        if (!widget->isVisible() || (!names.isEmpty() && !names.contains(widget->objectName())))
            continue;
        const QRect shown(widget->mapTo(&box, QPoint(0, 0)), widget->size());
        if (shown.left() < 0 || shown.right() > box.rect().right())
            found << QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                         .arg(widget->objectName())
                         .arg(shown.x())
                         .arg(shown.y())
                         .arg(shown.width())
                         .arg(shown.height())
                         .arg(box.width())
                         .arg(box.height());
    }
    return found;
}

} // namespace brevadine::app
