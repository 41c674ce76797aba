// app/dialogs/page_size_presets.h: the named page sizes of comic and picture books, in inches as
// the author types them, and the reading of the typed measurements into points (72 to the inch),
// which is how the books store their trim box.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace brevadine::app {

inline constexpr double kPointsPerInch = 72;

// Custom sizes have no inches of their own: the fields keep what was typed.
struct PageSizePreset
{
    const char *id;
    const char *label;   // UTF-8
    std::optional<double> widthInches;
    std::optional<double> heightInches;
};

// US Comic first: the dialog starts on it.
extern const std::array<PageSizePreset, 4> kComicPresets;
// Square first: the dialog starts on it.
extern const std::array<PageSizePreset, 5> kPictureBookPresets;

// The comic dialog writes a preset's inches as decimals that keep ".0" ("5.0", "7.5").
[[nodiscard]] QString comicInchesText(double inches);
// The picture-book dialog writes whole inches without a fraction ("8", "8.5").
[[nodiscard]] QString pictureBookInchesText(double inches);

// A typed measurement: a decimal number with a point, spaces around it allowed. A comma, a unit
// or any other text is none, and so are infinities and NaN, which no page can be.
[[nodiscard]] std::optional<double> parseInches(const QString &text);

struct PageGeometryPoints
{
    double trimWidth = 0;
    double trimHeight = 0;
    double bleed = 0;
    double safeMargin = 0;

    friend bool operator==(const PageGeometryPoints &, const PageGeometryPoints &) = default;
};

// The four typed measurements in points, or none unless all read, the trim is wider and higher
// than 0 and bleed and safe margin are not below 0. They are not compared with each other.
[[nodiscard]] std::optional<PageGeometryPoints> pageGeometryFromInches(const QString &width, const QString &height,
                                                                       const QString &bleed, const QString &safeMargin);

} // namespace brevadine::app
