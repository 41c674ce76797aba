// tests/comic_studio/comic_artwork_output_test.cpp: a 4:3 picture in a square artwork frame, whole
// and cropped, as the studio's canvas shows it, as the PDF prints it (rendered by poppler), as the
// EPUB's markup places it and as the EPUB preview draws it: each shows the same part of the picture.
#include "app/export/fixed_layout_epub_view.h"
#include "comic_books/comic_book_export_adapter.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/comic_book_pdf_generator.h"
#include "export/fixed_layout/comic_epub_assets.h"
#include "export/fixed_layout/comic_epub_pages.h"
#include "tests/comic_studio/comic_studio_fixture.h"
#include "tests/support/picture_coordinates.h"

#include <poppler-qt6.h>

#include <QRegularExpression>

namespace brevadine::app::testing {
namespace {

using testing_pictures::croppedPlace;
using testing_pictures::placeShown;

// Drives one uploaded picture through the studio and samples the same 25 points of its frame in
// four outputs, comparing each with a place computed from the crop alone. The editing steps come
// first, because the canvas grab, the export document and everything made from that document read
// the state they leave. Three outputs are sampled as pixels and one is worked out from markup
// text, so a difference can be traced to drawing or to the numbers written out. The picture's size
// below is the unit of every compared place.
constexpr int kArtWidth = 400;
constexpr int kArtHeight = 300;

// The name ends up in the test's name and in the screenshot file names, so it must be unique and
// hold only letters, digits and underscores.
struct ArtworkCrop
{
    const char *name;
    // Fractions of the picture, not pixels: an x of 0.125 is pixel 50 of 400.
    NormalizedCrop crop;
};

void PrintTo(const ArtworkCrop &c, std::ostream *out) { *out << c.name; }

// The part of the picture the markup shows at (u, v) of the artwork's frame: the svg's viewBox
// stretched over the frame ("none"), or scaled to cover or fit it, centred.
QPointF markupPlaceAt(const QString &page, const QString &elementId, double u, double v)
{
    // Captures the frame's width and height, the viewBox and the preserveAspectRatio. The svg must
    // directly follow the element's opening tag, so another element's crop cannot match.
    const QRegularExpression artwork(QStringLiteral(R"re(id="element-%1"[^>]*style="[^"]*width:([\d.]+)px;height:([\d.]+)px[^>]*>\s*)re"
                                                    R"re(<svg class="artwork-crop"[^>]*viewBox="([\d. -]+)" preserveAspectRatio="([^"]+)")re")
                                         .arg(QRegularExpression::escape(elementId)));
    const QRegularExpressionMatch found = artwork.match(page);
    const QStringList box = found.captured(3).split(u' ');
    // A place far outside the picture makes the comparison fail with its message instead of
    // indexing a short list.
    if (!found.hasMatch() || box.size() != 4)
        return QPointF(-1000, -1000);
    const QSizeF frame(found.captured(1).toDouble(), found.captured(2).toDouble());
    const QRectF view(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
    if (found.captured(4) == u"none")
        return QPointF(view.x() + u * view.width(), view.y() + v * view.height());
    const double sx = frame.width() / view.width();
    const double sy = frame.height() / view.height();
    // Slice covers the frame with the larger scale, otherwise the smaller one fits it. With a
    // viewBox of 0 0 400 300 in a 216 square, slice takes 0.72 over 0.54, so 300 units show across
    // and u = 0.1 lands on 200 - 0.4 * 300 = 80.
    const double s = found.captured(4).contains(u"slice") ? std::max(sx, sy) : std::min(sx, sy);
    return QPointF(view.center().x() + (u - 0.5) * frame.width() / s, view.center().y() + (v - 0.5) * frame.height() / s);
}

class ComicArtworkOutput : public ComicStudioFixture, public ::testing::WithParamInterface<ArtworkCrop> {};

TEST_P(ComicArtworkOutput, TheCanvasThePdfAndTheEpubShowTheSamePartOfThePicture)
{
    open();
    click(named("addFirstSpreadButton"));
    const QByteArray png = testing_pictures::pngOf(testing_pictures::coordinatePicture(kArtWidth, kArtHeight));
    const IllustrationAsset asset = finish(ComicBookActions::uploadIllustration(*container, png, u"places.png"_s, serverTree()->id));
    state().insertElement(ComicElementType::artwork, asset);
    ASSERT_NE(state().selectedElement(), nullptr);
    const QString id = state().selectedElement()->id.toString();
    // A square on the 432 x 648 page, wherever the element was placed.
    ComicElementPatch square;
    square.clearPanelId = true;
    // Fractions of a page that is not square: half its width and a third of its height are both
    // 216 points.
    square.frame = NormalizedRect(0.15, 0.15, 216.0 / 432, 216.0 / 648);
    square.crop = GetParam().crop;
    state().updateElement(ComicElementData::fromRecord(*state().selectedElement()).copyWith(square));
    state().changed();
    state().selectPage(state().currentPage()->id);   // no selection border over the picture
    saved();

    // The canvas, once the picture has arrived.
    const auto canvasAt = [&](double u, double v) {
        // The box is asked for at each call while the grabbed image stays as it was, so nothing
        // may scroll, zoom or move the element between the grab and the last sample.
        const QRectF box = canvas()->elementOutline(0, id).boundingRect();
        return box.topLeft() + QPointF(u * box.width(), v * box.height());
    };
    QImage editor;
    ASSERT_TRUE(spinUntil([&] {
        // The grab that first shows the picture at the frame's centre is kept, and the samples
        // below read it.
        editor = canvas()->grab().toImage();
        return placeShown(editor, canvasAt(0.5, 0.5), kArtWidth, kArtHeight).has_value();
    })) << "the picture arrives";
    picture(u"comic_artwork_output_canvas_"_s + QLatin1String(GetParam().name));

    // The export document as the studio's output builds it.
    const std::vector<protocol::IllustrationAsset> assets{asset};
    const std::vector<protocol::ComicBookSpread> spreads(state().spreads().begin(), state().spreads().end());
    const exporter::ComicBookExportDocument book =
        comic_books::buildComicBookExportDocument({{asset.id.toString(), png}}, assets, state().document(), spreads);
    ASSERT_FALSE(book.pages.isEmpty());

    exporter::FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    exporter::PdfFontCache fonts;
    exporter::ComicBookPdfGenerator generator(loader, fonts);
    const QByteArray pdf = finish(generator.generate(book, false));
    const std::unique_ptr<Poppler::Document> printed = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(printed && printed->numPages() >= 1);
    // 144 DPI is two pixels a point, so the 432 x 648 page becomes 864 x 1296.
    const QImage pdfPage = printed->page(0)->renderToImage(144, 144);
    ASSERT_EQ(pdfPage.size(), QSize(864, 1296));

    const QString epubPage = exporter::comic_epub::_pageXhtml(book, book.pages[0], 0, exporter::comic_epub::EpubAssets::prepare(book.assets));
    FixedLayoutEpubView preview(exporter::ComicBookEpubGenerator::previewHtml(book));
    preview.resize(1400, 1600);   // room for two pixels a point
    preview.show();
    const QImage previewPage = preview.renderedPage(0);
    // Equal sizes let one page position serve both the PDF and the preview.
    ASSERT_EQ(previewPage.size(), pdfPage.size());
    previewPage.save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/comic_artwork_output_epub_preview_%1.png").arg(QLatin1String(GetParam().name)));

    const QRectF crop(GetParam().crop.x(), GetParam().crop.y(), GetParam().crop.width(), GetParam().crop.height());
    // The element's frame in those page pixels: 216 points make 432 pixels, from 129.6 across and
    // 194.4 down.
    const QRectF onPage(0.15 * 864, 0.15 * 1296, 432, 432);
    constexpr double kNear = 4;   // pixels of the picture: each renderer rounds its edges its own way
    // The samples stop a tenth short of the frame's edges, where blended pixels would give no
    // clear place.
    for (const double u : {0.1, 0.3, 0.5, 0.7, 0.9})
        for (const double v : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            const QPointF expected = croppedPlace(crop, u, v, kArtWidth, kArtHeight);
            const QPointF pageAt(onPage.x() + u * onPage.width(), onPage.y() + v * onPage.height());
            const std::pair<std::optional<QPointF>, const char *> shown[] = {
                {placeShown(editor, canvasAt(u, v), kArtWidth, kArtHeight), "the canvas"},
                {placeShown(pdfPage, pageAt, kArtWidth, kArtHeight), "the PDF"},
                {placeShown(previewPage, pageAt, kArtWidth, kArtHeight), "the EPUB preview"},
                {markupPlaceAt(epubPage, id, u, v), "the EPUB's markup"},
            };
            for (const auto &[place, what] : shown) {
                // A missing place ends the test here, since the next lines dereference it; a wrong
                // place is only recorded and the other samples still run.
                ASSERT_TRUE(place) << what << " shows the picture at " << u << ", " << v;
                EXPECT_NEAR(place->x(), expected.x(), kNear) << what << " at " << u << ", " << v;
                EXPECT_NEAR(place->y(), expected.y(), kNear) << what << " at " << u << ", " << v;
            }
        }
}

// The whole picture is wider than the frame. The centred square is 300 x 300 pixels from x = 50,
// the frame's own shape. The last crop spans 200 to 360 across and 75 to 225 down, so its offset
// and its slightly wide shape both count.
INSTANTIATE_TEST_SUITE_P(Crops, ComicArtworkOutput,
                         ::testing::Values(ArtworkCrop{"whole", NormalizedCrop(0, 0, 1, 1)},
                                           ArtworkCrop{"centred_square", NormalizedCrop(0.125, 0, 0.75, 1)},
                                           ArtworkCrop{"off_centre", NormalizedCrop(0.5, 0.25, 0.4, 0.5)}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
