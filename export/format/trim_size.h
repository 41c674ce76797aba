// export/format/trim_size.h: the page sizes a prose book is set on.
#pragma once

#include <QMarginsF>
#include <QString>

#include <array>
#include <span>
#include <string_view>

namespace brevadine::exporter {

enum class TrimSize { s5x8, s55x85, s6x9, letter, a4 };

struct TrimSizeRow
{
    TrimSize size;
    std::string_view name;        // the value's identity, as the other enumerations have one
    std::string_view storedText;  // what a saved book format holds ("5.5x8.5")
    double widthPt;
    double heightPt;
    std::u16string_view label;    // shown to the author
};

[[nodiscard]] std::span<const TrimSizeRow> trimSizeRows();   // in index order
[[nodiscard]] const TrimSizeRow &trimSizeRow(TrimSize size);

[[nodiscard]] inline double widthPt(TrimSize size) { return trimSizeRow(size).widthPt; }
[[nodiscard]] inline double heightPt(TrimSize size) { return trimSizeRow(size).heightPt; }
[[nodiscard]] QString label(TrimSize size);
[[nodiscard]] QString enumName(TrimSize size);

// The size a saved format's stored text names; any other text gives letter.
[[nodiscard]] TrimSize trimSizeFromStoredText(QStringView text);

// The PDF page of a trim size. Plain numbers rather than a QPageSize, which holds point sizes
// as whole numbers and would make A4 595 x 842.
struct PageFormat
{
    double widthPt = 0;
    double heightPt = 0;
    QMarginsF marginsPt;

    friend bool operator==(const PageFormat &, const PageFormat &) = default;
};

// widthPt x heightPt with all four margins 0: the writers apply the theme's margins themselves.
[[nodiscard]] PageFormat pageFormat(TrimSize size);

} // namespace brevadine::exporter
