// bench/print_preview_stall_bench.cpp: the print previews as the author meets them, run beside the
// fixed-layout figures in fixed_layout_bench. "ui_stall_ms" is the longest time the window's event
// loop did not turn (goal under 50 ms):
// - BM_ProsePrintPreview: a prose book of 800 text pages and its cover wrap opened in the print
//   preview, shown until its first page is drawn, scrolled to its last page until that is drawn,
//   and closed.
// - BM_PrintCoverPdfAndPreview: a print cover with two backgrounds of 4000 x 6000 pixels made into
//   its wrap PDF, then shown in its preview until drawn and closed.
#include "app/export/fixed_layout_print_cover_preview_dialog.h"
#include "app/export/pdf_preview.h"
#include "app/export/print_preview_dialog.h"
#include "bench/peak_memory.h"
#include "bench/ui_stall.h"
#include "export/cover/cover_composition_pdf_generator.h"
#include "export/cover/cover_render_document.h"
#include "tests/protocol/client/task_runner.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace brevadine;

// Shared by the interior, the cover's page count and the wait for the last page, so the three stay
// in step.
constexpr int kInteriorPages = 800;

// The window's loop turned until the condition holds; false after a generous deadline.
bool previewTurnsUntil(const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    // Tested before the loop is turned, so a condition that already holds returns at once. The
    // deadline is 600,000 ms, ten minutes.
    while (!condition()) {
        if (waited.elapsed() > 600'000)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

QByteArray interiorPdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so the positions below are in points. The
    // last of the 36 lines has its baseline at 72 + 35 * 14.5 = 579.5, inside the page height of
    // 648.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(432, 648), QPageSize::Point));
    // Without margins the painter's origin is the corner of the page itself. Page size and margins
    // are set before the painter begins, so they hold for the first page too.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Serif"), 11));
    for (int page = 0; page < kInteriorPages; ++page) {
        // Beginning to paint opens the first page, so a new one is needed only from the second on.
        // Otherwise the book would start with a blank page and be one too long.
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 36; ++line)
            painter.drawText(QPointF(54, 72 + line * 14.5),
                             QStringLiteral("The harbour lamps burned late over page %1 while the tide came in, line %2.").arg(page + 1).arg(line));
    }
    // The PDF is completed when painting ends, so this must come before the bytes are returned.
    painter.end();
    return bytes;
}

// Draws a large picture and returns it as JPEG. The file is much smaller than what it decodes to:
// 4000 x 6000 pixels at 4 bytes each are 96,000,000 bytes. The seed only changes the colours: seed
// 1 gives hues 67 and 29, seed 2 gives 134 and 58.
QByteArray coverPicture(int seed)
{
    QImage image(4000, 6000, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 67) % 360, 140, 200));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((seed * 29) % 360, 200, 110));
    painter.drawEllipse(QRect(800, 1200, 2400, 3600));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The trim size equals the interior's page size of 432 x 648 points. The composition refers to its
// backgrounds by id, the first asset for the front and the second for the back.
exporter::CoverRenderDocument printCover()
{
    exporter::CoverRenderDocument document;
    document.id = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000001");
    document.title = QStringLiteral("Night Harbor");
    document.trimWidthPt = 432;
    document.trimHeightPt = 648;
    document.pageCount = kInteriorPages;
    for (int i = 1; i <= 2; ++i) {
        exporter::PrintCoverAsset asset;
        // Pads the number to twelve digits with zeros, so 1 becomes 000000000001 and the id keeps
        // its full length.
        asset.id = QStringLiteral("aaaaaaaa-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        asset.altText = QStringLiteral("Background %1").arg(i);
        asset.bytes = coverPicture(i);
        document.assets.push_back(asset);
    }
    document.composition.front.assetId = document.assets.at(0).id;
    document.composition.back.assetId = document.assets.at(1).id;
    return document;
}

QByteArray coverWrapPdf(const exporter::CoverRenderDocument &document)
{
    exporter::FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    exporter::PdfFontCache fonts;
    exporter::CoverCompositionPdfGenerator generator(loader, fonts);
    // Runs the task to its end here, while the loader, the font cache and the generator it works
    // with are still alive.
    return protocol::testing::finish(generator.generateWrap(document));
}

void BM_ProsePrintPreview(benchmark::State &state)
{
    const QByteArray interior = interiorPdf();   // made before the watch starts
    const QByteArray cover = coverWrapPdf(printCover());
    QWidget window;
    window.resize(1280, 800);
    window.show();
    double stall = 0;
    for (auto _ : state) {
        // Made inside the loop, after both PDFs, so the stall covers opening, scrolling and
        // closing but not the making of the input.
        const bench::UiStall watch;
        app::ProsePrintOutput output{.interior = {interior, kInteriorPages}, .coverPdf = cover};
        QCoro::Task<bool> shown = app::ProsePrintPreviewDialog::show(output, app::ProsePrintTarget::interiorPdf, &window);
        // show returns a task that ends when the dialog is closed. The dialog is looked up as a
        // child of the window straight after the call, so it has to exist by then, before the loop
        // has turned.
        auto *dialog = window.findChild<app::ProsePrintPreviewDialog *>();
        // The first tab is expected to hold the interior's preview. Any other widget there gives
        // null and ends the run with the error below.
        auto *pages = dialog ? qobject_cast<app::ProsePdfPreview *>(dialog->tabs()->widget(0)) : nullptr;
        if (!pages || !previewTurnsUntil([&] { return pages->hasDrawn(0); })) {
            state.SkipWithError("the preview never drew its first page");
            return;
        }
        QScrollBar *bar = pages->verticalScrollBar();
        // Jumps straight to the end; the last page counts only once it has been drawn, not merely
        // scrolled to.
        bar->setValue(bar->maximum());
        if (!previewTurnsUntil([&] { return pages->hasDrawn(kInteriorPages - 1); })) {
            state.SkipWithError("the preview never drew its last page");
            return;
        }
        dialog->reject();
        // Waits for the task to finish, so that nothing from this round is still running when its
        // locals go.
        previewTurnsUntil([&] { return shown.isReady(); });
        QApplication::processEvents();   // the dialog's closing counts too
        stall = watch.longestMs();
    }
    state.counters["ui_stall_ms"] = stall;
    state.counters["pages"] = kInteriorPages;
    // The peak is the whole process's, so it also includes making the interior and the cover
    // before the loop.
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(BM_ProsePrintPreview)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrintCoverPdfAndPreview(benchmark::State &state)
{
    const exporter::CoverRenderDocument document = printCover();
    // The loader, the font cache and the generator are declared outside the loop, so they outlive
    // the task that uses them.
    exporter::FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    exporter::PdfFontCache fonts;
    exporter::CoverCompositionPdfGenerator generator(loader, fonts);
    QWidget window;
    window.resize(1280, 800);
    window.show();
    double stall = 0;
    qsizetype size = 0;
    for (auto _ : state) {
        const bench::UiStall watch;
        QCoro::Task<QByteArray> writing = generator.generateWrap(document);
        // The loop is turned while the PDF is being written, so the watch sees whether the window
        // stays responsive. By the time finish is called, the task is normally done and only its
        // result is taken.
        previewTurnsUntil([&] { return writing.isReady(); });
        const QByteArray pdf = protocol::testing::finish(std::move(writing));
        size = pdf.size();
        QCoro::Task<bool> shown = app::FixedLayoutPrintCoverPreviewDialog::show(pdf, true, &window);
        auto *dialog = window.findChild<app::FixedLayoutPrintCoverPreviewDialog *>();
        if (!dialog || !previewTurnsUntil([&] { return dialog->preview()->hasDrawn(0); })) {
            state.SkipWithError("the print cover preview never drew its page");
            return;
        }
        // Closing belongs to the measured time, so the watch is read only after the task has ended
        // and the remaining events have been handled.
        dialog->reject();
        previewTurnsUntil([&] { return shown.isReady(); });
        QApplication::processEvents();
        stall = watch.longestMs();
    }
    state.counters["ui_stall_ms"] = stall;
    // Bytes to megabytes of 1024 * 1024: a PDF of 3,145,728 bytes shows as 3.
    state.counters["file_mb"] = double(size) / (1024 * 1024);
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(BM_PrintCoverPdfAndPreview)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
