// app/dialogs/dialog_style.cpp
#include "app/dialogs/dialog_style.h"

#include "app/theme/theme_fonts.h"

namespace brevadine::app {
// Fills one long style sheet template with colours taken from the theme and the palette. Each
// colour goes through cssColor() to become text, often after withOpacity() has replaced its alpha,
// and the results are set into numbered markers in two passes. The functions share no state, so a
// sheet reflects the theme and colours given at the time of the call; a later palette change needs
// a new sheet.
QString cssColor(const QColor &color)
{
    // alpha() is an integer from 0 to 255, not a fraction: a colour at 75 % is written with 191 as
    // its fourth value.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Takes the colour by value, so the caller's keeps its own alpha. The opacity, from 0 to 1,
// replaces the old alpha and is not multiplied with it.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// The first arg() call fills %1 to %9 and the second %10 to %16, in order, so a new marker must
// keep numbers and arguments in step. A repeated marker, such as %5, takes the same value
// everywhere. The invalid rule follows the focus rule at equal specificity, so a focused invalid
// field keeps the error border. Focused buttons give up 2 px of padding for the 2 px ring (12 + 2
// = 14, 22 + 2 = 24), so they do not change size.
QString dialogStyleSheet(const BrevadineTheme &theme, const BrevadineColors &colors)
{
    // fromRgba() keeps the alpha stored in the slot; the QColor constructor that takes a QRgb
    // would ignore it.
    const QColor ink = QColor::fromRgba(colors.inkBlack);
    const QColor softInk = QColor::fromRgba(colors.softInk);
    // The body's text: the on-surface colour at 75 %, 15 px; labels and errors say their own.
    return QStringLiteral(
               "QDialog#brevadineDialog { background: transparent; }"
               "QLabel { background: transparent; color: %1; font-size: 15px; }"
               "QLabel#dialogTitle { color: %2; font-family: '%3'; font-size: 20px; font-weight: 700; }"
               "QLabel[dialogIntro=\"true\"] { font-size: 14px; color: %4; }"
               "QLabel[fieldLabel=\"true\"] { font-size: 13px; font-weight: 600; color: %4; }"
               "QLabel[fieldError=\"true\"] { font-size: 12px; color: %5; }"
               "QScrollArea#dialogBody, QWidget#dialogContent, QWidget#dialogForm { background: transparent; }"
               "QToolButton#dialogClose { background: transparent; border: none; border-radius: 14px; padding: 4px; }"
               "QToolButton#dialogClose:hover { background: %6; }"
               "QLineEdit, QComboBox { background: %7; color: %8; border: 1px solid %9; border-radius: 8px; "
               "padding: 10px 12px; font-size: 15px; selection-background-color: %10; }"
               "QLineEdit[leadingIcon=\"true\"] { padding-left: 4px; }"
               "QLineEdit:focus, QComboBox:focus { border: 1px solid %11; }"
               "QLineEdit[invalid=\"true\"] { border: 1px solid %5; }"
               "QLineEdit:disabled, QComboBox:disabled { color: %12; }"
               "QComboBox::drop-down { border: none; width: 28px; }"
               "QComboBox QAbstractItemView { background: #EDEEF8; color: %8; border: none; border-radius: 8px; padding: 4px; "
               "selection-background-color: %6; selection-color: %8; outline: none; }"
               "QRadioButton { color: %8; font-size: 15px; padding: 6px 4px; spacing: 10px; }"
               "QRadioButton:disabled { color: %12; }"
               "QPushButton[dialogPrimary=\"true\"] { background: %11; color: %13; border: none; border-radius: 8px; "
               "padding: 14px 24px; font-size: 14px; font-weight: 700; }"
               // Light on the fill, as the danger button's: a ring in the fill's own colour, lighter,
               // did not show, and a keyboard author could not tell which button Enter presses.
               "QPushButton[dialogPrimary=\"true\"]:focus { border: 2px solid %16; padding: 12px 22px; }"
               "QPushButton[dialogPrimary=\"true\"]:disabled { background: %14; }"
               "QPushButton[dialogSecondary=\"true\"] { background: transparent; color: %15; border: none; border-radius: 8px; "
               "padding: 14px 24px; font-size: 14px; font-weight: 600; }"
               "QPushButton[dialogSecondary=\"true\"]:hover { background: %6; }"
               // A ring, not a fill: the label at 68 % reads on the card, and no more than just on a darker one.
               "QPushButton[dialogSecondary=\"true\"]:focus { border: 2px solid %14; padding: 12px 22px; }"
               "QPushButton[dialogSecondary=\"true\"]:disabled { color: %12; }"
               "QPushButton[dialogDanger=\"true\"] { background: #8A4A4A; color: white; border: none; border-radius: 8px; "
               "padding: 14px 24px; font-size: 14px; font-weight: 700; }"
               "QPushButton[dialogDanger=\"true\"]:focus { border: 2px solid #E3C4C4; padding: 12px 22px; }")
        .arg(cssColor(withOpacity(theme.onSurface, 0.75)), cssColor(theme.onSurface), kDisplayFamily, cssColor(softInk), cssColor(theme.error),
             cssColor(withOpacity(theme.onSurface, 0.06)), cssColor(theme.fieldFill), cssColor(ink), cssColor(theme.fieldBorder))
        .arg(cssColor(withOpacity(theme.primary, 0.25)), cssColor(theme.primary), cssColor(withOpacity(ink, 0.45)), cssColor(theme.onPrimary),
             cssColor(withOpacity(theme.primary, 0.45)), cssColor(withOpacity(theme.onSurface, 0.68)),
             cssColor(withOpacity(theme.onPrimary, 0.85)));
}

} // namespace brevadine::app
