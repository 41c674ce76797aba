// app/dialogs/dialog_style.h: the look of the dialogs' card, fields, drop-downs, radio rows and
// buttons, read from the application theme and the palette's colour slots.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"

#include <QColor>
#include <QString>

namespace brevadine::app {

[[nodiscard]] QColor withOpacity(QColor color, double opacity);
// "rgba(r, g, b, a)" for a style sheet.
[[nodiscard]] QString cssColor(const QColor &color);

// The style sheet of a dialog and everything in it.
[[nodiscard]] QString dialogStyleSheet(const BrevadineTheme &theme, const BrevadineColors &colors);

} // namespace brevadine::app
