// bench/fixed_layout_bench.cpp: a comic book of 64 pages with 6 artworks each, drawn from 40 PNGs
// of 3000 x 4500 pixels, through the comic preflight (each image decoded once) and the comic PDF
// writer; a picture book of 32 pages with 2 JPEGs of 4000 x 3000 each through the picture-book
// preflight and PDF writer. Counters give time per page, file size and peak memory. Where
// Debian's img2pdf is installed it packs the same JPEGs into a PDF as a lower bound.
#include "bench/peak_memory.h"
#include "export/fixed_layout/comic_book_pdf_generator.h"
#include "export/fixed_layout/comic_book_preflight.h"
#include "export/fixed_layout/picture_book_pdf_generator.h"

#include "tests/protocol/client/task_runner.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

void BM_ComicPreflight(benchmark::State &state)
{
    const exporter::ComicBookExportDocument &book = comicBook();
    for (auto _ : state)
        benchmark::DoNotOptimize(exporter::ComicBookPreflight::run(book));
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(BM_ComicPreflight)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ComicPdf(benchmark::State &state)
{
    const exporter::ComicBookExportDocument &book = comicBook();
    exporter::FolderFontLoader loader(fontFolder());
    exporter::PdfFontCache fonts;
    exporter::ComicBookPdfGenerator generator(loader, fonts);
    qint64 size = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        size = protocol::testing::finish(generator.generate(book, true)).size();
    state.counters["ms_per_page"] = double(timer.elapsed()) / kComicPages / state.iterations();
    state.counters["file_mb"] = size / 1048576.0;
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(BM_ComicPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PictureBookPreflightAndPdf(benchmark::State &state)
{
    const PictureBook &book = pictureBook();
    exporter::FolderFontLoader loader(fontFolder());
    exporter::PdfFontCache fonts;
    exporter::PictureBookPdfGenerator generator(loader, fonts);
    qint64 size = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        size = protocol::testing::finish(generator.generate(book.bytes, book.assets, book.document, true, book.spreads)).size();
    const double ours = double(timer.elapsed()) / state.iterations();
    state.counters["ms_per_page"] = ours / kPicturePages;
    state.counters["file_mb"] = size / 1048576.0;
    state.counters["peak_mb"] = bench::peakMemoryMb();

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

} // namespace
