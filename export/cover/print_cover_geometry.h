// export/cover/print_cover_geometry.h: the one sheet that wraps a paperback (back panel, spine and
// front panel side by side, bleed all round) measured from the trim size, the interior page count,
// the binding side and the paper. Points; origin at the sheet's top-left corner, y downward.
#pragma once

#include "export/cover/cover_enums.h"

#include <cstdint>

namespace brevadine::exporter {

struct PrintCoverSpec;

struct PrintCoverRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const PrintCoverRect &, const PrintCoverRect &) = default;
};

struct PrintCoverGeometry
{
    double trimWidthPt = 0;
    double trimHeightPt = 0;
    double bleedPt = 0;
    double spineWidthPt = 0;
    double fullWidthPt = 0;
    double fullHeightPt = 0;
    double frontLeftPt = 0;
    double backLeftPt = 0;
    double spineLeftPt = 0;
    PrintCoverRect frontRect;
    PrintCoverRect backRect;
    PrintCoverRect spineRect;
    PrintCoverRect barcodeRect;   // a guide on the back panel, never printed

    // The settings are validated first (their errors pass through); then an ArgumentError
    // "Invalid print-cover geometry inputs." for a trim that is not a positive finite size or a
    // negative page count. Only the paper, the caliper and the bleed enter the result.
    [[nodiscard]] static PrintCoverGeometry calculate(std::int64_t pageCount, PrintCoverReadingDirection direction,
                                                      const PrintCoverSpec &settings, double trimHeightPt,
                                                      double trimWidthPt);

    friend bool operator==(const PrintCoverGeometry &, const PrintCoverGeometry &) = default;
};

} // namespace brevadine::exporter
