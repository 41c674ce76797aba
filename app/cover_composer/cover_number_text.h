// app/cover_composer/cover_number_text.h: how the composer's side rail reads and shows numbers and
// colours. Reading is strict: a field hands the design only a finite number it really typed.
#pragma once

#include <QString>

#include <optional>

namespace brevadine::app {

// An optional sign, digits with an optional fraction and exponent, white space around; none for
// anything else, for "nan" and "inf", and for a value too large to hold.
[[nodiscard]] std::optional<double> readCoverNumber(const QString &text);

// A whole number without a point (90.0 gives "90"); any other with three decimals and the
// trailing zeros removed (1/3 gives "0.333").
[[nodiscard]] QString coverInspectorNumber(double value);
// As coverInspectorNumber with four decimals (0.162144 gives "0.1621"): the document controls.
[[nodiscard]] QString coverDocumentNumber(double value);

// "#" and exactly six hexadecimal digits, in either case.
[[nodiscard]] bool isCoverColorText(const QString &text);
// Empty when the text is a colour; else "Use #RRGGBB.".
[[nodiscard]] QString coverInspectorColorValidator(const QString &text);

} // namespace brevadine::app
