// tests/export/fixed_layout_preflight_test.cpp: every finding of the comic-book, EPUB and
// picture-book preflights with its severity or code and where it was found.
#include "export/fixed_layout/comic_book_epub_preflight.h"
#include "export/fixed_layout/comic_book_preflight.h"
#include "export/fixed_layout/picture_book_pdf_generator.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <functional>
#include <limits>

namespace brevadine::exporter {
namespace {

// Each preflight is tested by starting from a document that yields no findings, changing it in one
// small way and comparing the complete ordered list of issues. Comic cases share one table type:
// the layout preflight ties its findings to a page, while the EPUB preflight adds document
// findings that have none. Picture-book cases work on a builder that stores elements as JSON text
// and renders issues as strings. Because whole lists are compared, a case also proves that no
// other finding appears, so a change to a base document can affect every case built on it.
constexpr double kPreflightNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QByteArray pngBytes()
{
    // Four by four pixels are enough because only decoding is tested with these bytes. The
    // resolution checks go by the pixel sizes recorded on the asset; 4 pixels across 7 inches
    // would otherwise fail every case.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One page of 7 × 10.5 inches: a full-page panel holding artwork (1,500 × 2,250 pixels, about
// 214 DPI), a balloon and a caption. Clean as it stands.
ComicBookExportDocument cleanComic()
{
    ComicBookExportDocument document;
    document.id = "doc";
    document.title = "Night Harbour";
    document.language = "en";
    // Points are 1/72 inch: 504 / 72 = 7 and 756 / 72 = 10.5. Frames below are fractions of their
    // owner, so artwork of width 1 spans 7 inches and 1500 / 7 gives about 214 DPI.
    document.trimWidthPt = 504;
    document.trimHeightPt = 756;
    ComicBookExportPage page;
    page.id = "p1";
    ComicBookExportPanel panel;
    panel.id = "panel1";
    panel.width = 1;
    panel.height = 1;
    // The panel is copied into the list here, so its fields have to be set before this line. Its
    // reading order stays at the default, which has to be 0 for the base document to pass.
    page.panels = {panel};
    ComicBookExportElement art;
    art.id = "art";
    art.panelId = "panel1";
    art.type = ComicBookExportElementType::artwork;
    art.width = 1;
    art.height = 1;
    art.assetId = "a1";
    ComicBookExportElement balloon;
    balloon.id = "balloon";
    balloon.panelId = "panel1";
    balloon.type = ComicBookExportElementType::balloon;
    // The artwork keeps the default order 0, so balloon 1 and caption 2 complete one unbroken
    // sequence over the page.
    balloon.readingOrder = 1;
    balloon.x = 0.1;
    balloon.y = 0.1;
    balloon.width = 0.4;
    balloon.height = 0.2;
    balloon.text = "Who's there?";
    ComicBookExportElement caption;
    caption.id = "caption";
    // No panelId is set, so the caption belongs to the page itself and its frame is measured
    // against the page.
    caption.type = ComicBookExportElementType::caption;
    caption.readingOrder = 2;
    caption.x = 0.25;
    caption.y = 0.7;
    caption.width = 0.5;
    caption.height = 0.2;
    // Thirty characters is the longest text of this kind that the cases show fitting this frame;
    // 31 in the same frame gives the overflow warning.
    caption.text = QString(30, 'c');
    page.elements = {art, balloon, caption};
    document.pages = {page};
    document.assets = {ComicBookExportAsset{"a1", 1500, 2250, QStringLiteral("A harbour at night"), pngBytes()}};
    return document;
}

// Index 0 is the artwork, 1 the balloon and 2 the caption. The cases rely on this order, and the
// reference lets them change the document in place.
ComicBookExportElement &comicElement(ComicBookExportDocument &d, int i) { return d.pages[0].elements[i]; }

constexpr auto E = ComicBookIssueSeverity::error;
constexpr auto W = ComicBookIssueSeverity::warning;
struct Finding { ComicBookIssueSeverity severity; const char *message; };
// The change runs on a fresh document for each case, so cases cannot influence one another.
struct ComicCase { const char *name; std::function<void(ComicBookExportDocument &)> change; QList<Finding> expected; };

// Gives every expected finding the same page, or none when pageId is empty; a test that mixes both
// kinds has to write its list out by hand.
QList<ComicBookIssue> onPage(const QList<Finding> &findings, const std::optional<QString> &pageId)
{
    QList<ComicBookIssue> issues;
    for (const Finding &f : findings)
        issues.append({f.severity, QString::fromLatin1(f.message), pageId});
    return issues;
}

class ComicPreflight : public ::testing::TestWithParam<ComicCase> {};
TEST_P(ComicPreflight, ReportsEachFindingOnItsPage)
{
    ComicBookExportDocument document = cleanComic();
    GetParam().change(document);
    EXPECT_EQ(ComicBookPreflight::run(document), onPage(GetParam().expected, QStringLiteral("p1")));
}
// Limits are inclusive: 0.6 + 0.4 ends on the page edge and passes, 0.6 + 0.41 does not. A NaN
// frame counts as outside, yet a NaN border gives no range finding, so rewriting either comparison
// in its negated form changes results. A missing panel ends the checks for that element, whereas
// missing artwork bytes do not stop the alt text and resolution checks. With a 72 point margin the
// balloon must start at 72 / 504 = 0.143, so x = 0.05 is reported. Halving the crop leaves 750
// pixels over 7 inches, about 107 DPI.
INSTANTIATE_TEST_SUITE_P(Messages, ComicPreflight, ::testing::Values(
    ComicCase{"clean", [](auto &) {}, {}},
    ComicCase{"panel_order_starts_at_one", [](auto &d) { d.pages[0].panels[0].readingOrder = 1; },
              {{E, "Panel reading order must be contiguous."}}},
    ComicCase{"panel_order_repeats", [](auto &d) {
                  // The copy keeps reading order 0, giving 0, 0 instead of 0, 1. The overlap with
                  // the first panel produces no finding of its own.
                  ComicBookExportPanel second = d.pages[0].panels[0];
                  second.id = "panel2";
                  second.width = 0.5;
                  d.pages[0].panels.append(second); }, {{E, "Panel reading order must be contiguous."}}},
    ComicCase{"panel_at_edge_inside", [](auto &d) { d.pages[0].panels[0].x = 0.6; d.pages[0].panels[0].width = 0.4; }, {}},
    ComicCase{"panel_past_edge", [](auto &d) { d.pages[0].panels[0].x = 0.6; d.pages[0].panels[0].width = 0.41; },
              {{E, "Panel is outside the page."}}},
    ComicCase{"panel_nan_frame", [](auto &d) { d.pages[0].panels[0].y = kPreflightNaN; }, {{E, "Panel is outside the page."}}},
    ComicCase{"border_zero", [](auto &d) { d.pages[0].panels[0].borderWidth = 0; }, {{W, "Panel border width is unusual."}}},
    ComicCase{"border_twelve", [](auto &d) { d.pages[0].panels[0].borderWidth = 12; }, {}},
    ComicCase{"border_nan_is_no_range_finding", [](auto &d) { d.pages[0].panels[0].borderWidth = kPreflightNaN; }, {}},
    ComicCase{"gutter_36", [](auto &d) { d.pages[0].panels[0].gutter = 36; }, {}},
    ComicCase{"gutter_36_5", [](auto &d) { d.pages[0].panels[0].gutter = 36.5; }, {{W, "Panel gutter is invalid."}}},
    ComicCase{"gutter_negative", [](auto &d) { d.pages[0].panels[0].gutter = -1; }, {{W, "Panel gutter is invalid."}}},
    ComicCase{"element_order_gap", [](auto &d) { comicElement(d, 2).readingOrder = 3; },
              {{E, "Element reading order must be contiguous."}}},
    ComicCase{"missing_panel_says_only_that", [](auto &d) { comicElement(d, 0).panelId = "gone"; comicElement(d, 0).x = 2; comicElement(d, 0).assetId.reset(); },
              {{E, "Element panel is missing."}}},
    ComicCase{"element_out_of_bounds", [](auto &d) { comicElement(d, 2).x = 0.6; },
              {{W, "Element leaves its owner bounds."}}},
    ComicCase{"element_infinite_width", [](auto &d) { comicElement(d, 1).width = kInf; },
              {{W, "Element leaves its owner bounds."}, {W, "Balloon tail leaves its panel."}}},
    ComicCase{"lettering_outside_safe_area", [](auto &d) { d.safeMarginPt = 72; comicElement(d, 1).x = 0.05; },
              {{W, "Lettering extends outside the print-safe area."}}},
    ComicCase{"artwork_never_checked_against_safe_area", [](auto &d) { d.safeMarginPt = 36; comicElement(d, 1).x = 0.2; comicElement(d, 2).y = 0.6; }, {}},
    ComicCase{"artwork_without_asset_id", [](auto &d) { comicElement(d, 0).assetId.reset(); }, {{E, "Artwork asset is missing."}}},
    ComicCase{"artwork_unknown_asset", [](auto &d) { comicElement(d, 0).assetId = "a2"; }, {{E, "Artwork asset is missing."}}},
    ComicCase{"artwork_corrupt", [](auto &d) { d.assets[0].bytes = QByteArray("\x89PNG not really", 15); },
              {{E, "Artwork source is corrupt or unsupported."}}},
    ComicCase{"later_asset_replaces_earlier", [](auto &d) { d.assets.append(ComicBookExportAsset{"a1", 1500, 2250, QStringLiteral("x"), QByteArray("junk")}); },
              {{E, "Artwork source is corrupt or unsupported."}}},
    ComicCase{"artwork_without_bytes_still_checked", [](auto &d) { d.assets[0].bytes.reset(); d.assets[0].altText = "  "; d.assets[0].pixelWidth = 100; },
              {{E, "Artwork source bytes are unavailable."}, {W, "Artwork needs alt text."}, {W, "Artwork is below 150 DPI."}}},
    ComicCase{"artwork_empty_bytes", [](auto &d) { d.assets[0].bytes = QByteArray(); }, {{E, "Artwork source bytes are unavailable."}}},
    ComicCase{"crop_halves_resolution", [](auto &d) { comicElement(d, 0).cropWidth = 0.5; }, {{W, "Artwork is below 150 DPI."}}},
    ComicCase{"nan_crop_is_whole_image", [](auto &d) { comicElement(d, 0).cropWidth = kPreflightNaN; }, {}},
    ComicCase{"balloon_tail_below_panel", [](auto &d) { comicElement(d, 1).tailY = 5.0; }, {{W, "Balloon tail leaves its panel."}}},
    ComicCase{"caption_31_characters", [](auto &d) { comicElement(d, 2).text = QString(31, 'c'); }, {{W, "Text may overflow its frame."}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ComicPreflightPages, ElementOrderIsOneSequencePerPageAndIssuesNameTheirPage)
{
    ComicBookExportDocument document = cleanComic();
    // A copy, so the first page stays free of findings and the only issue must name p2.
    ComicBookExportPage second = document.pages[0];
    second.id = "p2";
    ComicBookExportPanel right = second.panels[0];
    right.id = "panel2";
    right.readingOrder = 1;
    // Together with the right panel's x and width this splits the page into two halves that meet
    // at 0.5, with panel orders 0 and 1.
    second.panels[0].width = 0.5;
    right.x = 0.5;
    right.width = 0.5;
    second.panels.append(right);
    second.elements[2].panelId = "panel2";
    // The page now reads 0, 1, 0 across its elements; restarting per panel is what triggers the
    // error.
    second.elements[2].readingOrder = 0;   // numbered from 0 in its own panel
    // Full width of the half-page panel equals the 0.5 page width the caption had before, so its
    // 30 characters still fit and no second finding appears.
    second.elements[2].x = 0;
    second.elements[2].width = 1;
    second.elements[2].height = 0.2;
    document.pages.append(second);
    const QList<ComicBookIssue> issues = ComicBookPreflight::run(document);
    const QList<ComicBookIssue> expected{{E, "Element reading order must be contiguous.", QStringLiteral("p2")}};
    EXPECT_EQ(issues, expected);
    // One error is enough to block, while a list holding just a warning is not.
    EXPECT_TRUE(hasBlockingIssue(issues));
    EXPECT_FALSE(hasBlockingIssue({ComicBookIssue{W, "Artwork needs alt text.", QStringLiteral("p2")}}));
    EXPECT_EQ(toString(ComicBookIssueSeverity::warning), "ComicBookIssueSeverity.warning");
}

TEST(EpubPreflight, LanguageTagShapes)
{
    // Blanks around the tag are tolerated, and parts of different lengths may follow the language.
    for (const char *tag : {"en", "en-US", "zh-Hant-TW", "de-CH-1996", "  en-GB "})
        EXPECT_TRUE(isLanguageTagShape(tag)) << tag;
    // The first part needs more than one letter, which also turns down "x-private". An underscore,
    // an empty last part and a nine-letter part such as "abcdefghi" fail as well.
    for (const char *tag : {"e", "x-private", "en_US", "en-", "en-abcdefghi", ""})
        EXPECT_FALSE(isLanguageTagShape(tag)) << tag;
}

class EpubPreflightMessages : public ::testing::TestWithParam<ComicCase> {};
TEST_P(EpubPreflightMessages, AddsDocumentFindingsWithoutAPage)
{
    ComicBookExportDocument document = cleanComic();
    GetParam().change(document);
    // The base document has no layout findings, so everything listed here comes from the document
    // checks and carries no page.
    EXPECT_EQ(ComicBookEpubPreflight::run(document), onPage(GetParam().expected, std::nullopt));
}
// A cover is optional, but once an id is set it must lead to bytes that decode. An id that matches
// no asset gives just the bytes error, whereas a corrupt cover is still checked for alt text, so
// both findings appear.
INSTANTIATE_TEST_SUITE_P(Messages, EpubPreflightMessages, ::testing::Values(
    ComicCase{"clean_without_cover", [](auto &) {}, {}},
    ComicCase{"blank_title", [](auto &d) { d.title = "   "; }, {{E, "Title is required."}}},
    ComicCase{"bad_language", [](auto &d) { d.language = "en_US"; }, {{E, "Language must be a valid BCP 47 tag."}}},
    ComicCase{"no_pages", [](auto &d) { d.pages.clear(); }, {{E, "At least one comic page is required."}}},
    ComicCase{"cover_decodes", [](auto &d) { d.coverAssetId = "a1"; }, {}},
    ComicCase{"cover_names_no_asset", [](auto &d) { d.coverAssetId = "nope"; }, {{E, "Digital cover source bytes are unavailable."}}},
    ComicCase{"cover_without_alt_text", [](auto &d) {
                  // The cover reuses the page artwork's asset. Without clearing the pages, the
                  // missing alt text would be reported for the artwork too; the price is the
                  // additional finding about having no pages.
                  d.pages.clear();
                  d.assets[0].altText.reset();
                  d.coverAssetId = "a1"; }, {{E, "At least one comic page is required."}, {W, "Digital cover needs alt text."}}},
    ComicCase{"corrupt_cover_without_alt_text", [](auto &d) {
                  // A separate asset that no element places, so its broken bytes are reported for
                  // the cover and not as artwork.
                  d.assets.append(ComicBookExportAsset{"cover", 10, 10, std::nullopt, QByteArray("not an image")});
                  d.coverAssetId = "cover"; },
              {{E, "Digital cover source is corrupt or unsupported."}, {W, "Digital cover needs alt text."}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EpubPreflight, LayoutIssuesComeFirstWithTheirPage)
{
    ComicBookExportDocument document = cleanComic();
    document.title.clear();
    document.pages[0].panels[0].borderWidth = 20;
    // The warning precedes the error: issues are ordered by which check found them, not by
    // severity.
    const QList<ComicBookIssue> expected{{W, "Panel border width is unusual.", QStringLiteral("p1")},
                                         {E, "Title is required.", std::nullopt}};
    EXPECT_EQ(ComicBookEpubPreflight::run(document), expected);
}

// A picture book on a 612 × 612 point trim: two spreads, the first with two pages.
struct PictureBook
{
    protocol::PictureBookDocument document;
    QList<protocol::PictureBookSpread> spreads;
    // Image data and asset records are separate maps joined by asset id, so a case can remove or
    // damage one and leave the other intact.
    QHash<QString, QByteArray> bytes;
    QHash<QString, protocol::IllustrationAsset> assets;

    protocol::PictureBookPageElement &add(int spread, int page, const QString &type, const QString &geometry, const QString &payload = "{}")
    {
        // Both the page list and the element list are optional and are dereferenced without a
        // check, so the spread and page must already have them, as those from preflightPictureBook
        // do.
        auto &elements = *(*spreads[spread].pages)[page].elements;
        protocol::PictureBookPageElement e;
        e.type = type;
        // The next free position, so elements sort in the order they were added.
        e.sortOrder = qint64(elements.size());
        e.geometryJson = geometry;
        e.payloadJson = payload;
        elements.push_back(e);
        return elements.back();
    }
    QList<PictureBookPreflightIssue> run() const { return PictureBookPdfGenerator::preflight(bytes, assets, document, spreads); }
};

PictureBook preflightPictureBook()
{
    PictureBook book;
    book.document.trimWidthPt = 612;
    book.document.trimHeightPt = 612;
    for (int s = 0; s < 2; ++s) {
        protocol::PictureBookSpread spread;
        // spreads[0] gets 1 and spreads[1] gets 0, which puts the second one first after sorting.
        spread.sortOrder = 1 - s;   // stored out of order: the sort decides
        protocol::RecordList<protocol::PictureBookPage> pages;
        // The spread at index 1 gets two pages and the other gets one, three in all.
        for (int p = 0; p < (s == 1 ? 2 : 1); ++p) {
            protocol::PictureBookPage page;
            page.sortOrder = p;
            // An empty list rather than an unset one, because add() writes straight into it.
            page.elements = protocol::RecordList<protocol::PictureBookPageElement>();
            pages.push_back(page);
        }
        spread.pages = pages;
        book.spreads.append(spread);
    }
    protocol::IllustrationAsset asset;
    // Messages about the image quote this file name, so changing it means changing the expected
    // texts.
    asset.originalFileName = "fox.png";
    asset.mimeType = "image/png";
    // On the 612 / 72 = 8.5 inch trim, an image at full width comes to 1500 / 8.5 = 176 DPI, which
    // the cases expect to be reported as low.
    asset.pixelWidth = 1500;
    asset.pixelHeight = 1500;
    asset.altText = "A fox in the snow";
    book.assets.insert("fox", asset);
    book.bytes.insert("fox", pngBytes());
    return book;
}

struct PictureCase { const char *name; std::function<void(PictureBook &)> setUp; QStringList expected; };
// Joins code, message and blocking flag into one line per issue, so a failed comparison is
// readable. Spread, page and element id are left out here and are checked in the test of places.
QStringList describeIssues(const QList<PictureBookPreflightIssue> &issues)
{
    QStringList out;
    for (const PictureBookPreflightIssue &i : issues)
        out << QStringLiteral("%1|%2|%3").arg(i.code, i.message, i.blocking ? "blocking" : "info");
    return out;
}

const QString kFoxPayload = R"({"assetId":"fox","sourceRef":{"x":1}})";
// The height is halved on purpose: 1500 / 4.25 gives 353 DPI vertically, so the reported 176 shows
// that the lower of the two directions counts.
const QString kFullWidthHalfHeight = R"({"x":0,"y":0,"width":1,"height":0.5})";

class PicturePreflight : public ::testing::TestWithParam<PictureCase> {};
TEST_P(PicturePreflight, GivesEachCodeAndMessage)
{
    PictureBook book = preflightPictureBook();
    GetParam().setUp(book);
    EXPECT_EQ(describeIssues(book.run()), GetParam().expected);
}
// Only missing and corrupt images block; the rest is informational. Either one ends the checks for
// that image, since no resolution finding follows although 176 DPI would earn one. The media type
// and the bytes must both pass: a GIF type is refused even over PNG bytes. A margin of 153 points
// is 153 / 612 = 0.25, so text from 0.25 to 0.75 just fits. The half crop counts 750 pixels, 750 /
// 8.5 = 88 DPI, even though 0.9 + 0.5 runs past the image. Zero width skips the resolution, which
// would divide by it.
INSTANTIATE_TEST_SUITE_P(Codes, PicturePreflight, ::testing::Values(
    PictureCase{"edge_is_valid", [](auto &b) { b.add(0, 0, "shape", R"({"x":0.5,"y":0,"width":0.5,"height":1})"); }, {}},
    PictureCase{"past_edge", [](auto &b) { b.add(0, 0, "shape", R"({"x":0.5,"y":0,"width":0.51,"height":1})"); },
                {"invalid_geometry|An element extends beyond the printable page.|info"}},
    PictureCase{"missing_width", [](auto &b) { b.add(0, 0, "shape", R"({"x":0.5,"y":0,"height":1})"); },
                {"invalid_geometry|An element extends beyond the printable page.|info"}},
    PictureCase{"not_json_geometry", [](auto &b) { b.add(0, 0, "shape", "nonsense"); },
                {"invalid_geometry|An element extends beyond the printable page.|info"}},
    PictureCase{"huge_number_geometry", [](auto &b) { b.add(0, 0, "image", R"({"x":0,"y":0,"width":1e999,"height":1})", kFoxPayload); },
                {"invalid_geometry|An element extends beyond the printable page.|info"}},
    PictureCase{"text_on_safe_margins", [](auto &b) { b.document.safeMarginPt = 153; b.add(0, 0, "text", R"({"x":0.25,"y":0.25,"width":0.5,"height":0.5})"); }, {}},
    PictureCase{"text_past_safe_margin", [](auto &b) { b.document.safeMarginPt = 153; b.add(0, 0, "text", R"({"x":0.2,"y":0.25,"width":0.5,"height":0.5})"); },
                {"text_outside_safe_area|Text extends outside the configured safe area.|info"}},
    PictureCase{"text_leaving_page", [](auto &b) { b.add(0, 0, "text", R"({"x":0.8,"y":0,"width":0.5,"height":0.5})"); },
                {"invalid_geometry|An element extends beyond the printable page.|info",
                 "text_outside_safe_area|Text extends outside the configured safe area.|info"}},
    PictureCase{"bytes_missing", [](auto &b) { b.bytes.clear(); b.add(0, 0, "image", kFullWidthHalfHeight, kFoxPayload); },
                {"missing_asset|The placed illustration is unavailable.|blocking"}},
    PictureCase{"no_asset_id", [](auto &b) { b.add(0, 0, "image", kFullWidthHalfHeight, "[]"); },
                {"missing_asset|The placed illustration is unavailable.|blocking"}},
    PictureCase{"gif_media_type", [](auto &b) { b.assets["fox"].mimeType = "image/gif"; b.add(0, 0, "image", kFullWidthHalfHeight, kFoxPayload); },
                {"corrupt_asset|fox.png is corrupt or unsupported.|blocking"}},
    PictureCase{"undecodable", [](auto &b) { b.bytes["fox"] = "GIF89a junk"; b.add(0, 0, "image", kFullWidthHalfHeight, kFoxPayload); },
                {"corrupt_asset|fox.png is corrupt or unsupported.|blocking"}},
    PictureCase{"blank_alt_text_and_low_resolution", [](auto &b) { b.assets["fox"].altText = "   "; b.add(0, 0, "image", kFullWidthHalfHeight, kFoxPayload); },
                {"missing_alt_text|fox.png has no alt text.|info", "low_resolution|fox.png is 176 DPI at this size.|info"}},
    PictureCase{"cropped_half", [](auto &b) { b.add(0, 0, "image", kFullWidthHalfHeight, R"({"assetId":"fox","crop":{"x":0.9,"width":0.5}})"); },
                {"low_resolution|fox.png is 88 DPI at this size.|info"}},
    PictureCase{"sharp_enough", [](auto &b) { b.add(0, 0, "image", R"({"x":0,"y":0,"width":0.3,"height":0.3})", kFoxPayload); }, {}},
    PictureCase{"zero_size_skips_resolution", [](auto &b) { b.add(0, 0, "image", R"({"x":0,"y":0,"width":0,"height":0.3})", kFoxPayload); },
                {"invalid_geometry|An element extends beyond the printable page.|info"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PicturePreflightPlaces, IndicesCountSortedSpreadsAndPagesAcrossTheBook)
{
    PictureBook book = preflightPictureBook();
    // spreads[1] sorts first and holds two pages; spreads[0] sorts second.
    const QString outside = R"({"x":0.9,"y":0,"width":0.5,"height":1})";
    // The id is taken at once rather than keeping the reference, as the next call adds another
    // element.
    const protocol::Uuid first = book.add(1, 1, "shape", outside).id;
    const protocol::Uuid second = book.add(0, 0, "shape", outside).id;
    // Its pages stay unset, so the run must also cope with a spread that has no page list.
    protocol::PictureBookSpread empty;
    empty.sortOrder = 0;   // ties with the two-page spread and keeps its place after it
    book.spreads.append(empty);
    const QList<PictureBookPreflightIssue> issues = book.run();
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(issues.size(), 2);
    EXPECT_EQ(issues[0].spreadIndex, 0);
    EXPECT_EQ(issues[0].pageIndex, 1);
    EXPECT_EQ(issues[0].elementId, first.toString());
    // The empty spread takes index 1, moving this one to 2. The page index runs on through the
    // book: the first spread holds pages 0 and 1, the empty one adds none, so this page is 2.
    EXPECT_EQ(issues[1].spreadIndex, 2);
    EXPECT_EQ(issues[1].pageIndex, 2);
    EXPECT_EQ(issues[1].elementId, second.toString());
}

} // namespace
} // namespace brevadine::exporter
