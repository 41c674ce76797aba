// tests/support/text_contrast_check.h: the texts of a screen that do not read on what is drawn
// behind them, found in the window's picture.
#pragma once

#include "app/theme/text_contrast.h"
#include "tests/support/area_colours.h"

#include <algorithm>
#include <optional>

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace brevadine::app {

// How the text in `shown` of the picture reads: its background is the colour most of it shows,
// its text the pixel that stands out most, or `ink` when that stands out more: a widget sliding or
// fading in may not show its glyphs where it stands yet.
inline double contrastIn(const QImage &picture, const QRect &shown, std::optional<QColor> ink)
{
    const auto [counts, background] = areaColours(picture, shown);
    double best = ink ? contrastRatio(*ink, QColor::fromRgb(background)) : 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(background)));
    return best;
}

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
        const double best = contrastIn(picture, shown, rich ? std::nullopt : std::optional(widget->palette().color(widget->foregroundRole())));
        if (best < kMinimumTextContrast)
            found << QStringLiteral("\"%1\" (%2) reads at %3:1").arg(text.left(40), widget->objectName()).arg(best, 0, 'f', 2);
    }
    return found;
}

// Every enabled drop-down under `root` whose shown choice reads below the minimum, measured in
// its text's field alone (the frame, the arrow and the choice's icon are no glyphs of it).
inline QStringList unreadableDropDowns(QWidget &root)
{
    QApplication::processEvents();
    QWidget &window = *root.window();
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList found;
    for (QComboBox *box : root.findChildren<QComboBox *>()) {
        if (!box->isVisible() || !box->isEnabled() || box->isEditable() || box->currentText().trimmed().isEmpty())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.currentText = box->currentText();
        option.currentIcon = box->itemIcon(box->currentIndex());
        option.iconSize = box->iconSize();
        QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        if (!option.currentIcon.isNull())
            field.setLeft(field.left() + option.iconSize.width() + 4);
        field.adjust(1, 1, -1, -1);
        const QRect shown = QRect(box->mapTo(&window, field.topLeft()), field.size()) & picture.rect();
        if (shown.width() < 4 || shown.height() < 4)
            continue;
        const double best = contrastIn(picture, shown, std::nullopt);
        if (best < kMinimumTextContrast)
            found << QStringLiteral("\"%1\" (%2) reads at %3:1").arg(box->currentText().left(40), box->objectName()).arg(best, 0, 'f', 2);
    }
    return found;
}

} // namespace brevadine::app
