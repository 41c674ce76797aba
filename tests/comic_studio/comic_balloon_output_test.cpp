// tests/comic_studio/comic_balloon_output_test.cpp: one balloon as the canvas paints it, as the PDF
// prints it (rendered by poppler) and as the EPUB draws it (its SVG read back by the EPUB preview,
// and its page laid out by headless Chromium where installed): the same outline in all of them,
// and no line across the tail's base.
#include "app/comic_studio/comic_balloon_path.h"
#include "app/comic_studio/comic_element_widget.h"
#include "app/export/fixed_layout_epub_view.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/comic_book_pdf_generator.h"
#include "export/fixed_layout/comic_epub_assets.h"
#include "export/fixed_layout/comic_epub_package.h"
#include "export/fixed_layout/comic_epub_pages.h"
#include "tests/protocol/client/task_runner.h"

#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

namespace brevadine::app::testing {
namespace {

using comic_books::ComicBalloonShape;

constexpr double kPageWidth = 400;
constexpr double kPageHeight = 300;
constexpr double kScale = 2;   // device pixels per point: 144 DPI
const QRectF kBox(80, 60, 200, 120);   // the balloon's frame on the page, in points
const QColor kFill(0xFF, 0xF4, 0xC2);
const QColor kOutline(0x1E, 0x3A, 0x8A);

struct BalloonCase
{
    const char *name;
    ComicBalloonShape shape;
};
void PrintTo(const BalloonCase &c, std::ostream *out) { *out << c.name; }

QString shapeName(ComicBalloonShape shape) { return comic_books::comicBalloonShapeName(shape); }

// The stored element the canvas decodes: a tail below and left of the middle, pointing out of its box.
comic_books::ComicElementData editorBalloon(ComicBalloonShape shape)
{
    return comic_books::ComicElementData::fromStorage(
        QStringLiteral("talk"), std::nullopt, QStringLiteral("balloon"), 0, 0,
        comic_books::comicGeometryText(comic_books::NormalizedRect(kBox.x() / kPageWidth, kBox.y() / kPageHeight, kBox.width() / kPageWidth,
                                                                   kBox.height() / kPageHeight),
                                       0),
        QStringLiteral(R"({"shape":"%1","text":"","tail":{"x":0.3,"y":1.3},"style":{"fill":"%2","outline":"%3","outlineWidth":3}})")
            .arg(shapeName(shape), kFill.name(), kOutline.name()));
}

exporter::ComicBookExportDocument exportBook(ComicBalloonShape shape)
{
    exporter::ComicBookExportDocument book;
    book.id = QStringLiteral("book");
    book.title = QStringLiteral("Balloons");
    book.language = QStringLiteral("en");
    book.trimWidthPt = kPageWidth;
    book.trimHeightPt = kPageHeight;
    exporter::ComicBookExportPage page;
    page.id = QStringLiteral("page");
    page.backgroundColor = QStringLiteral("#FFFFFF");
    exporter::ComicBookExportElement balloon;
    balloon.id = QStringLiteral("talk");
    balloon.type = exporter::ComicBookExportElementType::balloon;
    balloon.sortOrder = balloon.readingOrder = 0;
    balloon.x = kBox.x() / kPageWidth;
    balloon.y = kBox.y() / kPageHeight;
    balloon.width = kBox.width() / kPageWidth;
    balloon.height = kBox.height() / kPageHeight;
    balloon.shape = shapeName(shape);
    balloon.tailX = 0.3;
    balloon.tailY = 1.3;
    balloon.fill = kFill.name().toUpper();
    balloon.outline = kOutline.name().toUpper();
    balloon.outlineWidth = 3;
    balloon.text = QString();
    page.elements = {balloon};
    book.pages = {page};
    return book;
}

QImage editorPicture(ComicBalloonShape shape)
{
    QImage picture(int(kPageWidth * kScale), int(kPageHeight * kScale), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    ComicBalloonPathCache paths;
    ComicElementWidget(editorBalloon(shape), nullptr).paint(painter, kBox, paths);
    return picture;
}

QImage pdfPicture(ComicBalloonShape shape)
{
    exporter::FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    exporter::PdfFontCache fonts;
    exporter::ComicBookPdfGenerator generator(loader, fonts);
    const QByteArray pdf = protocol::testing::finish(generator.generate(exportBook(shape), false));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->numPages() != 1)
        return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::ThinLineSolid);
    return document->page(0)->renderToImage(72 * kScale, 72 * kScale).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The balloon's <svg> as the EPUB's page holds it.
QString epubBalloonSvg(const exporter::ComicBookExportDocument &book)
{
    namespace epub = exporter::comic_epub;
    const QString page = epub::_pageXhtml(book, book.pages[0], 0, epub::EpubAssets::prepare(book.assets));
    static const QRegularExpression svg(QStringLiteral(R"(<svg class="balloon-shape[\s\S]*?</svg>)"));
    return svg.match(page).captured(0);
}

// The EPUB's page as a web engine lays it out, its stylesheet inlined, at the same scale; a null
// picture when the engine could not run.
QImage chromiumPicture(const QString &chromium, ComicBalloonShape shape)
{
    namespace epub = exporter::comic_epub;
    const exporter::ComicBookExportDocument book = exportBook(shape);
    QString page = epub::_pageXhtml(book, book.pages[0], 0, epub::EpubAssets::prepare(book.assets));
    page.replace(QStringLiteral(R"(<link rel="stylesheet" type="text/css" href="../styles/comic.css" />)"),
                 QStringLiteral("<style>") + epub::comicStylesheet(false) + QStringLiteral("</style>"));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("page.xhtml")));   // read as XML, as reading systems read it
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(page.toUtf8());
    file.close();
    const QString shot = dir.filePath(QStringLiteral("page.png"));
    QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                          QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--force-device-scale-factor=%1").arg(kScale),
                          QStringLiteral("--window-size=%1,%2").arg(int(kPageWidth)).arg(int(kPageHeight)),
                          QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")), QStringLiteral("--screenshot=") + shot,
                          QUrl::fromLocalFile(file.fileName()).toString()};
    if (geteuid() == 0)
        arguments.prepend(QStringLiteral("--no-sandbox"));   // Chromium will not start as root with its sandbox
    QProcess browser;
    browser.start(chromium, arguments);
    if (!browser.waitForFinished(240'000) || browser.exitCode() != 0)
        return {};
    return QImage(shot).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The EPUB's page as its preview draws it from the markup, at the same scale.
QImage epubPicture(ComicBalloonShape shape)
{
    FixedLayoutEpubView view(exporter::ComicBookEpubGenerator::previewHtml(exportBook(shape)));
    view.resize(1400, 1200);   // room for its largest scale, two pixels a point
    view.show();
    return view.renderedPage(0).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Each pixel as the colour it is nearest: 0 paper, 1 fill, 2 outline; -1 for an antialiased
// edge far from all three, which each renderer blends its own way.
int inkOf(QRgb pixel)
{
    const auto distance = [pixel](const QColor &c) {
        return std::abs(qRed(pixel) - c.red()) + std::abs(qGreen(pixel) - c.green()) + std::abs(qBlue(pixel) - c.blue());
    };
    const int paper = distance(Qt::white);
    const int fill = distance(kFill);
    const int outline = distance(kOutline);
    if (std::min({paper, fill, outline}) > 96)
        return -1;
    return outline < fill && outline < paper ? 2 : fill < paper ? 1 : 0;
}

// Pixels of `a` with no pixel of the same ink in `b` within `reach` pixels: what an outline moved,
// added or left out shows as, beyond the rounding of antialiased edges.
int strayPixels(const QImage &a, const QImage &b, int reach)
{
    int stray = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ink = inkOf(a.pixel(x, y));
            if (ink < 0)
                continue;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int bx = x + dx;
                    const int by = y + dy;
                    found = bx >= 0 && by >= 0 && bx < b.width() && by < b.height() && inkOf(b.pixel(bx, by)) == ink;
                }
            stray += found ? 0 : 1;
        }
    return stray;
}

int inkPixels(const QImage &image, int ink)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += inkOf(image.pixel(x, y)) == ink ? 1 : 0;
    return count;
}

// Inside the tail, in points: the middle of its base, where the body's edge would cross it, and
// halfway to its tip. One closed outline draws no line at any of them.
QList<QPointF> tailInsides(ComicBalloonShape shape)
{
    const exporter::ComicBalloonParts parts = comicBalloonParts(comicBalloonBody(kBox), shape, kBox.topLeft() + QPointF(0.3 * 200, 1.3 * 120));
    const QPointF base = (parts.tail[0] + parts.tail[2]) / 2;
    const QPointF bodyEdge(base.x(), parts.body.bottom());
    return {base, bodyEdge, (bodyEdge + parts.tail[1]) / 2 - QPointF(0, 4)};
}

class BalloonOutput : public ::testing::TestWithParam<BalloonCase> {};

TEST_P(BalloonOutput, IsTheCanvasOutlineInThePdfAndTheEpub)
{
    const ComicBalloonShape shape = GetParam().shape;
    const QImage editor = editorPicture(shape);
    const QImage pdf = pdfPicture(shape);
    const QImage epub = epubPicture(shape);
    ASSERT_EQ(pdf.size(), editor.size());
    ASSERT_EQ(epub.size(), editor.size());
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    for (const auto &[picture, file] : {std::pair{&editor, "editor"}, std::pair{&pdf, "pdf"}, std::pair{&epub, "epub"}})
        picture->save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/comic_balloon_%1_%2.png").arg(QLatin1String(GetParam().name), QLatin1String(file)));

    // Half a point of reach: edges rounded differently by each renderer, nothing more.
    const int outline = inkPixels(editor, 2);
    ASSERT_GT(outline, 500) << "the outline is drawn";
    for (const auto &[other, what] : {std::pair{&pdf, "pdf"}, std::pair{&epub, "epub"}}) {
        EXPECT_LE(strayPixels(editor, *other, 1), outline / 100) << what << ": the canvas shows what it leaves out";
        EXPECT_LE(strayPixels(*other, editor, 1), outline / 100) << what << ": it draws what the canvas does not";
    }

    // One closed outline: inside the tail, where the body's edge and the tail's base would run,
    // the fill shows, in every output.
    if (shape == ComicBalloonShape::thought)
        return;
    for (const QPointF &inside : tailInsides(shape))
        for (const auto &[picture, what] : {std::pair{&editor, "editor"}, std::pair{&pdf, "pdf"}, std::pair{&epub, "epub"}})
            EXPECT_EQ(inkOf(picture->pixel((inside * kScale).toPoint())), 1) << what << " at " << inside.x() << ", " << inside.y();
}

TEST_P(BalloonOutput, IsTheCanvasOutlineInAWebEngine)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    const ComicBalloonShape shape = GetParam().shape;
    const QImage editor = editorPicture(shape);
    const QImage engine = chromiumPicture(chromium, shape);
    ASSERT_EQ(engine.size(), editor.size()) << "chromium drew the page";
    engine.save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/comic_balloon_%1_chromium.png").arg(QLatin1String(GetParam().name)));
    const int outline = inkPixels(editor, 2);
    EXPECT_LE(strayPixels(editor, engine, 1), outline / 100) << "the canvas shows what the EPUB leaves out";
    EXPECT_LE(strayPixels(engine, editor, 1), outline / 100) << "the EPUB draws what the canvas does not";
    if (shape == ComicBalloonShape::thought)
        return;
    for (const QPointF &inside : tailInsides(shape))
        EXPECT_EQ(inkOf(engine.pixel((inside * kScale).toPoint())), 1) << "no line inside the tail at " << inside.x() << ", " << inside.y();
}

TEST_P(BalloonOutput, IsOneSvgPathOfTheCanvasOutline)
{
    const ComicBalloonShape shape = GetParam().shape;
    const QString svg = epubBalloonSvg(exportBook(shape));
    ASSERT_FALSE(svg.isEmpty());
    // The EPUB's page and its preview hold the same markup, the preview's without the namespace.
    EXPECT_TRUE(exporter::ComicBookEpubGenerator::previewHtml(exportBook(shape))
                    .contains(QString(svg).remove(QStringLiteral(" xmlns=\"http://www.w3.org/2000/svg\""))));
    static const QRegularExpression path(QStringLiteral(R"re(<path d="([^"]*)" fill="#FFF4C2")re"));
    const QRegularExpressionMatch outline = path.match(svg);
    ASSERT_TRUE(outline.hasMatch()) << svg.toStdString();
    EXPECT_FALSE(svg.contains(QLatin1String("<ellipse")) || svg.contains(QLatin1String("<polygon")) || svg.contains(QLatin1String("<circle")));
    const QRectF local(0, 0, kBox.width(), kBox.height());
    const QPainterPath canvas = buildBalloonPath(comicBalloonBody(local), shape, QPointF(0.3 * 200, 1.3 * 120));
    EXPECT_EQ(outline.captured(1), exporter::svgPathData(canvas));
    EXPECT_EQ(outline.captured(1).count(u'M'), canvas.toSubpathPolygons().size());
}

INSTANTIATE_TEST_SUITE_P(Shapes, BalloonOutput,
                         ::testing::Values(BalloonCase{"speech", ComicBalloonShape::speech}, BalloonCase{"thought", ComicBalloonShape::thought},
                                           BalloonCase{"whisper", ComicBalloonShape::whisper}, BalloonCase{"shout", ComicBalloonShape::shout}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
