// tests/support/widget_fit_check.h: the widgets shown under a box that run past its left or right
// edge, as the author would see them cut or hidden under a neighbour. Only the sides: what runs
// past the bottom of a scrolling pane is reached by scrolling.
#pragma once

#include <QApplication>
#include <QLabel>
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

// Each visible label under `root` with less room than its words need: narrower than its one line,
// or, wrapping, shorter than its lines at its width.
inline QStringList labelsCut(QWidget &root)
{
    QApplication::processEvents();
    QStringList found;
    for (QLabel *label : root.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const bool cut = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                           : label->width() < label->sizeHint().width();
        if (cut)
            found << QStringLiteral("\"%1\" in %2x%3").arg(label->text().left(40)).arg(label->width()).arg(label->height());
    }
    return found;
}

} // namespace brevadine::app
