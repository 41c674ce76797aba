// tests/support/widget_fit_check.h: the widgets shown under a box that run past its left or right
// edge, as the author would see them cut or hidden under a neighbour. Only the sides: what runs
// past the bottom of a scrolling pane is reached by scrolling.
#pragma once

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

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

namespace fit_check_detail {
// The box of the pixels that differ between two pictures of one widget; empty when none do.
inline QRect changedBox(const QImage &a, const QImage &b)
{
    QRect box;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace fit_check_detail

// Each visible tool button under `root` whose menu arrow is drawn over or against its words, as
// they are drawn: the words are what its picture loses without its text, the arrow what it loses
// without its menu.
inline QStringList menuArrowsOverWords(QWidget &root)
{
    constexpr int kArrowGap = 3;
    QApplication::processEvents();
    QStringList found;
    for (QToolButton *button : root.findChildren<QToolButton *>()) {
        if (!button->isVisible() || !button->menu() || button->text().isEmpty())
            continue;
        const auto picture = [button] { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage shown = picture();
        const QString words = button->text();
        button->setText(QString());
        const QImage withoutWords = picture();
        button->setText(words);
        QMenu *menu = button->menu();
        button->setMenu(nullptr);   // the button does not own it: it stays, and comes back below
        const QImage withoutArrow = picture();
        button->setMenu(menu);
        const QRect wordsBox = fit_check_detail::changedBox(shown, withoutWords);
        const QRect arrowBox = fit_check_detail::changedBox(shown, withoutArrow);
        // Within a few pixels of the last letter, the arrow reads as part of the word.
        if (wordsBox.adjusted(-kArrowGap, -kArrowGap, kArrowGap, kArrowGap).intersects(arrowBox))
            found << QStringLiteral("\"%1\" (%2): the arrow at %3,%4 %5x%6 against the words at %7,%8 %9x%10")
                         .arg(words, button->objectName())
                         .arg(arrowBox.x()).arg(arrowBox.y()).arg(arrowBox.width()).arg(arrowBox.height())
                         .arg(wordsBox.x()).arg(wordsBox.y()).arg(wordsBox.width()).arg(wordsBox.height());
    }
    return found;
}

} // namespace brevadine::app
