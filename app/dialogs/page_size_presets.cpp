// app/dialogs/page_size_presets.cpp
#include "app/dialogs/page_size_presets.h"

#include "common/number_text.h"

#include <cmath>

namespace brevadine::app {

// Holds the preset tables and converts between inches as text and page measurements in points. The
// two formatters write a preset's inches in the style of their dialog, and
// pageGeometryFromInches() reads four typed texts through parseInches(), giving either a complete
// geometry or none.
const std::array<PageSizePreset, 4> kComicPresets{{
    {"usComic", "US Comic · 6.625 × 10.25 in", 6.625, 10.25},
    {"manga", "Manga · 5 × 7.5 in", 5, 7.5},
    {"european", "European album · 8.27 × 11.69 in", 8.27, 11.69},
    {"custom", "Custom size", std::nullopt, std::nullopt},
}};

const std::array<PageSizePreset, 5> kPictureBookPresets{{
    {"square", "Square · 8 × 8 in", 8, 8},
    {"portrait", "Portrait · 8 × 10 in", 8, 10},
    {"landscape", "Landscape · 10 × 8 in", 10, 8},
    {"letter", "US Letter · 8.5 × 11 in", 8.5, 11},
    {"custom", "Custom size", std::nullopt, std::nullopt},
}};

QString comicInchesText(double inches)
{
    return common::realNumberQText(inches);
}

QString pictureBookInchesText(double inches)
{
    return common::numberLabelQText(inches);
}

std::optional<double> parseInches(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);   // the C locale's point, never a comma
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<PageGeometryPoints> pageGeometryFromInches(const QString &width, const QString &height, const QString &bleed,
                                                         const QString &safeMargin)
{
    const std::optional<double> w = parseInches(width);
    const std::optional<double> h = parseInches(height);
    const std::optional<double> b = parseInches(bleed);
    const std::optional<double> s = parseInches(safeMargin);
    // An empty field does not count as 0: parseInches() gives none for it and the whole geometry
    // is refused. The values are dereferenced after all four are known to exist. Typed 6.625,
    // 10.25, 0.125 and 0.25 become 477, 738, 9 and 18 points.
    if (!w || !h || !b || !s || *w <= 0 || *h <= 0 || *b < 0 || *s < 0)
        return std::nullopt;
    return PageGeometryPoints{*w * kPointsPerInch, *h * kPointsPerInch, *b * kPointsPerInch, *s * kPointsPerInch};
}

} // namespace brevadine::app
