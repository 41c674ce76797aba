// tests/export/pdf/fixed_layout_pdf_test.cpp: picture-book and comic-book PDFs read back with
// qpdf, pdfinfo and pdftoppm: page boxes, information entries, bleed, crop marks and drawing.
#include "tests/export/pdf/pdf_book_fixture.h"
#include "tests/export/pdf/pdf_reading.h"
#include "tests/support/qt_printers.h"

#include "export/fixed_layout/comic_book_pdf_generator.h"
#include "export/fixed_layout/element_payload.h"
#include "export/fixed_layout/picture_book_epub_generator.h"
#include "export/fixed_layout/picture_book_pdf_generator.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <limits>
#include <set>

namespace brevadine::exporter::testing {
namespace {

class CountingLoader : public FontLoader
{
public:
    QCoro::Task<QByteArray> load(QString fileName) override
    {
        ++loads;
        co_return co_await m_folder.load(fileName);
    }
    int loads = 0;
private:
    FolderFontLoader m_folder{fontFolder()};
};

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray solidPng(QColor color)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(color);
    return png(image);
}

// Red on the left half, green on the right: a crop of the right half shows only green.
QByteArray halvesPng()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(20, 0, 20, 20, Qt::green);
    return png(image);
}

QString pdfInfo(const PdfReading &reading) { return runTool(QStringLiteral("pdfinfo"), {reading.path()}).output; }

// The page rasterised at 110 dpi; pixels are addressed in points.
struct Raster
{
    QImage image;
    QColor at(double xPt, double yPt) const { return image.pixelColor(int(xPt * 110 / 72), int(yPt * 110 / 72)); }
};

Raster raster(const PdfReading &reading, int page, const QString &name)
{
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    const QString stem = QStringLiteral(BREVADINE_SCREENSHOT_DIR "/") + name;
    reading.renderPage(page, stem);
    return {QImage(stem + QStringLiteral(".png"))};
}

bool near(QColor actual, QColor expected)
{
    return std::abs(actual.red() - expected.red()) < 40 && std::abs(actual.green() - expected.green()) < 40
           && std::abs(actual.blue() - expected.blue()) < 40;
}

// A 200 × 200 point book with a 9 point bleed: a blue image across the top half, a cropped image
// at the bottom left, and a line of text; a second spread, sorted first, holds one empty page.
struct PictureBookFixture
{
    protocol::PictureBookDocument document;
    QList<protocol::PictureBookSpread> spreads;
    QHash<QString, QByteArray> bytes;
    QHash<QString, protocol::IllustrationAsset> assets;

    PictureBookFixture()
    {
        document.title = QStringLiteral("The Lantern Fox");
        document.creator = QStringLiteral("Ada Quill");
        document.trimWidthPt = 200;
        document.trimHeightPt = 200;
        document.bleedPt = 9;
        addAsset("sky", solidPng(Qt::blue));
        addAsset("halves", halvesPng());
        protocol::PictureBookSpread main;
        main.sortOrder = 2;
        protocol::PictureBookPage page;
        page.backgroundColor = QStringLiteral("#FFFFFF");
        protocol::RecordList<protocol::PictureBookPageElement> elements;
        elements.push_back(element("image", 0, R"({"x":0,"y":0,"width":1,"height":0.5})", R"({"assetId":"sky"})"));
        elements.push_back(element("image", 1, R"({"x":0,"y":0.6,"width":0.5,"height":0.4})",
                                   R"({"assetId":"halves","crop":{"x":0.5,"y":0,"width":0.5,"height":1}})"));
        elements.push_back(element("text", 2, R"({"x":0.55,"y":0.6,"width":0.4,"height":0.3})",
                                   R"({"delta":"[{\"insert\":\"Night fell.\\n\"}]","color":"#000","style":{"fontSize":14}})"));
        page.elements = elements;
        main.pages = protocol::RecordList<protocol::PictureBookPage>{page};
        protocol::PictureBookSpread opening;
        opening.sortOrder = 1;
        protocol::PictureBookPage blank;
        blank.backgroundColor = QStringLiteral("#FFEEDD");
        opening.pages = protocol::RecordList<protocol::PictureBookPage>{blank};
        spreads = {main, opening};
    }
    void addAsset(const QString &id, const QByteArray &data)
    {
        protocol::IllustrationAsset asset;
        asset.originalFileName = id + QStringLiteral(".png");
        asset.mimeType = QStringLiteral("image/png");
        asset.pixelWidth = 4000;
        asset.pixelHeight = 4000;
        asset.altText = QStringLiteral("An illustration");
        assets.insert(id, asset);
        bytes.insert(id, data);
    }
    static protocol::PictureBookPageElement element(const char *type, int order, const char *geometry, const char *payload)
    {
        protocol::PictureBookPageElement e;
        e.type = QString::fromLatin1(type);
        e.sortOrder = order;
        e.geometryJson = QString::fromLatin1(geometry);
        e.payloadJson = QString::fromLatin1(payload);
        return e;
    }
    QByteArray generate(PdfFontCache &fonts, FontLoader &loader, bool includeBleed) const
    {
        PictureBookPdfGenerator generator(loader, fonts);
        return protocol::testing::finish(generator.generate(bytes, assets, document, includeBleed, spreads));
    }
};

TEST(PictureBookPdf, PagesCarryTheBleedImagesRunIntoItAndCropMarksStandInIt)
{
    const PictureBookFixture book;
    PdfFontCache fonts;
    CountingLoader loader;
    const PdfReading reading(book.generate(fonts, loader, true));
    EXPECT_FALSE(reading.check().isEmpty());
    EXPECT_EQ(reading.pageCount(), 2);
    const QString info = pdfInfo(reading);
    EXPECT_TRUE(info.contains(QStringLiteral("218 x 218 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +The Lantern Fox")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author: +Ada Quill")))) << info.toStdString();

    const Raster opening = raster(reading, 1, QStringLiteral("picture_book_pdf_opening"));
    EXPECT_TRUE(near(opening.at(100, 100), QColor(0xFF, 0xEE, 0xDD)));   // sorted first by spread order
    const Raster page = raster(reading, 2, QStringLiteral("picture_book_pdf_bleed"));
    EXPECT_TRUE(near(page.at(1, 1), Qt::blue));          // the top image reaches the page corner
    EXPECT_TRUE(near(page.at(217, 50), Qt::blue));
    EXPECT_TRUE(near(page.at(12, 214), Qt::green));      // only the cropped half, into the bleed
    EXPECT_TRUE(near(page.at(100, 180), Qt::green));
    EXPECT_TRUE(near(page.at(150, 160), Qt::white));
    EXPECT_LT(page.at(214, 209).lightness(), 200);       // the crop mark at the bottom right
    EXPECT_TRUE(near(page.at(209, 209), Qt::white));     // stops short of the trim corner

    const int loads = loader.loads;
    EXPECT_EQ(loads, 4);
    const PdfReading plain(book.generate(fonts, loader, false));
    EXPECT_EQ(loader.loads, loads);                      // a second export reads no font file
    const Raster unmarked = raster(plain, 2, QStringLiteral("picture_book_pdf_no_marks"));
    EXPECT_TRUE(near(unmarked.at(214, 209), Qt::white));
    EXPECT_TRUE(near(unmarked.at(1, 1), Qt::blue));      // the bleed is still there
}

TEST(PictureBookPdf, WithoutBleedPagesHaveTheTrimSizeAndTextKeepsItsInk)
{
    PictureBookFixture book;
    book.document.bleedPt = 0;
    PdfFontCache fonts;
    CountingLoader loader;
    const PdfReading reading(book.generate(fonts, loader, false));
    EXPECT_FALSE(reading.check().isEmpty());
    EXPECT_TRUE(pdfInfo(reading).contains(QStringLiteral("200 x 200 pts")));
    const std::vector<PdfPageWords> pages = reading.pages();
    ASSERT_EQ(pages.size(), 2u);
    const PdfWord *word = pages[1].find(QStringLiteral("Night"));
    ASSERT_TRUE(word);
    EXPECT_NEAR(word->xMin, 110, 2);                     // left-aligned from the box's edge
    // "#000" is no colour the rule reads: the text prints black, not white on white.
    const Raster page = raster(reading, 2, QStringLiteral("picture_book_pdf_trim"));
    int dark = 0;
    for (double x = word->xMin; x < word->xMax; x += 0.5)
        for (double y = word->yMin; y < word->yMax; y += 0.5)
            dark += page.at(x, y).lightness() < 100;
    EXPECT_GT(dark, 10);
}

// A text block still holding the words a new one starts with was never written in: the
// preflight says so, and neither the PDF nor the EPUB prints the words.
TEST(PictureBookPdf, LeavesOutANewTextBlocksWordsAndSaysSo)
{
    PictureBookFixture book;
    const QString payload = QStringLiteral(R"({"delta":"[{\"insert\":\"%1\\n\"}]","style":{"fontSize":24},"color":"#000000","alignment":"center"})")
                                .arg(QString(kNewTextBlockWords));
    (*book.spreads[0].pages)[0].elements->push_back(PictureBookFixture::element("text", 3, R"({"x":0.1,"y":0.8,"width":0.8,"height":0.15})", ""));
    (*book.spreads[0].pages)[0].elements->back().payloadJson = payload;
    const QList<PictureBookPreflightIssue> findings = PictureBookPdfGenerator::preflight(book.bytes, book.assets, book.document, book.spreads);
    const auto placeholder = std::ranges::find(findings, QStringLiteral("placeholder_text"), &PictureBookPreflightIssue::code);
    ASSERT_NE(placeholder, findings.end());
    EXPECT_FALSE(placeholder->blocking);
    EXPECT_EQ(placeholder->pageIndex, 1);
    EXPECT_TRUE(placeholder->message.contains(QString(kNewTextBlockWords))) << placeholder->message.toStdString();

    PdfFontCache fonts;
    CountingLoader loader;
    const PdfReading reading(book.generate(fonts, loader, false));
    const std::vector<PdfPageWords> pages = reading.pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[1].text().contains(QStringLiteral("Night"))) << pages[1].text().toStdString();
    EXPECT_FALSE(pages[1].text().contains(QStringLiteral("story"))) << pages[1].text().toStdString();

    // The EPUB's pages as its preview inlines them.
    const QString html = PictureBookEpubGenerator::previewHtml(book.bytes, book.assets, book.document, book.spreads);
    EXPECT_TRUE(html.contains(QStringLiteral("Night fell.")));
    EXPECT_FALSE(html.contains(QStringLiteral("story")));
}

TEST(PictureBookPdf, ABlockingFindingRefusesWithTheFindings)
{
    PictureBookFixture book;
    book.bytes.remove(QStringLiteral("sky"));
    book.bytes[QStringLiteral("halves")] = "not an image";
    PdfFontCache fonts;
    CountingLoader loader;
    try {
        (void)book.generate(fonts, loader, true);
        FAIL() << "no refusal";
    } catch (const PictureBookExportRefused &refused) {
        EXPECT_EQ(refused.message(), "Picture-book export has unavailable illustrations.");
        ASSERT_EQ(refused.findings().size(), 2);
        EXPECT_EQ(refused.findings()[0].code, "missing_asset");
        EXPECT_EQ(refused.findings()[1].code, "corrupt_asset");
    }
    EXPECT_EQ(loader.loads, 0);
}

// A 200 × 300 point comic page: a yellow panel holding cropped artwork, a red panel turned a
// quarter turn, and on the page one balloon of each shape, a caption, a sound effect and text.
ComicBookExportDocument comicBook(double bleed)
{
    ComicBookExportDocument document;
    document.id = QStringLiteral("comic");
    document.title = QStringLiteral("Harbour Lights");
    document.creator = QStringLiteral("Ada Quill");
    document.language = QStringLiteral("en");
    document.trimWidthPt = 200;
    document.trimHeightPt = 300;
    document.bleedPt = bleed;
    ComicBookExportPage page;
    page.id = QStringLiteral("p1");
    ComicBookExportPanel top;
    top.id = QStringLiteral("top");
    top.x = 0.05;
    top.y = 0.05;
    top.width = 0.9;
    top.height = 0.4;
    top.borderWidth = 3;
    top.cornerRadius = 500;   // more than half the shorter side: fully rounded ends
    top.backgroundColor = QStringLiteral("#FFFF00");
    ComicBookExportPanel turned;
    turned.id = QStringLiteral("turned");
    turned.sortOrder = 1;
    turned.readingOrder = 1;
    turned.x = 0.3;
    turned.y = 0.55;
    turned.width = 0.4;
    turned.height = 0.2;
    turned.rotationDegrees = 90;
    turned.backgroundColor = QStringLiteral("#FF0000");
    page.panels = {top, turned};
    int order = 0;
    const auto add = [&](ComicBookExportElementType type, double x, double y, double w, double h) -> ComicBookExportElement & {
        ComicBookExportElement e;
        e.id = QStringLiteral("e%1").arg(order);
        e.type = type;
        e.sortOrder = order;
        e.readingOrder = order++;
        e.x = x;
        e.y = y;
        e.width = w;
        e.height = h;
        e.text = QStringLiteral("Hey!");
        page.elements.append(e);
        return page.elements.last();
    };
    ComicBookExportElement &art = add(ComicBookExportElementType::artwork, 0.1, 0.1, 0.5, 0.8);
    art.panelId = QStringLiteral("top");
    art.assetId = QStringLiteral("halves");
    art.cropX = 0.5;   // the green half only
    art.cropWidth = 0.5;
    art.text.reset();
    ComicBookExportElement &speech = add(ComicBookExportElementType::balloon, 0.05, 0.86, 0.4, 0.12);
    speech.fill = QStringLiteral("#0000FF");
    add(ComicBookExportElementType::balloon, 0.55, 0.86, 0.4, 0.12).shape = QStringLiteral("thought");
    add(ComicBookExportElementType::balloon, 0.05, 0.46, 0.2, 0.08).shape = QStringLiteral("shout");
    add(ComicBookExportElementType::balloon, 0.75, 0.46, 0.2, 0.08).shape = QStringLiteral("whisper");
    add(ComicBookExportElementType::caption, 0.05, 0.78, 0.3, 0.06);
    ComicBookExportElement &boom = add(ComicBookExportElementType::soundEffect, 0.75, 0.6, 0.2, 0.1);
    boom.outlineWidth = 20;   // outlined at 8 points
    boom.color = QStringLiteral("#80FF0000");   // alpha dropped: opaque red
    add(ComicBookExportElementType::text, 0.75, 0.72, 0.2, 0.06).alignment = QStringLiteral("left");
    document.pages = {page};
    ComicBookExportPage second;
    second.id = QStringLiteral("p2");
    second.backgroundColor = QStringLiteral("#000000");
    document.pages.append(second);
    document.assets = {ComicBookExportAsset{QStringLiteral("halves"), 4000, 2000, QStringLiteral("Red and green"), halvesPng()}};
    return document;
}

QByteArray comicPdf(const ComicBookExportDocument &document, PdfFontCache &fonts, FontLoader &loader, bool includeBleed)
{
    ComicBookPdfGenerator generator(loader, fonts);
    return protocol::testing::finish(generator.generate(document, includeBleed));
}

TEST(ComicBookPdf, PanelsBalloonsArtworkAndCropMarksAsPrinted)
{
    PdfFontCache fonts;
    CountingLoader loader;
    const PdfReading reading(comicPdf(comicBook(9), fonts, loader, true));
    EXPECT_FALSE(reading.check().isEmpty());
    EXPECT_EQ(reading.pageCount(), 2);
    const QString info = pdfInfo(reading);
    EXPECT_TRUE(info.contains(QStringLiteral("218 x 318 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Harbour Lights")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author: +Ada Quill")))) << info.toStdString();

    const Raster page = raster(reading, 1, QStringLiteral("comic_book_pdf_bleed"));
    // The top panel: yellow, fully rounded ends, a cropped artwork showing only its green half.
    EXPECT_TRUE(near(page.at(30, 70), Qt::yellow));
    EXPECT_TRUE(near(page.at(21, 21), Qt::white));        // outside the rounded corner
    EXPECT_TRUE(near(page.at(70, 80), Qt::green));
    // The turned panel spans 60 × 80 points about its centre (109, 204) instead of 80 × 60.
    EXPECT_TRUE(near(page.at(109, 168), Qt::red));
    EXPECT_TRUE(near(page.at(74, 204), Qt::white));
    // The speech balloon's tail points at the middle of its bottom edge.
    EXPECT_TRUE(near(page.at(59, 299), Qt::blue));
    EXPECT_TRUE(near(page.at(30, 299), Qt::white));
    // Crop marks stand in the bleed and stop short of the trim corner.
    EXPECT_LT(page.at(214, 309).lightness(), 200);
    EXPECT_LT(page.at(4, 9).lightness(), 200);
    EXPECT_TRUE(near(page.at(209, 309), Qt::white));

    const int loads = loader.loads;
    EXPECT_EQ(loads, 4);
    const PdfReading trimmed(comicPdf(comicBook(9), fonts, loader, false));
    EXPECT_EQ(loader.loads, loads);                       // a second export reads no font file
    EXPECT_TRUE(pdfInfo(trimmed).contains(QStringLiteral("200 x 300 pts")));
    const Raster plain = raster(trimmed, 1, QStringLiteral("comic_book_pdf_trim"));
    EXPECT_TRUE(near(plain.at(100, 204 - 9), Qt::red));   // no bleed offset
    const Raster dark = raster(trimmed, 2, QStringLiteral("comic_book_pdf_second_page"));
    EXPECT_TRUE(near(dark.at(100, 150), Qt::black));
}

// A printer reads the trim from the TrimBox: the sheet less the bleed on every side; a file
// without bleed is its trim.
TEST(FixedLayoutPdf, MarksTheTrimInsideTheSheetByTheBleed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo reads the page boxes";
    PdfFontCache fonts;
    CountingLoader loader;
    const PictureBookFixture book;
    struct BoxCase
    {
        const char *name;
        QByteArray pdf;
        const char *media;
        const char *trim;
        const char *bleed;
    };
    const BoxCase cases[] = {
        {"picture book", book.generate(fonts, loader, true), "0.00 0.00 218.00 218.00", "9.00 9.00 209.00 209.00", "0.00 0.00 218.00 218.00"},
        {"comic", comicPdf(comicBook(9), fonts, loader, true), "0.00 0.00 218.00 318.00", "9.00 9.00 209.00 309.00", "0.00 0.00 218.00 318.00"},
        {"comic without bleed", comicPdf(comicBook(9), fonts, loader, false), "0.00 0.00 200.00 300.00", "0.00 0.00 200.00 300.00",
         "0.00 0.00 200.00 300.00"},
    };
    for (const BoxCase &each : cases) {
        const PdfReading reading(each.pdf);
        EXPECT_FALSE(reading.check().isEmpty()) << each.name;
        const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), QStringLiteral("-f"), QStringLiteral("1"),
                                                                 QStringLiteral("-l"), QStringLiteral("2"), reading.path()}).output;
        for (int page = 1; page <= 2; ++page) {
            const auto box = [&](const char *name) {
                const QRegularExpression line(QStringLiteral("Page +%1 %2: +([-\\d. ]+)").arg(page).arg(QLatin1String(name)));
                return line.match(info).captured(1).simplified();
            };
            EXPECT_EQ(box("MediaBox"), QLatin1String(each.media)) << each.name << "\n" << info.toStdString();
            EXPECT_EQ(box("TrimBox"), QLatin1String(each.trim)) << each.name << "\n" << info.toStdString();
            EXPECT_EQ(box("BleedBox"), QLatin1String(each.bleed)) << each.name << "\n" << info.toStdString();
        }
    }
}

// A 4:3 picture with a blue strip at its left edge and a green one at its right, in a square
// frame: the studio stretches the crop to the frame, and so does the PDF, strips and all.
TEST(ComicBookPdf, APictureFillsItsFrameAsTheStudioShowsIt)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter strips(&picture);
    strips.fillRect(0, 0, 4, 30, Qt::blue);
    strips.fillRect(36, 0, 4, 30, Qt::green);
    strips.end();
    ComicBookExportDocument document = comicBook(0);
    ComicBookExportPage page;
    page.id = QStringLiteral("square");
    ComicBookExportElement art;
    art.id = QStringLiteral("art");
    art.type = ComicBookExportElementType::artwork;
    art.assetId = QStringLiteral("wide");
    art.x = 0.25;
    art.y = 1.0 / 3;
    art.width = 0.5;   // 100 × 100 points of the 200 × 300 page
    art.height = 1.0 / 3;
    page.elements = {art};
    document.pages = {page};
    document.assets = {ComicBookExportAsset{QStringLiteral("wide"), 40, 30, QStringLiteral("Strips"), png(picture)}};
    PdfFontCache fonts;
    CountingLoader loader;
    const PdfReading reading(comicPdf(document, fonts, loader, false));
    const Raster drawn = raster(reading, 1, QStringLiteral("comic_book_pdf_fit"));
    EXPECT_TRUE(near(drawn.at(52, 150), Qt::blue));    // the left strip, 10 % of the frame
    EXPECT_TRUE(near(drawn.at(148, 150), Qt::green));  // the right strip
    EXPECT_TRUE(near(drawn.at(100, 102), Qt::red));    // the picture's full height, top to bottom
    EXPECT_TRUE(near(drawn.at(100, 198), Qt::red));
    EXPECT_TRUE(near(drawn.at(46, 150), Qt::white));   // and nothing beyond the frame
}

TEST(ComicBookPdf, ErrorsRefuseWithTheirFindingsAndDrawNothing)
{
    ComicBookExportDocument document = comicBook(9);
    document.assets[0].bytes = QByteArray("not an image");
    PdfFontCache fonts;
    CountingLoader loader;
    try {
        (void)comicPdf(document, fonts, loader, true);
        FAIL() << "no refusal";
    } catch (const ComicExportRefused &refused) {
        EXPECT_EQ(refused.message(), "Comic export has blocking preflight issues.");
        ASSERT_EQ(refused.findings().size(), 1);
        EXPECT_EQ(refused.findings()[0].message, "Artwork source is corrupt or unsupported.");
    }
    EXPECT_EQ(loader.loads, 0);
}

// One picture placed several times, beside others; with separate, each placement names an asset
// of its own holding the same bytes, which the writers cannot tell apart from a new picture.
QByteArray pictureBookOfReusedImages(bool separate, PdfFontCache &fonts, FontLoader &loader)
{
    PictureBookFixture book;
    const auto skyAs = [&](int use) {
        const QString id = separate ? QStringLiteral("sky%1").arg(use) : QStringLiteral("sky");
        book.addAsset(id, solidPng(Qt::blue));
        return QStringLiteral(R"({"assetId":"%1"%2})").arg(id, use == 2 ? R"(,"crop":{"x":0.5,"y":0,"width":0.5,"height":1})" : "");
    };
    // The text page also shows the sky a second time, cropped; the opening page shows it too.
    auto &elements = *(*book.spreads[0].pages)[0].elements;
    elements.push_back(PictureBookFixture::element("image", 3, R"({"x":0.55,"y":0.75,"width":0.3,"height":0.2})", skyAs(2).toUtf8()));
    (*book.spreads[1].pages)[0].elements = protocol::RecordList<protocol::PictureBookPageElement>{
        PictureBookFixture::element("image", 0, R"({"x":0.1,"y":0.1,"width":0.5,"height":0.5})", skyAs(3).toUtf8())};
    return book.generate(fonts, loader, true);
}

// Two pages of the red-and-green artwork: whole, its green half twice, then whole again and
// its red half.
QByteArray comicOfReusedArtwork(bool separate, PdfFontCache &fonts, FontLoader &loader)
{
    ComicBookExportDocument document;
    document.id = QStringLiteral("reused");
    document.title = QStringLiteral("Harbour Lights");
    document.language = QStringLiteral("en");
    document.trimWidthPt = 100;
    document.trimHeightPt = 100;
    struct Placement { int page; double x, y, w, h, cropX, cropWidth; };
    const Placement placements[] = {{0, 0, 0, 0.5, 0.5, 0, 1}, {0, 0.5, 0, 0.5, 0.5, 0.5, 0.5}, {0, 0, 0.5, 0.5, 0.5, 0.5, 0.5},
                                    {1, 0, 0, 1, 0.5, 0, 1}, {1, 0, 0.5, 1, 0.5, 0, 0.5}};
    document.pages = {ComicBookExportPage{}, ComicBookExportPage{}};
    document.pages[0].id = QStringLiteral("p1");
    document.pages[1].id = QStringLiteral("p2");
    int n = 0;
    for (const Placement &placed : placements) {
        ComicBookExportElement art;
        art.id = QStringLiteral("art%1").arg(n);
        art.type = ComicBookExportElementType::artwork;
        art.sortOrder = art.readingOrder = int(document.pages[placed.page].elements.size());
        art.x = placed.x;
        art.y = placed.y;
        art.width = placed.w;
        art.height = placed.h;
        art.cropX = placed.cropX;
        art.cropWidth = placed.cropWidth;
        art.assetId = separate ? QStringLiteral("halves%1").arg(n) : QStringLiteral("halves");
        if (separate || n == 0)
            document.assets.append({*art.assetId, 40, 20, QStringLiteral("Red and green"), halvesPng()});
        document.pages[placed.page].elements.append(art);
        ++n;
    }
    return comicPdf(document, fonts, loader, false);
}

struct ReusedImagesCase
{
    const char *name;
    QByteArray (*write)(bool separate, PdfFontCache &, FontLoader &);
    int pages;
    int placements;
    int pictures;   // distinct assets and crops
};

class ReusedImagesPdf : public ::testing::TestWithParam<ReusedImagesCase> {};

TEST_P(ReusedImagesPdf, EachPictureIsOneImageObjectDrawnWhereverItIsPlaced)
{
    const ReusedImagesCase &c = GetParam();
    PdfFontCache fonts;
    CountingLoader loader;
    const PdfReading shared(c.write(false, fonts, loader));
    const PdfReading separate(c.write(true, fonts, loader));
    EXPECT_FALSE(shared.check().isEmpty());
    EXPECT_EQ(shared.pageCount(), c.pages);

    const std::vector<PdfImagePlacement> placements = shared.imagePlacements();
    EXPECT_EQ(int(placements.size()), c.placements);
    std::set<int> objects;
    for (const PdfImagePlacement &placement : placements)
        objects.insert(placement.object);
    EXPECT_EQ(int(objects.size()), c.pictures);
    EXPECT_EQ(shared.imageObjectCount(), c.pictures);   // no copy left in the file undrawn either
    EXPECT_EQ(separate.imageObjectCount(), c.placements);

    // The shared objects print as the separate ones do.
    for (int page = 1; page <= c.pages; ++page) {
        const QString stem = QStringLiteral("%1_reused_page%2").arg(QLatin1String(c.name)).arg(page);
        const Raster one = raster(shared, page, stem);
        const Raster many = raster(separate, page, stem + QStringLiteral("_separate"));
        ASSERT_FALSE(one.image.isNull());
        ASSERT_EQ(one.image.size(), many.image.size());
        int differing = 0;
        for (int y = 0; y < one.image.height(); ++y)
            for (int x = 0; x < one.image.width(); ++x)
                differing += !near(one.image.pixelColor(x, y), many.image.pixelColor(x, y));
        EXPECT_EQ(differing, 0) << "page " << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, ReusedImagesPdf, ::testing::Values(
    // sky three times (once cropped through the clip) and the halves once
    ReusedImagesCase{"picture_book", pictureBookOfReusedImages, 2, 4, 2},
    // the whole artwork, its green half and its red half
    ReusedImagesCase{"comic", comicOfReusedArtwork, 2, 5, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// A store that may hold no picture: each use would decode its artwork again. The file still holds
// the whole artwork and its green half once each, and the pages drawn after their pixels went
// print them as the first did.
TEST(ComicBookPdf, PicturesPastTheStoresBudgetAreEachOneImageOnEveryPage)
{
    QImage halves(400, 200, QImage::Format_RGB32);   // hundreds of kilobytes decoded: pages of memory to give back
    halves.fill(Qt::red);
    QPainter(&halves).fillRect(200, 0, 200, 200, Qt::green);
    ComicBookExportDocument document;
    document.id = QStringLiteral("budget");
    document.title = QStringLiteral("Harbour Lights");
    document.language = QStringLiteral("en");
    document.trimWidthPt = 100;
    document.trimHeightPt = 100;
    document.assets.append({QStringLiteral("halves"), 400, 200, QStringLiteral("Red and green"), png(halves)});
    auto images = std::make_shared<DecodedImages>(0);
    for (int p = 0; p < 3; ++p) {
        ComicBookExportPage page;
        page.id = QStringLiteral("p%1").arg(p);
        ComicBookExportElement whole;
        whole.id = QStringLiteral("whole%1").arg(p);
        whole.type = ComicBookExportElementType::artwork;
        whole.width = 1;
        whole.height = 0.5;
        whole.assetId = QStringLiteral("halves");
        ComicBookExportElement green = whole;
        green.id = QStringLiteral("green%1").arg(p);
        green.sortOrder = green.readingOrder = 1;
        green.y = 0.5;
        green.cropX = 0.5;
        green.cropWidth = 0.5;
        page.elements = {whole, green};
        document.pages.append(page);
        images->expectUse(QStringLiteral("halves"));
        images->expectUse(QStringLiteral("halves"));
    }
    PdfFontCache fonts;
    CountingLoader loader;
    ComicBookPdfGenerator generator(loader, fonts);
    const PdfReading reading(protocol::testing::finish(generator.generate(document, false, OutputRun{images, nullptr})));
    EXPECT_FALSE(reading.check().isEmpty());
    EXPECT_EQ(reading.imagePlacements().size(), 6u);
    EXPECT_EQ(reading.imageObjectCount(), 2);
    for (int page = 1; page <= 3; ++page) {
        const Raster printed = raster(reading, page, QStringLiteral("comic_past_budget_page%1").arg(page));
        ASSERT_FALSE(printed.image.isNull());
        EXPECT_TRUE(near(printed.at(25, 25), Qt::red)) << "page " << page;
        EXPECT_TRUE(near(printed.at(75, 25), Qt::green)) << "page " << page;
        EXPECT_TRUE(near(printed.at(25, 75), Qt::green)) << "page " << page;
        EXPECT_TRUE(near(printed.at(75, 75), Qt::green)) << "page " << page;
    }
}

// Not-finite and huge numbers wherever layout enters: each run ends in a PDF or a refusal.
TEST(FixedLayoutPdfFuzz, OddNumbersEndInAFileOrARefusal)
{
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e300, -1e300, 0, -5};
    QRandomGenerator random(108);
    PdfFontCache fonts;
    CountingLoader loader;
    const auto pick = [&](double value) { return random.bounded(3) == 0 ? odd[random.bounded(7)] : value; };
    for (int round = 0; round < 40; ++round) {
        ComicBookExportDocument document = comicBook(pick(9));
        document.trimWidthPt = pick(document.trimWidthPt);
        for (ComicBookExportPanel &panel : document.pages[0].panels) {
            panel.borderWidth = pick(panel.borderWidth);
            panel.cornerRadius = pick(panel.cornerRadius);
            panel.rotationDegrees = pick(panel.rotationDegrees);
        }
        for (ComicBookExportElement &e : document.pages[0].elements) {
            e.x = pick(e.x);
            e.width = pick(e.width);
            e.fontSize = pick(e.fontSize);
            e.outlineWidth = pick(e.outlineWidth);
            e.rotationDegrees = pick(e.rotationDegrees);
            e.tailX = pick(0.5);
            e.cropWidth = pick(e.cropWidth);
        }
        try {
            const QByteArray pdf = comicPdf(document, fonts, loader, random.bounded(2) == 0);
            ASSERT_TRUE(pdf.startsWith("%PDF")) << "round " << round;
        } catch (const ComicExportRefused &) {
        }
        PictureBookFixture book;
        book.document.bleedPt = pick(9);
        book.document.trimHeightPt = pick(200);
        auto &elements = *(*book.spreads[0].pages)[0].elements;
        for (protocol::PictureBookPageElement &e : elements)
            e.geometryJson = QStringLiteral(R"({"x":%1,"y":0,"width":%2,"height":1e999,"rotationDegrees":%3})")
                                 .arg(pick(0)).arg(pick(1)).arg(pick(0)).replace(QStringLiteral("nan"), QStringLiteral("null"))
                                 .replace(QStringLiteral("inf"), QStringLiteral("1e999"));
        const QByteArray pdf = book.generate(fonts, loader, true);
        ASSERT_TRUE(pdf.startsWith("%PDF")) << "round " << round;
    }
}

} // namespace
} // namespace brevadine::exporter::testing
