// tests/export/cover/cover_composition_reading_test.cpp: stored compositions (version 2) are read
// only when valid; every refusal names its field, in the order the reader meets them.
#include "export/cover/cover_composition.h"
#include "export/cover/cover_error_text.h"

#include "tests/export/cover/cover_fixture.h"

#include <QDateTime>

#include <limits>

namespace brevadine::exporter {
namespace {

using common::Json;
using cover_testing::RefusalCase;
using cover_testing::storedComposition;

// Non-finite doubles are assigned straight into the Json value, because the text reader refuses
// them: NumbersAreOnlyJsonNumbers checks that NaN, Infinity and 1e400 never get past parseJson.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Gives a reference into the stored document, so assigning to the result changes the caller's
// copy. The rows rely on the fixture's list: index 0 is the text on the front, 1 the image on the
// front, 2 sits on the back and 3 on the spine. Reordering the fixture would make many rows refuse
// for another reason than the one they name.
Json &element(Json &stored, int index)
{
    return stored["elements"][size_t(index)];
}

// Each row carries a name, a change to make to a valid document, and the field, message and
// offending value the refusal must report. Rows may leave the value out. Since the starting
// document is valid, the change alone has to cause the refusal.
class ReadingRefusal : public ::testing::TestWithParam<RefusalCase> {};

// One body serves the four tables Version, Structure, Values and Validation. The tables split the
// failures by kind, but they all go through the same fromJson call, so a caller sees a single way
// of failing.
TEST_P(ReadingRefusal, NamesTheFieldAndReturnsNothing)
{
    // The document is built anew for every row; sharing one would let an earlier row's damage
    // decide a later row's result.
    Json stored = storedComposition();
    GetParam().change(stored);
    // The read is passed as a lambda so that the exception is thrown inside expectRefused, which
    // can then compare it with the row. Calling fromJson here directly would end the test before
    // anything was compared.
    cover_testing::expectRefused([&] { return CoverComposition::fromJson(stored); }, GetParam().field,
                                 GetParam().message, GetParam().value);
}

// GoogleTest appends this name to the test's own, so a row name may hold only ASCII letters,
// digits and underscores and must not occur twice within one instantiation.
const auto rowName = [](const auto &info) { return std::string(info.param.name); };

// A version must be the number 2: another integer, the text "2", a fraction and an object are all
// refused under the same field. The real 2.0 does pass, as WholeRealsCountAsIntegers shows, and a
// map without a version is not refused but read as version-one settings.
INSTANTIATE_TEST_SUITE_P(Version, ReadingRefusal, ::testing::Values(
    RefusalCase{"three", [](Json &j) { j["version"] = 3; }, "version", "", qint64(3)},
    RefusalCase{"text", [](Json &j) { j["version"] = "2"; }, "version", "", QStringLiteral("2")},
    RefusalCase{"fraction", [](Json &j) { j["version"] = 2.5; }, "version", ""},
    RefusalCase{"object", [](Json &j) { j["version"] = Json::object(); }, "version", ""}), rowName);

// Rows that break two things at once pin the reading order: surfaces come before elements, and
// both before paperPreset. Elements are read whole, one after another, so a bad surface in element
// 0 wins over a bad fit in element 1, and a bad x in element 2 wins over the later
// showBarcodeGuide. A bleedPt of -1.0 is a proper number at this stage and would fail only in
// validation.
INSTANTIATE_TEST_SUITE_P(Structure, ReadingRefusal, ::testing::Values(
    RefusalCase{"no_surfaces", [](Json &j) { j.erase("surfaces"); }, "surfaces", "Expected an object."},
    RefusalCase{"surfaces_before_elements", [](Json &j) { j.erase("surfaces"); j.erase("elements"); },
                "surfaces", "Expected an object."},
    RefusalCase{"surfaces_before_preset", [](Json &j) { j["surfaces"] = nullptr; j["paperPreset"] = 1; },
                "surfaces", "Expected an object."},
    RefusalCase{"no_elements", [](Json &j) { j.erase("elements"); }, "elements", ""},
    RefusalCase{"elements_as_object", [](Json &j) { j["elements"] = Json::object(); }, "elements", ""},
    RefusalCase{"elements_before_preset", [](Json &j) { j["elements"] = nullptr; j["paperPreset"] = 1; },
                "elements", ""},
    RefusalCase{"no_front", [](Json &j) { j["surfaces"].erase("front"); }, "front", "Expected an object."},
    RefusalCase{"spine_as_array", [](Json &j) { j["surfaces"]["spine"] = Json::array(); }, "spine",
                "Expected an object."},
    RefusalCase{"element_not_object", [](Json &j) { element(j, 1) = 5; }, "element", "Expected an object."},
    RefusalCase{"pagination_as_text", [](Json &j) { j["prosePagination"] = "auto"; }, "prosePagination",
                "Expected an object."},
    RefusalCase{"cache_as_array", [](Json &j) { j["prosePagination"]["lastCalculated"] = Json::array(); },
                "lastCalculated", "Expected an object."},
    RefusalCase{"first_failure_in_reading_order",
                [](Json &j) { element(j, 2)["x"] = "left"; j["showBarcodeGuide"] = "yes"; j["bleedPt"] = -1.0; },
                "x", "Expected a number."},
    RefusalCase{"elements_in_array_order",
                [](Json &j) { element(j, 0)["surface"] = "cover"; element(j, 1)["fit"] = "fill"; },
                "surface", "Unsupported value."}), rowName);

// Mostly wrong kinds and unknown spellings; ranges are largely left to the Validation table, but
// crops are range-checked as well: x 0.5 plus width 0.6 ends at 1.1, beyond the picture, and a
// height of -0.0 counts as none. An order of 1e19 is whole yet exceeds the largest signed 64-bit
// integer, about 9.22e18. The reported field is not always the stored key: a surface's background
// is reported as "color" and altTextOverride as "text".
INSTANTIATE_TEST_SUITE_P(Values, ReadingRefusal, ::testing::Values(
    RefusalCase{"preset_case_matters", [](Json &j) { j["paperPreset"] = "KdpCream"; }, "paperPreset",
                "Unsupported value.", QStringLiteral("KdpCream")},
    RefusalCase{"caliper_as_text", [](Json &j) { j["customCaliperPtPerPage"] = "0.2"; }, "customCaliperPtPerPage",
                "Expected a number."},
    RefusalCase{"bleed_as_text", [](Json &j) { j["bleedPt"] = "9"; }, "bleedPt", "Expected a number."},
    RefusalCase{"margin_as_bool", [](Json &j) { j["safeMarginPt"] = true; }, "safeMarginPt", "Expected a number."},
    RefusalCase{"barcode_as_number", [](Json &j) { j["showBarcodeGuide"] = 1; }, "showBarcodeGuide",
                "Expected a boolean."},
    RefusalCase{"background_short", [](Json &j) { j["surfaces"]["front"]["background"] = "#abc"; }, "color",
                "Expected #RRGGBB.", QStringLiteral("#abc")},
    RefusalCase{"background_as_number", [](Json &j) { j["surfaces"]["back"]["background"] = 255; }, "color",
                "Expected #RRGGBB."},
    RefusalCase{"surface_asset_as_number", [](Json &j) { j["surfaces"]["front"]["assetId"] = 7; }, "assetId",
                "Expected a UUID string."},
    RefusalCase{"surface_asset_not_uuid", [](Json &j) { j["surfaces"]["front"]["assetId"] = "cover.png"; },
                "assetId", "Expected a UUID."},
    RefusalCase{"surface_crop_as_array", [](Json &j) { j["surfaces"]["front"]["crop"] = Json::array(); }, "crop",
                "Expected an object."},
    RefusalCase{"crop_beyond_picture",
                [](Json &j) { j["surfaces"]["front"]["crop"] = Json{{"x", 0.5}, {"width", 0.6}}; }, "crop",
                "Crop must stay within 0..1."},
    RefusalCase{"crop_of_no_width", [](Json &j) { j["surfaces"]["back"]["crop"]["width"] = 0.0; }, "crop",
                "Crop must stay within 0..1."},
    RefusalCase{"image_crop_of_no_height", [](Json &j) { element(j, 1)["crop"]["height"] = -0.0; }, "crop",
                "Crop must stay within 0..1."},
    RefusalCase{"type_unknown", [](Json &j) { element(j, 0)["type"] = "shape"; }, "type", "Unsupported value."},
    RefusalCase{"type_missing", [](Json &j) { element(j, 0).erase("type"); }, "type", "Unsupported value."},
    RefusalCase{"surface_case_matters", [](Json &j) { element(j, 0)["surface"] = "Front"; }, "surface",
                "Unsupported value."},
    RefusalCase{"id_missing", [](Json &j) { element(j, 0).erase("id"); }, "id", "Expected a string."},
    RefusalCase{"order_fraction", [](Json &j) { element(j, 0)["sortOrder"] = 2.5; }, "sortOrder",
                "Expected an integer."},
    RefusalCase{"order_as_text", [](Json &j) { element(j, 0)["sortOrder"] = "0"; }, "sortOrder",
                "Expected an integer."},
    RefusalCase{"order_beyond_64_bits", [](Json &j) { element(j, 0)["sortOrder"] = 1e19; }, "sortOrder",
                "Expected an integer."},
    RefusalCase{"width_missing", [](Json &j) { element(j, 0).erase("width"); }, "width", "Expected a number."},
    RefusalCase{"locked_as_text", [](Json &j) { element(j, 1)["locked"] = "no"; }, "locked", "Expected a boolean."},
    RefusalCase{"text_as_number", [](Json &j) { element(j, 0)["text"] = 42; }, "text", "Expected a string."},
    RefusalCase{"text_with_lone_surrogate", [](Json &j) { element(j, 0)["text"] = "Ti\xED\xA0\x80tle"; }, "text",
                "Expected a string."},
    RefusalCase{"font_size_missing", [](Json &j) { element(j, 0).erase("fontSizePt"); }, "fontSizePt",
                "Expected a number."},
    RefusalCase{"color_missing", [](Json &j) { element(j, 0).erase("color"); }, "color", "Expected a string."},
    RefusalCase{"alignment_unknown", [](Json &j) { element(j, 0)["alignment"] = "justify"; }, "alignment",
                "Unsupported value."},
    RefusalCase{"image_asset_missing", [](Json &j) { element(j, 1).erase("assetId"); }, "assetId",
                "Expected a string."},
    RefusalCase{"alt_text_as_number", [](Json &j) { element(j, 1)["altTextOverride"] = 3; }, "text",
                "Expected a string."},
    RefusalCase{"mode_unknown", [](Json &j) { j["prosePagination"]["mode"] = "Manual"; }, "mode",
                "Unsupported value."},
    RefusalCase{"draft_not_uuid", [](Json &j) { j["prosePagination"]["draftId"] = "draft-1"; }, "draftId",
                "Expected a UUID."},
    RefusalCase{"manual_count_fraction",
                [](Json &j) { j["prosePagination"]["mode"] = "manual"; j["prosePagination"]["manualPageCount"] = 1.5; },
                "manualPageCount", "Expected an integer."},
    RefusalCase{"fingerprint_missing", [](Json &j) { j["prosePagination"]["lastCalculated"].erase("inputFingerprint"); },
                "inputFingerprint", "Expected a string."},
    RefusalCase{"page_count_as_text", [](Json &j) { j["prosePagination"]["lastCalculated"]["pageCount"] = "212"; },
                "pageCount", "Expected an integer."},
    RefusalCase{"time_not_iso", [](Json &j) { j["prosePagination"]["lastCalculated"]["calculatedAt"] = "9 March 2024"; },
                "calculatedAt", "Expected an ISO-8601 timestamp."},
    RefusalCase{"time_of_month_13",
                [](Json &j) { j["prosePagination"]["lastCalculated"]["calculatedAt"] = "2024-13-01T00:00:00Z"; },
                "calculatedAt", "Expected an ISO-8601 timestamp."},
    RefusalCase{"time_as_number", [](Json &j) { j["prosePagination"]["lastCalculated"]["calculatedAt"] = 1710000000; },
                "calculatedAt", "Expected an ISO-8601 timestamp."}), rowName);

// Values JSON text cannot hold reach the validation when a caller builds the map itself.
INSTANTIATE_TEST_SUITE_P(Validation, ReadingRefusal, ::testing::Values(
    RefusalCase{"bleed_negative", [](Json &j) { j["bleedPt"] = -1.0; }, "composition", "Invalid measurements."},
    RefusalCase{"margin_infinite", [](Json &j) { j["safeMarginPt"] = kInfinity; }, "composition",
                "Invalid measurements."},
    RefusalCase{"bleed_nan", [](Json &j) { j["bleedPt"] = kNaN; }, "composition", "Invalid measurements."},
    RefusalCase{"caliper_zero", [](Json &j) { j["customCaliperPtPerPage"] = 0.0; }, "customCaliperPtPerPage", "",
                0.0},
    RefusalCase{"caliper_infinite", [](Json &j) { j["customCaliperPtPerPage"] = kInfinity; }, "customCaliperPtPerPage",
                ""},
    RefusalCase{"custom_without_caliper", [](Json &j) { j["paperPreset"] = "custom"; }, "customCaliperPtPerPage", ""},
    RefusalCase{"spine_asset", [](Json &j) { j["surfaces"]["spine"]["assetId"] = cover_testing::kFrontAsset; },
                "spine.assetId", "", QString::fromLatin1(cover_testing::kFrontAsset)},
    RefusalCase{"id_not_uuid", [](Json &j) { element(j, 0)["id"] = "title"; }, "id", "Expected a UUID."},
    RefusalCase{"order_negative", [](Json &j) { element(j, 0)["sortOrder"] = -1; }, "sortOrder", "", qint64(-1)},
    RefusalCase{"frame_at_right_edge", [](Json &j) { element(j, 0)["x"] = 1.0; }, "element",
                "Frame must overlap its normalized surface."},
    RefusalCase{"frame_ends_at_left_edge", [](Json &j) { element(j, 0)["x"] = -0.5; element(j, 0)["width"] = 0.5; },
                "element", "Frame must overlap its normalized surface."},
    RefusalCase{"frame_of_no_height", [](Json &j) { element(j, 1)["height"] = 0.0; }, "element",
                "Frame must overlap its normalized surface."},
    RefusalCase{"frame_infinite", [](Json &j) { element(j, 1)["width"] = kInfinity; }, "element",
                "Geometry must be finite."},
    RefusalCase{"rotation_nan", [](Json &j) { element(j, 0)["rotationDegrees"] = kNaN; }, "element",
                "Geometry must be finite."},
    RefusalCase{"opacity_above_one", [](Json &j) { element(j, 1)["opacity"] = 1.01; }, "opacity", "", 1.01},
    RefusalCase{"opacity_below_zero", [](Json &j) { element(j, 1)["opacity"] = -0.01; }, "opacity", ""},
    RefusalCase{"text_blank", [](Json &j) { element(j, 0)["text"] = "   "; }, "text", "Text cannot be empty."},
    RefusalCase{"font_key_case_matters", [](Json &j) { element(j, 0)["fontKey"] = "Lora"; }, "fontKey",
                "Unsupported font.", QStringLiteral("Lora")},
    RefusalCase{"font_size_zero", [](Json &j) { element(j, 0)["fontSizePt"] = 0.0; }, "typography", ""},
    RefusalCase{"line_height_negative", [](Json &j) { element(j, 0)["lineHeight"] = -1.0; }, "typography", ""},
    RefusalCase{"letter_spacing_infinite", [](Json &j) { element(j, 0)["letterSpacingPt"] = -kInfinity; },
                "typography", ""},
    RefusalCase{"typography_after_font", [](Json &j) { element(j, 0)["fontKey"] = "x"; element(j, 0)["fontSizePt"] = 0.0; },
                "fontKey", "Unsupported font."},
    RefusalCase{"text_color_short", [](Json &j) { element(j, 0)["color"] = "#FFF"; }, "color", "Expected #RRGGBB."},
    RefusalCase{"image_asset_not_uuid", [](Json &j) { element(j, 1)["assetId"] = "lighthouse"; }, "assetId",
                "Expected a UUID."},
    RefusalCase{"ids_differ_in_case",
                [](Json &j) { element(j, 0)["id"] = "abcdef00-1111-4111-8111-111111111111";
                              // Ids are brought to lower case before they are compared, so two
                              // spellings of one UUID collide, and they must be unique across the
                              // whole composition: element 0 is on the front and element 2 on the
                              // back. The refusal reports the lower-case form.
                              element(j, 2)["id"] = "ABCDEF00-1111-4111-8111-111111111111"; },
                "element.id", "Duplicate ID.", QStringLiteral("abcdef00-1111-4111-8111-111111111111")},
    RefusalCase{"front_orders_with_gap", [](Json &j) { element(j, 1)["sortOrder"] = 2; }, "front.sortOrder",
                "Orders must be unique and contiguous from zero.", QVariantList{qint64(0), qint64(2)}},
    RefusalCase{"front_orders_repeated", [](Json &j) { element(j, 1)["sortOrder"] = 0; }, "front.sortOrder",
                "Orders must be unique and contiguous from zero."},
    RefusalCase{"front_before_back", [](Json &j) { element(j, 2)["sortOrder"] = 1; element(j, 1)["sortOrder"] = 3; },
                "front.sortOrder", "Orders must be unique and contiguous from zero."},
    RefusalCase{"back_orders_not_from_zero", [](Json &j) { element(j, 2)["sortOrder"] = 1; }, "back.sortOrder",
                "Orders must be unique and contiguous from zero."},
    RefusalCase{"spine_after_back", [](Json &j) { element(j, 3)["sortOrder"] = 4; }, "spine.sortOrder",
                "Orders must be unique and contiguous from zero."},
    RefusalCase{"duplicate_before_orders",
                [](Json &j) { element(j, 1)["id"] = element(j, 0)["id"]; element(j, 1)["sortOrder"] = 5; },
                "element.id", "Duplicate ID."},
    RefusalCase{"manual_count_zero",
                [](Json &j) { j["prosePagination"]["mode"] = "manual"; j["prosePagination"]["manualPageCount"] = 0; },
                "manualPageCount", "", qint64(0)},
    RefusalCase{"manual_without_count", [](Json &j) { j["prosePagination"]["mode"] = "manual"; }, "manualPageCount",
                ""},
    RefusalCase{"automatic_with_count", [](Json &j) { j["prosePagination"]["manualPageCount"] = 5; },
                "manualPageCount", "Automatic pagination cannot store a manual count.", qint64(5)},
    RefusalCase{"fingerprint_of_63_digits",
                [](Json &j) { j["prosePagination"]["lastCalculated"]["inputFingerprint"] = std::string(63, 'a'); },
                "inputFingerprint", ""},
    RefusalCase{"page_count_zero", [](Json &j) { j["prosePagination"]["lastCalculated"]["pageCount"] = 0; },
                "pageCount", ""}), rowName);

// Applies a change to a fresh valid document and reads it. Exceptions from the reader pass
// straight through, so the same helper serves the tests that expect a value, those that expect a
// refusal and those that only check that nothing is thrown.
CoverComposition readChanged(const std::function<void(Json &)> &change)
{
    Json stored = storedComposition();
    change(stored);
    return CoverComposition::fromJson(stored);
}

// The index must point at a text element: std::get throws std::bad_variant_access for the other
// kind. The reference points into the composition passed in, so keep that in a named variable;
// binding the result from a temporary would leave it dangling.
const CoverTextElement &textAt(const CoverComposition &composition, int index)
{
    return std::get<CoverTextElement>(composition.elements.at(index));
}

// Counterpart of textAt for images, with the same demands on the index and on the composition's
// lifetime. In the fixture, index 1 is an image.
const CoverImageElement &imageAt(const CoverComposition &composition, int index)
{
    return std::get<CoverImageElement>(composition.elements.at(index));
}

TEST(CoverCompositionReading, ReadsEveryFieldOfTheStoredForm)
{
    const CoverComposition read = CoverComposition::fromJson(storedComposition());
    EXPECT_EQ(read.paperPreset, PrintCoverPaperPreset::kdpCream);
    EXPECT_EQ(read.customCaliperPtPerPage, std::nullopt);
    // The expected value stands in its own parentheses because the preprocessor would otherwise
    // split the braced list at its commas and hand the macro too many arguments.
    EXPECT_EQ(read.front, (CoverSurfaceSpec{QStringLiteral("#112233"), QString::fromLatin1(cover_testing::kFrontAsset),
                                            PrintCoverCrop{0.1, 0, 0.8, 1}}));
    EXPECT_EQ(read.spine.background, QStringLiteral("#000000"));
    // ASSERT rather than EXPECT, since the lines below index into the list; with a wrong size they
    // must not run.
    ASSERT_EQ(read.elements.size(), 4);
    const CoverTextElement &title = textAt(read, 0);
    EXPECT_EQ(title.text, QStringLiteral("The Long Road"));
    EXPECT_EQ(title.fontKey, QStringLiteral("lora"));
    EXPECT_EQ(title.letterSpacingPt, 0.5);
    EXPECT_TRUE(title.bold);
    const CoverImageElement &picture = imageAt(read, 1);
    EXPECT_EQ(picture.fit, CoverImageFit::contain);
    EXPECT_TRUE(picture.locked);
    EXPECT_EQ(picture.opacity, 0.8);
    EXPECT_EQ(picture.altTextOverride, QStringLiteral("A lighthouse"));
    // Both optionals have to be filled before they are dereferenced below, so an empty one stops
    // the test here.
    ASSERT_TRUE(read.prosePagination && read.prosePagination->lastCalculated);
    EXPECT_EQ(read.prosePagination->lastCalculated->pageCount, 212);
    // Three fraction digits are written even for a whole second; six appear only when the time has
    // a part below the millisecond.
    EXPECT_EQ(read.prosePagination->lastCalculated->calculatedAt.isoText(), QStringLiteral("2024-03-09T14:05:00.000Z"));
}

// Tells optional keys from required ones. The keys erased here fall back to defaults, whereas a
// missing id, type, width, fontSizePt or color, or an image without an assetId, is refused in the
// tables above.
TEST(CoverCompositionReading, MissingKeysTakeTheirDefaults)
{
    const CoverComposition read = readChanged([](Json &j) {
        for (const char *key : {"paperPreset", "customCaliperPtPerPage", "bleedPt", "safeMarginPt", "showBarcodeGuide",
                                "prosePagination"})
            j.erase(key);
        // The surface is emptied, not removed, because a missing "front" is refused while an empty
        // object is filled with defaults.
        j["surfaces"]["front"] = Json::object();
        // One list covers both kinds of element: fit, crop and altTextOverride belong to images,
        // letterSpacingPt, bold and italic to texts. An item simply loses the ones it has.
        for (Json &item : j["elements"])
            for (const char *key : {"rotationDegrees", "opacity", "locked", "letterSpacingPt", "bold", "italic", "fit",
                                    "crop", "altTextOverride"})
                item.erase(key);
    });
    // The fixture stores kdpCream, so kdpWhite can only come from the default. The same holds for
    // several checks below: the stored title is bold with a letter spacing of 0.5, and the stored
    // picture is locked, fitted with contain and has an opacity of 0.8.
    EXPECT_EQ(read.paperPreset, PrintCoverPaperPreset::kdpWhite);
    EXPECT_EQ(read.bleedPt, 9);
    EXPECT_EQ(read.safeMarginPt, 18);
    EXPECT_TRUE(read.showBarcodeGuide);
    EXPECT_EQ(read.prosePagination, std::nullopt);
    EXPECT_EQ(read.front, CoverSurfaceSpec());
    const CoverTextElement &title = textAt(read, 0);
    EXPECT_EQ(title.rotationDegrees, 0);
    EXPECT_EQ(title.opacity, 1);
    EXPECT_FALSE(title.locked);
    EXPECT_EQ(title.letterSpacingPt, 0);
    EXPECT_FALSE(title.bold);
    EXPECT_FALSE(title.italic);
    const CoverImageElement &picture = imageAt(read, 1);
    EXPECT_FALSE(picture.locked);
    EXPECT_EQ(picture.fit, CoverImageFit::cover);
    EXPECT_EQ(picture.crop, PrintCoverCrop());
    EXPECT_EQ(picture.altTextOverride, std::nullopt);
}

// A real with no fractional part is taken as an integer, while 2.5 and 1.5 are refused in the
// Values table.
TEST(CoverCompositionReading, WholeRealsCountAsIntegers)
{
    const CoverComposition read = readChanged([](Json &j) {
        j["version"] = 2.0;
        // The two front orders are swapped rather than merely rewritten as reals. The front still
        // has 0 and 1 without a gap, so validation passes, and reading 1 for element 0 proves that
        // the real was used and not the stored 0.
        element(j, 0)["sortOrder"] = 1.0;
        element(j, 1)["sortOrder"] = 0.0;
        j["prosePagination"]["lastCalculated"]["pageCount"] = 212.0;
    });
    EXPECT_EQ(coverElementBase(read.elements.at(0)).sortOrder, 1);
    EXPECT_EQ(read.prosePagination->lastCalculated->pageCount, 212);
}

// Inside a crop, a missing entry or one that is not a number takes its default, unlike bleedPt or
// x, where a text is refused. The leniency stops there: a crop that is an array, or one that ends
// outside the picture, is still refused.
TEST(CoverCompositionReading, CropsReadLeniently)
{
    const CoverComposition read = readChanged([](Json &j) {
        j["surfaces"]["front"]["crop"] = Json{{"x", "half"}, {"y", nullptr}, {"width", 0.5}};
        element(j, 1)["crop"] = Json::object();
    });
    // Traced through: "half" and null both give 0, the width 0.5 is kept, and the absent height
    // becomes 1.
    EXPECT_EQ(read.front.crop, (PrintCoverCrop{0, 0, 0.5, 1}));
    EXPECT_EQ(imageAt(read, 1).crop, PrintCoverCrop());
}

// A frame needs to overlap its surface, not fit inside it. The Validation table holds the other
// side of each limit.
TEST(CoverCompositionReading, FramesMayReachBeyondTheirSurface)
{
    // The frame runs from 0.99 to 1.49, leaving a strip of 0.01 on the surface. An x of 1.0 would
    // leave nothing and is refused.
    EXPECT_NO_THROW(readChanged([](Json &j) { element(j, 0)["x"] = 0.99; element(j, 0)["width"] = 0.5; }));
    // The right edge lies at -0.5 + 0.6 = 0.1, just inside. With a width of 0.5 the edge would
    // fall on 0, which counts as no overlap.
    EXPECT_NO_THROW(readChanged([](Json &j) { element(j, 0)["x"] = -0.5; element(j, 0)["width"] = 0.6; }));
    // Both ends of the opacity range are allowed, here 0.0 and below 1.0; 1.01 and -0.01 are
    // refused.
    EXPECT_NO_THROW(readChanged([](Json &j) { element(j, 1)["opacity"] = 0.0; }));
    EXPECT_NO_THROW(readChanged([](Json &j) { element(j, 1)["opacity"] = 1.0; }));
}

// Colours come out in upper case, and UUIDs and fingerprints in lower case, so that values
// differing only in case compare equal after reading.
TEST(CoverCompositionReading, NormalisesCaseAndKeepsTheAuthorsText)
{
    const CoverComposition read = readChanged([](Json &j) {
        j["surfaces"]["front"]["background"] = "#ff00aa";
        j["surfaces"]["front"]["assetId"] = "0A1B2C3D-0000-4000-8000-00000000000A";
        element(j, 0)["id"] = "AAAAAAAA-1111-4111-8111-111111111111";
        element(j, 0)["text"] = " The Long Road ";
        element(j, 0)["color"] = "#abcdef";
        element(j, 1)["altTextOverride"] = "  A lighthouse  ";
        j["prosePagination"]["draftId"] = "55555555-5555-4555-8555-55555555555F";
        j["prosePagination"]["lastCalculated"]["inputFingerprint"] = std::string(64, 'F');
    });
    EXPECT_EQ(read.front.background, QStringLiteral("#FF00AA"));
    EXPECT_EQ(read.front.assetId, QString::fromLatin1(cover_testing::kFrontAsset));
    EXPECT_EQ(textAt(read, 0).id, QStringLiteral("aaaaaaaa-1111-4111-8111-111111111111"));
    // The title keeps its outer spaces, although a text made only of spaces is refused. The alt
    // text two checks below is trimmed instead.
    EXPECT_EQ(textAt(read, 0).text, QStringLiteral(" The Long Road "));
    EXPECT_EQ(textAt(read, 0).color, QStringLiteral("#ABCDEF"));
    EXPECT_EQ(imageAt(read, 1).altTextOverride, QStringLiteral("A lighthouse"));
    EXPECT_EQ(read.prosePagination->draftId, QStringLiteral("55555555-5555-4555-8555-55555555555f"));
    EXPECT_EQ(read.prosePagination->lastCalculated->inputFingerprint, QString(64, QLatin1Char('f')));
}

TEST(CoverCompositionReading, TimesComeToUtcAndKeepMicroseconds)
{
    // The lambda returns the time by value. That matters because it is taken out of a temporary
    // composition that is gone when the call ends.
    const auto timeRead = [](const char *stored) {
        return readChanged([&](Json &j) { j["prosePagination"]["lastCalculated"]["calculatedAt"] = stored; })
            .prosePagination->lastCalculated->calculatedAt;
    };
    // The offset is subtracted to reach UTC: 14:05 at +02:00 is 12:05.
    EXPECT_EQ(timeRead("2024-03-09T14:05:00+02:00").isoText(), QStringLiteral("2024-03-09T12:05:00.000Z"));
    // A negative offset is added and may change the date: 23:30 at -01:00 becomes 00:30 on the
    // next day. The single fraction digit .5 means 500 milliseconds.
    EXPECT_EQ(timeRead("2024-03-09T23:30:00.5-01:00").isoText(), QStringLiteral("2024-03-10T00:30:00.500Z"));
    EXPECT_EQ(timeRead("2024-03-09T14:05:00.123456Z").isoText(), QStringLiteral("2024-03-09T14:05:00.123456Z"));
    // The compact ISO form without dashes and colons is accepted too.
    EXPECT_EQ(timeRead("20240309T140500Z").isoText(), QStringLiteral("2024-03-09T14:05:00.000Z"));
    // Without a zone: the device's local time.
    const QDateTime localNoon(QDate(2024, 7, 1), QTime(12, 0), Qt::LocalTime);
    // The expected instant is worked out through Qt's local time, so the check holds in whatever
    // zone the test runs. Qt counts milliseconds here, hence the factor 1000 to reach
    // microseconds.
    EXPECT_EQ(timeRead("2024-07-01T12:00:00").microsecondsSinceEpoch(), localNoon.toMSecsSinceEpoch() * 1000);
    // A date without a time means local midnight at the start of that day.
    EXPECT_EQ(timeRead("2024-07-01").microsecondsSinceEpoch(),
              QDateTime(QDate(2024, 7, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
}

// Orders must form 0, 1, 2 and so on for each surface, but the list itself need not be sorted by
// them. Elements keep their positions, so code that needs the order must look at sortOrder and not
// at the index.
TEST(CoverCompositionReading, ValidationKeepsTheListOrder)
{
    const CoverComposition read = readChanged([](Json &j) {
        element(j, 0)["sortOrder"] = 1;
        element(j, 1)["sortOrder"] = 0;
    });
    EXPECT_EQ(coverElementBase(read.elements.at(0)).sortOrder, 1);
    EXPECT_EQ(coverElementBase(read.elements.at(1)).sortOrder, 0);
    // The reader has already validated the value, so validating it once more must change nothing.
    EXPECT_EQ(read.validated(), read);
}

// These texts are valid JSON and parse without trouble; it is fromJson that refuses them, under
// the name "composition", since at the root there is no key to blame.
TEST(CoverCompositionReading, AnythingButAnObjectIsRefused)
{
    for (const char *text : {"[]", "\"cover\"", "2", "null", "true"})
        cover_testing::expectRefused([&] { return CoverComposition::fromJson(common::parseJson(text)); },
                                     "composition", "Expected an object.");
}

// Text that looks like a number is treated differently by the two formats. Version 2 refuses it by
// name; settings without a version ignore it, so "12" gives the default 9 and not 12. An unquoted
// 1e400 never gets that far, as it is beyond the range of a double, about 1.8e308.
TEST(CoverCompositionReading, NumbersAreOnlyJsonNumbers)
{
    for (const char *text : {"\"nan\"", "\"inf\"", "\"0x10\"", "\"1e2\"", "\" 9\""})
        cover_testing::expectRefused([&] { return readChanged([&](Json &j) { j["bleedPt"] = common::parseJson(text); }); },
                                     "bleedPt", "Expected a number.");
    // The version-one settings read them as absent, never as the number a C reader would see.
    for (const char *text : {"\"nan\"", "\"-inf\"", "\"0x10\"", "\"12\""})
        EXPECT_EQ(CoverComposition::fromJson(Json{{"bleedPt", common::parseJson(text)}}).bleedPt, 9) << text;
    // The text reader refuses such tokens and overflowing numbers outright.
    for (const char *text : {R"({"bleedPt": NaN})", R"({"bleedPt": Infinity})", R"({"bleedPt": 0x10})",
                             R"({"bleedPt": 1e400})", R"({"bleedPt": -1e400})"})
        EXPECT_THROW((void)common::parseJson(text), common::JsonTextError) << text;
}

// Checks that nesting of 100,000 levels yields an ordinary refusal naming the field instead of
// exhausting the stack, which means the reader must not descend into a value it is about to
// refuse.
TEST(CoverCompositionReading, DeepOrOddValuesAreRefusedByName)
{
    // Built and moved into place: copying a value this deep would itself recurse.
    const auto deep = [] {
        Json value = Json::array();
        // Builds from the inside out: each round puts the value so far into a new outer array, so
        // no step has to walk the levels that already exist.
        for (int i = 0; i < 100'000; ++i)
        {
            // The wrapper starts empty and receives the value through push_back, because a braced
            // list would copy its items, and with them all the levels below.
            Json wrapper = Json::array();
            wrapper.push_back(std::move(value));
            value = std::move(wrapper);
        }
        return value;
    };
    // Deep values where an element or a surface belongs.
    cover_testing::expectRefused([&] { return readChanged([&](Json &j) { j["elements"] = deep(); }); }, "element",
                                 "Expected an object.");
    // The field differs from the case above for a reason: "elements" may be an array, so there the
    // refusal falls on its first item, while a surface must itself be an object and is refused
    // under its own key.
    cover_testing::expectRefused([&] { return readChanged([&](Json &j) { j["surfaces"]["back"] = deep(); }); }, "back",
                                 "Expected an object.");
    // Keys the reader does not know are left alone, however deep.
    EXPECT_NO_THROW(readChanged([&](Json &j) { j["extra"] = deep(); }));
    // The brackets balance, so the syntax is sound and only the depth of 600 can be the cause. The
    // parser has a limit of its own, which the values built in memory above do not pass through.
    EXPECT_THROW((void)common::parseJson(std::string(600, '[') + std::string(600, ']')), common::JsonTextError);
    // An escaped high surrogate with no low one after it is not a character, so the text reader
    // rejects it before any field is looked at.
    EXPECT_THROW((void)common::parseJson(R"({"text": "\ud800"})"), common::JsonTextError);
    // Here the malformed bytes are set directly in memory, past the text reader, so the colour
    // check has to catch them itself.
    cover_testing::expectRefused(
        [&] { return readChanged([&](Json &j) { j["surfaces"]["front"]["background"] = "#FFFFF\xED\xBF\xBF"; }); },
        "color", "Expected #RRGGBB.");
}

// Returns the display text of a refusal, or "accepted" if the read succeeds, so that an unexpected
// success shows up as a plain text difference. Exceptions other than ArgumentError are not caught
// and fail the test.
std::string errorTextOf(const std::function<void(Json &)> &change)
{
    try
    {
        (void)readChanged(change);
    }
    catch (const ArgumentError &error)
    {
        return coverErrorText(error).toStdString();
    }
    return "accepted";
}

// The text puts the field in parentheses and the offending value after it, written by kind:
// numbers bare, strings in double quotes, and an absent value as null, as when manual mode is
// chosen without a page count.
TEST(CoverCompositionReading, RefusalsHaveTheirOwnText)
{
    EXPECT_EQ(errorTextOf([](Json &j) { element(j, 1)["opacity"] = 1.01; }), "Invalid argument(opacity): 1.01");
    EXPECT_EQ(errorTextOf([](Json &j) { j["prosePagination"]["mode"] = "manual"; }),
              "Invalid argument(manualPageCount): null");
    EXPECT_EQ(errorTextOf([](Json &j) { j["surfaces"]["spine"]["assetId"] = cover_testing::kFrontAsset; }),
              "Invalid argument(spine.assetId): \"0a1b2c3d-0000-4000-8000-00000000000a\"");
    EXPECT_EQ(errorTextOf([](Json &j) { element(j, 1)["sortOrder"] = 2; }),
              "Invalid argument(front.sortOrder): [0, 2]");
    EXPECT_EQ(errorTextOf([](Json &j) { j["version"] = 3.5; }), "Invalid argument(version): 3.5");
}

} // namespace
} // namespace brevadine::exporter
