// tests/export_dialogs/print_cover_test.cpp: a picture book's print cover from the local server to
// the screen: the book and its artwork stored and read back, the render document, the wrap PDF
// and its preview dialog driven with the keyboard and the mouse; and the 300-dpi pictures of cover
// surfaces beside what pdftoppm makes of the same PDFs.
#include "app/cover_composer/cover_surface_rasterizer.h"
#include "app/export/fixed_layout_print_cover_preview_dialog.h"
#include "app/export/image_download.h"
#include "app/export/pdf_preview.h"
#include "app/export/root_bundle_font_loader.h"
#include "export/cover/cover_composition_pdf_generator.h"
#include "export/cover/cover_composition_preflight.h"
#include "export/cover/fixed_layout_print_cover_models.h"
#include "export/errors.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/export_dialogs/pdf_zoom_checks.h"
#include "tests/support/file_checks.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace exporter;

// Encodes through a buffer in memory, so the same bytes can be uploaded or saved. The format is
// named because a buffer has no file suffix to tell it from.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A night sky with a moon: enough to see the artwork reach into the bleed in the screenshot.
QByteArray skyPicture()
{
    // This is the trim size at 300 dpi: 432 pt / 72 × 300 = 1800 pixels across and 648 / 72 × 300
    // = 2700 down.
    QImage image(1800, 2700, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 2700);
    sky.setColorAt(0, QColor(0x0B, 0x13, 0x2B));
    sky.setColorAt(1, QColor(0x3A, 0x50, 0x6B));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0xF4, 0xE9, 0xCD));
    painter.setPen(Qt::NoPen);
    // The moon spans 990 to 1510 across and 440 to 960 down, all in the picture's upper half,
    // while the title's frame starts at 0.55 of the height.
    painter.drawEllipse(QPoint(1250, 700), 260, 260);
    // Painting has to end before the image is encoded, as the painter itself lives until the
    // function returns.
    painter.end();
    return png(image);
}

// Fills in what every element here needs and leaves font, weight, colour, spacing and alignment at
// their defaults for the caller to change. The frame is given in fractions, not in points; the
// font size is in points.
CoverTextElement text(const char *id, CoverSurface surface, std::int64_t order, QRectF frame, const QString &words, double size)
{
    CoverTextElement element;
    element.id = QString::fromLatin1(id);
    element.surface = surface;
    element.sortOrder = order;
    element.x = frame.x();
    element.y = frame.y();
    element.width = frame.width();
    element.height = frame.height();
    element.text = words;
    element.fontSizePt = size;
    return element;
}

// Tests here call storedBookWrap() first: it fills `document`, which is empty until then and from
// which they later take the geometry or the single surfaces.
class PrintCoverTest : public DialogFixture
{
protected:
    // Stores a picture book with a designed print cover and its artwork on the server, then reads
    // everything back as the studio does and makes the wrap PDF.
    QByteArray storedBookWrap()
    {
        protocol::Client &client = *author->client;
        const protocol::Uuid projectId = serverTree()->id;
        // The asset's id is needed twice below, for the alternative text and for the front cover,
        // so the upload has to be finished first.
        const protocol::IllustrationAsset sky = finish(client.fileUpload.uploadPictureBookIllustration(skyPicture(), QStringLiteral("sky.png"), projectId));
        finish(client.pictureBook.updateAssetAltText(sky.id, QStringLiteral("A moon over the harbour")));
        (void)finish(client.fileUpload.uploadPictureBookIllustration(png(QImage(40, 40, QImage::Format_RGB32)), QStringLiteral("unused.png"), projectId));

        CoverComposition composition;
        // The composition refers to the artwork by the text form of its id, the same form that
        // keys the downloaded bytes further down.
        composition.front.assetId = sky.id.toString();
        composition.back.background = QStringLiteral("#F4E9CD");
        composition.spine.background = QStringLiteral("#0B132B");
        composition.safeMarginPt = 9;
        CoverTextElement title = text("11111111-1111-4111-8111-111111111111", CoverSurface::front, 0, {0.1, 0.55, 0.8, 0.2},
                                      QStringLiteral("Moss and\nStone"), 44);
        title.fontKey = QStringLiteral("lora");
        title.bold = true;
        title.color = QStringLiteral("#F4E9CD");
        // The frame starts at 0.82, below the title's, which ends at 0.55 + 0.2 = 0.75, so the two
        // texts do not overlap.
        CoverTextElement byline = text("22222222-2222-4222-8222-222222222222", CoverSurface::front, 1, {0.1, 0.82, 0.8, 0.06},
                                       QStringLiteral("ADA LANE"), 16);
        byline.letterSpacingPt = 4;
        byline.color = QStringLiteral("#F4E9CD");
        // The order starts at 0 again because this element is on another surface; the title and
        // the byline count 0 and 1 on the front.
        CoverTextElement blurb = text("33333333-3333-4333-8333-333333333333", CoverSurface::back, 0, {0.12, 0.12, 0.76, 0.4},
                                      QStringLiteral("Two friends, one harbour,\nand the longest night of the year."), 14);
        blurb.italic = true;
        blurb.alignment = CoverTextAlignment::left;
        // Thirty-two pages make a spine of 5 pt: too narrow for any text.
        composition.elements = {title, byline, blurb};

        protocol::PictureBookDocument book;
        book.projectId = projectId;
        book.title = QStringLiteral("Moss and Stone");
        book.creator = QStringLiteral("Ada Lane");
        book.isbn = QStringLiteral("978-0-00-000000-2");
        book.trimWidthPt = 432;
        book.trimHeightPt = 648;
        // The cover travels inside the book as JSON text, so storing and reading the book also
        // tests that the composition survives the round trip.
        book.printCoverJson = FixedLayoutPrintCoverValue(composition).toJsonString();
        // The spreads below must carry the id of the record the server returned, so the book is
        // created before them.
        const protocol::PictureBookDocument created = finish(client.pictureBook.createDocument(book));
        protocol::RecordList<protocol::PictureBookSpread> spreads;
        // Sixteen spreads of two pages give the 32 pages expected of the render document, and with
        // them the width of the spine.
        for (int s = 0; s < 16; ++s) {
            protocol::PictureBookSpread spread;
            spread.documentId = created.id;
            spread.sortOrder = s;
            protocol::RecordList<protocol::PictureBookPage> pages;
            for (int p = 0; p < 2; ++p) {
                protocol::PictureBookPage page;
                page.spreadId = spread.id;
                page.sortOrder = p;
                pages.push_back(page);
            }
            spread.pages = pages;
            spreads.push_back(spread);
        }
        (void)finish(client.pictureBook.saveDocumentLayout(created, spreads));

        // What the studio holds after opening the book.
        const protocol::PictureBookDocument stored = *finish(client.pictureBook.getDocument(created.id));
        // Read back instead of reusing the local list, so that the cover is made from what the
        // server kept.
        const protocol::RecordList<protocol::PictureBookSpread> storedSpreads = finish(client.pictureBook.getSpreads(created.id));
        // Both uploads belong to the project, so both come back and are downloaded; the unused one
        // has to be dropped when the render document is made.
        const protocol::RecordList<protocol::IllustrationAsset> assets = finish(client.pictureBook.getAssetsForProject(projectId));
        QHash<QString, QByteArray> bytes;
        for (const protocol::IllustrationAsset &asset : assets) {
            const QString url = server->baseUrl() + asset.storagePath;
            // A download without a result adds no entry, so the hash can hold fewer pictures than
            // there are assets.
            if (const std::optional<QByteArray> body = finish(downloadImageQuietly(url, ImageDownloadLimits{})))
                bytes.insert(asset.id.toString(), *body);
        }
        const std::optional<CoverRenderDocument> render = pictureBookCoverRenderDocument(
            bytes, QList<protocol::IllustrationAsset>(assets.begin(), assets.end()), stored,
            QList<protocol::PictureBookSpread>(storedSpreads.begin(), storedSpreads.end()));
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // bytes. The empty array returned instead fails the caller's check for a PDF header.
        EXPECT_TRUE(render);
        if (!render)
            return {};
        EXPECT_EQ(render->pageCount, 32);
        EXPECT_EQ(render->assets.size(), 1);   // the unused upload is left out
        // Preflight may report lesser issues; an error alone fails the test.
        for (const CoverCompositionIssue &issue : CoverCompositionPreflight::run(*render))
            EXPECT_FALSE(issue.isError()) << issue.code.toStdString();
        // Kept for the tests, which compare the preview with its geometry or generate surfaces
        // from it.
        document = *render;
        CoverCompositionPdfGenerator generator(fontLoader, fonts);
        return finish(generator.generateWrap(*render));
    }

    void savePicture(QWidget *widget, const QString &name)
    {
        // Pending layout and paint events run first, so the picture shows the widget's present
        // state.
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(widget->grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    // Searches by type under the window and gives null when there is no such dialog, so callers
    // check the pointer before using it.
    FixedLayoutPrintCoverPreviewDialog *preview() { return window.findChild<FixedLayoutPrintCoverPreviewDialog *>(); }

    RootBundleFontLoader fontLoader;
    PdfFontCache fonts;
    CoverRenderDocument document;
};

TEST_F(PrintCoverTest, StoredPictureBookCoverPreviewsOverTheWholeWindowAndExportsFromTheKeyboard)
{
    const QByteArray wrap = storedBookWrap();
    ASSERT_TRUE(wrap.startsWith("%PDF-"));
    window.resize(800, 600);   // the smallest window: the zoom controls and the export button share the bar
    // The second argument asks for the export button; with false, exportButton() is null. `shown`
    // holds the answer, which is read once it is done.
    const auto shown = open(FixedLayoutPrintCoverPreviewDialog::show(wrap, true, &window));
    FixedLayoutPrintCoverPreviewDialog *dialog = preview();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(spinUntil([&] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->geometry().size(), window.size());   // the whole window, no margin
    EXPECT_EQ(dialog->windowTitle(), u"Print cover preview");
    EXPECT_EQ(dialog->closeButton()->toolTip(), u"Back to editor");
    ASSERT_NE(dialog->exportButton(), nullptr);
    EXPECT_EQ(dialog->exportButton()->text(), u"Export print cover");
    // The pages as they are: one wrap page, drawn from the given bytes.
    ASSERT_TRUE(spinUntil([&] { return dialog->preview()->hasDrawn(0); }));   // read and drawn on workers
    EXPECT_EQ(dialog->preview()->pageCount(), 1);
    const QImage page = dialog->preview()->renderedPage(0);
    // Proportions are compared because the pixel size depends on the zoom. Without bleed the wrap
    // is 2 × 432 + 5 = 869 pt by 648, a ratio of about 1.34.
    EXPECT_NEAR(double(page.width()) / page.height(), document.geometry().fullWidthPt / document.geometry().fullHeightPt, 0.01);
    savePicture(dialog, QStringLiteral("print-cover-preview"));
    // An ASSERT that fails in this helper leaves the helper but not this test. It has to run
    // before the export, which ends the dialog.
    zoomPdfPreviewAsAnAuthor(dialog, dialog->preview(), QStringLiteral("print-cover-preview-export"));
    // The export button has the focus: the space bar exports.
    dialog->activateWindow();
    // The zoom checks clicked other buttons, so focus is given to the dialog anew, and the wait
    // below shows that the dialog hands it on to the export button.
    dialog->setFocus();
    ASSERT_TRUE(spinUntil([&] { return dialog->exportButton()->hasFocus(); }));
    QTest::keyClick(dialog->exportButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return shown->done; }));
    EXPECT_TRUE(shown->get());
}

TEST_F(PrintCoverTest, PreviewOnlyCanOnlyBeClosedAndAnswersNo)
{
    const QByteArray wrap = storedBookWrap();
    // One wrap serves both rounds: Escape first, then the close button. Each must answer false.
    for (const bool byKeyboard : {true, false}) {
        const auto shown = open(FixedLayoutPrintCoverPreviewDialog::show(wrap, false, &window));
        FixedLayoutPrintCoverPreviewDialog *dialog = preview();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->exportButton(), nullptr);
        // Searching by type also catches an export button that is in the dialog but not returned
        // by exportButton(). The close button must therefore be of another class.
        EXPECT_TRUE(dialog->findChildren<QPushButton *>().isEmpty());
        if (byKeyboard) {
            savePicture(dialog, QStringLiteral("print-cover-preview-only"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(spinUntil([&] { return shown->done; }));
        EXPECT_FALSE(shown->get());
        // preview() would accept an earlier dialog still under the window, so the events left by
        // closing this one are handled before the next is opened.
        QApplication::processEvents();
    }
}

// Bytes that are no PNG give a null image of size 0 × 0, which fails a comparison with a real size
// instead of crashing.
QSize pngSize(const QByteArray &bytes) { return QImage::fromData(bytes, "PNG").size(); }

TEST_F(PrintCoverTest, SurfacesRasteriseAt300DpiSideBySideAsPdftoppmDoes)
{
    (void)storedBookWrap();
    CoverCompositionPdfGenerator generator(fontLoader, fonts);
    QTemporaryDir folder;
    for (const CoverSurface surface : {CoverSurface::front, CoverSurface::back, CoverSurface::spine}) {
        const QByteArray pdf = finish(generator.generateSurface(document, surface));
        // The surface's name becomes the file name, and the code below relies on it being front,
        // back or spine. It is read up to its terminating null.
        const QString stem = folder.filePath(QString::fromLatin1(coverEnumName(surface).data()));
        QFile file(stem + QStringLiteral(".pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        // Closing writes out what is still buffered, before the file is opened again by its path.
        file.close();
    }
    // Front and back at once, as the cover service makes them.
    const QString front = folder.filePath(QStringLiteral("front"));
    const QString back = folder.filePath(QStringLiteral("back"));
    // A file that cannot be opened reads as empty, which the rasteriser refuses with a StateError,
    // so get() throws.
    const auto readAll = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // start() sets the task going without waiting for it, so the second begins before the first
    // has been awaited.
    const auto frontPng = protocol::testing::start(CoverSurfaceRasterizer::rasterize(readAll(front + QStringLiteral(".pdf"))));
    const auto backPng = protocol::testing::start(CoverSurfaceRasterizer::rasterize(readAll(back + QStringLiteral(".pdf"))));
    ASSERT_TRUE(spinUntil([&] { return frontPng->done && backPng->done; }));
    // 432 × 648 pt at 300 dpi.
    EXPECT_EQ(pngSize(frontPng->get()), QSize(1800, 2700));
    // The expected size is the trim size alone, so a surface made with its bleed would come out
    // larger and fail.
    EXPECT_EQ(pngSize(backPng->get()), QSize(1800, 2700));
    const QByteArray spinePng = finish(CoverSurfaceRasterizer::rasterize(readAll(folder.filePath(QStringLiteral("spine.pdf")))));

    // The spine has no fixed size to meet here; it is measured against pdftoppm's picture alone.
    // Each stem leads to the PDF and to both pictures made of it.
    const std::vector<std::pair<QString, QByteArray>> made{{front, frontPng->get()}, {back, backPng->get()}, {folder.filePath(QStringLiteral("spine")), spinePng}};
    for (const auto &[stem, ours] : made) {
        QFile file(stem + QStringLiteral(".ours.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ours);
        file.close();
        // No value means there is nothing to check, an empty text means the tool was content, and
        // any other text is its complaint.
        if (const auto complaint = file_checks::toolFails(QStringLiteral("pngcheck"), {file.fileName()}))
            EXPECT_TRUE(complaint->isEmpty()) << complaint->toStdString();
        // Without pdftoppm the comparison is skipped, but the loop goes on, so the remaining
        // pictures are still written and checked.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            continue;
        // With -singlefile the tool adds no page number, so its output is exactly the stem with
        // .theirs.png, the name read below.
        const auto failure = file_checks::toolFails(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                                                   QStringLiteral("-singlefile"), stem + QStringLiteral(".pdf"), stem + QStringLiteral(".theirs")});
        // The tool was found just above, so here a missing value counts as a failure too.
        ASSERT_TRUE(failure && failure->isEmpty()) << (failure ? failure->toStdString() : "");
        // Sizes are compared, not pixels, as two renderers may smooth edges differently.
        EXPECT_EQ(QImage(stem + QStringLiteral(".theirs.png")).size(), pngSize(ours)) << stem.toStdString();
    }
}

TEST_F(PrintCoverTest, RasteriserRefusesBytesThatAreNoPdfAndKeepsTheLoopTurning)
{
    // A foreign format, no bytes at all, and a PDF header with no body: the header by itself must
    // not be enough. The space after \x04 ends the escape, which would otherwise take in the "a"
    // as another hex digit.
    for (const QByteArray &bytes : {QByteArrayLiteral("PK\x03\x04 a zip"), QByteArray(), QByteArrayLiteral("%PDF-1.7 and nothing else")}) {
        // Rendered on a worker: the loop turns until the answer comes (a worker done before the
        // call awaits it answers at once, so whether it is done right away is not asked).
        const auto outcome = protocol::testing::start(CoverSurfaceRasterizer::rasterize(bytes));
        ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
        // The worker's exception comes out of get(), not out of start(), so this is the call to
        // guard.
        try {
            (void)outcome->get();
            // Records the failure without leaving the loop, so the other inputs are still tried.
            ADD_FAILURE() << "a picture was made of " << bytes.toStdString();
        } catch (const StateError &error) {
            EXPECT_EQ(error.message(), u"The cover surface is not a PDF.") << bytes.toStdString();
        }
    }
}

} // namespace
} // namespace brevadine::app::testing
