// bench/fixed_layout_bench.cpp: a comic book of 64 pages with 6 artworks each, drawn from 40 PNGs
// of 3000 x 4500 pixels, through the comic preflight (each image decoded once) and the comic PDF
// writer; a picture book of 32 pages with 2 JPEGs of 4000 x 3000 each through the picture-book
// preflight and PDF writer, and once more with every page showing the same two of them. Counters
// give time per page, file size and peak memory. Where Debian's img2pdf is installed it packs the
// same JPEGs into a PDF as a lower bound.
// The same comic book as a fixed-layout EPUB, beside Debian's zip packing the same entries; the
// picture book as its EPUB, the way its studio makes it, with its stall; and the HTML preview of
// 100 pages with 3 artworks each, drawn from three PNGs of 2 MB.
// Beside them, the way the studios run each now, on workers: "ui_stall_ms" is the longest time the
// calling thread's event loop did not turn (goal under 50 ms); the comic preflight on a worker
// (goal under 3 s), the comic PDF's "img2pdf_ratio" to Debian's img2pdf packing the book's 40
// PNGs (goal at most 2), and the preview built on a worker with its peak (goal under 1 GB).
// The preview once more as the studios make it now, its pictures beside the markup. With them, from
// print_preview_stall_bench.cpp, the prose print preview's and the print cover's stalls. The run
// ends with each of these figures printed beside its goal.
#include "bench/goal_report.h"
#include "bench/peak_memory.h"
#include "bench/ui_stall.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/comic_book_epub_preflight.h"
#include "export/fixed_layout/comic_book_pdf_generator.h"
#include "export/fixed_layout/comic_book_preflight.h"
#include "export/fixed_layout/picture_book_epub_generator.h"
#include "export/fixed_layout/picture_book_pdf_generator.h"
#include "export/work/on_worker.h"

#include "tests/protocol/client/task_runner.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace brevadine;

constexpr int kComicPages = 64;
constexpr int kArtworksPerPage = 6;
constexpr int kComicImages = 40;
constexpr int kPicturePages = 32;

QByteArray encoded(int width, int height, int seed, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 120, 230));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((seed * 53) % 360, 200, 120));
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

const exporter::ComicBookExportDocument &comicBook()
{
    static const exporter::ComicBookExportDocument book = [] {
        exporter::ComicBookExportDocument made;
        made.id = QStringLiteral("bench");
        made.title = QStringLiteral("Harbour Lights");
        made.language = QStringLiteral("en");
        made.trimWidthPt = 504;
        made.trimHeightPt = 756;
        made.bleedPt = 9;
        for (int i = 0; i < kComicImages; ++i)
            made.assets.append({QStringLiteral("art%1").arg(i), 3000, 4500, QStringLiteral("Panel art"), encoded(3000, 4500, i, "PNG")});
        for (int p = 0; p < kComicPages; ++p) {
            exporter::ComicBookExportPage page;
            page.id = QStringLiteral("page%1").arg(p);
            for (int k = 0; k < kArtworksPerPage; ++k) {
                exporter::ComicBookExportPanel panel;
                panel.id = QStringLiteral("panel%1").arg(k);
                panel.sortOrder = panel.readingOrder = k;
                panel.x = (k % 2) * 0.5;
                panel.y = (k / 2) / 3.0;
                panel.width = 0.5;
                panel.height = 1 / 3.0;
                page.panels.append(panel);
                exporter::ComicBookExportElement art;
                art.id = QStringLiteral("art%1").arg(k);
                art.panelId = panel.id;
                art.type = exporter::ComicBookExportElementType::artwork;
                art.sortOrder = art.readingOrder = k;
                art.width = 1;
                art.height = 1;
                art.assetId = QStringLiteral("art%1").arg((p * kArtworksPerPage + k) % kComicImages);
                page.elements.append(art);
            }
            made.pages.append(page);
        }
        return made;
    }();
    return book;
}

struct PictureBook
{
    protocol::PictureBookDocument document;
    QList<protocol::PictureBookSpread> spreads;
    QHash<QString, QByteArray> bytes;
    QHash<QString, protocol::IllustrationAsset> assets;
};

const PictureBook &pictureBook()
{
    static const PictureBook book = [] {
        PictureBook made;
        made.document.title = QStringLiteral("The Lantern Fox");
        made.document.trimWidthPt = 720;
        made.document.trimHeightPt = 540;
        made.document.bleedPt = 9;
        for (int p = 0; p < kPicturePages; ++p) {
            protocol::PictureBookSpread spread;
            spread.sortOrder = p;
            protocol::PictureBookPage page;
            protocol::RecordList<protocol::PictureBookPageElement> elements;
            for (int k = 0; k < 2; ++k) {
                const QString id = QStringLiteral("photo%1_%2").arg(p).arg(k);
                protocol::IllustrationAsset asset;
                asset.originalFileName = id + QStringLiteral(".jpg");
                asset.mimeType = QStringLiteral("image/jpeg");
                asset.pixelWidth = 4000;
                asset.pixelHeight = 3000;
                asset.altText = QStringLiteral("A photograph");
                made.assets.insert(id, asset);
                made.bytes.insert(id, encoded(4000, 3000, p * 2 + k, "JPEG"));
                protocol::PictureBookPageElement element;
                element.type = QStringLiteral("image");
                element.sortOrder = k;
                element.geometryJson = QStringLiteral(R"({"x":%1,"y":0,"width":0.5,"height":1})").arg(k * 0.5);
                element.payloadJson = QStringLiteral(R"({"assetId":"%1"})").arg(id);
                elements.push_back(element);
            }
            page.elements = elements;
            spread.pages = protocol::RecordList<protocol::PictureBookPage>{page};
            made.spreads.append(spread);
        }
        return made;
    }();
    return book;
}

QString fontFolder() { return QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"); }

// The task run to its end on this thread's event loop, however long it takes: the writers work on
// workers and some of these books take minutes, past the test runner's hang guard.
template<typename T>
T awaited(QCoro::Task<T> task)
{
    const auto outcome = protocol::testing::start(std::move(task));
    while (!outcome->done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return outcome->get();
}

void BM_ComicPreflight(benchmark::State &state)
{
    const exporter::ComicBookExportDocument &book = comicBook();
    for (auto _ : state)
        benchmark::DoNotOptimize(exporter::ComicBookPreflight::run(book));
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(BM_ComicPreflight)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same checks as the studios run them: on a worker, decoding into the store the PDF takes from.
void BM_ComicPreflightOnWorker(benchmark::State &state)
{
    const exporter::ComicBookExportDocument &book = comicBook();
    double stall = 0;
    for (auto _ : state) {
        exporter::OutputRun run{exporter::ComicBookPdfGenerator::pictures(book), nullptr};
        const bench::UiStall watch;
        benchmark::DoNotOptimize(awaited(exporter::ComicBookPreflight::runOnWorker(book, run)));
        stall = watch.longestMs();
    }
    state.counters["ui_stall_ms"] = stall;
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(BM_ComicPreflightOnWorker)->Unit(benchmark::kMillisecond)->Iterations(1);

// Debian's img2pdf packing the given pictures into one PDF, in milliseconds; none when it is not installed.
std::optional<double> img2pdfMs(const QList<std::pair<QString, QByteArray>> &pictures, const QString &extension)
{
    const QString img2pdf = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
    if (img2pdf.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    QStringList files;
    for (const auto &[name, bytes] : pictures) {
        QFile file(dir.filePath(name + extension));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        files << file.fileName();
    }
    files << QStringLiteral("-o") << dir.filePath(QStringLiteral("packed.pdf"));
    QElapsedTimer packing;
    packing.start();
    QProcess::execute(img2pdf, files);
    return double(std::max<qint64>(1, packing.elapsed()));
}

void BM_ComicPdf(benchmark::State &state)
{
    const exporter::ComicBookExportDocument &book = comicBook();
    exporter::FolderFontLoader loader(fontFolder());
    exporter::PdfFontCache fonts;
    exporter::ComicBookPdfGenerator generator(loader, fonts);
    qint64 size = 0;
    double stall = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const bench::UiStall watch;
        size = awaited(generator.generate(book, true)).size();
        stall = std::max(stall, watch.longestMs());
    }
    const double ms = double(timer.elapsed()) / state.iterations();
    state.counters["ms_per_page"] = ms / kComicPages;
    state.counters["file_mb"] = size / 1048576.0;
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["ui_stall_ms"] = stall;
    QList<std::pair<QString, QByteArray>> pictures;
    for (const exporter::ComicBookExportAsset &asset : book.assets)
        pictures.push_back({asset.id, *asset.bytes});
    if (const std::optional<double> packed = img2pdfMs(pictures, QStringLiteral(".png")))
        state.counters["img2pdf_ratio"] = ms / *packed;
}
BENCHMARK(BM_ComicPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The book's checks and PDF, once an iteration: the time of one, with the file's size and the
// peak memory in the counters.
double timePictureBookPdf(benchmark::State &state, const PictureBook &book)
{
    exporter::FolderFontLoader loader(fontFolder());
    exporter::PdfFontCache fonts;
    exporter::PictureBookPdfGenerator generator(loader, fonts);
    qint64 size = 0;
    double stall = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const bench::UiStall watch;
        size = awaited(generator.generate(book.bytes, book.assets, book.document, true, book.spreads)).size();
        stall = std::max(stall, watch.longestMs());
    }
    state.counters["ui_stall_ms"] = stall;
    const double ms = double(timer.elapsed()) / state.iterations();
    state.counters["ms_per_page"] = ms / kPicturePages;
    state.counters["file_mb"] = size / 1048576.0;
    state.counters["peak_mb"] = bench::peakMemoryMb();
    return ms;
}

void BM_PictureBookPreflightAndPdf(benchmark::State &state)
{
    const PictureBook &book = pictureBook();
    const double ours = timePictureBookPdf(state, book);

    const QString img2pdf = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
    if (img2pdf.isEmpty())
        return;   // no lower bound to compare with
    QTemporaryDir dir;
    QStringList files;
    for (auto it = book.bytes.constBegin(); it != book.bytes.constEnd(); ++it) {
        QFile file(dir.filePath(it.key() + QStringLiteral(".jpg")));
        file.open(QIODevice::WriteOnly);
        file.write(it.value());
        files << file.fileName();
    }
    files << QStringLiteral("-o") << dir.filePath(QStringLiteral("packed.pdf"));
    QElapsedTimer packing;
    packing.start();
    QProcess::execute(img2pdf, files);
    state.counters["img2pdf_ratio"] = ours / std::max<qint64>(1, packing.elapsed());
}
BENCHMARK(BM_PictureBookPreflightAndPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same 32 pages, each showing the same two JPEGs again (a recurring background and a
// character, as picture books do): time per page and file size with each photo drawn 32 times.
void BM_PictureBookReusedPhotosPdf(benchmark::State &state)
{
    PictureBook book = pictureBook();
    for (protocol::PictureBookSpread &spread : book.spreads)
        for (protocol::PictureBookPage &page : *spread.pages)
            for (protocol::PictureBookPageElement &element : *page.elements)
                element.payloadJson = QStringLiteral(R"({"assetId":"photo0_%1"})").arg(element.sortOrder);
    timePictureBookPdf(state, book);
}
BENCHMARK(BM_PictureBookReusedPhotosPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// Our EPUB of the 64-page comic, then Debian's zip packing the very same entries (unpacked from
// ours beforehand, outside the timing) into a deflated archive: the ratio of the two times, for
// the whole export and for the export without the preflight that decodes every artwork first.
void BM_ComicEpub(benchmark::State &state)
{
    const exporter::ComicBookExportDocument &book = comicBook();
    exporter::FolderFontLoader loader(fontFolder());
    bench::resetPeakMemory();
    QByteArray epub;
    double stall = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const bench::UiStall watch;
        epub = awaited(exporter::ComicBookEpubGenerator::generate(book, loader));
        stall = std::max(stall, watch.longestMs());
    }
    state.counters["ui_stall_ms"] = stall;
    const double ours = double(timer.elapsed()) / state.iterations();
    state.counters["ms_per_page"] = ours / kComicPages;
    state.counters["file_mb"] = epub.size() / 1048576.0;
    state.counters["peak_mb"] = bench::peakMemoryMb();
    QElapsedTimer checking;
    checking.start();
    benchmark::DoNotOptimize(exporter::ComicBookEpubPreflight::run(book));
    const double preflight = double(checking.elapsed());
    state.counters["preflight_ms"] = preflight;

    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (zip.isEmpty() || unzip.isEmpty())
        return;   // nothing to compare with
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("ours.epub")));
    file.open(QIODevice::WriteOnly);
    file.write(epub);
    file.close();
    const QString entries = dir.filePath(QStringLiteral("entries"));
    QProcess::execute(unzip, {QStringLiteral("-q"), file.fileName(), QStringLiteral("-d"), entries});
    QProcess packing;
    packing.setWorkingDirectory(entries);
    QElapsedTimer packed;
    packed.start();
    packing.start(zip, {QStringLiteral("-q"), QStringLiteral("-r"), dir.filePath(QStringLiteral("zip.epub")), QStringLiteral("mimetype"),
                        QStringLiteral("META-INF"), QStringLiteral("EPUB")});
    packing.waitForFinished(-1);
    const qint64 zipMs = std::max<qint64>(1, packed.elapsed());
    state.counters["zip_ms"] = double(zipMs);
    state.counters["zip_mb"] = QFileInfo(dir.filePath(QStringLiteral("zip.epub"))).size() / 1048576.0;
    state.counters["zip_ratio"] = ours / double(zipMs);
    state.counters["packing_zip_ratio"] = std::max(0.0, ours - preflight) / double(zipMs);
}
BENCHMARK(BM_ComicEpub)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 32-page picture book as its fixed-layout EPUB, as the studio makes it: the checks on a
// worker decoding into the run's store, then the file written on workers from that store.
void BM_PictureBookEpub(benchmark::State &state)
{
    const PictureBook &book = pictureBook();
    exporter::FolderFontLoader loader(fontFolder());
    exporter::PictureBookEpubGenerator generator(loader);
    qint64 size = 0;
    double stall = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const std::shared_ptr<exporter::DecodedImages> pictures = exporter::ComicBookEpubGenerator::pictures(
            exporter::PictureBookEpubGenerator::_toExportDocument(book.bytes, book.assets, book.document, book.spreads));
        const exporter::OutputRun run{pictures, nullptr};
        const bench::UiStall watch;
        benchmark::DoNotOptimize(
            awaited(exporter::PictureBookEpubGenerator::preflightOnWorker(book.bytes, book.assets, book.document, book.spreads, run)));
        size = awaited(generator.generate(book.bytes, book.assets, book.document, book.spreads, run)).size();
        stall = std::max(stall, watch.longestMs());
    }
    state.counters["ms_per_page"] = double(timer.elapsed()) / state.iterations() / kPicturePages;
    state.counters["file_mb"] = size / 1048576.0;
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["ui_stall_ms"] = stall;
}
BENCHMARK(BM_PictureBookEpub)->Unit(benchmark::kMillisecond)->Iterations(1);

// A PNG of about 2 MB: noise does not compress.
QByteArray noisyPng(int seed)
{
    QImage image(820, 820, QImage::Format_RGB32);
    quint32 state = 2463534242u + quint32(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = 0xFF000000u | (state & 0xFFFFFFu);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 9);
    return bytes;
}

// 100 pages of 3 artworks each, drawn from three noisy PNGs of 2 MB.
exporter::ComicBookExportDocument previewBook()
{
    exporter::ComicBookExportDocument book;
    book.id = QStringLiteral("preview");
    book.title = QStringLiteral("Harbour Lights");
    book.language = QStringLiteral("en");
    book.trimWidthPt = 504;
    book.trimHeightPt = 756;
    for (int i = 0; i < 3; ++i)
        book.assets.append({QStringLiteral("big%1").arg(i), 820, 820, QStringLiteral("Panel art"), noisyPng(i)});
    for (int p = 0; p < 100; ++p) {
        exporter::ComicBookExportPage page;
        page.id = QStringLiteral("page%1").arg(p);
        for (int k = 0; k < 3; ++k) {
            exporter::ComicBookExportElement art;
            art.id = QStringLiteral("art%1").arg(k);
            art.type = exporter::ComicBookExportElementType::artwork;
            art.sortOrder = art.readingOrder = k;
            art.y = k / 3.0;
            art.width = 1;
            art.height = 1 / 3.0;
            art.assetId = QStringLiteral("big%1").arg(k);
            page.elements.append(art);
        }
        book.pages.append(page);
    }
    return book;
}

// The preview of 100 pages of 3 artworks each: every artwork inlined as a data address.
void BM_ComicPreviewHtml(benchmark::State &state)
{
    const exporter::ComicBookExportDocument book = previewBook();
    bench::resetPeakMemory();
    const double before = bench::peakMemoryMb();
    qint64 size = 0;   // in UTF-8 bytes: the text is ASCII throughout
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        size = exporter::ComicBookEpubGenerator::previewHtml(book).size();
    state.counters["ms"] = double(timer.elapsed()) / state.iterations();
    state.counters["html_mb"] = size / 1048576.0;
    state.counters["image_mb"] = book.assets[0].bytes->size() / 1048576.0;
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["peak_over_html"] = (bench::peakMemoryMb() - before) / std::max(1.0, size / 1048576.0);
}
BENCHMARK(BM_ComicPreviewHtml)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same preview as the studios build it: on a worker, its checks decoding into the run's store.
void BM_ComicPreviewHtmlOnWorker(benchmark::State &state)
{
    const exporter::ComicBookExportDocument book = previewBook();
    bench::resetPeakMemory();
    qint64 size = 0;
    double stall = 0;
    for (auto _ : state) {
        const std::shared_ptr<exporter::DecodedImages> pictures = exporter::ComicBookEpubGenerator::pictures(book);
        std::function<QString()> build = [book, pictures] { return exporter::ComicBookEpubGenerator::previewHtml(book, *pictures); };
        const bench::UiStall watch;
        size = awaited(exporter::onWorker(std::move(build))).size();
        stall = std::max(stall, watch.longestMs());
    }
    state.counters["html_mb"] = size / 1048576.0;
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["ui_stall_ms"] = stall;
}
BENCHMARK(BM_ComicPreviewHtmlOnWorker)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same preview as the studios make it now: on a worker, its pictures beside the markup rather
// than inlined, and let go on the worker.
void BM_ComicPreviewPartsOnWorker(benchmark::State &state)
{
    const exporter::ComicBookExportDocument book = previewBook();
    bench::resetPeakMemory();
    qint64 size = 0;
    double stall = 0;
    for (auto _ : state) {
        const std::shared_ptr<exporter::DecodedImages> pictures = exporter::ComicBookEpubGenerator::pictures(book);
        std::function<qint64()> build = [book, pictures] {
            const exporter::ComicBookEpubGenerator::PreviewParts parts = exporter::ComicBookEpubGenerator::previewParts(book, *pictures);
            qint64 bytes = parts.html.size();
            for (const QByteArray &picture : parts.pictures)
                bytes += picture.size();
            return bytes;
        };
        const bench::UiStall watch;
        size = awaited(exporter::onWorker(std::move(build)));
        stall = std::max(stall, watch.longestMs());
    }
    state.counters["preview_mb"] = size / 1048576.0;
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["ui_stall_ms"] = stall;
}
BENCHMARK(BM_ComicPreviewPartsOnWorker)->Unit(benchmark::kMillisecond)->Iterations(1);

// fixed_layout_output_bench links these benchmarks with its own goals and main.
#ifndef BREVADINE_BENCH_WITHOUT_MAIN
// The goals each figure is printed beside at the end of the run.
constexpr bench::Goal kGoals[] = {
    {"BM_ComicPreflightOnWorker", "ms", 3000},
    {"BM_ComicPreflightOnWorker", "ui_stall_ms", 50},
    {"BM_ComicPdf", "ms_per_page", 300},
    {"BM_ComicPdf", "img2pdf_ratio", 2, false},
    {"BM_ComicPdf", "ui_stall_ms", 50},
    {"BM_PictureBookPreflightAndPdf", "ui_stall_ms", 50},
    {"BM_PictureBookReusedPhotosPdf", "ui_stall_ms", 50},
    {"BM_ComicEpub", "zip_ratio", 2, false},
    {"BM_ComicEpub", "ui_stall_ms", 50},
    {"BM_PictureBookEpub", "ui_stall_ms", 50},
    {"BM_ComicPreviewHtmlOnWorker", "peak_mb", 1024},
    {"BM_ComicPreviewHtmlOnWorker", "ui_stall_ms", 50},
    {"BM_ComicPreviewPartsOnWorker", "peak_mb", 1024},
    {"BM_ComicPreviewPartsOnWorker", "ui_stall_ms", 50},
    {"BM_ProsePrintPreview", "ui_stall_ms", 50},
    {"BM_PrintCoverPdfAndPreview", "ui_stall_ms", 50},
};
#endif

} // namespace

// A QApplication for the PDF writers' fonts and the previews' windows; offscreen unless the caller
// chose a platform.
#ifndef BREVADINE_BENCH_WITHOUT_MAIN
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
#endif
