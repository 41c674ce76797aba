// export/cover/print_cover_geometry.cpp
#include "export/cover/print_cover_geometry.h"

#include "export/cover/print_cover_spec.h"
#include "export/errors.h"

#include <cmath>

namespace brevadine::exporter {
namespace {
// The barcode guide: 2 x 1 inches, 18 points in from the back panel's lower-left trim corner.
constexpr double kBarcodeInsetPt = 18;
constexpr double kBarcodeWidthPt = 144;
constexpr double kBarcodeHeightPt = 72;

// The finite test also turns away NaN and infinity.
bool positiveFinite(double value) { return std::isfinite(value) && value > 0; }
} // namespace

// Lays the panels out from left to right. With 100 kdpWhite pages, a 9 point bleed and a trim 432
// wide and 648 high, the spine is 16.2144, the sheet 898.2144 by 666, and the right panel starts
// at 457.2144. The trim height comes before the width, and swapped arguments would still compile.
PrintCoverGeometry PrintCoverGeometry::calculate(std::int64_t pageCount, PrintCoverReadingDirection direction,
                                                 const PrintCoverSpec &settings, double trimHeightPt, double trimWidthPt)
{
    // Validation must precede the caliper lookup below, which needs a usable custom value when the
    // paper is custom.
    const PrintCoverSpec checked = settings.validated();
    if (!positiveFinite(trimWidthPt) || !positiveFinite(trimHeightPt) || pageCount < 0)
        throw ArgumentError(QStringLiteral("Invalid print-cover geometry inputs."), QString(), QVariant());

    PrintCoverGeometry geometry;
    geometry.trimWidthPt = trimWidthPt;
    geometry.trimHeightPt = trimHeightPt;
    geometry.bleedPt = checked.bleedPt;
    geometry.spineWidthPt = pageCount == 0 ? 0 : double(pageCount) * checked.caliperPtPerPage();
    const double bleed = geometry.bleedPt;
    geometry.fullWidthPt = 2 * trimWidthPt + 2 * bleed + geometry.spineWidthPt;
    geometry.fullHeightPt = trimHeightPt + 2 * bleed;
    // The spine sits after the left-hand panel either way; only the panels change places.
    geometry.spineLeftPt = bleed + trimWidthPt;
    const double rightPanelLeft = bleed + trimWidthPt + geometry.spineWidthPt;
    // A book read left to right is bound at the front cover's left edge, so its front panel lies
    // right of the spine.
    const bool backOnLeft = direction == PrintCoverReadingDirection::leftToRight;
    geometry.backLeftPt = backOnLeft ? bleed : rightPanelLeft;
    geometry.frontLeftPt = backOnLeft ? rightPanelLeft : bleed;
    geometry.frontRect = {geometry.frontLeftPt, bleed, trimWidthPt, trimHeightPt};
    geometry.backRect = {geometry.backLeftPt, bleed, trimWidthPt, trimHeightPt};
    geometry.spineRect = {geometry.spineLeftPt, bleed, geometry.spineWidthPt, trimHeightPt};
    // With y growing downward, the guide's top is measured up from the trim's lower edge: 9 + 648
    // - 18 - 72 = 567 in the example above.
    geometry.barcodeRect = {geometry.backLeftPt + kBarcodeInsetPt,
                            bleed + trimHeightPt - kBarcodeInsetPt - kBarcodeHeightPt, kBarcodeWidthPt,
                            kBarcodeHeightPt};
    return geometry;
}

} // namespace brevadine::exporter
