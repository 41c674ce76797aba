// app/theme/brevadine_theme.cpp
#include "app/theme/brevadine_theme.h"

#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"

namespace brevadine::app {
namespace {

// Derives the application's look from an accent colour and the palette slots, then expresses it in
// the two forms Qt takes, a QPalette and a style sheet. lightEditorial fills the theme; palette()
// and styleSheet() only read it, so a colour changed there reaches both. Colours enter the style
// sheet through css(), with alpha as a whole number from 0 to 255.
QString css(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Opaque, so that a disabled text reads the same over any ground it is laid on.
QColor dimmedTowards(const QColor &text, const QColor &ground, double share)
{
    // A linear mix per channel: share 0 gives the text colour, 1 the ground. White text over the
    // default accent, whose red is 0x63 or 0.388, at share 0.45 gives 1 + (0.388 - 1) * 0.45 =
    // 0.725, about 185 of 255.
    return QColor::fromRgbF(float(text.redF() + (ground.redF() - text.redF()) * share), float(text.greenF() + (ground.greenF() - text.greenF()) * share),
                            float(text.blueF() + (ground.blueF() - text.blueF()) * share));
}

} // namespace

// Of the palette slots only ink and softInk are used; the grounds and borders are fixed light
// tones or derived from ink, so they do not follow a dark palette's surfaces.
BrevadineTheme BrevadineTheme::lightEditorial(Argb accent, const BrevadineColors &colors)
{
    // fromRgba keeps the alpha in the top byte, which fromRgb would ignore.
    const QColor accentColor = QColor::fromRgba(accent);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor softInk = QColor::fromRgba(colors.softInk);
    BrevadineTheme theme;
    theme.primary = accentColor;
    theme.onPrimary = Qt::white;
    theme.secondary = QColor::fromRgba(0xFF6F8A7A);
    theme.onSecondary = Qt::black;
    theme.error = QColor::fromRgba(0xFF9D4E45);
    theme.onError = Qt::white;
    theme.surface = QColor::fromRgba(0xFFF7F7FC);
    theme.onSurface = ink;
    theme.background = Qt::white;
    theme.onBackground = Qt::black;
    theme.pageBackground = QColor::fromRgba(0xFFEDEEF8);
    theme.cursor = accentColor;
    theme.selection = withAlpha(Qt::black, 0.3);
    theme.displayLarge = {kDisplayFamily, 46, 500, -1.2, 1.05, ink};
    theme.titleLarge = {{}, 20, 700, {}, {}, ink};
    theme.titleMedium = {{}, 15, 700, {}, {}, ink};
    theme.bodyLarge = {{}, 18, 400, {}, 1.72, ink};
    theme.bodyMedium = {{}, 14, 400, {}, 1.5, softInk};
    theme.labelMedium = {{}, 11, 800, 1.0, {}, accentColor};
    theme.textButtonForeground = softInk;
    theme.outlinedButtonBorder = QColor::fromRgba(0xFFE4D9C8);
    theme.chipBorder = QColor::fromRgba(0xFFE4D9C8);
    theme.dialogBackground = QColor::fromRgba(0xFFEDEEF8);
    theme.dialogBorder = withAlpha(ink, 0.1);
    theme.fieldFill = QColor::fromRgba(0xFFF7F7FC);
    theme.fieldBorder = withAlpha(ink, 0.12);
    theme.fieldFocusedBorder = accentColor;
    theme.fieldLabel = softInk;
    theme.fieldHint = withAlpha(softInk, 0.65);
    return theme;
}

QPalette BrevadineTheme::palette() const
{
    QPalette palette;
    palette.setColor(QPalette::Window, pageBackground);
    palette.setColor(QPalette::WindowText, onSurface);
    palette.setColor(QPalette::Base, fieldFill);
    palette.setColor(QPalette::AlternateBase, surface);
    palette.setColor(QPalette::Text, onSurface);
    palette.setColor(QPalette::PlaceholderText, fieldHint);
    palette.setColor(QPalette::Button, primary);
    palette.setColor(QPalette::ButtonText, onPrimary);
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, onSurface);
    palette.setColor(QPalette::Link, primary);
    palette.setColor(QPalette::ToolTipBase, surface);
    palette.setColor(QPalette::ToolTipText, onSurface);
    // A role set for every group leaves disabled text as dark as the rest: a menu without a style
    // sheet of its own would draw the entry the author cannot choose like the others.
    const QColor dimmed = dimmedTowards(onSurface, surface, 0.55);
    // These must come after the calls above: setColor without a group writes the disabled group
    // too and would undo them.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::Text, dimmed);
    // Button text lies on primary, not on surface, so it is mixed towards that ground.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, dimmedTowards(onPrimary, primary, 0.45));
    return palette;
}

// One multi-argument arg() call takes at most nine strings here, so the first fills %1 to %9 and
// the second the two markers left, %10 with the selection and %11 with the focused border. css()
// writes no percent sign, so inserted text is never taken for a marker. The values must stay in
// marker order. The disabled rule changes only the background, so the text colour of the general
// button rule still applies.
QString BrevadineTheme::styleSheet() const
{
    // Only the standard controls, by class: the frame's own widgets paint themselves.
    return QStringLiteral(
               "QDialog { background: %1; border: 1px solid %2; border-radius: 16px; }"
               "QPushButton { background: %3; color: %4; border: none; border-radius: 8px; padding: 8px 16px; }"
               "QPushButton:disabled { background: %5; }"
               "QPushButton[flat=\"true\"] { background: transparent; color: %6; }"
               "QLineEdit { background: %7; border: 1px solid %8; border-radius: 8px; padding: 14px 16px; color: %9; "
               "selection-background-color: %10; }"
               "QLineEdit:focus { border: 1.5px solid %11; }")
        .arg(css(dialogBackground), css(dialogBorder), css(primary), css(onPrimary), css(withAlpha(primary, 0.35)),
             css(textButtonForeground), css(fieldFill), css(fieldBorder), css(onSurface))
        .arg(css(selection), css(fieldFocusedBorder));
}

} // namespace brevadine::app
