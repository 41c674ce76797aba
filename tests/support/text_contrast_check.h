// tests/support/text_contrast_check.h: the texts of a screen that do not read on what is drawn
// behind them, found in the window's picture.
#pragma once

#include "app/theme/text_contrast.h"
#include "tests/support/area_colours.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace brevadine::app {

// Every enabled text under `root` that reads below the minimum, as it is drawn: each widget's
// background is the colour most of its picture shows, its text the pixel that stands out most
// or the colour its palette writes in (for rich text, its picture alone). Given `names`, only the
// widgets of those object names.
inline QStringList unreadableTexts(QWidget &root, const QStringList &names = {})
{
    QApplication::processEvents();
    // The whole window's picture: a transparent widget grabbed alone shows none of the ground behind it.
    QWidget &window = *root.window();
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList found;
    for (QWidget *widget : root.findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        if (text.trimmed().isEmpty() || !widget->isVisible() || !widget->isEnabled())
            continue;
        // Rich text may colour its own runs: only its picture tells how it reads.
        const bool rich = qobject_cast<QLabel *>(widget) && Qt::mightBeRichText(text);
        if (!names.isEmpty() && !names.contains(widget->objectName()))
            continue;
        QRect shown = QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()) & picture.rect();
        if (shown.width() < 4 || shown.height() < 4)
            continue;
        // A button's rounded corners show the ground beside it, which is no glyph of its text.
        if (qobject_cast<QAbstractButton *>(widget)) {
            const int corner = std::min({3, shown.width() / 4, shown.height() / 4});
            shown.adjust(corner, corner, -corner, -corner);
        }
        const auto [counts, background] = areaColours(picture, shown);
        // The colour the widget says it writes in counts as well: a widget sliding or fading in
        // may not show its glyphs where it stands yet.
        double best = rich ? 1.0 : contrastRatio(widget->palette().color(widget->foregroundRole()), QColor::fromRgb(background));
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = std::max(best, contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(background)));
        if (best < kMinimumTextContrast)
            found << QStringLiteral("\"%1\" (%2) reads at %3:1").arg(text.left(40), widget->objectName()).arg(best, 0, 'f', 2);
    }
    return found;
}

} // namespace brevadine::app
