// tests/export/comic_book_epub_test.cpp: the comic-book EPUB writer: its text helpers, the images
// it packs and their names, the archive's entries, the documents against their golden files, the
// page markup at its edges, refusals, numbers that are not finite, epubcheck on small books, and
// the HTML preview, loaded in headless Chromium without a network request.
#include "export/errors.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/comic_epub_assets.h"
#include "export/fixed_layout/comic_epub_package.h"
#include "export/fixed_layout/comic_epub_pages.h"
#include "export/fixed_layout/comic_epub_text.h"
#include "tests/export/comic_epub_fixture.h"
#include "tests/export/zip_reading.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/file_checks.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

#include <limits>
#include <map>

namespace brevadine::exporter {
namespace {

using namespace comic_epub;
using namespace comic_epub_fixture;
using Type = ComicBookExportElementType;

// BREVADINE_SOURCE_DIR is joined to the rest of the path when the test is compiled, so the fonts
// are found in the source tree whatever directory the tests run from.
QString fontFolder() { return QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"); }

// The way most tests here reach a finished archive. The loader is a local object, so the task made
// by generate() is run to its end by finish() in the same statement, while the loader is still
// alive. An error thrown on the way leaves this function as it is, which the refusal tests rely
// on.
QByteArray epubOf(const ComicBookExportDocument &document)
{
    FolderFontLoader loader(fontFolder());
    return protocol::testing::finish(ComicBookEpubGenerator::generate(document, loader));
}

// The map sorts by name, so the archive's own order is lost and a test of that order has to call
// readZip() itself. If a name came twice, the later content would win. Callers look names up with
// operator[], so an entry that is absent reads as empty bytes and fails its comparison.
std::map<QString, QByteArray> entriesOf(const QByteArray &epub)
{
    std::map<QString, QByteArray> entries;
    for (testing_zip::ReadEntry &entry : testing_zip::readZip(epub))
        entries[entry.name] = entry.content;
    return entries;
}

// The golden file beside the tests; BREVADINE_UPDATE_GOLDEN=1 writes what was made instead.
void expectGolden(const QString &made, const char *name)
{
    const QString path = QStringLiteral(BREVADINE_SOURCE_DIR "/tests/export/fixed_layout_golden/") + QLatin1String(name);
    QFile file(path);
    // Any value switches writing on, "0" included. Nothing is compared in that mode, so such a run
    // shows only that the files could be opened; the differences have to be read afterwards.
    if (qEnvironmentVariableIsSet("BREVADINE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(made.toUtf8());
        return;
    }
    // A failed ASSERT leaves this helper only, not the test that called it, so one absent golden
    // file does not keep the next documents from being compared.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    EXPECT_EQ(made, QString::fromUtf8(file.readAll())) << name;
}

// Passes only if the work throws a StateError with exactly this message. An exception of another
// type is not caught here and fails the calling test through GoogleTest.
void expectStateError(const std::function<void()> &work, const char *message)
{
    try {
        work();
        ADD_FAILURE() << "no error; expected " << message;
    } catch (const StateError &error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(message));
    }
}

TEST(ComicEpubText, NumbersIdsColoursAndEscapes)
{
    // These pairs fix the number format of the markup: at most three decimals, no trailing zeros,
    // no exponent. 2.1005 becomes 2.100 and then "2.1"; -0.0004 rounds to zero and must lose its
    // sign as well, or "-0" would appear. A value that is not finite is written as "0", since CSS
    // and SVG lengths have no use for "nan".
    const std::vector<std::pair<double, const char *>> numbers{
        {612.0, "612"}, {8.5, "8.5"}, {0.12345, "0.123"}, {0.0004, "0"}, {-0.0004, "0"}, {-7.5, "-7.5"},
        {153.0000001, "153"}, {2.1005, "2.1"}, {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"}, {std::numeric_limits<double>::infinity(), "0"}};
    for (const auto &[value, text] : numbers)
        EXPECT_EQ(_number(value), QLatin1String(text)) << value;

    // The second format keeps every digit needed to read the same double back, and at least one
    // decimal, so 25 is "25.0". Even 1e22 is spelled out without an exponent.
    const std::vector<std::pair<double, const char *>> roundTrips{
        {25.0, "25.0"}, {7.000000000000001, "7.000000000000001"}, {50, "50.0"}, {100, "100.0"}, {-12.5, "-12.5"},
        {1e22, "10000000000000000000000.0"}, {0.1 + 0.2, "0.30000000000000004"}};
    for (const auto &[value, text] : roundTrips)
        EXPECT_EQ(roundTripNumber(value), QLatin1String(text)) << value;
    // In binary floating point this product is not exactly 7, and the helper has to show that
    // instead of tidying it to "7.0".
    EXPECT_EQ(roundTripNumber(0.07 * 100), QStringLiteral("7.000000000000001"));

    // Letters are lowered, each run of other characters becomes one hyphen, and hyphens at the
    // ends go: "a / b & c" gives "a-b-c". Underscores stay. Letters outside ASCII count as other
    // characters, so "ÉtÉ" keeps only its "t". When nothing is left, the fallback is used.
    const std::vector<std::pair<const char *, const char *>> ids{
        {"  Sea 1 ", "sea-1"}, {"SEA-1", "sea-1"}, {"--a__b--", "a__b"}, {"a / b & c", "a-b-c"}, {"!!!", "fallback"},
        {"   ", "fallback"}, {"ÉtÉ", "t"}, {"x\"y", "x-y"}};
    for (const auto &[value, safe] : ids)
        EXPECT_EQ(_safeId(QString::fromUtf8(value), QStringLiteral("fallback")), QString::fromUtf8(safe)) << value;
    // _attribute() takes no fallback from its caller; with no usable character it answers "item".
    EXPECT_EQ(_attribute(QStringLiteral("<&>")), QStringLiteral("item"));

    // Only "#" with exactly six or eight hex digits passes, its case kept; everything else turns
    // black. The value goes into a style attribute, so "#FFFFFF;x:y" must not get through and add
    // a declaration. The line break at the end is tried because "$" in a regular expression also
    // matches before a final newline.
    const std::vector<std::pair<const char *, const char *>> colours{
        {"#A1b2C3", "#A1b2C3"}, {"#FFEECC80", "#FFEECC80"}, {"red", "#000000"}, {"#FFF", "#000000"},
        {"#FFFFFF\n", "#000000"}, {"#FFFFFF;x:y", "#000000"}, {"#1234567", "#000000"}, {"", "#000000"}};
    for (const auto &[value, css] : colours)
        EXPECT_EQ(_cssColor(QString::fromLatin1(value)), QLatin1String(css)) << value;

    EXPECT_EQ(_xml(u"a & b < c > d \" e ' f"), QStringLiteral("a &amp; b &lt; c &gt; d &quot; e &apos; f"));
    // Text that already looks like an entity is escaped again, so the reader sees the five
    // characters that were typed and not a lone ampersand.
    EXPECT_EQ(_xml(u"&amp;"), QStringLiteral("&amp;amp;"));
    EXPECT_EQ(_xml(QString::fromUtf8("bell\x07 tab\t")), QStringLiteral("bell tab\t"));   // XML cannot hold U+0007
    // 23:30 at five hours behind UTC is 04:30 UTC on the next day, so the 9th is written as the
    // 10th: the date is taken in UTC.
    EXPECT_EQ(_date(QDateTime(QDate(2024, 3, 9), QTime(23, 30), QTimeZone(-5 * 3600))), QStringLiteral("2024-03-10"));
}

TEST(ComicEpubAssets, KeepsPngAndJpegConvertsOthersAndNamesThemApart)
{
    QImage gifSource(6, 4, QImage::Format_RGB32);
    gifSource.fill(Qt::green);
    const QByteArray png = encoded(10, 8, "PNG");
    const QByteArray jpeg = encoded(10, 8, "JPEG");
    const QByteArray bmp = encoded(6, 4, "BMP");   // any format Qt reads that is neither PNG nor JPEG
    // Eight assets for every path through prepare(): two ids that differ but give the same safe
    // name, an id with no usable character, a format to convert, three with nothing to pack
    // (unreadable, empty and absent bytes), and a repeated id.
    const QList<ComicBookExportAsset> assets{
        {QStringLiteral("x"), 10, 8, QStringLiteral("first"), png},
        {QStringLiteral("X "), 10, 8, std::nullopt, png},
        {QStringLiteral("%%%"), 10, 8, std::nullopt, jpeg},
        {QStringLiteral("bitmap"), 6, 4, std::nullopt, bmp},
        {QStringLiteral("junk"), 1, 1, std::nullopt, QByteArray("GIF89a but not really")},
        {QStringLiteral("empty"), 1, 1, std::nullopt, QByteArray()},
        {QStringLiteral("unfetched"), 1, 1, std::nullopt, std::nullopt},
        {QStringLiteral("x"), 10, 8, QStringLiteral("replaced"), png},
    };
    const EpubAssets prepared = EpubAssets::prepare(assets);
    struct Row { const char *exportId; const char *manifestId; const char *fileName; const char *mediaType; };
    // The manifest number is the asset's place in the given list, counted from 1, so dropped
    // assets leave gaps. File names count separately: "x" is taken by the first asset, "X " gets
    // "x-2", and the last "x" finds both taken and gets "x-3". The extension follows the packed
    // format, not the source's.
    const std::vector<Row> expected{
        {"x", "image-8", "x-3.png", "image/png"},   // replaces the first "x" in its place; its name stays taken
        {"X ", "image-2", "x-2.png", "image/png"},
        {"%%%", "image-3", "asset-3.jpg", "image/jpeg"},
        {"bitmap", "image-4", "bitmap.png", "image/png"},
    };
    // The loop indexes the expected rows by the same counter, so the sizes must agree before it
    // starts.
    ASSERT_EQ(prepared.list().size(), qsizetype(expected.size()));
    for (qsizetype i = 0; i < prepared.list().size(); ++i) {
        const EpubAsset &asset = prepared.list()[i];
        // The export id is kept as given, with its case and trailing space; "x" and "X " remain
        // two different keys for find().
        EXPECT_EQ(prepared.exportIdAt(i), QLatin1String(expected[size_t(i)].exportId));
        EXPECT_EQ(asset.id, QLatin1String(expected[size_t(i)].manifestId)) << i;
        EXPECT_EQ(asset.fileName, QLatin1String(expected[size_t(i)].fileName)) << i;
        EXPECT_EQ(asset.mediaType, QLatin1String(expected[size_t(i)].mediaType)) << i;
    }
    EXPECT_EQ(prepared.find(QStringLiteral("%%%"))->bytes, jpeg);   // JPEG and PNG bytes are kept unchanged
    EXPECT_EQ(prepared.find(QStringLiteral("X "))->bytes, png);
    EXPECT_EQ(prepared.find(QStringLiteral("x"))->altText, QStringLiteral("replaced"));
    const QImage converted = QImage::fromData(prepared.find(QStringLiteral("bitmap"))->bytes, "PNG");
    // A null QImage measures 0 by 0, so this comparison also fails if the converted bytes cannot
    // be decoded.
    EXPECT_EQ(converted.size(), QSize(6, 4));
    EXPECT_EQ(prepared.find(QStringLiteral("junk")), nullptr);
    EXPECT_EQ(prepared.find(QStringLiteral("empty")), nullptr);
    EXPECT_EQ(prepared.find(QStringLiteral("unfetched")), nullptr);
}

TEST(ComicEpubPackage, WritesTheEntriesInOrderWithOnlyTheMimetypeStored)
{
    // Read as a list and not through entriesOf(), because the order of the entries is what is
    // checked.
    const std::vector<testing_zip::ReadEntry> entries = testing_zip::readZip(epubOf(richComic()));
    QStringList names;
    for (const testing_zip::ReadEntry &entry : entries) {
        names << entry.name;
        // EPUB wants the mimetype entry first and uncompressed, so that a program can recognise
        // the file from its leading bytes.
        EXPECT_EQ(entry.method, entry.name == u"mimetype" ? ZIP_CM_STORE : ZIP_CM_DEFLATE) << entry.name.toStdString();
    }
    // The image names follow the fixture's assets: "sea 1" and "SEA-1" both reduce to "sea-1", so
    // the second takes "-2"; "!!!" has no usable character and is named by its place, asset-4;
    // "fetch-failed" has no bytes and gets no entry.
    EXPECT_EQ(names, (QStringList{"mimetype", "META-INF/container.xml", "EPUB/styles/comic.css", "EPUB/images/cover-art.png",
                                  "EPUB/images/sea-1.png", "EPUB/images/sea-1-2.png", "EPUB/images/asset-4.jpg",
                                  "EPUB/fonts/LiberationSans-Regular.ttf", "EPUB/fonts/LiberationSans-Bold.ttf",
                                  "EPUB/fonts/LiberationSans-Italic.ttf", "EPUB/fonts/LiberationSans-BoldItalic.ttf",
                                  "EPUB/cover.xhtml", "EPUB/pages/page-0001.xhtml", "EPUB/pages/page-0002.xhtml",
                                  "EPUB/nav.xhtml", "EPUB/package.opf"}));
    EXPECT_EQ(entries.front().content, QByteArray("application/epub+zip"));
    QFile font(fontFolder() + QStringLiteral("/LiberationSans-Bold.ttf"));
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    // The indices 8 and 3 are places in the list of names above, the bold font and the cover.
    // Whoever adds or moves an entry has to change them too.
    EXPECT_EQ(entries[8].content, font.readAll());
    // richComic() is built a second time here, so this also depends on the fixture encoding equal
    // pictures to equal bytes.
    EXPECT_EQ(entries[3].content, richComic().assets[0].bytes);
}

TEST(ComicEpubPackage, DocumentsMatchTheirGoldenFiles)
{
    std::map<QString, QByteArray> rich = entriesOf(epubOf(richComic()));
    expectGolden(QString::fromUtf8(rich["META-INF/container.xml"]), "container.xml");
    expectGolden(QString::fromUtf8(rich["EPUB/styles/comic.css"]), "comic.css");
    expectGolden(QString::fromUtf8(rich["EPUB/package.opf"]), "rich_package.opf");
    expectGolden(QString::fromUtf8(rich["EPUB/nav.xhtml"]), "rich_nav.xhtml");
    expectGolden(QString::fromUtf8(rich["EPUB/cover.xhtml"]), "rich_cover.xhtml");
    expectGolden(QString::fromUtf8(rich["EPUB/pages/page-0001.xhtml"]), "rich_page-0001.xhtml");
    expectGolden(QString::fromUtf8(rich["EPUB/pages/page-0002.xhtml"]), "rich_page-0002.xhtml");
    std::map<QString, QByteArray> plain = entriesOf(epubOf(plainComic()));
    expectGolden(QString::fromUtf8(plain["EPUB/package.opf"]), "plain_package.opf");
    expectGolden(QString::fromUtf8(plain["EPUB/nav.xhtml"]), "plain_nav.xhtml");
    expectGolden(QString::fromUtf8(plain["EPUB/pages/page-0001.xhtml"]), "plain_page-0001.xhtml");
    EXPECT_FALSE(plain.contains(QStringLiteral("EPUB/cover.xhtml")));
}

// The rules a reader of the golden files could miss, stated once more where they show.
TEST(ComicEpubPages, PlaceRotateCropAndEscapeAsTheLayoutSays)
{
    const ComicBookExportDocument book = richComic();
    // Calls the page writer directly with the prepared assets, without fonts or an archive, so a
    // failure here points at the markup.
    const QString page = _pageXhtml(book, book.pages[0], 0, EpubAssets::prepare(book.assets));
    // The lengths are page fractions times the trim size of 612 by 792: top 0.05 × 792 = 39.6,
    // height 0.4 × 792 = 316.8. The balloon takes fractions of its panel: 0.45 × 306 = 137.7 and
    // 0.3 × 316.8 = 95.04. The crop of 0.2, 0.1, 0.5, 0.5 gives "400 100 1000 500" because the
    // asset is declared as 2000 by 1000, though its encoded picture is only 200 by 100.
    const std::vector<const char *> expected{
        // a panel at x 0.25, width 0.5 of 612 points; its rotation of -7.5 degrees
        R"(id="panel-top-panel" data-gutter="8" style="position:absolute;left:153px;top:39.6px;width:306px;height:316.8px;)",
        "border-radius:0px;background:#FFEECC80;transform:rotate(-7.5deg)\">",
        // an element at x 0.5 of that panel is placed inside the panel's 306 pixels
        R"(id="element-speech" style="position:absolute;left:153px;)",
        // a balloon is drawn in its own pixels, the tail beyond its box not cut off
        R"(data-tail="0.5 1" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 137.7 95.04" preserveAspectRatio="none" overflow="visible")",
        R"(data-crop="0.2 0.1 0.5 0.5")", R"(viewBox="400 100 1000 500")",
        R"(data-crop="1.5 0 0.01 1")",   // crop limited to the image: x 0.99, width at least 0.01
        R"(border:3px solid #000000;border-radius:6px">)",   // a colour name is black; no rotation, no transform
        R"(<svg class="balloon-shape speech" data-tail="0.5 1")",   // the unknown shape "cloud"
        "text-align:center;color:#000000\">Eh?</div>",   // the unknown alignment "middle"
        ">Fish &amp; chips?</div>", R"(data-element-id="speech">Fish &amp; chips?</p>)",
        ">If only…\nsomeday</div>",
        "Later, at &lt;the&gt; pier", "&quot;Quoted&quot; &amp; &apos;single&apos;",
    };
    for (const char *text : expected)
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(page.contains(QStringLiteral("data-element-id=\"spaces\"")));   // drawn, but no words to read
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"element-spaces\"")));
    // An element that is not turned carries no transform at all, rather than one that does
    // nothing.
    EXPECT_FALSE(page.contains(QStringLiteral("transform:rotate(0deg)")));
}

TEST(ComicEpubPages, DrawNoElementOfAMissingPanelAndReadEmptyPanelsAsAnEmptySection)
{
    ComicBookExportDocument book = plainComic();
    // A reference into the book, so the changes below are seen both by the page argument and
    // through the book.
    ComicBookExportPage &page = book.pages[0];
    page.elements[1].panelId = QStringLiteral("gone");
    page.elements[0].assetId = QStringLiteral("no such asset");
    // The index 11 is passed although the book has two pages: the title and label take their
    // number from this argument, plus one, and not from the page's place in the book.
    const QString markup = _pageXhtml(book, page, 11, EpubAssets::prepare(book.assets));
    EXPECT_FALSE(markup.contains(QStringLiteral("element-talk")));
    EXPECT_FALSE(markup.contains(QStringLiteral("element-art")));
    EXPECT_TRUE(markup.contains(QStringLiteral("  <title>Harbour Lights — Page 12</title>\n")));
    // With the artwork's asset not found and the balloon's panel gone, nothing is left to read,
    // yet the section and its label still have to be written.
    EXPECT_TRUE(markup.endsWith(QStringLiteral("    </div>\n    <section class=\"semantic-page\" aria-label=\"Page 12\">\n    </section>\n"
                                               "  </main>\n</body>\n</html>\n")));
}

TEST(ComicEpubPackage, IdentifierDirectionAndPageNames)
{
    // The ISBN is trimmed and escaped; a blank or absent one gives way to the document's own id.
    const std::vector<std::pair<std::optional<QString>, QString>> identifiers{
        {QStringLiteral(" 978-1-4028-9462-6 "), QStringLiteral("urn:isbn:978-1-4028-9462-6")},
        {QStringLiteral("   "), plainComic().id},
        {std::nullopt, plainComic().id},
        {QStringLiteral("<isbn>"), QStringLiteral("urn:isbn:&lt;isbn&gt;")}};
    for (const auto &[isbn, identifier] : identifiers) {
        ComicBookExportDocument book = plainComic();
        book.isbn = isbn;
        // The "<" after the identifier pins its end, so a longer value that merely starts the same
        // does not pass.
        EXPECT_TRUE(packageOpf(book, EpubAssets(), 0).contains(QLatin1String("<dc:identifier id=\"book-id\">") + identifier + u'<'))
            << identifier.toStdString();
    }

    ComicBookExportDocument rightToLeft = plainComic();
    rightToLeft.readingDirection = QStringLiteral("rightToLeft");
    std::map<QString, QByteArray> ltr = entriesOf(epubOf(plainComic()));
    std::map<QString, QByteArray> rtl = entriesOf(epubOf(rightToLeft));
    ASSERT_EQ(ltr.size(), rtl.size());
    // Reading direction may change the package document and nothing else; pages, styles, images
    // and navigation have to stay equal byte for byte.
    for (const auto &[name, content] : ltr)
        if (name != u"EPUB/package.opf") {
            EXPECT_EQ(rtl[name], content) << name.toStdString();
        }
    // Apart from the spine's attribute the two packages must be identical. They come from separate
    // runs, so text that varied from one run to the next would fail here as well.
    EXPECT_EQ(QString::fromUtf8(rtl["EPUB/package.opf"]),
              QString::fromUtf8(ltr["EPUB/package.opf"]).replace(QStringLiteral("<spine>"), QStringLiteral("<spine page-progression-direction=\"rtl\">")));

    EXPECT_EQ(pageName(0), QStringLiteral("page-0001"));
    EXPECT_EQ(pageName(11), QStringLiteral("page-0012"));
    // Four digits are a minimum width. The number grows beyond them and is not cut, so names stay
    // distinct after page 9999, though they no longer sort as text.
    EXPECT_EQ(pageName(9999), QStringLiteral("page-10000"));
}

TEST(ComicEpubGenerator, RefusesBlockingFindingsAndPassesFontFailuresOn)
{
    ComicBookExportDocument untitled = plainComic();
    // A title of spaces only counts as no title, which is a blocking finding. The archive and the
    // preview both refuse it, each with its own message.
    untitled.title = QStringLiteral("   ");
    expectStateError([&] { epubOf(untitled); }, "Comic EPUB export has blocking preflight issues.");
    expectStateError([&] { ComicBookEpubGenerator::previewHtml(untitled); }, "Comic EPUB preview has blocking preflight issues.");

    ComicBookExportDocument warned = plainComic();
    warned.assets[0].altText.reset();   // a warning only
    EXPECT_FALSE(epubOf(warned).isEmpty());

    // The folder does not exist, so the loader's failure has to come out of the task as an
    // ExportError and not as an archive without fonts.
    FolderFontLoader nowhere(QStringLiteral("/nonexistent-fonts"));
    EXPECT_THROW(protocol::testing::finish(ComicBookEpubGenerator::generate(plainComic(), nowhere)), ExportError);
}

TEST(ComicEpubGenerator, NumbersThatAreNotFiniteReadAsTheirDefaults)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    ComicBookExportDocument book = plainComic();
    ComicBookExportPanel &panel = book.pages[0].panels[0];
    // Each field set below has a default that shows in the markup: border 2, gutter 8, corner
    // radius 0, font size 18, outline 1.5 and the whole image as the crop. The rotations default
    // to none.
    panel.borderWidth = kNaN;
    panel.gutter = kInf;
    panel.rotationDegrees = -kInf;
    panel.cornerRadius = kNaN;
    ComicBookExportElement &balloon = book.pages[0].elements[1];
    balloon.fontSize = kNaN;
    balloon.outlineWidth = kInf;
    balloon.rotationDegrees = kNaN;
    balloon.tailX = kNaN;
    balloon.tailY = 1e308;   // finite, but a hundred times it is not
    ComicBookExportElement &art = book.pages[0].elements[0];
    art.cropX = kNaN;
    art.cropWidth = kInf;
    const QString page = QString::fromUtf8(entriesOf(epubOf(book))["EPUB/pages/page-0001.xhtml"]);
    // The second text ends the style attribute directly after the radius, so it also proves that
    // no transform follows it.
    for (const char *text : {R"(data-gutter="8")", "border:2px solid #000000;border-radius:0px\">", "font-size:18px",
                             R"(stroke-width="1.5")", R"(data-crop="0 0 1 1")"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text;
    // The tail's x is its default and its y is pulled back to twice the height, as the PDF draws it.
    ComicBookExportDocument pulled = plainComic();
    // This book states openly what the broken values should come to: no x, so the default applies,
    // and a y of 2. Both balloons must then have the same outline.
    pulled.pages[0].elements[1].tailX.reset();
    pulled.pages[0].elements[1].tailY = 2;
    const QString pulledPage = QString::fromUtf8(entriesOf(epubOf(pulled))["EPUB/pages/page-0001.xhtml"]);
    // The pattern itself contains a closing bracket followed by a quote, which would end a plain
    // raw string; hence the "re" delimiter.
    static const QRegularExpression pathData(QStringLiteral(R"re(<path d="([^"]*)")re"));
    ASSERT_TRUE(pathData.match(page).hasMatch());
    EXPECT_EQ(pathData.match(page).captured(1), pathData.match(pulledPage).captured(1));
    EXPECT_FALSE(page.contains(QLatin1String("rotate(")));
    // The whole page is searched, ordinary words included, so the plain comic's texts must not
    // contain "nan" or "inf": a balloon saying "information" would fail.
    EXPECT_FALSE(page.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(page.contains(QLatin1String("inf"), Qt::CaseInsensitive));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The book is a function, so its pictures are encoded when the test runs and not when
// the cases are registered.
struct EpubcheckCase
{
    const char *name;
    std::function<ComicBookExportDocument()> book;
};

class ComicEpubcheck : public ::testing::TestWithParam<EpubcheckCase> {};

TEST_P(ComicEpubcheck, ReportsNoErrorsAndNoWarnings)
{
    const QString epubcheck = QStandardPaths::findExecutable(QStringLiteral("epubcheck"));
    if (epubcheck.isEmpty())
        GTEST_SKIP() << "epubcheck is not installed (scripts/setup installs it)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.epub"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(epubOf(GetParam().book()));
    // The checker opens the file by its path, so the buffered bytes have to be on disk first.
    file.close();
    EXPECT_EQ(file_checks::bookFileComplaints(QStringLiteral("epub"), path), QString());
}

INSTANTIATE_TEST_SUITE_P(Books, ComicEpubcheck, ::testing::Values(
    EpubcheckCase{"without_cover", plainComic},
    EpubcheckCase{"with_cover", [] {
        ComicBookExportDocument book = plainComic();
        // The cover is declared as 504 by 756 but encoded at 50 by 75, the same proportions in a
        // much smaller file.
        book.assets.append({QStringLiteral("front"), 504, 756, QStringLiteral("The harbour at night"), encoded(50, 75, "JPEG")});
        book.coverAssetId = QStringLiteral("front");
        return book;
    }},
    EpubcheckCase{"right_to_left", [] {
        ComicBookExportDocument book = plainComic();
        book.readingDirection = QStringLiteral("rightToLeft");
        return book;
    }},
    EpubcheckCase{"every_element_and_rotated_panels", richComic}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ComicEpubPreview, InlinesTheImagesAndLinksEveryFrame)
{
    // The rich comic's language is " en-GB " with spaces, so the opening tag below also shows that
    // it is trimmed.
    ComicBookExportDocument book = richComic();
    book.readingDirection = QStringLiteral("rightToLeft");
    const QString html = ComicBookEpubGenerator::previewHtml(book);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en-GB\" dir=\"rtl\">\n<head>\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Tom &amp; Jerry&apos;s &quot;Night&quot; &lt;Harbour&gt; preview</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<nav class=\"preview-navigation\" aria-label=\"Page navigation\"><a href=\"#preview-cover\" aria-label=\"Show digital cover\">Cover</a>"
        "<a href=\"#preview-page-1\" aria-label=\"Show page 1\">1</a><a href=\"#preview-page-2\" aria-label=\"Show page 2\">2</a></nav>\n"
        "<section class=\"preview-frame\" aria-label=\"Digital cover\">  <main id=\"preview-cover\" class=\"comic-page cover-page\"")));
    // indexOf() gives -1 for text that is not there, so the two comparisons after it check that
    // both frames exist as well as their order.
    const qsizetype first = html.indexOf(QStringLiteral("<section class=\"preview-frame\" aria-label=\"Page 1\"><main id=\"preview-page-1\" class=\"comic-page\" aria-label=\"Page 1\""));
    const qsizetype second = html.indexOf(QStringLiteral("<section class=\"preview-frame\" aria-label=\"Page 2\"><main id=\"preview-page-2\" class=\"comic-page\""));
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);   // page order, whatever the reading direction
    EXPECT_TRUE(html.endsWith(QStringLiteral("</main></section>\n\n</body>\n</html>\n")));
    EXPECT_FALSE(html.contains(QStringLiteral("@font-face")));

    // The assets are prepared here once more to get the same bytes as the preview; a PNG is packed
    // unchanged, so its base64 text can be searched for.
    const QString seaPng = QString::fromLatin1(EpubAssets::prepare(book.assets).find(QStringLiteral("sea 1"))->bytes.toBase64());
    EXPECT_TRUE(html.contains(QLatin1String("<image href=\"data:image/png;base64,") + seaPng + u'"'));
    // Only data addresses and anchors, no script, nothing from outside.
    static const QRegularExpression reference(QStringLiteral(R"#((?:href|src)="([^"]*)")#"));
    for (const QRegularExpressionMatch &match : reference.globalMatch(html)) {
        const QString address = match.captured(1);
        // The message shows only the first 60 characters, because a data address holds a whole
        // image.
        EXPECT_TRUE(address.startsWith(u"data:") || address.startsWith(u'#')) << address.left(60).toStdString();
    }
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    // Even a namespace would be found by this search. The EPUB pages name the SVG namespace with
    // an http address, so the preview's drawings have to be written without it.
    EXPECT_FALSE(html.contains(QStringLiteral("http"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QStringLiteral("../images/")));
}

TEST(ComicEpubPreview, WordsThatLookLikeAnImagePathStayAsTyped)
{
    ComicBookExportDocument book = plainComic();
    // The balloon speaks the very path form that the EPUB uses for its images. Putting image data
    // in place of paths must not reach into the words.
    book.pages[0].elements[1].text = QStringLiteral("see ../images/sea.png");
    EXPECT_TRUE(ComicBookEpubGenerator::previewHtml(book).contains(QStringLiteral(">see ../images/sea.png</div>")));
}

// Page-initiated requests carry the page's origin; the browser's own carry "not an origin".
QStringList pageRequests(const QString &netLogPath)
{
    QFile file(netLogPath);
    // An unreadable log must not look like a quiet one: the caller expects an empty list, so this
    // text makes it fail.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("no network log")};
    QByteArray log = file.readAll();
    // A log that stops after an event ends in a comma. That comma is dropped and the events array
    // and outer object are closed, so the events written so far can still be parsed.
    if (!log.trimmed().endsWith('}'))   // a log cut short at exit lacks its closing brackets
        log = log.trimmed().chopped(log.trimmed().endsWith(',') ? 1 : 0) + "]}";
    QStringList requests;
    for (const QJsonValue &event : QJsonDocument::fromJson(log).object().value(QLatin1String("events")).toArray()) {
        const QJsonObject params = event.toObject().value(QLatin1String("params")).toObject();
        if (params.contains(QLatin1String("initiator")) && params.value(QLatin1String("initiator")).toString() != u"not an origin")
            requests << params.value(QLatin1String("url")).toString();
    }
    return requests;
}

TEST(ComicEpubPreview, LoadsInHeadlessChromiumWithoutANetworkRequest)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("preview.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ComicBookEpubGenerator::previewHtml(richComic()).toUtf8());
    file.close();
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    const QString screenshot = QStringLiteral(BREVADINE_SCREENSHOT_DIR "/comic_epub_preview.png");
    // A picture left from an earlier run would pass the checks below even if this browser wrote
    // none.
    QFile::remove(screenshot);
    const QString netLog = dir.filePath(QStringLiteral("net.json"));
    // The switches quieten the browser's own traffic, and the profile inside the temporary folder
    // keeps the user's settings and any running browser out of the test.
    QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
                          QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                          QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")),
                          QStringLiteral("--log-net-log=") + netLog, QStringLiteral("--window-size=900,1400"),
                          QStringLiteral("--screenshot=") + screenshot, QUrl::fromLocalFile(page).toString()};
    if (geteuid() == 0)
        arguments.prepend(QStringLiteral("--no-sandbox"));   // Chromium will not start as root with its sandbox
    QProcess browser;
    browser.start(chromium, arguments);
    // Up to four minutes. The result is also false when the process never started.
    ASSERT_TRUE(browser.waitForFinished(240'000)) << "chromium did not finish";
    ASSERT_EQ(browser.exitCode(), 0) << browser.readAllStandardError().toStdString();
    const QImage shot(screenshot);
    ASSERT_FALSE(shot.isNull());
    // The picture is the size of the window asked for above, so the two must be changed together.
    EXPECT_EQ(shot.size(), QSize(900, 1400));
    EXPECT_EQ(shot.pixelColor(5, 200), QColor(0x20, 0x21, 0x24));   // the preview's backdrop: its style applied
    EXPECT_EQ(pageRequests(netLog), QStringList());
}

} // namespace
} // namespace brevadine::exporter
