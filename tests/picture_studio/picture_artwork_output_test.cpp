// tests/picture_studio/picture_artwork_output_test.cpp: a 4:3 picture in square frames, whole and
// cropped, as the studio's canvas shows it, as the PDF prints it (rendered by poppler), as the
// EPUB's markup places it and as the EPUB preview draws it: each shows the same part of the picture.
#include "app/export/fixed_layout_epub_view.h"
#include "export/fixed_layout/comic_epub_assets.h"
#include "export/fixed_layout/comic_epub_pages.h"
#include "export/fixed_layout/picture_book_epub_generator.h"
#include "export/fixed_layout/picture_book_pdf_generator.h"
#include "tests/picture_studio/picture_studio_fixture.h"
#include "tests/support/picture_coordinates.h"

#include <poppler-qt6.h>

#include <QRegularExpression>

namespace brevadine::app::testing {
namespace {

using testing_pictures::croppedPlace;
using testing_pictures::placeShown;

// The picture's size in pixels. Positions read back from each output are in these units.
constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 300;
// The page in points, 8 by 10 inches at 72 points an inch. Dividing by these gives the normalised
// frames below.
constexpr double kTrimWidth = 576;
constexpr double kTrimHeight = 720;

struct FramedCrop
{
    const char *name;
    QRectF frame;   // normalised on the page: 180 x 180 points
    // Normalised on the picture, not on the page: x and width are parts of 400 pixels, y and
    // height parts of 300.
    QRectF crop;
};

// The crops differ in shape. The whole picture is 400 by 300, the centred square is 300 by 300
// from x = 50, and the last is 160 by 150 from (200, 75), so two of them do not match the square
// frame and test the fitting as well as the crop. The frames do not overlap on the page, so a
// sample in one cannot read another.
const FramedCrop kFrames[] = {
    {"whole", QRectF(40 / kTrimWidth, 40 / kTrimHeight, 180 / kTrimWidth, 180 / kTrimHeight), QRectF(0, 0, 1, 1)},
    {"centred_square", QRectF(300 / kTrimWidth, 40 / kTrimHeight, 180 / kTrimWidth, 180 / kTrimHeight), QRectF(0.125, 0, 0.75, 1)},
    {"off_centre", QRectF(40 / kTrimWidth, 300 / kTrimHeight, 180 / kTrimWidth, 180 / kTrimHeight), QRectF(0.5, 0.25, 0.4, 0.5)},
};

// The part of the picture an artwork's markup shows at (u, v) of its frame, from the frame's
// size, the svg's viewBox and preserveAspectRatio, as a reading system lays it out.
struct MarkupPlacement
{
    QSizeF frame;
    QRectF viewBox;
    QString aspect;
    [[nodiscard]] QPointF placeAt(double u, double v) const
    {
        // With "none" each axis stretches by itself, so u and v map straight across the view box.
        if (aspect == u"none")
            return QPointF(viewBox.x() + u * viewBox.width(), viewBox.y() + v * viewBox.height());
        const double sx = frame.width() / viewBox.width();
        const double sy = frame.height() / viewBox.height();
        // "slice" covers the frame with the larger scale, otherwise the smaller one fits the whole
        // box inside. For a 400 by 300 box in a 180 by 180 frame the scales are 0.45 and 0.6:
        // slice takes 0.6 and shows 300 units across, while fitting takes 0.45 and shows 400 units
        // each way, 50 beyond the box above and below.
        const double s = aspect.contains(u"slice") ? std::max(sx, sy) : std::min(sx, sy);
        // Measured from the centre of the box, which holds for the xMidYMid alignment. With the
        // slice above, u = 0.1 gives 200 - 0.4 * 300 = 80.
        return QPointF(viewBox.center().x() + (u - 0.5) * frame.width() / s, viewBox.center().y() + (v - 0.5) * frame.height() / s);
    }
};

// Finds one element's frame and svg settings in the page's text, or nullopt when the markup has
// another form.
std::optional<MarkupPlacement> artworkMarkup(const QString &page, const QString &elementId)
{
    // The pattern depends on the order of the writer's attributes: id before style, height
    // directly after width, and the svg straight after the opening tag with only white space
    // between. The captures are width, height, view box and aspect rule. A change to that markup
    // makes the match fail, not the placement.
    const QRegularExpression artwork(QStringLiteral(R"re(id="element-%1"[^>]*style="[^"]*width:([\d.]+)px;height:([\d.]+)px[^>]*>\s*)re"
                                                    R"re(<svg class="artwork-crop"[^>]*viewBox="([\d. -]+)" preserveAspectRatio="([^"]+)")re")
                                         .arg(QRegularExpression::escape(elementId)));
    const QRegularExpressionMatch found = artwork.match(page);
    if (!found.hasMatch())
        return std::nullopt;
    // The box must be four numbers with single spaces between them; a doubled space would add an
    // empty piece and give nullopt.
    const QStringList box = found.captured(3).split(u' ');
    if (box.size() != 4)
        return std::nullopt;
    return MarkupPlacement{QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble()),
                           QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble()), found.captured(4)};
}

class PictureArtworkOutput : public PictureStudio {};

TEST_F(PictureArtworkOutput, TheCanvasThePdfAndTheEpubShowTheSamePartOfThePicture)
{
    // The picture's colours tell which place of it a pixel came from, which is how placeShown
    // reads a position back out of a finished image.
    const QByteArray png = testing_pictures::pngOf(testing_pictures::coordinatePicture(kPictureWidth, kPictureHeight));
    const IllustrationAsset asset = finish(PictureBookActions::uploadIllustration(*container, png, QStringLiteral("places.png"), projectId));
    RecordList<PictureBookPageElement> elements;
    // The elements are stored in the order of kFrames, which the index i relies on further down.
    // Frame values are divisions such as 40 / 576 and are written with 17 significant digits,
    // enough to read back the same double; the crop values are short decimals and need no more
    // than the default.
    for (const FramedCrop &framed : kFrames)
        elements.push_back(stored("image", qint64(elements.size()),
                                  QStringLiteral(R"({"x":%1,"y":%2,"width":%3,"height":%4})")
                                      .arg(framed.frame.x(), 0, 'g', 17).arg(framed.frame.y(), 0, 'g', 17)
                                      .arg(framed.frame.width(), 0, 'g', 17).arg(framed.frame.height(), 0, 'g', 17),
                                  QStringLiteral(R"({"assetId":"%1","altText":"places","crop":{"x":%2,"y":%3,"width":%4,"height":%5}})")
                                      .arg(asset.id.toString()).arg(framed.crop.x()).arg(framed.crop.y())
                                      .arg(framed.crop.width()).arg(framed.crop.height())));
    const PictureBookDocument book = makeBook(QStringLiteral("Places"), {spreadOf(0, 1, elements)});
    const RecordList<PictureBookSpread> spreads = serverSpreads(book.id);
    // Taken from the server's copy, as the markup is searched by each stored element's id.
    const QList<PictureBookPageElement> placed = QList<PictureBookPageElement>((*spreads[0].pages)[0].elements->begin(),
                                                                               (*spreads[0].pages)[0].elements->end());

    // The canvas, once the picture has arrived from the server's address.
    LoadedPictureBookStudio &s = openStudio(book.id);
    PictureBookCanvas *canvas = s.canvas();
    // Asks the canvas for the page's place at each call, so the result follows its current layout.
    const auto frameOnCanvas = [&](const FramedCrop &framed) {
        const QRectF page = canvas->pageRect(0);
        return QRectF(page.x() + framed.frame.x() * page.width(), page.y() + framed.frame.y() * page.height(),
                      framed.frame.width() * page.width(), framed.frame.height() * page.height());
    };
    QImage editor;
    // The grab that passes stays in editor and is the one measured below. Looking at the first
    // frame is enough to know the picture has arrived, since the three frames use the same asset.
    ASSERT_TRUE(spinUntil([&] {
        editor = canvas->grab().toImage();
        return placeShown(editor, frameOnCanvas(kFrames[0]).center(), kPictureWidth, kPictureHeight).has_value();
    })) << "the picture arrives";
    shot(QStringLiteral("picture_artwork_output_canvas"));

    // The PDF at two pixels a point, without bleed.
    QHash<QString, QByteArray> bytes{{asset.id.toString(), png}};
    QHash<QString, IllustrationAsset> assets{{asset.id.toString(), asset}};
    const QList<PictureBookSpread> spreadList(spreads.begin(), spreads.end());
    exporter::FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    exporter::PdfFontCache fonts;
    exporter::PictureBookPdfGenerator generator(loader, fonts);
    const QByteArray pdf = finish(generator.generate(bytes, assets, book, false, spreadList));
    const std::unique_ptr<Poppler::Document> printed = Poppler::Document::loadFromData(pdf);
    // Checks for a null document before asking for its page count, and page 0 is read next.
    ASSERT_TRUE(printed && printed->numPages() == 1);
    // 144 dots an inch over 72 points an inch makes two pixels a point, so the page comes out as
    // 1152 by 1440.
    const QImage pdfPage = printed->page(0)->renderToImage(144, 144);
    // Bleed would enlarge the page and shift every sample, so the exact size is required before
    // any position is read.
    ASSERT_EQ(pdfPage.size(), QSize(int(kTrimWidth * 2), int(kTrimHeight * 2)));
    pdfPage.save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/picture_artwork_output_pdf.png"));

    // The EPUB's page markup, and the preview drawn from the same markup.
    const exporter::ComicBookExportDocument converted = exporter::PictureBookEpubGenerator::_toExportDocument(bytes, assets, book, spreadList);
    const QString epubPage = exporter::comic_epub::_pageXhtml(converted, converted.pages[0], 0, exporter::comic_epub::EpubAssets::prepare(converted.assets));
    FixedLayoutEpubView preview(exporter::PictureBookEpubGenerator::previewHtml(bytes, assets, book, spreadList));
    preview.resize(1400, 1700);   // room for two pixels a point
    preview.show();
    const QImage previewPage = preview.renderedPage(0);
    // Equal sizes let the same pageAt positions serve both the PDF and the preview.
    ASSERT_EQ(previewPage.size(), pdfPage.size());
    previewPage.save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/picture_artwork_output_epub_preview.png"));

    // A few pixels of the picture apart at most: each renderer rounds its edges its own way.
    constexpr double kNear = 4;
    for (qsizetype i = 0; i < std::ssize(kFrames); ++i) {
        const FramedCrop &framed = kFrames[i];
        const QRectF onCanvas = frameOnCanvas(framed);
        // The frame in rendered pixels: off_centre starts at (80, 600) and is 360 by 360.
        const QRectF onPage(framed.frame.x() * kTrimWidth * 2, framed.frame.y() * kTrimHeight * 2, framed.frame.width() * kTrimWidth * 2,
                            framed.frame.height() * kTrimHeight * 2);
        const std::optional<MarkupPlacement> markup = artworkMarkup(epubPage, placed[i].id.toString());
        ASSERT_TRUE(markup) << framed.name << ": the EPUB places the picture";
        // Twenty-five samples in each frame, kept a tenth of its size away from the edges, where
        // rounding and smoothing would blur the reading.
        for (const double u : {0.1, 0.3, 0.5, 0.7, 0.9})
            for (const double v : {0.1, 0.3, 0.5, 0.7, 0.9}) {
                // The position each output is held to, in picture pixels. The centred square's
                // crop is as square as its frame, so (0.1, 0.5) falls on x = 50 + 0.1 * 300 = 80
                // and y = 150.
                const QPointF expected = croppedPlace(framed.crop, u, v, kPictureWidth, kPictureHeight);
                // The assertion leaves only this lambda, so a sample that shows no picture is
                // reported without reading an empty optional, and the other outputs are still
                // checked.
                const auto expectNear = [&](const std::optional<QPointF> &shown, const char *what) {
                    ASSERT_TRUE(shown) << framed.name << " " << what << " shows the picture at " << u << ", " << v;
                    // The tolerance counts picture pixels. In the centred square 360 rendered
                    // pixels show 300 of the picture, so 4 is nearly five rendered pixels.
                    EXPECT_NEAR(shown->x(), expected.x(), kNear) << framed.name << " " << what << " at " << u << ", " << v;
                    EXPECT_NEAR(shown->y(), expected.y(), kNear) << framed.name << " " << what << " at " << u << ", " << v;
                };
                const QPointF canvasAt(onCanvas.x() + u * onCanvas.width(), onCanvas.y() + v * onCanvas.height());
                const QPointF pageAt(onPage.x() + u * onPage.width(), onPage.y() + v * onPage.height());
                expectNear(placeShown(editor, canvasAt, kPictureWidth, kPictureHeight), "the canvas");
                expectNear(placeShown(pdfPage, pageAt, kPictureWidth, kPictureHeight), "the PDF");
                expectNear(placeShown(previewPage, pageAt, kPictureWidth, kPictureHeight), "the EPUB preview");
                // Worked out from the markup's numbers without drawing anything, so an error here
                // points to the writer and not to the preview's painting.
                const QPointF inMarkup = markup->placeAt(u, v);
                EXPECT_NEAR(inMarkup.x(), expected.x(), kNear) << framed.name << " the EPUB's markup at " << u << ", " << v;
                EXPECT_NEAR(inMarkup.y(), expected.y(), kNear) << framed.name << " the EPUB's markup at " << u << ", " << v;
            }
    }
}

} // namespace
} // namespace brevadine::app::testing
