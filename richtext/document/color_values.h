// richtext/document/color_values.h: the values of the "color", "background", "highlight" and "size"
// attributes as the editor view, the toolbar and the colour picker read and write them.
#pragma once

#include "richtext/document/json_values.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <variant>

namespace brevadine::richtext {

// Opacity, red, green and blue, each from 0 to 1.
struct Color
{
    double alpha = 1.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    static Color fromArgb(quint32 argb);
    [[nodiscard]] quint32 argb() const;   // each component times 255, rounded
    friend bool operator==(const Color &, const Color &) = default;
};

// A colour name ("red", "blueAccent", "black54"...), "rgba(r, g, b, opacity)", text starting with
// "inherit" (black), or "#" with hexadecimal digits: six are opaque, eight carry their alpha,
// three are short for six. UnsupportedError "Color code not supported" for anything else,
// FormatError for malformed numbers, RangeError for fewer than four rgba fields.
[[nodiscard]] Color stringToColor(const QString &text);
// Hexadecimal text with or without "#"; opaque black for anything it cannot read. Never fails.
[[nodiscard]] Color hexToColor(const std::optional<QString> &text);
// Eight upper-case digits AARRGGBB, no "#"; the toolbar stores "#" and these.
[[nodiscard]] QString colorToHex(const Color &color);

// A "size" value normalised: a keyword ("small", "normal", "large", "huge") or a size in points.
using FontSize = std::variant<QString, double>;
// Keywords stay, numbers become reals, numeric text is parsed; ArgumentError "Invalid size " + the
// value otherwise.
[[nodiscard]] FontSize getFontSize(const Json &value);

// The point sizes of the editor's default small, large and huge text styles (none: no size set).
struct DefaultFontSizes
{
    std::optional<double> small = 10.0;
    std::optional<double> large = 18.0;
    std::optional<double> huge = 22.0;
};

// A size in points, or none for "normal" (the surrounding size applies) and for a keyword whose
// default style sets no size. Failures as getFontSize.
[[nodiscard]] std::optional<double> getFontSizeAsDouble(const Json &value, const DefaultFontSizes &defaults = {});

// Spacing of the editor's block styles, in logical pixels.
struct HorizontalSpacing
{
    double left = 0.0;
    double right = 0.0;
    friend bool operator==(const HorizontalSpacing &, const HorizontalSpacing &) = default;
};

struct VerticalSpacing
{
    double top = 0.0;
    double bottom = 0.0;
    friend bool operator==(const VerticalSpacing &, const VerticalSpacing &) = default;
};

size_t qHash(const HorizontalSpacing &spacing, size_t seed = 0);
size_t qHash(const VerticalSpacing &spacing, size_t seed = 0);

} // namespace brevadine::richtext
