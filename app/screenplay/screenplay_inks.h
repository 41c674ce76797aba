// app/screenplay/screenplay_inks.h: the colours the screenplay workspace writes its texts in, from
// the palette's roles. Under the application's style sheet a widget no longer takes its parent's
// palette, so each text of the workspace is given its ink itself.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "app/theme/text_contrast.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace brevadine::app {

struct ScreenplayInks
{
    QColor text = QColor::fromRgba(BrevadineColors().mist);   // on the page, the panels and the cards
    QColor muted = QColor(0x96, 0x98, 0xB4);                  // counts and captions
    QColor buttonFill = QColor::fromRgba(BrevadineColors().surface1);   // the panels' ground, which the style lightens a little

    // Soft ink is too dim for the dark grounds of every palette: it is brought up until it reads
    // on the lightest of them, with room to spare for the selected card's tint over it.
    [[nodiscard]] static ScreenplayInks of(const BrevadineColors &colors)
    {
        return {QColor::fromRgba(colors.mist), readableOn(QColor::fromRgba(colors.softInk), QColor::fromRgba(colors.surface3), kTintedMinimum),
                QColor::fromRgba(colors.surface1)};
    }
    static constexpr double kTintedMinimum = 5.5;
};

// The widget writes in `ink`, whatever its parents' palettes say.
inline void setInk(QWidget &widget, const QColor &ink)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Text, ink);
    widget.setPalette(palette);
}

// The application's palette fills a button or combo box with the accent for white words: on the
// workspace's dark panels that is pale lavender under them (1.8:1), so the control is filled from
// the panel's own ground, which the style's gradient lifts a little, and writes in the panel's ink.
inline void setButtonInk(QWidget &control, const ScreenplayInks &inks)
{
    QPalette palette = control.palette();
    palette.setColor(QPalette::Button, inks.buttonFill);
    palette.setColor(QPalette::ButtonText, inks.text);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, inks.muted);
    control.setPalette(palette);
}

// Every label of `root` (itself included) that styles itself in no way of its own writes in
// `ink`: for a panel whose texts are made as its data comes, called once they are.
inline void inkLabels(QWidget &root, const QColor &ink)
{
    QList<QLabel *> labels = root.findChildren<QLabel *>();
    if (auto *self = qobject_cast<QLabel *>(&root))
        labels << self;
    for (QLabel *label : std::as_const(labels))
        if (label->styleSheet().isEmpty())
            setInk(*label, ink);
}

} // namespace brevadine::app
