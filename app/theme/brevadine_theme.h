// app/theme/brevadine_theme.h: the light theme of the standard controls (dialogs, fields,
// buttons, chips, the named text styles), built from the accent colour and the two ink slots.
// The dark frame paints itself from the colour slots and does not use it.
#pragma once

#include "app/theme/brevadine_colors.h"

#include <QColor>
#include <QPalette>
#include <QString>

namespace brevadine::app {

struct TextStyle
{
    QString family;          // empty: the platform's default font
    double size = 14;
    int weight = 400;
    std::optional<double> letterSpacing;
    std::optional<double> height;   // line height in units of the size
    QColor color;
};

struct BrevadineTheme
{
    // Colour scheme roles.
    QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface, background, onBackground;
    QColor pageBackground;
    QColor cursor, selection;
    TextStyle displayLarge, titleLarge, titleMedium, bodyLarge, bodyMedium, labelMedium;
    QColor textButtonForeground;
    QColor outlinedButtonBorder, chipBorder;
    QColor dialogBackground, dialogBorder;
    QColor fieldFill, fieldBorder, fieldFocusedBorder, fieldLabel, fieldHint;

    // Takes the ink and soft-ink slots as they are now: a palette change reaches the theme only
    // through the rebuild of the root that follows it.
    static BrevadineTheme lightEditorial(Argb accent, const BrevadineColors &colors);

    [[nodiscard]] QPalette palette() const;
    [[nodiscard]] QString styleSheet() const;   // the standard controls' shapes and borders
};

} // namespace brevadine::app
