// tests/export/cover_output/cover_composition_preflight_test.cpp: every finding of the cover checks
// in one table of small changes to a clean cover, with the boundaries of page count, safe area,
// resolution and rotation; text wrapped in its frame; pictures that arrive broken; and the
// findings as JSON.
#include "export/cover/cover_composition_preflight.h"

#include "tests/export/cover_output/cover_document_fixture.h"

#include <functional>
#include <limits>
#include <map>

namespace brevadine::exporter {
namespace {

using namespace cover_testing;
using Severity = PrintCoverIssueSeverity;

// A finding here is a code and a place, nothing more. Severity and message are looked up by code
// in kContract, so a row of the tables below does not have to repeat them.
struct Finding
{
    // A bare pointer, so whatever it points to must outlive the finding. In the tables these are
    // string literals; for found issues it is a key of kContract. The test turns codes into
    // strings before comparing them, since comparing two such pointers would compare addresses.
    const char *code;
    // An absent surface is an expectation too, not a wildcard: a row that writes just the code
    // demands an issue with neither surface nor element.
    std::optional<CoverSurface> surface = std::nullopt;
    std::optional<QString> elementId = std::nullopt;
    friend bool operator==(const Finding &, const Finding &) = default;
};

// GoogleTest finds this printer through the namespace of its argument, so it has to stay beside
// Finding. Missing parts print as a dash: a finding without a place reads no_interior_pages/-/-.
// The code must be set by then, because streaming a null character pointer is undefined.
void PrintTo(const Finding &finding, std::ostream *out)
{
    *out << finding.code << '/' << (finding.surface ? coverEnumName(*finding.surface) : "-") << '/'
         << (finding.elementId ? finding.elementId->toStdString() : "-");
}

// One row of the tables: the change is applied to a cover built anew for that row, so rows cannot
// influence each other and each one has to do its complete setup itself.
struct PreflightCase
{
    // Becomes the last part of the GoogleTest name through rowName, so it must be unique within
    // its table and hold letters, digits and underscores, with no spaces or hyphens.
    const char *name;
    std::function<void(CoverRenderDocument &)> change;
    // An empty list demands that the checks report nothing at all. The list is exhaustive: one
    // extra finding fails the row just as a missing one does.
    std::vector<Finding> expected;   // in the order found
};

// What callers rely on besides the code: its severity and its fixed message.
const std::map<std::string, std::pair<Severity, QString>> kContract{
    {"invalid_composition", {Severity::error, QStringLiteral("The cover composition is invalid.")}},
    {"no_interior_pages", {Severity::error, QStringLiteral("Add at least one interior page before exporting a print cover.")}},
    {"low_page_count", {Severity::warning, QStringLiteral("Most paperback printers require at least 24 interior pages.")}},
    {"invalid_cover_geometry", {Severity::error, QStringLiteral("Print-cover dimensions are invalid.")}},
    {"empty_front_surface", {Severity::warning, QStringLiteral("The front cover contains only its background color.")}},
    {"empty_back_surface", {Severity::warning, QStringLiteral("The back cover contains only its background color.")}},
    {"missing_image_asset", {Severity::error, QStringLiteral("Cover artwork is unavailable.")}},
    {"corrupt_image_asset", {Severity::error, QStringLiteral("Cover artwork is corrupt or unsupported.")}},
    {"low_image_resolution", {Severity::warning, QStringLiteral("Cover artwork is below 300 effective DPI.")}},
    {"missing_image_alt_text", {Severity::warning, QStringLiteral("Meaningful cover artwork needs alt text.")}},
    {"image_crosses_safe_area", {Severity::warning, QStringLiteral("The element crosses the safe-area boundary.")}},
    {"text_crosses_safe_area", {Severity::warning, QStringLiteral("The element crosses the safe-area boundary.")}},
    {"text_overflow", {Severity::error, QStringLiteral("Text does not fit inside its frame.")}},
    {"spine_too_thin_for_text", {Severity::warning, QStringLiteral("The book is too thin to print text on its spine: the spine text is left out of the PDF.")}},
    {"kdp_spine_text_page_count", {Severity::warning, QStringLiteral("KDP does not print spine text on books below 80 pages.")}},
    {"manual_page_count_mismatch", {Severity::warning, QStringLiteral("The manual page count differs from current automatic pagination.")}},
    {"missing_barcode_isbn", {Severity::warning, QStringLiteral("The barcode guide is enabled, but the publication has no ISBN.")}}};

// Has no state of its own; it ties the single test body to the three tables Design, TextInItsFrame
// and BrokenPictures.
class CoverPreflight : public ::testing::TestWithParam<PreflightCase> {};

// Works in two stages. The first loop checks each issue against kContract and reduces it to a
// Finding; then the codes are compared as a whole list, and after that the places one by one. A
// wrong list of codes therefore shows up as one readable difference, before any message about
// places.
TEST_P(CoverPreflight, FindsExactlyWhatTheChangeBroke)
{
    CoverRenderDocument document = cleanCover();
    GetParam().change(document);
    const QList<CoverCompositionIssue> issues = CoverCompositionPreflight::run(document);
    std::vector<Finding> found;
    for (const CoverCompositionIssue &issue : issues) {
        // The code stays null for a moment, because the pointer that will be stored has to come
        // from the map entry looked up next.
        found.push_back({nullptr, issue.surface, issue.elementId});
        const auto contract = kContract.find(issue.code.toStdString());
        // Stops the test here because the following lines dereference the entry. A new code in the
        // checks needs its severity and message in kContract before any row can expect it.
        ASSERT_NE(contract, kContract.end()) << issue.code.toStdString();
        // Points at the map's own key, which lives as long as the program. The string returned by
        // toStdString is a temporary, and a pointer into it would dangle after the statement.
        found.back().code = contract->first.c_str();
        EXPECT_EQ(issue.severity, contract->second.first) << issue.code.toStdString();
        EXPECT_EQ(issue.ownerId, document.id);
        // This one code has two messages. With an element id it uses the text in kContract;
        // without one it concerns the artwork that fills a whole surface, which has its own
        // wording that the map does not hold.
        if (issue.code != QLatin1String("image_crosses_safe_area") || issue.elementId)
            EXPECT_EQ(issue.message, contract->second.second) << issue.code.toStdString();
        else
            EXPECT_EQ(issue.message, QStringLiteral("Full-surface artwork crosses the safe-area boundary."));
    }
    std::vector<std::string> foundCodes, expectedCodes;
    for (const Finding &f : found)
        foundCodes.emplace_back(f.code);
    for (const Finding &f : GetParam().expected)
        expectedCodes.emplace_back(f.code);
    // Order and repeats count. This has to be an assertion that ends the test: the loop at the end
    // indexes both lists with the same i, which needs them to be equally long.
    ASSERT_EQ(foundCodes, expectedCodes);
    // The designer's own check of the spine's text agrees with the full one.
    QList<CoverCompositionIssue> leftOff = issues;
    // Keeps just the spine issues that the narrower check should return. As this runs for every
    // row, textLeftOffSpine must also return an empty list where the full run finds something
    // else, for instance on an invalid composition or a trim width that is not a number.
    leftOff.removeIf([](const CoverCompositionIssue &issue) { return issue.code != QLatin1String("spine_too_thin_for_text"); });
    EXPECT_EQ(CoverCompositionPreflight::textLeftOffSpine(document), leftOff);
    // Surface and element are compared separately from the code, so a failure says which half of
    // the place is wrong and, through the streamed code, for which finding.
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].surface, GetParam().expected[i].surface) << found[i].code;
        EXPECT_EQ(found[i].elementId, GetParam().expected[i].elementId) << found[i].code;
    }
}

// GoogleTest calls this with the parameter and its index; without it the rows would be named by
// number.
const auto rowName = [](const auto &info) { return std::string(info.param.name); };

// Constants at namespace scope can be used inside the rows' lambdas without a capture, which keeps
// those lambdas capture-free.
constexpr auto front = CoverSurface::front;
constexpr auto back = CoverSurface::back;
constexpr auto spine = CoverSurface::spine;

// Sets the count the cover is built for, from which the spine gets its width. It leaves the
// composition's manual and automatic counts alone; pagination changes those. The type is signed so
// that a row can pass -1.
void pages(CoverRenderDocument &d, std::int64_t count) { d.pageCount = count; }
// Returns a reference so that a row edits the element inside the document. Do not hold it across
// addSpineTitle or removeSurface, which change the list of elements.
CoverImageElement &picture(CoverRenderDocument &d) { return elementOf<CoverImageElement>(d, kPictureId); }
CoverTextElement &title(CoverRenderDocument &d) { return elementOf<CoverTextElement>(d, kTitleId); }
void removeSurface(CoverRenderDocument &d, CoverSurface surface)
{
    // Goes through the part common to all kinds of element, so pictures and text both disappear.
    // Background artwork and the assets stay, which is why the row for an empty front can be
    // followed by one that adds a backdrop and is no longer empty.
    d.composition.elements.removeIf([surface](const AnyCoverElement &e) { return coverElementBase(e).surface == surface; });
}
void addSpineTitle(CoverRenderDocument &d)
{
    // Sets the title over the whole spine, so it reaches into the margin on the 79 and 80 page
    // books alike: 80 pages make about 13 pt, still far less than the 36 pt that two margins take.
    CoverTextElement spineTitle = textElement(kSpineId, spine, 0, 0, 0, 1, 1, QStringLiteral("Tide"), 8);
    // A quarter turn makes the line run along the spine, so its height, not its length, has to fit
    // across the thickness.
    spineTitle.rotationDegrees = 90;
    // Appended last on purpose: the upright rows reach it again as the last element of the list.
    d.composition.elements.push_back(spineTitle);
}
// A tall narrow title frame, 43.2 × 324 pt, for a ten-letter line 66 pt wide and 14.4 pt high.
void narrowTitle(CoverRenderDocument &d, double degrees)
{
    // Ten letters without a space cannot wrap. Upright, 66 pt does not go into 43.2 pt; turned a
    // quarter, the line has 324 pt to run along and needs 14.4 of the 43.2 pt across. The same
    // text therefore fails or passes by its angle alone.
    CoverTextElement &t = title(d);
    t.text = QStringLiteral("ABCDEFGHIJ");
    t.fontSizePt = 12;
    t.width = 0.1;
    t.height = 0.5;
    t.rotationDegrees = degrees;
}
void backdrop(CoverRenderDocument &d, int width, int height)
{
    // The front is 432 × 648 pt, or 6 × 9 inches, so 1800 × 2700 pixels give exactly 300 DPI and
    // pass. With 1799 pixels the width gives about 299.8 DPI, which is enough for the warning.
    d.composition.front.assetId = kBackdropAsset;
    // Added at the end, so the first asset is still the one the picture element uses and rows may
    // go on addressing it by index 0.
    d.assets.push_back({kBackdropAsset, QStringLiteral("Harbour lights"), pngPicture(width, height)});
}
void pagination(CoverRenderDocument &d, std::int64_t manual, std::optional<std::int64_t> automatic)
{
    ProseCoverPagination p;
    p.mode = CoverPageCountMode::manual;
    p.manualPageCount = manual;
    // Without an automatic count there is nothing to compare the manual one with, so 120 pages
    // raise no finding. With one, 120 against 118 is a mismatch and 118 against 118 is not.
    if (automatic)
        p.lastCalculated = CoverPaginationCache{QString(64, u'a'), *automatic, CoverTime::fromMicroseconds(1'700'000'000'000'000)};
    d.composition.prosePagination = p;
}

// The expected lists fix the order of the checks: page count, then the geometry of the wrap, then
// the surfaces with background artwork ahead of elements, then KDP's page rule for spine text.
// Most limits are tested from both sides, such as 23 and 24 pages. A crop of 0.99 in either
// direction leaves 0.99 × 300 = 297 DPI and warns, while the full crop sits at exactly 300 and
// passes.
INSTANTIATE_TEST_SUITE_P(Design, CoverPreflight, ::testing::Values(
    PreflightCase{"clean", [](CoverRenderDocument &) {}, {}},
    // Nothing else is checked on a design that fails validation, even a missing ISBN.
    PreflightCase{"invalid_composition", [](CoverRenderDocument &d) { picture(d).width = 0; d.isbn.reset(); },
                  {{"invalid_composition"}}},
    PreflightCase{"no_pages", [](CoverRenderDocument &d) { pages(d, 0); }, {{"no_interior_pages"}}},
    PreflightCase{"pages_23", [](CoverRenderDocument &d) { pages(d, 23); }, {{"low_page_count"}}},
    PreflightCase{"pages_24", [](CoverRenderDocument &d) { pages(d, 24); }, {}},
    // Without the wrap's measurements the surfaces are not measured at all.
    PreflightCase{"trim_not_finite", [](CoverRenderDocument &d) { d.trimWidthPt = std::numeric_limits<double>::quiet_NaN(); },
                  {{"invalid_cover_geometry"}}},
    // A negative page count still leaves the front and back measurable: the title is checked.
    PreflightCase{"negative_pages", [](CoverRenderDocument &d) { pages(d, -1); title(d).fontSizePt = 200; },
                  {{"no_interior_pages"}, {"invalid_cover_geometry"}, {"text_overflow", front, kTitleId}}},
    PreflightCase{"negative_pages_skip_spine", [](CoverRenderDocument &d) { pages(d, -1); addSpineTitle(d); },
                  {{"no_interior_pages"}, {"invalid_cover_geometry"}, {"kdp_spine_text_page_count", spine, kSpineId}}},
    PreflightCase{"empty_front", [](CoverRenderDocument &d) { removeSurface(d, front); d.assets.clear(); },
                  {{"empty_front_surface", front}}},
    PreflightCase{"empty_back", [](CoverRenderDocument &d) { removeSurface(d, back); }, {{"empty_back_surface", back}}},
    // Background artwork fills the surface: never empty, always past the margin.
    PreflightCase{"front_artwork_only", [](CoverRenderDocument &d) { removeSurface(d, front); backdrop(d, 1800, 2700); },
                  {{"image_crosses_safe_area", front}}},
    PreflightCase{"front_artwork_low_resolution", [](CoverRenderDocument &d) { backdrop(d, 1799, 2700); },
                  {{"low_image_resolution", front}, {"image_crosses_safe_area", front}}},
    PreflightCase{"missing_asset", [](CoverRenderDocument &d) { d.assets.clear(); },
                  {{"missing_image_asset", front, kPictureId}}},
    PreflightCase{"bytes_not_fetched", [](CoverRenderDocument &d) { d.assets[0].bytes.reset(); },
                  {{"missing_image_asset", front, kPictureId}}},
    PreflightCase{"corrupt_asset", [](CoverRenderDocument &d) { d.assets[0].bytes = QByteArrayLiteral("no picture here"); },
                  {{"corrupt_image_asset", front, kPictureId}}},
    PreflightCase{"crop_width_1_is_300_dpi", [](CoverRenderDocument &d) { picture(d).crop = {0, 0, 1, 1}; }, {}},
    PreflightCase{"crop_width_099", [](CoverRenderDocument &d) { picture(d).crop = {0, 0, 0.99, 1}; },
                  {{"low_image_resolution", front, kPictureId}}},
    PreflightCase{"crop_height_099", [](CoverRenderDocument &d) { picture(d).crop = {0, 0.01, 1, 0.99}; },
                  {{"low_image_resolution", front, kPictureId}}},
    PreflightCase{"blank_alt_text", [](CoverRenderDocument &d) { d.assets[0].altText = QStringLiteral("  "); },
                  {{"missing_image_alt_text", front, kPictureId}}},
    PreflightCase{"alt_text_override", [](CoverRenderDocument &d) { d.assets[0].altText.reset(); picture(d).altTextOverride = QStringLiteral("Lamp"); },
                  {}},
    // 0.05 of 432 pt is 21.6 pt from the edge, 0.04 is 17.28 pt: inside the 18 pt margin.
    PreflightCase{"image_at_x_005", [](CoverRenderDocument &d) { picture(d).x = 0.05; }, {}},
    PreflightCase{"image_at_x_004", [](CoverRenderDocument &d) { picture(d).x = 0.04; },
                  {{"image_crosses_safe_area", front, kPictureId}}},
    PreflightCase{"text_past_bottom_margin", [](CoverRenderDocument &d) { title(d).y = 0.8; },
                  {{"text_crosses_safe_area", front, kTitleId}}},
    // The spine of 79 pages is 12.8 pt wide, narrower than twice the margin.
    PreflightCase{"spine_text_79_pages", [](CoverRenderDocument &d) { pages(d, 79); addSpineTitle(d); },
                  {{"text_crosses_safe_area", spine, kSpineId}, {"kdp_spine_text_page_count", spine, kSpineId}}},
    PreflightCase{"spine_text_80_pages", [](CoverRenderDocument &d) { pages(d, 80); addSpineTitle(d); },
                  {{"text_crosses_safe_area", spine, kSpineId}}},
    // Three pages make a spine of 0.49 pt: no line of text fits across it, turned or upright;
    // the upright title on 79 pages fits across (a letter) but not along.
    PreflightCase{"spine_text_3_pages", [](CoverRenderDocument &d) { pages(d, 3); addSpineTitle(d); },
                  {{"low_page_count"}, {"text_crosses_safe_area", spine, kSpineId}, {"spine_too_thin_for_text", spine, kSpineId},
                   {"kdp_spine_text_page_count", spine, kSpineId}}},
    PreflightCase{"upright_spine_text_3_pages", [](CoverRenderDocument &d) {
                      // Upright, a single 8 pt letter is about 4.4 pt wide, at the 6.6 pt per
                      // letter that narrowTitle has for 12 pt. That is far more than the 0.49 pt
                      // spine, so the text counts as left off, not as overflowing.
                      pages(d, 3); addSpineTitle(d);
                      // Must come after addSpineTitle: std::get throws if the last element is not
                      // a text.
                      std::get<CoverTextElement>(d.composition.elements.back()).rotationDegrees = 0; },
                  {{"low_page_count"}, {"text_crosses_safe_area", spine, kSpineId}, {"spine_too_thin_for_text", spine, kSpineId},
                   {"kdp_spine_text_page_count", spine, kSpineId}}},
    PreflightCase{"upright_spine_text_79_pages", [](CoverRenderDocument &d) {
                      // Four letters of about 4.4 pt need 17.6 pt, more than the 12.8 pt across
                      // the spine. One letter does fit, so the finding is an overflow, which is an
                      // error, and not the warning about a spine too thin for text.
                      pages(d, 79); addSpineTitle(d);
                      std::get<CoverTextElement>(d.composition.elements.back()).rotationDegrees = 0; },
                  {{"text_crosses_safe_area", spine, kSpineId}, {"text_overflow", spine, kSpineId},
                   {"kdp_spine_text_page_count", spine, kSpineId}}},
    PreflightCase{"spine_text_custom_paper", [](CoverRenderDocument &d) {
                      // The same 79 pages and title as in the row spine_text_79_pages, so the
                      // paper is the one difference.
                      pages(d, 79); addSpineTitle(d);
                      d.composition.paperPreset = PrintCoverPaperPreset::custom;
                      // 79 × 0.162144 gives the same 12.8 pt spine, hence the same margin warning.
                      // The warning about KDP's 80 pages disappears, which shows that it does not
                      // apply to custom paper.
                      d.composition.customCaliperPtPerPage = 0.162144; },
                  {{"text_crosses_safe_area", spine, kSpineId}}},
    PreflightCase{"manual_count_differs", [](CoverRenderDocument &d) { pagination(d, 120, 118); }, {{"manual_page_count_mismatch"}}},
    PreflightCase{"manual_count_agrees", [](CoverRenderDocument &d) { pagination(d, 118, 118); }, {}},
    PreflightCase{"manual_count_never_calculated", [](CoverRenderDocument &d) { pagination(d, 120, std::nullopt); }, {}},
    PreflightCase{"blank_isbn", [](CoverRenderDocument &d) { d.isbn = QStringLiteral("   "); }, {{"missing_barcode_isbn", back}}},
    PreflightCase{"no_isbn_without_guide", [](CoverRenderDocument &d) { d.isbn.reset(); d.composition.showBarcodeGuide = false; }, {}}),
    rowName);

// A title frame of 216 × 81 pt at 20 pt with 1 pt spacing: 12 pt a letter, 18 letters a line, three lines of 27 pt.
void measuredTitle(CoverRenderDocument &d, const QString &text)
{
    CoverTextElement &t = title(d);
    t.text = text;
    t.fontSizePt = 20;
    t.letterSpacingPt = 1;
    t.lineHeight = 1.35;
    t.width = 0.5;
    t.height = 0.125;
}
// Changes the words and keeps frame and type size, so after narrowTitle it replaces the ten
// letters while the narrow turned frame stays.
void setTitle(CoverRenderDocument &d, const QString &text) { title(d).text = text; }
// The one finding that every failing row of the next table expects, whether the text is too wide
// or too tall.
const Finding kTitleOverflows{"text_overflow", front, kTitleId};

// The title wraps at spaces into its frame as the designer and the PDF draw it: only a word wider
// than the frame, or more wrapped lines than its height holds, fails. The fixture's frame holds
// 17 letters a line, three lines.
INSTANTIATE_TEST_SUITE_P(TextInItsFrame, CoverPreflight, ::testing::Values(
    PreflightCase{"long_title_wraps_and_fits", [](CoverRenderDocument &d) { setTitle(d, QStringLiteral("The Lighthouse Keeper's Winter")); }, {}},
    PreflightCase{"title_and_subtitle_wrap_and_fit", [](CoverRenderDocument &d) { setTitle(d, QStringLiteral("Night Harbor, and\nOther Stories of the Sea")); }, {}},
    PreflightCase{"word_too_wide", [](CoverRenderDocument &d) { setTitle(d, QStringLiteral("The Lighthousekeeperswinter")); }, {kTitleOverflows}},
    PreflightCase{"wrapped_lines_too_tall", [](CoverRenderDocument &d) {
                      // Wraps at 17 letters into "The Lighthouse", "Keeper's Long and", "Bitter
                      // Winter at" and "Sea": four lines where three fit.
                      setTitle(d, QStringLiteral("The Lighthouse Keeper's Long and Bitter Winter at Sea")); }, {kTitleOverflows}},
    PreflightCase{"typed_lines_too_tall", [](CoverRenderDocument &d) { setTitle(d, QStringLiteral("Night\nHarbor\nand\nTide")); }, {kTitleOverflows}},
    PreflightCase{"exact_fit", [](CoverRenderDocument &d) {
                      // "Lighthouse Keepers" is 18 letters, so each pair fills its line and the
                      // three lines fill 3 × 27 = 81 pt. Equality on both sides has to pass, which
                      // a comparison without room for rounding could break.
                      measuredTitle(d, QStringLiteral("Lighthouse Keepers Lighthouse Keepers Lighthouse Keepers")); }, {}},
    PreflightCase{"one_letter_too_wide", [](CoverRenderDocument &d) { measuredTitle(d, QStringLiteral("Lighthouse-Keeper's")); }, {kTitleOverflows}},
    PreflightCase{"one_line_too_tall", [](CoverRenderDocument &d) {
                      // One more short word starts a fourth line, and 4 × 27 = 108 pt exceeds the
                      // 81 pt frame.
                      measuredTitle(d, QStringLiteral("Lighthouse Keepers Lighthouse Keepers Lighthouse Keepers Lamp")); }, {kTitleOverflows}},
    // The frame turned a quarter is measured across its height; at 89.9° it is not.
    PreflightCase{"rotated_0_overflows", [](CoverRenderDocument &d) { narrowTitle(d, 0); }, {kTitleOverflows}},
    PreflightCase{"rotated_90_fits", [](CoverRenderDocument &d) { narrowTitle(d, 90); }, {}},
    PreflightCase{"rotated_minus_270_fits", [](CoverRenderDocument &d) { narrowTitle(d, -270); }, {}},
    PreflightCase{"rotated_89_9_overflows", [](CoverRenderDocument &d) { narrowTitle(d, 89.9); }, {kTitleOverflows}},
    PreflightCase{"rotated_90_wraps_and_fits", [](CoverRenderDocument &d) {
                      // Call this first, because it sets a text of its own that the next line
                      // replaces.
                      narrowTitle(d, 90);
                      // Turned, a line holds 324 / 6.6, or 49 letters. The text breaks after "of
                      // the" at 46 letters and leaves 26 for the second line; two lines take 28.8
                      // of the 43.2 pt.
                      setTitle(d, QStringLiteral("The Lighthouse Keeper's Winter, a Novel of the Northern Sea and Its Lamps")); }, {}},
    PreflightCase{"rotated_90_wrapped_too_tall", [](CoverRenderDocument &d) {
                      narrowTitle(d, 90);
                      // Breaks after "of the", "Keeper's" and "Snow", which leaves "on the Rock"
                      // as a fourth line: 4 × 14.4 = 57.6 pt against 43.2 pt.
                      setTitle(d, QStringLiteral("The Lighthouse Keeper's Winter, a Novel of the Northern Sea and Its Lamps, "
                                                 "Told by the Keeper's Daughter in the Long Dark Months of Ice and Snow on the Rock")); }, {kTitleOverflows}}),
    rowName);

// Pictures as a download can hand them over: each is a finding, never a crash or a huge allocation.
INSTANTIATE_TEST_SUITE_P(BrokenPictures, CoverPreflight, ::testing::Values(
    PreflightCase{"decompression_bomb", [](CoverRenderDocument &d) { d.assets[0].bytes = decompressionBombPng(100000, 100000); },
                  {{"corrupt_image_asset", front, kPictureId}}},
    PreflightCase{"bomb_beyond_the_limit", [](CoverRenderDocument &d) { d.assets[0].bytes = decompressionBombPng(9000, 9000); },
                  {{"corrupt_image_asset", front, kPictureId}}},
    PreflightCase{"zero_bytes", [](CoverRenderDocument &d) { d.assets[0].bytes = QByteArray(); },
                  {{"missing_image_asset", front, kPictureId}}},   // nothing to read: no picture
    PreflightCase{"truncated_jpeg", [](CoverRenderDocument &d) { d.assets[0].bytes = truncatedJpeg(); },
                  {{"corrupt_image_asset", front, kPictureId}}},
    PreflightCase{"whole_jpeg_reads", [](CoverRenderDocument &d) { d.assets[0].bytes = jpegPicture(900, 675); }, {}},
    // The same broken picture as background and element: one finding at each place.
    PreflightCase{"broken_twice", [](CoverRenderDocument &d) {
                      // Reuses the picture's own asset as the background. The checks must not
                      // merge the two uses, since each finding names its own place.
                      d.composition.front.assetId = kArtAsset;
                      // Starts with a GIF signature but has no image behind it, so recognising the
                      // format is not enough. The background still gets its margin warning, which
                      // does not depend on readable pixels, while neither use gets a resolution
                      // warning.
                      d.assets[0].bytes = QByteArrayLiteral("GIF89a but nothing more"); },
                  {{"corrupt_image_asset", front}, {"image_crosses_safe_area", front}, {"corrupt_image_asset", front, kPictureId}}}),
    rowName);

// Compares the written text, so the order of the keys is part of what is checked along with their
// values. Keys without a value must appear as null and may not be dropped.
TEST(CoverCompositionIssue, WritesEveryKeyWithNullsForWhatItDoesNotConcern)
{
    const CoverCompositionIssue general{QStringLiteral("no_interior_pages"), Severity::error, QStringLiteral("m"), QStringLiteral("book"), {}, {}};
    EXPECT_EQ(common::writeJson(general.toJson()),
              R"({"code":"no_interior_pages","severity":"error","message":"m","ownerId":"book","surface":null,"elementId":null})");
    // The severity differs on purpose from the one kContract gives this code: toJson has to write
    // what the issue holds, not look it up by code.
    const CoverCompositionIssue placed{QStringLiteral("text_overflow"), Severity::warning, QStringLiteral("m"), QStringLiteral("book"), spine, kSpineId};
    EXPECT_EQ(common::writeJson(placed.toJson()),
              R"({"code":"text_overflow","severity":"warning","message":"m","ownerId":"book","surface":"spine","elementId":")"
                  + kSpineId.toStdString() + R"("})");
}

} // namespace
} // namespace brevadine::exporter
