// tests/export/picture_book_epub_test.cpp: the picture-book EPUB writer: the conversion of the
// studio's records into the export document, its document findings, the EPUB and preview it
// hands on (epubcheck on a converted book), and the alternative-text audit.
#include "export/errors.h"
#include "export/fixed_layout/picture_book_accessibility_audit.h"
#include "export/fixed_layout/picture_book_epub_generator.h"
#include "tests/export/comic_epub_fixture.h"
#include "tests/export/zip_reading.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/file_checks.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace brevadine::exporter {
namespace {

using comic_epub_fixture::encoded;
using Type = ComicBookExportElementType;

// Tests the picture-book EPUB writer on a small book held in memory: its conversion into the comic
// export document, its findings, the finished package, the preview and the alternative-text audit.
// pictureBook() builds a three-page book that passes the checks, and the tests and table rows
// change their own copy before handing its four parts to the code under test. Two stages can
// refuse a book, the picture-book checks first and the comic writer's checks on the converted
// document after them, and the tests tell the two apart by their messages.
protocol::Uuid uuid(const char *text) { return protocol::Uuid(QUuid(QString::fromLatin1(text))); }

// Two spreads stored out of order; the later one holds two pages, also out of order.
struct PictureBook
{
    protocol::PictureBookDocument document;
    QList<protocol::PictureBookSpread> spreads;
    // Image bytes and asset records are both keyed by asset id. A record without an entry here
    // stands for an image that was not fetched.
    QHash<QString, QByteArray> bytes;
    QHash<QString, protocol::IllustrationAsset> assets;

    // The indices are places in storage, not in the book: spread 1, page 0 is the page read first.
    // Both the pages and the elements have to be set already, since they are dereferenced without
    // a check. The tests finish with each returned reference before the next add, so nothing
    // depends on whether the growing list moves its elements.
    protocol::PictureBookPageElement &add(int spread, int page, const char *type, const QString &geometry, const QString &payload)
    {
        auto &elements = *(*spreads[spread].pages)[page].elements;
        protocol::PictureBookPageElement element;
        element.type = QString::fromLatin1(type);
        // Counts the elements already there, so successive calls give 0, 1, 2 and a reading order
        // without gaps unless the caller changes it.
        element.sortOrder = qint64(elements.size());
        element.geometryJson = geometry;
        element.payloadJson = payload;
        elements.push_back(element);
        return elements.back();
    }
    // An absent image leaves no entry in bytes, while an empty one is stored as an entry of length
    // 0; the cover cases use both. Adding an id again without an image replaces its record but
    // leaves earlier bytes in place.
    void addAsset(const QString &id, const std::optional<QString> &altText, std::optional<QByteArray> image)
    {
        protocol::IllustrationAsset asset;
        asset.originalFileName = id + QStringLiteral(".png");
        asset.mimeType = QStringLiteral("image/png");
        // The recorded size is the same for every asset, whatever the image measures: a cover
        // encoded at 40 by 40 is still recorded as 2400 by 2400.
        asset.pixelWidth = 2400;
        asset.pixelHeight = 2400;
        asset.altText = altText;
        assets.insert(id, asset);
        if (image)
            bytes.insert(id, *image);
    }
    [[nodiscard]] QList<PictureBookPreflightIssue> preflight() const
    {
        return PictureBookEpubGenerator::preflight(bytes, assets, document, spreads);
    }
    // Runs the conversion on its own, without the refusal that generate and previewHtml apply, so
    // a book with damaged elements can be looked at too.
    [[nodiscard]] ComicBookExportDocument converted() const
    {
        return PictureBookEpubGenerator::_toExportDocument(bytes, assets, document, spreads);
    }
};

// This box ends at y 0.5 and kLower starts at 0.6, so the picture and the text of a page do not
// overlap.
const QString kHalf = QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.8,"height":0.4})");
const QString kLower = QStringLiteral(R"({"x":0.1,"y":0.6,"width":0.8,"height":0.3})");

PictureBook pictureBook()
{
    PictureBook book;
    book.document.id = uuid("3f2b8c1d-4e5a-4b6c-8d7e-9f0a1b2c3d4e");
    book.document.title = QStringLiteral("The Lantern Fox");
    book.document.creator = QStringLiteral("Mo Willowby");
    // 576 points are 8 inches, so the 2400 pixels of the fox would come to 300 per inch across the
    // full page.
    book.document.trimWidthPt = 576;
    book.document.trimHeightPt = 576;
    book.document.safeMarginPt = 18;
    for (int s = 0; s < 2; ++s) {
        protocol::PictureBookSpread spread;
        // The spread stored first gets order 1 and the second gets 0, so storage order and book
        // order differ on purpose.
        spread.sortOrder = 1 - s;
        protocol::RecordList<protocol::PictureBookPage> pages;
        for (int p = 0; p < (s == 0 ? 2 : 1); ++p) {
            protocol::PictureBookPage page;
            // The last digits tell the pages apart. Storage holds 2 and 3 in the first spread and
            // 1 in the second. The later page of a spread gets the lower order, so the book reads
            // 1, 3, 2.
            page.id = uuid(s == 0 ? (p == 0 ? "00000000-0000-4000-8000-000000000002" : "00000000-0000-4000-8000-000000000003")
                                  : "00000000-0000-4000-8000-000000000001");
            page.sortOrder = 1 - p;
            page.backgroundColor = QStringLiteral("#FDF6E3");
            // Set to an empty list rather than left absent, because add() dereferences it.
            page.elements = protocol::RecordList<protocol::PictureBookPageElement>();
            pages.push_back(page);
        }
        spread.pages = pages;
        book.spreads.append(spread);
    }
    // A single asset serves all three pages, so a change to its record or bytes shows up three
    // times in the findings.
    book.addAsset(QStringLiteral("fox"), QStringLiteral("A fox holding a lantern"), encoded(2400, 2400, "PNG"));
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < (s == 0 ? 2 : 1); ++p) {
            book.add(s, p, "image", kHalf, QStringLiteral(R"({"assetId":"fox"})"));
            // The delta is a JSON text inside a JSON string, so its quotes and breaks are escaped
            // twice: \\n becomes \n in the payload's string and a line break once the delta itself
            // is parsed.
            book.add(s, p, "text", kLower, QStringLiteral(R"({"delta":"[{\"insert\":\"Night fell.\\n\"}]"})"));
        }
    return book;
}

// Puts each finding on one line as code, message, severity, spread and page, so that whole lists
// compare at once. Findings about the document as a whole have -1 for both indices.
QStringList describe(const QList<PictureBookPreflightIssue> &issues)
{
    QStringList out;
    for (const PictureBookPreflightIssue &issue : issues)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(issue.code, issue.message, issue.blocking ? QStringLiteral("blocking") : QStringLiteral("info"))
                   .arg(issue.spreadIndex)
                   .arg(issue.pageIndex);
    return out;
}

TEST(PictureBookConversion, PutsPagesInBookOrderAndMapsTheirElements)
{
    PictureBook book = pictureBook();
    book.document.language = QStringLiteral("fr");
    book.document.isbn = QStringLiteral("978-0-00-000000-2");
    book.document.coverAssetId = uuid("aaaaaaaa-0000-4000-8000-000000000000");
    book.document.publicationDate = protocol::Timestamp::parse(u"2025-06-01T10:00:00Z");
    // The page is emptied and refilled with the orders 0, 7, 2 and 5. By order that is the shape,
    // the image, the damaged text and the full text, and with the shape dropped the converted list
    // holds the last three.
    auto &first = *(*book.spreads[1].pages)[0].elements;   // the page that comes first in the book
    first.clear();
    protocol::PictureBookPageElement &shape = book.add(1, 0, "shape", kHalf, QStringLiteral("{}"));
    shape.sortOrder = 0;
    // The payload says right and its style says center; the converted element is expected to say
    // right. The font size and the bold flag, in contrast, come from the style.
    protocol::PictureBookPageElement &text = book.add(1, 0, "text", kLower,
        QStringLiteral(R"({"delta":"[{\"insert\":\"Hello \"},{\"insert\":{\"image\":\"x.png\"}},{\"insert\":\"fox\\n\"}]",)"
                       R"("alignment":"right","color":"#112233","style":{"fontSize":24,"bold":true,"italic":false,"alignment":"center"},)"
                       R"("sourceRef":{"start":1}})"));
    text.sortOrder = 7;
    protocol::PictureBookPageElement &image = book.add(1, 0, "image",
        QStringLiteral(R"({"x":0.25,"y":0.5,"width":0.5,"height":0.25,"rotationDegrees":-3})"),
        QStringLiteral(R"({"assetId":"fox","crop":{"x":0.1,"y":0.2,"width":0.5,"height":0.6},"style":{"alignment":"right"}})"));
    image.sortOrder = 2;
    // The geometry is no JSON and the payload is a list instead of a map. The element must still
    // come through, with a box of zeros, no text, size 18 and a full crop of 1 by 1.
    protocol::PictureBookPageElement &damaged = book.add(1, 0, "text", QStringLiteral("not json"), QStringLiteral("[1,2]"));
    damaged.sortOrder = 5;
    book.addAsset(QStringLiteral("owl"), std::nullopt, std::nullopt);   // a record whose image was not fetched

    const ComicBookExportDocument converted = book.converted();
    EXPECT_EQ(converted.id, QStringLiteral("3f2b8c1d-4e5a-4b6c-8d7e-9f0a1b2c3d4e"));
    EXPECT_EQ(converted.language, QStringLiteral("fr"));
    EXPECT_EQ(converted.creator, QStringLiteral("Mo Willowby"));
    EXPECT_EQ(converted.isbn, QStringLiteral("978-0-00-000000-2"));
    EXPECT_EQ(converted.coverAssetId, QStringLiteral("aaaaaaaa-0000-4000-8000-000000000000"));
    EXPECT_EQ(converted.publicationDate, QDateTime(QDate(2025, 6, 1), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(converted.accessibilitySummary,
              QStringLiteral("Fixed-layout picture book with ordered text and alternative text for meaningful illustrations."));
    EXPECT_EQ(converted.readingDirection, QStringLiteral("leftToRight"));
    EXPECT_EQ(converted.safeMarginPt, 18);

    QStringList pages;
    for (const ComicBookExportPage &page : converted.pages) {
        // One digit is enough to name the page, as the ids made in pictureBook() differ in it.
        pages << page.id.right(1);
        EXPECT_TRUE(page.panels.isEmpty());
        EXPECT_EQ(page.backgroundColor, QStringLiteral("#FDF6E3"));
    }
    EXPECT_EQ(pages, (QStringList{"1", "3", "2"}));   // spread by spread, each page by its sort order

    const QList<ComicBookExportElement> &elements = converted.pages[0].elements;
    ASSERT_EQ(elements.size(), 3);   // the shape is left out
    const ComicBookExportElement &art = elements[0];
    EXPECT_EQ(art.type, Type::artwork);
    // The stored order is carried over as it is, gaps included: 2 stays 2 although this is the
    // first element left on the page. The comic checks see such gaps, as the export test with
    // orders 0 and 5 shows.
    EXPECT_EQ(std::tuple(art.sortOrder, art.readingOrder), std::tuple(2, 2));
    EXPECT_EQ(std::tuple(art.x, art.y, art.width, art.height, art.rotationDegrees), std::tuple(0.25, 0.5, 0.5, 0.25, -3.0));
    EXPECT_EQ(art.assetId, QStringLiteral("fox"));
    EXPECT_EQ(std::tuple(art.cropX, art.cropY, art.cropWidth, art.cropHeight), std::tuple(0.1, 0.2, 0.5, 0.6));
    EXPECT_EQ(art.alignment, QStringLiteral("left"));   // alignment sits in the payload, not its style
    EXPECT_EQ(art.text, QString());
    const ComicBookExportElement &broken = elements[1];
    EXPECT_EQ(broken.type, Type::text);
    EXPECT_EQ(std::tuple(broken.x, broken.y, broken.width, broken.height), std::tuple(0.0, 0.0, 0.0, 0.0));
    EXPECT_EQ(broken.text, QString());
    EXPECT_EQ(std::tuple(broken.fontSize, broken.cropWidth, broken.cropHeight), std::tuple(18.0, 1.0, 1.0));
    const ComicBookExportElement &words = elements[2];
    EXPECT_EQ(words.text, QStringLiteral("Hello fox"));
    EXPECT_EQ(std::tuple(words.sortOrder, words.readingOrder), std::tuple(7, 7));
    EXPECT_EQ(words.alignment, QStringLiteral("right"));
    EXPECT_EQ(words.color, QStringLiteral("#112233"));
    EXPECT_EQ(std::tuple(words.fontSize, words.bold, words.italic), std::tuple(24.0, true, false));
    // The stored text names none of these four, so they are the values the conversion leaves on a
    // text element.
    EXPECT_EQ(std::tuple(words.shape, words.fill, words.outline, words.outlineWidth),
              std::tuple(QStringLiteral("speech"), QStringLiteral("#FFFFFF"), QStringLiteral("#000000"), 1.5));
    EXPECT_FALSE(words.panelId || words.tailX || words.tailY);

    // The records come out of a hash, which has no order of its own, so this also holds the
    // conversion to a fixed order, with fox before owl.
    ASSERT_EQ(converted.assets.size(), 2);
    EXPECT_EQ(converted.assets[0].id, QStringLiteral("fox"));
    EXPECT_EQ(std::tuple(converted.assets[0].pixelWidth, converted.assets[0].pixelHeight), std::tuple(2400, 2400));
    EXPECT_EQ(converted.assets[0].altText, QStringLiteral("A fox holding a lantern"));
    EXPECT_EQ(converted.assets[1].id, QStringLiteral("owl"));
    EXPECT_FALSE(converted.assets[1].bytes);
}

TEST(PictureBookConversion, ReadsTheTextOfADelta)
{
    // Inserted strings are joined and the white space at the end is cut, while the blank inside
    // "Once upon" stays. Embeds, retains and entries that are no maps are skipped. Text that is
    // not a JSON list comes back unchanged, even when it is valid JSON of another kind.
    const std::vector<std::pair<QString, QString>> cases{
        {R"([{"insert":"Once "},{"insert":{"image":"a.png"}},{"insert":"upon\n"}])", "Once upon"},
        {R"([{"insert":"Tabs\t \n\n"}])", "Tabs"},
        {R"([1,"text",{"retain":3},{"insert":"kept"}])", "kept"},
        {"[]", ""},
        {"Just words, not JSON", "Just words, not JSON"},
        {R"({"insert":"an object, not a list"})", R"({"insert":"an object, not a list"})"},
    };
    for (const auto &[delta, text] : cases)
        EXPECT_EQ(PictureBookEpubGenerator::_plainDelta(delta), text) << delta.toStdString();
}

struct FindingCase
{
    const char *name;
    // Gets a fresh book for each case and changes it in place.
    std::function<void(PictureBook &)> setUp;
    QStringList expected;   // the document findings, after the picture-book checks
};

class PictureBookDocumentFindings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(PictureBookDocumentFindings, FollowThePictureBookChecks)
{
    PictureBook book = pictureBook();
    GetParam().setUp(book);
    QStringList found = describe(book.preflight());
    // The PDF generator's checks run on the same book to learn which findings belong to them. The
    // EPUB preflight has to begin with exactly those, and the table lists just what follows.
    const QStringList ownChecks = describe(PictureBookPdfGenerator::preflight(book.bytes, book.assets, book.document, book.spreads));
    // Stops the test on a difference, since the rest of the list is cut off by the length of this
    // part and would mean nothing.
    ASSERT_EQ(found.mid(0, ownChecks.size()), ownChecks);
    EXPECT_EQ(found.mid(ownChecks.size()), GetParam().expected);
}

// Has to spell the same id as chooseCover sets on the document, in lower case and without braces,
// because the cover's bytes and record are looked up by this text.
const QString kCoverId = QStringLiteral("cccccccc-0000-4000-8000-000000000000");
void chooseCover(PictureBook &book, const std::optional<QString> &altText, std::optional<QByteArray> bytes)
{
    book.document.coverAssetId = uuid("cccccccc-0000-4000-8000-000000000000");
    book.addAsset(kCoverId, altText, std::move(bytes));
}

// A cover without usable bytes gives one finding, and its alternative text is not asked for:
// cover_not_fetched has neither and reports just the bytes. Once there are bytes, even corrupt
// ones, a missing or blank text is reported as well, but as information that does not block.
INSTANTIATE_TEST_SUITE_P(Cases, PictureBookDocumentFindings, ::testing::Values(
    FindingCase{"clean_without_cover", [](PictureBook &) {}, {}},
    FindingCase{"title_of_spaces", [](PictureBook &b) { b.document.title = "   "; },
                {"missing_title|Title is required.|blocking|-1|-1"}},
    FindingCase{"spreads_without_pages", [](PictureBook &b) {
                    // One spread has an empty page list and the other has none at all; both have
                    // to count as no pages.
                    b.spreads[0].pages = protocol::RecordList<protocol::PictureBookPage>();
                    b.spreads[1].pages.reset();
                }, {"empty_document|At least one picture-book page is required.|blocking|-1|-1"}},
    FindingCase{"cover_without_record", [](PictureBook &b) {
                    // Sets the id alone, so neither a record nor bytes exist for it.
                    b.document.coverAssetId = uuid("cccccccc-0000-4000-8000-000000000000");
                }, {"missing_cover_asset|Digital cover source bytes are unavailable.|blocking|-1|-1"}},
    FindingCase{"cover_not_fetched", [](PictureBook &b) { chooseCover(b, std::nullopt, std::nullopt); },
                {"missing_cover_asset|Digital cover source bytes are unavailable.|blocking|-1|-1"}},
    FindingCase{"cover_empty", [](PictureBook &b) { chooseCover(b, QStringLiteral("Cover"), QByteArray()); },
                {"missing_cover_asset|Digital cover source bytes are unavailable.|blocking|-1|-1"}},
    FindingCase{"cover_corrupt_without_alt_text", [](PictureBook &b) { chooseCover(b, QStringLiteral("  "), QByteArray("\x89PNG but not")); },
                {"corrupt_cover_asset|Digital cover source is corrupt or unsupported.|blocking|-1|-1",
                 "missing_cover_alt_text|Digital cover needs alt text.|info|-1|-1"}},
    FindingCase{"cover_without_alt_text", [](PictureBook &b) { chooseCover(b, std::nullopt, encoded(40, 40, "JPEG")); },
                {"missing_cover_alt_text|Digital cover needs alt text.|info|-1|-1"}},
    FindingCase{"cover_clean", [](PictureBook &b) { chooseCover(b, QStringLiteral("The fox"), encoded(40, 40, "PNG")); }, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Work that ends without an error is a failure too. An exception of another type is not caught
// here and fails the test through the framework.
void expectPictureBookStateError(const std::function<void()> &work, const char *message)
{
    try {
        work();
        ADD_FAILURE() << "no error; expected " << message;
    } catch (const StateError &error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(message));
    }
}

QByteArray epubOf(const PictureBook &book)
{
    FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    PictureBookEpubGenerator generator(loader);
    // The result is worked out before the loader and the generator are destroyed, so both are
    // there for as long as finish needs them.
    return protocol::testing::finish(generator.generate(book.bytes, book.assets, book.document, book.spreads));
}

TEST(PictureBookEpub, RefusesWhatEitherPreflightBlocks)
{
    PictureBook untitled = pictureBook();
    untitled.document.title = QStringLiteral(" ");
    // A blank title is stopped by the first stage, hence the message that begins with
    // "Picture-book".
    expectPictureBookStateError([&] { epubOf(untitled); }, "Picture-book EPUB export has blocking preflight issues.");
    expectPictureBookStateError([&] { PictureBookEpubGenerator::previewHtml(untitled.bytes, untitled.assets, untitled.document, untitled.spreads); },
                     "Picture-book EPUB preview has blocking preflight issues.");

    PictureBook badLanguage = pictureBook();
    badLanguage.document.language = QStringLiteral("en_US");   // not checked by the picture-book preflight
    // Shows that the first stage lets this language through, so the "Comic" messages below must
    // come from the second stage.
    EXPECT_FALSE(std::ranges::any_of(badLanguage.preflight(), &PictureBookPreflightIssue::blocking));
    expectPictureBookStateError([&] { epubOf(badLanguage); }, "Comic EPUB export has blocking preflight issues.");
    expectPictureBookStateError([&] { PictureBookEpubGenerator::previewHtml(badLanguage.bytes, badLanguage.assets, badLanguage.document, badLanguage.spreads); },
                     "Comic EPUB preview has blocking preflight issues.");

    PictureBook gap = pictureBook();
    (*(*gap.spreads[1].pages)[0].elements)[1].sortOrder = 5;   // 0, 5: the reading order has a gap
    // The first stage does not refuse this book either; the gap is caught once the document is
    // converted.
    expectPictureBookStateError([&] { epubOf(gap); }, "Comic EPUB export has blocking preflight issues.");
}

TEST(PictureBookEpub, AConvertedBookPassesEpubcheck)
{
    PictureBook book = pictureBook();
    chooseCover(book, QStringLiteral("The fox and the lantern"), encoded(576, 576, "JPEG"));
    // A record without bytes that no page uses must neither stop the export nor end up in the
    // package.
    book.addAsset(QStringLiteral("unused-unfetched"), std::nullopt, std::nullopt);
    const QByteArray epub = epubOf(book);
    QStringList names;
    QString package;
    for (const testing_zip::ReadEntry &entry : testing_zip::readZip(epub)) {
        names << entry.name;
        if (entry.name == u"EPUB/package.opf")
            package = QString::fromUtf8(entry.content);
    }
    EXPECT_TRUE(names.contains(QStringLiteral("EPUB/pages/page-0003.xhtml")));
    EXPECT_TRUE(names.contains(QStringLiteral("EPUB/cover.xhtml")));
    EXPECT_FALSE(names.join(u' ').contains(QStringLiteral("unused")));   // no bytes: not in the package
    EXPECT_TRUE(package.contains(QStringLiteral("Fixed-layout picture book with ordered text and alternative text for meaningful illustrations.")));
    EXPECT_TRUE(package.contains(QStringLiteral(">alternativeText</meta>")));
    // The single first page stands alone; the two-page spread takes both sides of a two-page reader.
    EXPECT_TRUE(package.contains(QStringLiteral("<itemref idref=\"page-0001\" />"))) << package.toStdString();
    // The second spread holds pages 2 and 3 of the book, so the pair starts on the left and ends
    // on the right.
    EXPECT_TRUE(package.contains(QStringLiteral("<itemref idref=\"page-0002\" properties=\"page-spread-left\" />")));
    EXPECT_TRUE(package.contains(QStringLiteral("<itemref idref=\"page-0003\" properties=\"page-spread-right\" />")));

    // Comes after the checks on the package, so those still count on a machine without the tool;
    // only the outside check is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("epubcheck")).isEmpty())
        GTEST_SKIP() << "epubcheck is not installed (scripts/setup installs it)";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("picture-book.epub")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(epub);
    // Closing writes out what is still buffered, so the checker reads the whole file.
    file.close();
    EXPECT_EQ(file_checks::bookFileComplaints(QStringLiteral("epub"), file.fileName()), QString());
}

// A book exported past "Artwork needs alt text." does not claim alternative text for its pictures.
TEST(PictureBookEpub, DeclaresAlternativeTextOnlyWhenEveryPictureHasIt)
{
    PictureBook book = pictureBook();
    // Blanks count as no alternative text. The finding does not block, so the export below still
    // goes through.
    book.assets[QStringLiteral("fox")].altText = QStringLiteral("  ");
    QString package;
    for (const testing_zip::ReadEntry &entry : testing_zip::readZip(epubOf(book)))
        if (entry.name == u"EPUB/package.opf")
            package = QString::fromUtf8(entry.content);
    // Without this the two checks for absent text would pass on a package that was not found.
    ASSERT_FALSE(package.isEmpty());
    EXPECT_FALSE(package.contains(QStringLiteral("alternativeText"))) << package.toStdString();
    EXPECT_FALSE(package.contains(QStringLiteral("alternative text for meaningful")));
    // The other accessibility claim must stay, so that losing the alternative text does not take
    // the whole statement with it.
    EXPECT_TRUE(package.contains(QStringLiteral(">readingOrder</meta>")));
}

TEST(PictureBookEpub, PreviewShowsTheBookInline)
{
    PictureBook book = pictureBook();
    const QString html = PictureBookEpubGenerator::previewHtml(book.bytes, book.assets, book.document, book.spreads);
    // The closing nav tag right after the third link shows that the list of pages ends there.
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"#preview-page-3\" aria-label=\"Show page 3\">3</a></nav>")));
    EXPECT_FALSE(html.contains(QStringLiteral("#preview-cover")));
    // The fox is one asset but is written into each of the three pages that show it.
    EXPECT_EQ(html.count(QStringLiteral("<image href=\"data:image/png;base64,")), 3);
    EXPECT_EQ(html.count(QStringLiteral(">Night fell.</p>")), 3);
}

// The two counts are kept apart because the audit reports pictures on pages and the cover
// separately.
struct AuditCase
{
    const char *name;
    std::function<void(PictureBook &)> setUp;
    int missingAltText;
    int missingCoverAltText;
    QStringList where;   // code, spread index and page index of each kept finding
};

class PictureBookAudit : public ::testing::TestWithParam<AuditCase> {};

TEST_P(PictureBookAudit, KeepsOnlyTheAlternativeTextFindings)
{
    PictureBook book = pictureBook();
    GetParam().setUp(book);
    const PictureBookAccessibilityAuditResult result = PictureBookAccessibilityAudit::run(book.bytes, book.assets, book.document, book.spreads);
    EXPECT_EQ(result.missingAltTextCount(), GetParam().missingAltText);
    EXPECT_EQ(result.missingCoverAltTextCount(), GetParam().missingCoverAltText);
    QStringList where;
    for (const PictureBookPreflightIssue &issue : result.issues())
        where << QStringLiteral("%1@%2/%3%4").arg(issue.code).arg(issue.spreadIndex).arg(issue.pageIndex)
                     .arg(issue.elementId ? QStringLiteral("+element") : QString());
    EXPECT_EQ(where, GetParam().where);
}

// A picture is counted once for each place it is shown, so one asset without a text gives 3. The
// spread index follows book order, and the page index runs on through the whole book: the second
// spread has pages 1 and 2, not 0 and 1.
INSTANTIATE_TEST_SUITE_P(Books, PictureBookAudit, ::testing::Values(
    AuditCase{"everything_described", [](PictureBook &b) { chooseCover(b, QStringLiteral("Cover"), encoded(40, 40, "PNG")); }, 0, 0, {}},
    AuditCase{"one_asset_on_three_pages", [](PictureBook &b) { b.assets[QStringLiteral("fox")].altText = QStringLiteral("   "); }, 3, 0,
              {"missing_alt_text@0/0+element", "missing_alt_text@1/1+element", "missing_alt_text@1/2+element"}},
    AuditCase{"unavailable_and_unreadable_are_not_counted", [](PictureBook &b) {
                  // The text is missing as well, yet nothing is counted, because the bytes cannot
                  // be read as an image.
                  b.assets[QStringLiteral("fox")].altText.reset();
                  b.bytes[QStringLiteral("fox")] = QByteArray("not an image");
                  b.document.title.clear();   // other findings, blocking or not, are dropped
              }, 0, 0, {}},
    AuditCase{"cover_of_spaces", [](PictureBook &b) { chooseCover(b, QStringLiteral(" \t "), encoded(40, 40, "PNG")); }, 0, 1,
              {"missing_cover_alt_text@-1/-1"}},
    AuditCase{"pages_and_cover", [](PictureBook &b) {
                  // Three pictures and the cover lack a text, which gives 3 and 1, with the
                  // findings of the pages ahead of the cover's.
                  b.assets[QStringLiteral("fox")].altText.reset();
                  chooseCover(b, std::nullopt, encoded(40, 40, "PNG"));
              }, 3, 1,
              {"missing_alt_text@0/0+element", "missing_alt_text@1/1+element", "missing_alt_text@1/2+element",
               "missing_cover_alt_text@-1/-1"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::exporter
