// tests/export/pdf/fixed_layout_pdf_test.cpp: picture-book and comic-book PDFs read back with
// qpdf, pdfinfo and pdftoppm: page boxes, information entries, bleed, crop marks and drawing.
#include "tests/export/pdf/pdf_book_fixture.h"
#include "tests/export/pdf/pdf_reading.h"
#include "tests/support/qt_printers.h"

#include "export/fixed_layout/picture_book_pdf_generator.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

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

} // namespace
} // namespace brevadine::exporter::testing
