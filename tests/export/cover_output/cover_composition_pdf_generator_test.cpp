// tests/export/cover_output/cover_composition_pdf_generator_test.cpp: wrap and one-surface PDFs
// read back as readers and printers see them (pdfinfo, pdffonts, qpdf, pdftoppm): page sizes of
// every paper in both reading directions with and without bleed, titles, embedded fonts, the
// panels' places, crops, quarter turns and the direction of a turn, and what blocks a write.
#include "export/cover/cover_composition_pdf_generator.h"
#include "export/cover/cover_composition_preflight.h"
#include "export/cover/cover_picture.h"
#include "export/errors.h"

#include "tests/export/cover_output/cover_document_fixture.h"
#include "tests/export/pdf/pdf_reading.h"
#include "tests/protocol/client/task_runner.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace brevadine::exporter {
namespace {

using namespace cover_testing;
using testing::PdfReading;
using testing::runTool;
using protocol::testing::finish;

QString fontFolder() { return QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"); }

class CountingLoader : public FontLoader
{
public:
    QCoro::Task<QByteArray> load(QString fileName) override
    {
        loaded.push_back(fileName);
        if (fileName == missing)
            throw ExportError(QStringLiteral("The font asset \"fonts/%1\" is missing.").arg(fileName));
        co_return co_await m_folder.load(fileName);
    }
    QStringList loaded;
    QString missing;
private:
    FolderFontLoader m_folder{fontFolder()};
};

struct Writer
{
    CountingLoader loader;
    PdfFontCache fonts;
    CoverCompositionPdfGenerator generator{loader, fonts};

    QByteArray wrap(const CoverRenderDocument &document) { return finish(generator.generateWrap(document)); }
    QByteArray surface(const CoverRenderDocument &document, CoverSurface s) { return finish(generator.generateSurface(document, s)); }
};

// The clean cover dressed as a real one: four fonts, artwork behind the front, a turned spine title.
CoverRenderDocument dressedCover(PrintCoverPaperPreset preset, PrintCoverReadingDirection direction, double bleed)
{
    CoverRenderDocument document = cleanCover();
    document.readingDirection = direction;
    document.pageCount = 320;   // a spine wide enough for its title inside the margins
    document.composition.paperPreset = preset;
    if (preset == PrintCoverPaperPreset::custom)
        document.composition.customCaliperPtPerPage = 0.2;
    document.composition.bleedPt = bleed;
    document.composition.front.assetId = kBackdropAsset;
    document.assets.push_back({kBackdropAsset, QStringLiteral("Harbour lights"), pngPicture(1800, 2700, QColor(0x20, 0x30, 0x60))});
    elementOf<CoverTextElement>(document, kTitleId).fontKey = QStringLiteral("lora");
    elementOf<CoverTextElement>(document, kTitleId).bold = true;
    elementOf<CoverTextElement>(document, kBlurbId).italic = true;
    CoverTextElement byline = textElement(QStringLiteral("55555555-5555-4555-8555-555555555555"), CoverSurface::back, 1, 0.1,
                                          0.7, 0.8, 0.1, QStringLiteral("Ada Lane"), 14);
    byline.fontKey = QStringLiteral("openSans");
    byline.letterSpacingPt = 1.5;
    CoverTextElement spineTitle = textElement(kSpineId, CoverSurface::spine, 0, 0.1, 0.1, 0.8, 0.8, QStringLiteral("Night Harbor"), 12);
    spineTitle.fontKey = QStringLiteral("ebGaramond");
    spineTitle.rotationDegrees = 90;
    document.composition.elements << byline << spineTitle;
    document.composition.safeMarginPt = 0;   // the spine's title may sit near its folds
    return document;
}

// "Page size:      898.214 x 666 pts" and the other lines of pdfinfo.
struct Info
{
    double width = 0;
    double height = 0;
    QString title;
    QString author;
    int pages = 0;
};

Info infoOf(const PdfReading &reading)
{
    const QString text = runTool(QStringLiteral("pdfinfo"), {reading.path()}).output;
    Info info;
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
    info.title = QRegularExpression(QStringLiteral("(?m)^Title:\\s+(.*)$")).match(text).captured(1).trimmed();
    info.author = QRegularExpression(QStringLiteral("(?m)^Author:\\s+(.*)$")).match(text).captured(1).trimmed();
    info.pages = QRegularExpression(QStringLiteral("(?m)^Pages:\\s+(\\d+)")).match(text).captured(1).toInt();
    return info;
}

// pdfinfo prints sizes to three decimals at most.
void expectPageSize(const Info &info, double width, double height, const std::string &what)
{
    EXPECT_NEAR(info.width, width, 0.001) << what;
    EXPECT_NEAR(info.height, height, 0.001) << what;
}

// Every font line's "emb" column says yes; the names of the faces used are all there.
void expectFontsEmbedded(const PdfReading &reading, const QStringList &faces, const std::string &what)
{
    const QStringList lines = reading.fontLines();
    for (const QString &line : lines) {
        const QStringList columns = line.simplified().split(u' ');
        ASSERT_GE(columns.size(), 5) << line.toStdString();
        // name type [type...] encoding emb sub uni object generation: emb is fifth from the end.
        EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes")) << what << ": " << line.toStdString();
    }
    for (const QString &face : faces)
        EXPECT_TRUE(lines.join(u'\n').contains(face)) << what << ": no " << face.toStdString() << " in\n"
                                                      << lines.join(u'\n').toStdString();
}

const std::array kPresets{PrintCoverPaperPreset::kdpWhite, PrintCoverPaperPreset::kdpCream, PrintCoverPaperPreset::kdpStandardColor,
                          PrintCoverPaperPreset::kdpPremiumColor, PrintCoverPaperPreset::custom};

TEST(CoverCompositionPdfGenerator, WrapsOfEveryPaperBothDirectionsAndBleedsAreTheGeometrysSizeAndReadersAcceptThem)
{
    Writer writer;
    for (const PrintCoverPaperPreset preset : kPresets) {
        for (const auto direction : {PrintCoverReadingDirection::leftToRight, PrintCoverReadingDirection::rightToLeft}) {
            for (const double bleed : {0.0, 9.0}) {
                const std::string what = std::string(coverEnumName(preset)) + "/" + std::string(coverEnumName(direction)) + "/"
                                         + std::to_string(int(bleed));
                const CoverRenderDocument document = dressedCover(preset, direction, bleed);
                // Warnings only (the artwork behind the front always reaches past the margin).
                ASSERT_FALSE(std::ranges::any_of(CoverCompositionPreflight::run(document), &CoverCompositionIssue::isError)) << what;
                const PrintCoverGeometry geometry = document.geometry();
                const PdfReading reading(writer.wrap(document));
                const Info info = infoOf(reading);
                EXPECT_EQ(info.pages, 1) << what;
                expectPageSize(info, geometry.fullWidthPt, geometry.fullHeightPt, what);
                EXPECT_EQ(info.title, QStringLiteral("Night Harbor")) << what;
                EXPECT_EQ(info.author, QStringLiteral("Ada Lane")) << what;
                EXPECT_TRUE(reading.check().contains(QStringLiteral("No syntax or stream encoding errors"))) << what;
                expectFontsEmbedded(reading, {QStringLiteral("Lora-Bold"), QStringLiteral("LiberationSerif-Italic"),
                                              QStringLiteral("LiberationSerif"), QStringLiteral("OpenSans"), QStringLiteral("EBGaramond")},
                                    what);
            }
        }
    }
}

// A printer cuts the wrap at its TrimBox: the sheet less the bleed on every side, the bleed
// itself the BleedBox; a wrap without bleed is its trim.
TEST(CoverCompositionPdfGenerator, MarksTheWrapsTrimInsideTheSheetByTheBleed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo reads the page boxes";
    Writer writer;
    for (const double bleed : {9.0, 0.0}) {
        SCOPED_TRACE(bleed);
        const CoverRenderDocument document = dressedCover(PrintCoverPaperPreset::kdpWhite, PrintCoverReadingDirection::leftToRight, bleed);
        const PrintCoverGeometry geometry = document.geometry();
        const PdfReading reading(writer.wrap(document));
        const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), reading.path()}).output;
        const auto box = [&](const char *name) {
            const QStringList numbers = QRegularExpression(QStringLiteral("%1:\\s+([-\\d. ]+)").arg(QLatin1String(name)))
                                            .match(info).captured(1).simplified().split(u' ');
            QList<double> values;
            for (const QString &number : numbers)
                values << number.toDouble();
            return values;
        };
        const auto expectBox = [&](const char *name, double inset) {
            const QList<double> values = box(name);
            ASSERT_EQ(values.size(), 4) << name << "\n" << info.toStdString();
            EXPECT_NEAR(values[0], inset, 0.01) << name;
            EXPECT_NEAR(values[1], inset, 0.01) << name;
            EXPECT_NEAR(values[2], geometry.fullWidthPt - inset, 0.01) << name;
            EXPECT_NEAR(values[3], geometry.fullHeightPt - inset, 0.01) << name;
        };
        expectBox("MediaBox", 0);
        expectBox("BleedBox", 0);
        expectBox("TrimBox", bleed);
    }
}

TEST(CoverCompositionPdfGenerator, SurfacesAreTrimHighAndTheirOwnWidthWhateverTheBleed)
{
    Writer writer;
    for (const PrintCoverPaperPreset preset : kPresets) {
        for (const double bleed : {0.0, 9.0}) {
            const CoverRenderDocument document = dressedCover(preset, PrintCoverReadingDirection::leftToRight, bleed);
            for (const CoverSurface surface : {CoverSurface::front, CoverSurface::back, CoverSurface::spine}) {
                const std::string what = std::string(coverEnumName(preset)) + "/" + std::to_string(int(bleed)) + "/"
                                         + std::string(coverEnumName(surface));
                const PdfReading reading(writer.surface(document, surface));
                const Info info = infoOf(reading);
                expectPageSize(info, document.surfaceWidthPt(surface), 648, what);
                EXPECT_EQ(info.title, QStringLiteral("Night Harbor ") + QString::fromLatin1(coverEnumName(surface).data()) + QStringLiteral(" cover"))
                    << what;
                EXPECT_TRUE(reading.check().contains(QStringLiteral("No syntax or stream encoding errors"))) << what;
                expectFontsEmbedded(reading, {}, what);
            }
        }
    }
}

// The page rasterised at 110 dpi; colours looked up in points.
struct Raster
{
    QImage image;
    QColor at(double xPt, double yPt) const { return image.pixelColor(int(xPt * 110 / 72), int(yPt * 110 / 72)); }
};

Raster rasterOf(const QByteArray &pdf)
{
    const PdfReading reading(pdf);
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    reading.renderPage(1, stem);
    return {QImage(stem + QStringLiteral(".png"))};
}

bool near(QColor actual, QColor expected)
{
    return std::abs(actual.red() - expected.red()) < 12 && std::abs(actual.green() - expected.green()) < 12
        && std::abs(actual.blue() - expected.blue()) < 12;
}

#define EXPECT_COLOR(actual, expected)                                                                                      \
    EXPECT_PRED2(near, actual, expected) << (actual).name().toStdString() << " instead of " << QColor(expected).name().toStdString()

const QColor kFront(0x1D, 0x35, 0x57);
const QColor kBack(0xF1, 0xFA, 0xEE);
const QColor kSpine(0xE6, 0x39, 0x46);

// 6 × 9 in, 9 pt bleed, 100 pages of white paper: a spine of 16.2144 pt, a wrap of 898.2144 × 666 pt.
CoverRenderDocument plainWrap(PrintCoverReadingDirection direction)
{
    CoverRenderDocument document = cleanCover();
    document.pageCount = 100;
    document.readingDirection = direction;
    return document;
}

TEST(CoverCompositionPdfGenerator, PanelsRunIntoTheirOuterBleedAndChangePlacesWithTheReadingDirection)
{
    Writer writer;
    const Raster ltr = rasterOf(writer.wrap(plainWrap(PrintCoverReadingDirection::leftToRight)));
    ASSERT_FALSE(ltr.image.isNull());
    // Back from 0 to 441 pt (bleed included), the spine to 457.2144, the front on to the edge.
    EXPECT_COLOR(ltr.at(1, 1), kBack);
    EXPECT_COLOR(ltr.at(439, 664), kBack);
    EXPECT_COLOR(ltr.at(449, 1), kSpine);
    EXPECT_COLOR(ltr.at(459, 300), kFront);
    EXPECT_COLOR(ltr.at(897, 664), kFront);

    const Raster rtl = rasterOf(writer.wrap(plainWrap(PrintCoverReadingDirection::rightToLeft)));
    EXPECT_COLOR(rtl.at(1, 1), kFront);
    EXPECT_COLOR(rtl.at(449, 600), kSpine);
    EXPECT_COLOR(rtl.at(897, 664), kBack);
}

QByteArray encoded(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Red on the left half, green on the right.
QByteArray halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(width / 2, 0, width - width / 2, height, Qt::green);
    return encoded(image);
}

TEST(CoverCompositionPdfGenerator, ArtworkCropsCoverTheWholePanelIncludingItsBleed)
{
    Writer writer;
    CoverRenderDocument document = plainWrap(PrintCoverReadingDirection::leftToRight);
    document.composition.front.assetId = kBackdropAsset;
    document.composition.front.crop = {0.5, 0, 0.5, 1};   // only the green half
    document.assets.push_back({kBackdropAsset, QStringLiteral("Halves"), halves(3600, 2700)});
    const Raster raster = rasterOf(writer.wrap(document));
    EXPECT_COLOR(raster.at(459, 1), QColor(Qt::green));
    EXPECT_COLOR(raster.at(897, 664), QColor(Qt::green));
    EXPECT_COLOR(raster.at(449, 300), kSpine);

    // The same on its own page: trim size, no bleed, the picture to every edge.
    const Raster front = rasterOf(writer.surface(document, CoverSurface::front));
    EXPECT_EQ(front.image.width(), 660);   // 432 pt at 110 dpi
    EXPECT_COLOR(front.at(1, 1), QColor(Qt::green));
    EXPECT_COLOR(front.at(430, 646), QColor(Qt::green));
}

TEST(CoverCompositionPdfGenerator, KeepsLosslessArtworkLosslessAndStoresOnlyJpegsAsJpeg)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "pdfimages is not installed";
    Writer writer;
    CoverRenderDocument document = plainWrap(PrintCoverReadingDirection::leftToRight);
    document.composition.back.assetId = kBackdropAsset;
    document.assets.push_back({kBackdropAsset, QStringLiteral("Photo"), jpegPicture(1800, 2700)});
    const PdfReading reading(writer.wrap(document));
    // "page num type width height color comp bpc enc ...": the encoding of each picture by its width.
    QMap<int, QString> encodings;
    for (const QString &line : runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), reading.path()}).output.split(u'\n')) {
        const QStringList columns = line.simplified().split(u' ');
        if (columns.size() > 8 && columns.at(2) == u"image")
            encodings.insert(columns.at(3).toInt(), columns.at(8));
    }
    EXPECT_EQ(encodings.value(900), QStringLiteral("image")) << "the PNG illustration";   // Flate: exact pixels
    EXPECT_EQ(encodings.value(1800), QStringLiteral("jpeg")) << "the JPEG photograph";
}

TEST(CoverCompositionPdfGenerator, TurnsPositiveAnglesClockwiseAsTheComposerShowsThem)
{
    Writer writer;
    // A 100 × 300 pt frame holding a 300 × 100 picture made to fit: only a quarter turn of the
    // laid-out box fills the frame, and clockwise puts the picture's left (red) half on top.
    CoverRenderDocument document = cleanCover();
    document.composition.front.background = QStringLiteral("#FFFFFF");
    CoverImageElement &image = elementOf<CoverImageElement>(document, kPictureId);
    image.x = 100.0 / 432;
    image.y = 150.0 / 648;
    image.width = 100.0 / 432;
    image.height = 300.0 / 648;
    image.fit = CoverImageFit::contain;
    image.rotationDegrees = 90;
    document.assets = {{kArtAsset, QStringLiteral("Halves"), halves(1250, 417)}};
    Raster raster = rasterOf(writer.surface(document, CoverSurface::front));
    EXPECT_COLOR(raster.at(110, 160), QColor(Qt::red));     // top-left corner of the frame
    EXPECT_COLOR(raster.at(190, 160), QColor(Qt::red));     // top-right
    EXPECT_COLOR(raster.at(150, 440), QColor(Qt::green));   // bottom
    EXPECT_COLOR(raster.at(110, 440), QColor(Qt::green));

    // At 45° the picture keeps the frame's layout (100 wide, fitted to 100 × 33 pt) and turns about
    // the centre: the frame's corners stay empty.
    image.rotationDegrees = 45;
    raster = rasterOf(writer.surface(document, CoverSurface::front));
    EXPECT_COLOR(raster.at(105, 155), QColor(Qt::white));
    EXPECT_COLOR(raster.at(195, 445), QColor(Qt::white));
    EXPECT_FALSE(near(raster.at(150, 300), QColor(Qt::white)));
}

TEST(CoverCompositionPdfGenerator, SetsLinesAtTheirLineHeightSpacesLettersAndDrawsWithOpacity)
{
    Writer writer;
    CoverRenderDocument document = cleanCover();
    document.composition.front.background = QStringLiteral("#FFFFFF");
    CoverTextElement &title = elementOf<CoverTextElement>(document, kTitleId);
    title.text = QStringLiteral("Harbor\nHarbor");
    title.fontSizePt = 20;
    title.lineHeight = 2;   // 40 pt from line to line
    CoverTextElement &blurb = elementOf<CoverTextElement>(document, kBlurbId);
    blurb.surface = CoverSurface::front;
    blurb.sortOrder = 2;
    blurb.y = 0.8;
    blurb.height = 0.1;
    blurb.text = QStringLiteral("Lantern");
    blurb.fontSizePt = 20;
    blurb.letterSpacingPt = 5;
    CoverTextElement plain = blurb;
    plain.id = kSpineId;
    plain.sortOrder = 3;
    plain.y = 0.9;
    plain.height = 0.07;
    plain.letterSpacingPt = 0;
    document.composition.elements.push_back(plain);
    CoverImageElement &image = elementOf<CoverImageElement>(document, kPictureId);
    image.opacity = 0.5;
    document.assets[0].bytes = pngPicture(900, 675, QColor(Qt::red));

    const QByteArray pdf = writer.surface(document, CoverSurface::front);
    const std::vector<testing::PdfPageWords> pages = PdfReading(pdf).pages();
    ASSERT_EQ(pages.size(), 1u);
    std::vector<const testing::PdfWord *> harbors;
    for (const testing::PdfWord &word : pages[0].words)
        if (word.text == u"Harbor")
            harbors.push_back(&word);
    ASSERT_EQ(harbors.size(), 2u) << pages[0].text().toStdString();
    EXPECT_NEAR(harbors[1]->yMin - harbors[0]->yMin, 40, 0.5);
    // The block of two 40 pt lines is centred in the 129.6 pt frame that starts at 64.8 pt.
    EXPECT_NEAR((harbors[0]->yMin + harbors[1]->yMax) / 2, 64.8 + 129.6 / 2, 8);
    std::vector<const testing::PdfWord *> lanterns;
    for (const testing::PdfWord &word : pages[0].words)
        if (word.text == u"Lantern")
            lanterns.push_back(&word);
    ASSERT_EQ(lanterns.size(), 2u);
    const double spaced = lanterns[0]->xMax - lanterns[0]->xMin;
    const double tight = lanterns[1]->xMax - lanterns[1]->xMin;
    EXPECT_NEAR(spaced - tight, 6 * 5, 5.5) << "five points after each of the first six letters";

    // Red at half opacity over white.
    const Raster raster = rasterOf(pdf);
    EXPECT_COLOR(raster.at(216, 405), QColor(255, 128, 128));
}

TEST(CoverCompositionPdfGenerator, LoadsEachFontStyleOnceAndNamesAMissingFile)
{
    CoverRenderDocument document = cleanCover();
    elementOf<CoverTextElement>(document, kBlurbId).fontKey = QStringLiteral("lora");
    elementOf<CoverTextElement>(document, kTitleId).fontKey = QStringLiteral("lora");
    {
        Writer writer;
        (void)writer.wrap(document);
        EXPECT_EQ(writer.loader.loaded, QStringList{QStringLiteral("Lora-Regular.ttf")});
    }
    elementOf<CoverTextElement>(document, kTitleId).bold = true;
    {
        Writer writer;
        (void)writer.wrap(document);
        EXPECT_EQ(writer.loader.loaded, (QStringList{QStringLiteral("Lora-Bold.ttf"), QStringLiteral("Lora-Regular.ttf")}));
        // The owner's cache serves the next cover without reading a file.
        (void)writer.wrap(document);
        EXPECT_EQ(writer.loader.loaded.size(), 2);
    }
    Writer writer;
    writer.loader.missing = QStringLiteral("Lora-Bold.ttf");
    try {
        (void)writer.wrap(document);
        ADD_FAILURE() << "a cover without its font was written";
    } catch (const ExportError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Lora-Bold.ttf"))) << error.message().toStdString();
    }
    EXPECT_EQ(coverFontCacheKey(QStringLiteral("lora"), true, false), QStringLiteral("lora:true:false"));
}

template<typename Call>
QString failure(Call call)
{
    try {
        (void)call();
    } catch (const ExportError &error) {
        return error.message();
    }
    return QStringLiteral("(written)");
}

TEST(CoverCompositionPdfGenerator, ErrorsBlockWhereTheyConcernWhatIsWrittenAndWarningsNever)
{
    Writer writer;
    CoverRenderDocument warned = cleanCover();
    warned.isbn.reset();   // missing_barcode_isbn, a warning
    EXPECT_TRUE(writer.wrap(warned).startsWith("%PDF-"));

    // text_overflow on the spine: the wrap is refused, the front and back still written.
    CoverRenderDocument spineError = cleanCover();
    CoverTextElement spineTitle = textElement(kSpineId, CoverSurface::spine, 0, 0, 0, 1, 1, QStringLiteral("A title far too long for any spine"), 30);
    spineError.composition.elements.push_back(spineTitle);
    // Each refusal names every blocking finding and where it is; the warnings are left out.
    EXPECT_EQ(failure([&] { return writer.wrap(spineError); }),
              QStringLiteral("Cover export has blocking preflight issues:\nText does not fit inside its frame. (spine)"));
    EXPECT_TRUE(writer.surface(spineError, CoverSurface::front).startsWith("%PDF-"));
    EXPECT_EQ(failure([&] { return writer.surface(spineError, CoverSurface::spine); }),
              QStringLiteral("Cover surface has blocking preflight issues:\nText does not fit inside its frame. (spine)"));

    // An error of no surface blocks every surface.
    CoverRenderDocument noPages = cleanCover();
    noPages.pageCount = 0;
    noPages.isbn.reset();
    EXPECT_EQ(failure([&] { return writer.surface(noPages, CoverSurface::front); }),
              QStringLiteral("Cover surface has blocking preflight issues:\nAdd at least one interior page before exporting a print cover."));
    CoverRenderDocument frontError = cleanCover();
    frontError.assets.clear();
    frontError.composition.elements.push_back(spineTitle);
    EXPECT_EQ(failure([&] { return writer.wrap(frontError); }),
              QStringLiteral("Cover export has blocking preflight issues:\nCover artwork is unavailable. (front)\n"
                             "Text does not fit inside its frame. (spine)"));
    EXPECT_EQ(failure([&] { return writer.surface(frontError, CoverSurface::front); }),
              QStringLiteral("Cover surface has blocking preflight issues:\nCover artwork is unavailable. (front)"));
    EXPECT_TRUE(writer.surface(frontError, CoverSurface::back).startsWith("%PDF-"));

    // A design that fails validation fails with the model's error, naming the field.
    CoverRenderDocument invalid = cleanCover();
    invalid.composition.front.background = QStringLiteral("navy");
    try {
        (void)writer.wrap(invalid);
        ADD_FAILURE() << "an invalid design was written";
    } catch (const ArgumentError &error) {
        EXPECT_EQ(error.name(), QStringLiteral("color"));
    }
}

// Three pages make a spine half a point wide: a turned title there is left off the print (a
// warning), and the wrap and the spine alone are written all the same, without it.
TEST(CoverCompositionPdfGenerator, LeavesTextOffASpineTooThinForItAndWritesTheRest)
{
    Writer writer;
    CoverRenderDocument thin = cleanCover();
    thin.pageCount = 3;
    CoverTextElement spineTitle = textElement(kSpineId, CoverSurface::spine, 0, 0.05, 0.1, 0.9, 0.8, QStringLiteral("Lighthouse"), 12);
    spineTitle.rotationDegrees = 90;
    thin.composition.elements.push_back(spineTitle);
    const QByteArray wrap = writer.wrap(thin);
    ASSERT_TRUE(wrap.startsWith("%PDF-"));
    const QString words = PdfReading(wrap).pages().at(0).text();
    EXPECT_TRUE(words.contains(QStringLiteral("Night"))) << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("Lighthouse"))) << words.toStdString();
    EXPECT_FALSE(PdfReading(writer.surface(thin, CoverSurface::spine)).pages().at(0).text().contains(QStringLiteral("Lighthouse")));

    // On a spine wide enough for the line, the same title is printed.
    thin.pageCount = 400;
    EXPECT_TRUE(PdfReading(writer.wrap(thin)).pages().at(0).text().contains(QStringLiteral("Lighthouse")));
}

TEST(CoverCompositionPdfGenerator, BrokenPicturesAreFindingsAndTheCallingThreadIsNeverHeld)
{
    Writer writer;
    for (const QByteArray &bytes : {decompressionBombPng(100000, 100000), truncatedJpeg(), QByteArray(), QByteArrayLiteral("%PDF-1.7 not a picture")}) {
        CoverRenderDocument document = cleanCover();
        document.assets[0].bytes = bytes;
        // The checks run on a worker, and the loop that paints the interface goes on turning
        // while they run. A broken picture is refused so fast that the worker may be done before
        // the call hands back: whether the loop turned is asked only while the run is out.
        const auto outcome = protocol::testing::start(writer.generator.generateWrap(document));
        int turns = 0;
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&turns] { ++turns; });
        ticking.start(0);
        const bool outAtFirst = !outcome->done;
        ASSERT_TRUE(protocol::testing::spinUntil([&] { return outcome->done && (!outAtFirst || turns > 0); }));
        EXPECT_TRUE(failure([&] { return outcome->get(); }).startsWith(QStringLiteral("Cover export has blocking preflight issues:\nCover artwork")));
    }
}

struct CropCase
{
    const char *name;
    QSize pixels;
    PrintCoverCrop crop;
    QRect expected;
};

class CoverCropPixels : public ::testing::TestWithParam<CropCase> {};

TEST_P(CoverCropPixels, RoundsAndStaysInsideThePicture)
{
    EXPECT_EQ(cropRectInPixels(GetParam().pixels, GetParam().crop), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Crops, CoverCropPixels, ::testing::Values(
    CropCase{"whole", {1000, 800}, {0, 0, 1, 1}, {0, 0, 1000, 800}},
    CropCase{"last_pixel_column", {1000, 800}, {0.999, 0, 0.001, 1}, {999, 0, 1, 800}},
    CropCase{"never_narrower_than_a_pixel", {1000, 800}, {0.999, 0, 0.0001, 1}, {999, 0, 1, 800}},
    CropCase{"halves_round_away_from_zero", {3, 3}, {0.5, 0.5, 0.5, 0.5}, {2, 2, 1, 1}},
    CropCase{"right_half", {3600, 2700}, {0.5, 0, 0.5, 1}, {1800, 0, 1800, 2700}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::exporter
