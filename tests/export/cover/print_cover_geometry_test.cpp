// tests/export/cover/print_cover_geometry_test.cpp: the wrap's measurements from trim, page count,
// paper and binding side, the inputs it refuses, and the render document's surface widths.
#include "export/cover/cover_render_document.h"
#include "export/cover/print_cover_geometry.h"
#include "export/cover/print_cover_spec.h"

#include "tests/export/cover/cover_fixture.h"

#include <limits>

namespace brevadine::exporter {
namespace {

using Direction = PrintCoverReadingDirection;

// Infinity is greater than zero and NaN fails every ordered comparison, so a plain sign check can
// miss either one; the refusal rows below use both.
constexpr double kGeometryInfinity = std::numeric_limits<double>::infinity();
constexpr double kGeometryNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a spec without checking it, so a test can ask for a custom paper with no caliper or a
// negative bleed and leave the refusal to calculate().
PrintCoverSpec paper(PrintCoverPaperPreset preset, double bleed = 9, std::optional<double> caliper = std::nullopt)
{
    PrintCoverSpec spec;
    spec.paperPreset = preset;
    spec.bleedPt = bleed;
    spec.customCaliperPtPerPage = caliper;
    return spec;
}

// Compares to within a few units in the last place, since the offsets are sums of fractions such
// as 32.4288. The checks don't stop at the first mismatch, so one failure still shows the other
// sides.
void expectRect(const PrintCoverRect &rect, double x, double y, double width, double height)
{
    EXPECT_DOUBLE_EQ(rect.x, x);
    EXPECT_DOUBLE_EQ(rect.y, y);
    EXPECT_DOUBLE_EQ(rect.width, width);
    EXPECT_DOUBLE_EQ(rect.height, height);
}

TEST(PrintCoverGeometry, SixByNineOnWhitePaperInBothReadingDirections)
{
    const PrintCoverSpec white = paper(PrintCoverPaperPreset::kdpWhite);
    // The trim goes in as height, then width: 648 is the height here. The full width is 9 + 432 +
    // 32.4288 + 432 + 9 = 914.4288, and the height 648 + 2 × 9 = 666.
    const auto ltr = PrintCoverGeometry::calculate(200, Direction::leftToRight, white, 648, 432);
    EXPECT_DOUBLE_EQ(ltr.spineWidthPt, 32.4288);
    EXPECT_DOUBLE_EQ(ltr.fullWidthPt, 914.4288);
    EXPECT_DOUBLE_EQ(ltr.fullHeightPt, 666);
    expectRect(ltr.backRect, 9, 9, 432, 648);
    expectRect(ltr.spineRect, 441, 9, 32.4288, 648);
    expectRect(ltr.frontRect, 473.4288, 9, 432, 648);
    // The guide lies 18 pt inside the back panel's left and bottom trim edges: x = 9 + 18 = 27, y
    // = 666 - 9 - 18 - 72 = 567.
    expectRect(ltr.barcodeRect, 27, 567, 144, 72);

    // The panels and the barcode guide change places; the spine, the sizes and the widths do not.
    const auto rtl = PrintCoverGeometry::calculate(200, Direction::rightToLeft, white, 648, 432);
    expectRect(rtl.frontRect, 9, 9, 432, 648);
    expectRect(rtl.backRect, 473.4288, 9, 432, 648);
    // The guide keeps its 18 pt from the back panel's left edge, 473.4288 + 18 = 491.4288, which
    // in this direction is the edge beside the spine.
    expectRect(rtl.barcodeRect, 491.4288, 567, 144, 72);
    EXPECT_EQ(rtl.spineRect, ltr.spineRect);
    EXPECT_EQ(rtl.fullWidthPt, ltr.fullWidthPt);
    EXPECT_EQ(rtl.fullHeightPt, ltr.fullHeightPt);
    EXPECT_EQ(rtl.frontLeftPt, ltr.backLeftPt);
}

TEST(PrintCoverGeometry, HundredPagesWrapOfTheOutputExample)
{
    // Half the pages of the case above give half the spine, so the front starts at 9 + 432 +
    // 16.2144 = 457.2144.
    const auto geometry = PrintCoverGeometry::calculate(100, Direction::leftToRight, paper(PrintCoverPaperPreset::kdpWhite), 648, 432);
    EXPECT_DOUBLE_EQ(geometry.spineWidthPt, 16.2144);
    EXPECT_DOUBLE_EQ(geometry.fullWidthPt, 898.2144);
    EXPECT_DOUBLE_EQ(geometry.frontLeftPt, 457.2144);
}

struct PaperCase
{
    // Becomes the end of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char *name;
    PrintCoverSpec spec;
    std::int64_t pages;
    double spine;
};
using testing_support::PrintTo;

class PaperSpine : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperSpine, IsPagesTimesTheCaliper)
{
    const auto geometry = PrintCoverGeometry::calculate(GetParam().pages, Direction::leftToRight, GetParam().spec, 648, 432);
    EXPECT_DOUBLE_EQ(geometry.spineWidthPt, GetParam().spine);
}

// The expected spines come to 0.162144 pt a page for white, 0.18 for cream and 0.168984 for
// premium colour; custom gives 150 × 0.2 = 30. Were the caliper read in the last row, its spine
// would be 50 instead of 18.
INSTANTIATE_TEST_SUITE_P(Presets, PaperSpine, ::testing::Values(
    PaperCase{"white", paper(PrintCoverPaperPreset::kdpWhite), 100, 16.2144},
    PaperCase{"standard_colour_as_white", paper(PrintCoverPaperPreset::kdpStandardColor), 100, 16.2144},
    PaperCase{"cream", paper(PrintCoverPaperPreset::kdpCream), 100, 18},
    PaperCase{"premium_colour", paper(PrintCoverPaperPreset::kdpPremiumColor), 100, 16.8984},
    PaperCase{"custom", paper(PrintCoverPaperPreset::custom, 9, 0.2), 150, 30},
    // The custom caliper is stored with the other papers but has no effect there.
    PaperCase{"caliper_ignored_on_cream", paper(PrintCoverPaperPreset::kdpCream, 9, 0.5), 100, 18}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrintCoverGeometry, NoPagesGiveASpineOfNoWidthAndBleedZeroStartsAtTheEdge)
{
    // Zero pages is accepted, unlike a negative count: the spine keeps its place at 9 + 432 = 441
    // and its full height, and the front begins at that same point.
    const auto empty = PrintCoverGeometry::calculate(0, Direction::leftToRight, paper(PrintCoverPaperPreset::kdpWhite), 648, 432);
    EXPECT_EQ(empty.spineWidthPt, 0);
    expectRect(empty.spineRect, 441, 9, 0, 648);
    EXPECT_DOUBLE_EQ(empty.frontLeftPt, 441);

    const auto noBleed = PrintCoverGeometry::calculate(120, Direction::leftToRight, paper(PrintCoverPaperPreset::kdpWhite, 0), 648, 432);
    EXPECT_EQ(noBleed.backLeftPt, 0);
    // The 90 is the guide's height of 72 plus its 18 pt inset, which stays when the bleed is gone.
    expectRect(noBleed.barcodeRect, 18, 648 - 90, 144, 72);
    EXPECT_EQ(noBleed.fullHeightPt, 648);
}

struct RefusedInput
{
    const char *name;
    // Signed, so that a count below zero can reach the check.
    std::int64_t pages;
    double height;
    double width;
};

class GeometryRefusal : public ::testing::TestWithParam<RefusedInput> {};

TEST_P(GeometryRefusal, SaysTheInputsAreInvalidWithoutAField)
{
    cover_testing::expectRefused([&] {
        return PrintCoverGeometry::calculate(GetParam().pages, Direction::leftToRight, paper(PrintCoverPaperPreset::kdpWhite),
                                             GetParam().height, GetParam().width);
    }, "", "Invalid print-cover geometry inputs.");
}

// Each row spoils one value and keeps the others valid, so a refusal can only come from the value
// its name gives.
INSTANTIATE_TEST_SUITE_P(Inputs, GeometryRefusal, ::testing::Values(
    RefusedInput{"negative_pages", -1, 648, 432},
    RefusedInput{"zero_width", 100, 648, 0},
    RefusedInput{"negative_height", 100, -5, 432},
    RefusedInput{"infinite_width", 100, 648, kGeometryInfinity},
    RefusedInput{"nan_height", 100, kGeometryNaN, 432}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrintCoverGeometry, SettingsAreCheckedBeforeTheInputs)
{
    // A custom paper without a caliper fails by its field even where no page needs it, and
    // before a bad trim is looked at.
    cover_testing::expectRefused([] {
        // The width of 0 would be refused by itself with the geometry message; getting the
        // caliper's field instead shows which check ran first.
        return PrintCoverGeometry::calculate(0, Direction::leftToRight, paper(PrintCoverPaperPreset::custom), 648, 0);
    }, "customCaliperPtPerPage", "");
    // Pages and trim are valid here, so the bleed of -1 alone causes the refusal, and the error
    // names the spec as a whole, not the bleed.
    cover_testing::expectRefused([] {
        return PrintCoverGeometry::calculate(10, Direction::leftToRight, paper(PrintCoverPaperPreset::kdpWhite, -1), 648, 432);
    }, "spec", "Invalid cover measurements.");
}

TEST(CoverRenderDocument, MeasuresItsSurfacesFromTheComposition)
{
    CoverRenderDocument document;
    document.trimWidthPt = 432;
    document.trimHeightPt = 648;
    document.pageCount = 100;
    document.composition.paperPreset = PrintCoverPaperPreset::kdpCream;
    document.composition.bleedPt = 0;
    // Neither text affects a measurement; they are set so that clearing them further down has
    // something to remove.
    document.creator = QStringLiteral("Ada Lane");
    document.isbn = QStringLiteral("978-0-00-000000-2");
    EXPECT_DOUBLE_EQ(document.surfaceWidthPt(CoverSurface::spine), 18);
    EXPECT_DOUBLE_EQ(document.surfaceWidthPt(CoverSurface::front), 432);
    EXPECT_DOUBLE_EQ(document.surfaceWidthPt(CoverSurface::back), 432);
    // With no bleed the wrap is just its three surfaces side by side: 432 + 18 + 432 = 882.
    EXPECT_DOUBLE_EQ(document.geometry().fullWidthPt, 882);

    // Computed afresh at every call: a copy with another page count measures another spine.
    EXPECT_DOUBLE_EQ(document.copyWith({.pageCount = 200}).surfaceWidthPt(CoverSurface::spine), 36);
    // An empty optional passed by name clears the field, while a field left out keeps its value:
    // the copy above names only the page count and still measures cream, 200 × 0.18 = 36.
    const CoverRenderDocument cleared = document.copyWith({.creator = std::optional<QString>(), .isbn = std::optional<QString>()});
    EXPECT_FALSE(cleared.creator);
    EXPECT_FALSE(cleared.isbn);
}

} // namespace
} // namespace brevadine::exporter
