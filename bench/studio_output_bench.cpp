// bench/studio_output_bench.cpp: the studios' way out at size, offscreen, against the local
// server on a loopback port. Run: build/bench/studio_output_bench.
// - ComicExport/200: a comic whose 200 pages each place one of 200 pictures of 2 MB the local
//   server serves, exported as its print PDF: the downloads (only the placed assets, one after the
//   other), the export document, the checks and the PDF written into a file. Counters: "kept_mb" (the downloaded
//   bytes the export holds), "peak_mb"; goal: peak under kept plus 100 MB.
// - EpubPreview/100: the EPUB preview of 100 pages with 3 pictures of 2 MB each: the preview's
//   HTML built, then shown until its first page is drawn. Counters: "html_mb", "peak_mb",
//   "html_s" (the writer's part), "first_page_s" (goal under 3 s). EpubPreview/20 is the same at a fifth of the size.
// - EpubPreviewOnWorker/100: the same preview as the studio makes it now, its HTML built on a
//   worker: "peak_mb" (goal under 1 GB) and "ui_stall_ms", the longest time the window's event
//   loop did not turn from the start to the first page drawn (goal under 50 ms).
// - EpubPreviewReadOnWorker/100: the same as the studios make it now, through the dialog's
//   closing: the markup with the pictures beside it (not inlined), its pages read on the worker: "peak_mb" (goal under 1 GB), "ui_stall_ms"
//   (goal under 50 ms).
#include "app/comic_studio/comic_book_preview_dialogs.h"
#include "app/export/fixed_layout_epub_view.h"
#include "app/export/fixed_layout_output.h"
#include "app/export/root_bundle_font_loader.h"
#include "bench/goal_report.h"
#include "bench/peak_memory.h"
#include "bench/ui_stall.h"
#include "comic_books/comic_book_export_adapter.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/comic_book_pdf_generator.h"
#include "export/work/on_worker.h"
#include "server/local_server.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;

constexpr double kMegabyte = 1024.0 * 1024.0;

// A PNG of noise that does not compress: close to 2 MB, as a photograph-like illustration is.
QByteArray noisePicture(quint32 seed)
{
    QImage image(820, 820, QImage::Format_RGB888);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), image.bytesPerLine() / 4);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

template<typename T>
T finishTask(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr failure;
    auto run = [&]() -> QCoro::Task<> {
        try {
            value = co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
    };
    QCoro::Task<> running = run();
    while (!value && !failure)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*value);
}

// The local server with `count` pictures in its illustration folder, as uploads leave them.
struct ServedPictures
{
    QTemporaryDir folder;
    std::unique_ptr<server::LocalServer> server;
    QList<protocol::IllustrationAsset> assets;

    explicit ServedPictures(int count)
    {
        server::ServerOptions options;
        options.dataDir = folder.path();
        options.logToStderr = false;
        server = std::make_unique<server::LocalServer>(options);
        server->start();
        QDir().mkpath(server->illustrationFolder());
        const QByteArray picture = noisePicture(7);
        for (int n = 0; n < count; ++n) {
            const QString name = protocol::Uuid::random().toString() + QStringLiteral(".png");   // the names uploads get
            QFile file(QDir(server->illustrationFolder()).filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(picture);
            protocol::IllustrationAsset asset;
            asset.storagePath = QStringLiteral("/images/uploads/illustrations/") + name;
            asset.originalFileName = QStringLiteral("art-%1.png").arg(n);
            asset.pixelWidth = 820;
            asset.pixelHeight = 820;
            asset.altText = QStringLiteral("Picture %1").arg(n);
            assets.push_back(asset);
        }
    }
};

protocol::ComicBookDocument comicOf(int pages, const QList<protocol::IllustrationAsset> &assets, protocol::ComicBookDocument document,
                                   protocol::RecordList<protocol::ComicBookSpread> &spreads)
{
    document.title = QStringLiteral("Harbour Lights");
    document.trimWidthPt = 504;
    document.trimHeightPt = 756;
    for (int p = 0; p < pages; ++p) {
        protocol::ComicBookSpread spread{.documentId = document.id, .sortOrder = p};
        protocol::ComicBookPage page{.spreadId = spread.id, .sortOrder = 0};
        protocol::ComicElement art{.pageId = page.id, .type = QStringLiteral("artwork"), .sortOrder = 0, .readingOrder = 0,
                                   .geometryJson = QStringLiteral(R"({"x":0,"y":0,"width":1,"height":1,"rotationDegrees":0})"),
                                   .payloadJson = QStringLiteral(R"({"assetId":"%1"})").arg(assets[p % assets.size()].id.toString())};
        page.elements = protocol::RecordList<protocol::ComicElement>{art};
        spread.pages = protocol::RecordList<protocol::ComicBookPage>{page};
        spreads.push_back(spread);
    }
    return document;
}

void ComicExport(benchmark::State &state)
{
    const int pages = int(state.range(0));
    ServedPictures served(pages);
    served.assets.push_back(protocol::IllustrationAsset{.storagePath = QStringLiteral("/images/uploads/illustrations/unused.png")});
    protocol::RecordList<protocol::ComicBookSpread> spreads;
    const protocol::ComicBookDocument document = comicOf(pages, served.assets, protocol::ComicBookDocument{}, spreads);
    app::RootBundleFontLoader loader;
    exporter::PdfFontCache fonts;
    double kept = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        const QList<protocol::ComicBookSpread> list(spreads.begin(), spreads.end());
        QHash<QString, QByteArray> bytes = finishTask(app::fetchIllustrationBytes(
            served.assets, app::comicBookUsedAssetIds(document, list), served.server->baseUrl(), app::ImageDownloadLimits{}));
        kept = 0;
        for (const QByteArray &each : bytes)
            kept += double(each.size());
        const std::vector<protocol::IllustrationAsset> assets(served.assets.begin(), served.assets.end());
        exporter::ComicBookExportDocument exportDocument = comic_books::buildComicBookExportDocument(bytes, assets, document, spreads);
        bytes.clear();   // the export document shares them
        const QList<exporter::ComicBookIssue> issues = exporter::ComicBookPreflight::run(exportDocument);
        if (exporter::hasBlockingIssue(issues)) {
            state.SkipWithError((QStringLiteral("%1 of %2 pictures arrived; ").arg(exportDocument.assets.size()).arg(pages)
                                 + issues.first().message).toUtf8().constData());
            return;
        }
        exporter::ComicBookPdfGenerator generator(loader, fonts);
        QTemporaryFile pdf;   // as the studio writes it: into a file as it is made
        pdf.open();
        const auto written = [&]() -> QCoro::Task<bool> {
            co_await generator.generate(std::move(exportDocument), false, pdf);
            co_return true;
        };
        finishTask(written());
        state.counters["pdf_mb"] = double(pdf.size()) / kMegabyte;
    }
    state.counters["kept_mb"] = kept / kMegabyte;
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(ComicExport)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

exporter::ComicBookExportDocument previewDocument(int pages)
{
    exporter::ComicBookExportDocument document;
    document.id = QStringLiteral("0f8e2a4c-3b1d-4c6e-9a7f-5d2b1c0e9f83");
    document.title = QStringLiteral("Harbour Lights");
    document.language = QStringLiteral("en");
    document.trimWidthPt = 504;
    document.trimHeightPt = 756;
    for (int n = 0; n < pages * 3; ++n)
        document.assets.append({QStringLiteral("art-%1").arg(n), 820, 820, QStringLiteral("Picture"), noisePicture(quint32(n))});
    for (int p = 0; p < pages; ++p) {
        exporter::ComicBookExportPage page;
        page.id = QStringLiteral("page-%1").arg(p);
        for (int i = 0; i < 3; ++i) {
            exporter::ComicBookExportElement art;
            art.id = QStringLiteral("art-%1-%2").arg(p).arg(i);
            art.type = exporter::ComicBookExportElementType::artwork;
            art.sortOrder = art.readingOrder = i;
            art.y = i / 3.0;
            art.width = 1;
            art.height = 1 / 3.0;
            art.assetId = QStringLiteral("art-%1").arg(p * 3 + i);
            page.elements.append(art);
        }
        document.pages.append(page);
    }
    return document;
}

void EpubPreview(benchmark::State &state)
{
    const exporter::ComicBookExportDocument document = previewDocument(int(state.range(0)));
    for (auto _ : state) {
        bench::resetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        QString html = exporter::ComicBookEpubGenerator::previewHtml(document);
        state.counters["html_mb"] = double(html.size()) / kMegabyte;
        state.counters["html_s"] = double(clock.nsecsElapsed()) / 1e9;
        app::ComicBookEpubPreviewDialog dialog(html, true, nullptr);
        html.clear();
        dialog.resize(1280, 800);
        dialog.QWidget::show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.grab());
        state.counters["first_page_s"] = double(clock.nsecsElapsed()) / 1e9;
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(EpubPreview)->Arg(20)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

void EpubPreviewOnWorker(benchmark::State &state)
{
    const exporter::ComicBookExportDocument document = previewDocument(int(state.range(0)));
    double stall = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        const bench::UiStall watch;
        const std::shared_ptr<exporter::DecodedImages> pictures = exporter::ComicBookEpubGenerator::pictures(document);
        std::function<QString()> build = [document, pictures] { return exporter::ComicBookEpubGenerator::previewHtml(document, *pictures); };
        QString html = finishTask(exporter::onWorker(std::move(build)));
        state.counters["html_mb"] = double(html.size()) / kMegabyte;
        app::ComicBookEpubPreviewDialog dialog(html, true, nullptr);
        html.clear();
        dialog.resize(1280, 800);
        dialog.QWidget::show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.grab());
        QApplication::processEvents();
        stall = watch.longestMs();
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["ui_stall_ms"] = stall;
}
BENCHMARK(EpubPreviewOnWorker)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

// As the studios make it now: the HTML built and its pages read on workers, so the dialog opens
// on pages already read.
void EpubPreviewReadOnWorker(benchmark::State &state)
{
    const exporter::ComicBookExportDocument document = previewDocument(int(state.range(0)));
    double stall = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        const bench::UiStall watch;
        const std::shared_ptr<exporter::DecodedImages> pictures = exporter::ComicBookEpubGenerator::pictures(document);
        std::function<app::ReadEpubPreview()> build = [document, pictures] {
            exporter::ComicBookEpubGenerator::PreviewParts parts = exporter::ComicBookEpubGenerator::previewParts(document, *pictures);
            return app::readEpubPreview(std::move(parts.html), std::move(parts.pictures));
        };
        app::ReadEpubPreview read = finishTask(exporter::onWorker(std::move(build)));
        state.counters["html_mb"] = double(read.html.size()) / kMegabyte;
        {
            app::ComicBookEpubPreviewDialog dialog(std::move(read), true, nullptr);
            dialog.resize(1280, 800);
            dialog.QWidget::show();
            QApplication::processEvents();
            benchmark::DoNotOptimize(dialog.grab());
            QApplication::processEvents();
        }
        QApplication::processEvents();   // the dialog's closing counts too
        stall = watch.longestMs();
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["ui_stall_ms"] = stall;
}
BENCHMARK(EpubPreviewReadOnWorker)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

// fixed_layout_output_bench links these benchmarks with its own goals and main.
#ifndef BREVADINE_BENCH_WITHOUT_MAIN
// The goals each figure is printed beside at the end of the run.
constexpr bench::Goal kGoals[] = {
    {"EpubPreview", "first_page_s", 3},
    {"EpubPreviewOnWorker", "peak_mb", 1024},
    {"EpubPreviewOnWorker", "ui_stall_ms", 50},
    {"EpubPreviewReadOnWorker", "peak_mb", 1024},
    {"EpubPreviewReadOnWorker", "ui_stall_ms", 50},
};
#endif

} // namespace

#ifndef BREVADINE_BENCH_WITHOUT_MAIN
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
#endif
