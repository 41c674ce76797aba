// bench/cover_bench.cpp: print covers at full size. The cover checks on three JPEGs of 6000 x 9000
// pixels, one used twice (time and peak memory: each picture is decoded once and only one is held
// at a time); the wrap PDF with two 24-megapixel backgrounds, 5 images and 12 texts in 4 fonts
// (time and file size; goal under 3 s); and the front and back surfaces rasterised at 300 dpi side
// by side, beside pdftoppm -r 300 -png on the same PDFs in the same run (goal: a ratio of 1 or less).
#include "app/cover_composer/cover_surface_rasterizer.h"
#include "export/cover/cover_composition_pdf_generator.h"
#include "export/cover/cover_composition_preflight.h"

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
using namespace brevadine::exporter;
using protocol::testing::finish;

// The peak since the last reset: the kernel's high-water mark, which writing 5 to clear_refs resets.
void resetPeakMemory()
{
    // QFile buffers the write; the 5 reaches the kernel when the destructor closes the file, so
    // the mark is reset by the time the function returns.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Takes the VmHWM line, for example "VmHWM:   204800 kB": what follows the six characters of the
// label is trimmed, its first word is 204800, and dividing the kilobytes by 1024 gives 200. The
// result is 0 where the file can't be opened or has no such line.
double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

// Draws a gradient with 40 ellipses over it and returns the picture in the given format. The seed
// picks the colours, so different seeds give different bytes and the same seed the same picture.
QByteArray encoded(int width, int height, int seed, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    // The remainder keeps the hue within 0 to 359, the range fromHsv accepts, whatever positive
    // seed comes in.
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 120, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 53) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor::fromHsv((seed * 71) % 360, 180, 160));
    // The large steps wrapped at the width and height scatter the ellipses: at a width of 6000,
    // number 7 starts at 6979 % 6000 = 979. Those near the right or bottom edge are clipped.
    for (int i = 0; i < 40; ++i)
        painter.drawEllipse(QRect((i * 997) % width, (i * 631) % height, width / 7, height / 9));
    // The painter has to let go of the image before it is saved, so that all drawing has reached
    // the pixels.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// Pads n with zeros to 12 digits, the length of a UUID's last group: 7 becomes 000000000007.
// Assets and elements have different prefixes, so the same n in both gives two distinct ids.
QString assetId(int n) { return QStringLiteral("aaaaaaaa-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }
QString elementId(int n) { return QStringLiteral("eeeeeeee-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

// An element of fixed size, 0.3 by 0.2; callers choose its place, its asset and its order. The
// order is counted per surface, so elements on different surfaces may share a number.
CoverImageElement image(int n, CoverSurface surface, std::int64_t order, const QString &asset, double x, double y)
{
    CoverImageElement element;
    element.id = elementId(n);
    element.surface = surface;
    element.sortOrder = order;
    element.assetId = asset;
    element.x = x;
    element.y = y;
    element.width = 0.3;
    element.height = 0.2;
    return element;
}

// The details both covers share, without assets or composition: a trim of 432 x 648 points is 6 x
// 9 inches at 72 points to the inch.
CoverRenderDocument book()
{
    CoverRenderDocument document;
    document.id = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000001");
    document.title = QStringLiteral("Night Harbor");
    document.creator = QStringLiteral("Ada Lane");
    document.isbn = QStringLiteral("978-0-00-000000-2");
    document.trimWidthPt = 432;
    document.trimHeightPt = 648;
    document.pageCount = 320;
    return document;
}

// Three pictures of 6000 x 9000: the first behind the front and again as an element.
const CoverRenderDocument &checkedCover()
{
    // Encoded on the first call and kept until the program ends; later calls get a reference to
    // the same document.
    static const CoverRenderDocument document = [] {
        CoverRenderDocument d = book();
        for (int i = 1; i <= 3; ++i)
            d.assets.push_back({assetId(i), QStringLiteral("Artwork %1").arg(i), encoded(6000, 9000, i, "JPEG")});
        d.composition.front.assetId = assetId(1);
        d.composition.back.assetId = assetId(2);
        // Asset 1 is both the front's background and the front's element, which makes it the
        // picture used twice. Asset 2 lies behind the back and asset 3 is the element on it.
        d.composition.elements = {image(1, CoverSurface::front, 0, assetId(1), 0.2, 0.2),
                                  image(2, CoverSurface::back, 0, assetId(3), 0.2, 0.2)};
        return d;
    }();
    return document;
}

// Two 24-megapixel backgrounds, five images and twelve texts in four fonts.
const CoverRenderDocument &wrapCover()
{
    static const CoverRenderDocument document = [] {
        CoverRenderDocument d = book();
        d.assets.push_back({assetId(1), QStringLiteral("Front"), encoded(4000, 6000, 1, "JPEG")});
        d.assets.push_back({assetId(2), QStringLiteral("Back"), encoded(4000, 6000, 2, "JPEG")});
        for (int i = 3; i <= 7; ++i)
            d.assets.push_back({assetId(i), QStringLiteral("Spot %1").arg(i), encoded(1200, 900, i, "PNG")});
        d.composition.front.assetId = assetId(1);
        d.composition.back.assetId = assetId(2);
        QList<AnyCoverElement> elements;
        // One running order per surface, shared by the images and the texts: the front's three
        // images take 0 to 2 and its texts 3 to 8, the back's two images take 0 and 1 and its
        // texts 2 to 7.
        std::int64_t front = 0;
        std::int64_t back = 0;
        // Images 0 to 2 go on the front and 3 and 4 on the back, each with its own asset from 3 to
        // 7. The lowest starts at 0.7 and is 0.2 high, so it ends at 0.9.
        for (int i = 0; i < 5; ++i) {
            const bool onFront = i < 3;
            elements.push_back(image(i, onFront ? CoverSurface::front : CoverSurface::back, onFront ? front++ : back++,
                                     assetId(3 + i), 0.1 + 0.2 * (i % 3), 0.5 + 0.05 * i));
        }
        const std::array fonts{QStringLiteral("lora"), QStringLiteral("liberationSerif"), QStringLiteral("openSans"), QStringLiteral("ebGaramond")};
        // Even texts go on the front and odd ones on the back, so two neighbours share a row:
        // texts 10 and 11 both sit at 0.05 + 0.07 * 5 = 0.40. They end at 0.46, above the images,
        // which start at 0.5.
        for (int i = 0; i < 12; ++i) {
            CoverTextElement text;
            // Counting from 100 keeps the text ids apart from the image ids 0 to 4.
            text.id = elementId(100 + i);
            const bool onFront = i % 2 == 0;
            text.surface = onFront ? CoverSurface::front : CoverSurface::back;
            text.sortOrder = onFront ? front++ : back++;
            text.x = 0.1;
            text.y = 0.05 + 0.07 * (i / 2);
            text.width = 0.8;
            text.height = 0.06;
            text.text = QStringLiteral("Line %1 of the cover").arg(i);
            // Fonts repeat every four texts and surfaces every two, so the front gets lora and
            // openSans and the back liberationSerif and ebGaramond. A change to either cycle
            // changes which fonts each surface's PDF needs.
            text.fontKey = fonts[size_t(i % 4)];
            // Bold falls on texts 0, 3, 6 and 9, whose fonts are all different, so each of the
            // four families is needed in both regular and bold.
            text.bold = i % 3 == 0;
            text.fontSizePt = 14;
            // Just the last text, on the back, is turned, so the output has one rotated line among
            // the straight ones.
            text.rotationDegrees = i == 11 ? 8 : 0;
            elements.push_back(text);
        }
        d.composition.elements = elements;
        return d;
    }();
    return document;
}

void BM_PreflightThreeHugeJpegs(benchmark::State &state)
{
    // Fetched before the loop, so encoding the three JPEGs is not part of the measured time.
    const CoverRenderDocument &document = checkedCover();
    qsizetype issues = 0;
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        // Just after a reset the high-water mark equals the memory in use now, so subtracting it
        // leaves what the check itself adds. The largest growth of all iterations is kept.
        const double before = peakMemoryMb();
        issues = CoverCompositionPreflight::run(document).size();
        peak = std::max(peak, peakMemoryMb() - before);
    }
    state.counters["issues"] = double(issues);
    // A 6000 x 9000 picture decoded in full would be 216 MB: the growth shows how many were held.
    state.counters["peak_growth_MB"] = peak;
}
BENCHMARK(BM_PreflightThreeHugeJpegs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WrapWithTwo24MegapixelBackgrounds(benchmark::State &state)
{
    FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    PdfFontCache fonts;
    // The loader and the font cache are declared before the generator, so they outlive it; the one
    // generator serves every iteration.
    CoverCompositionPdfGenerator generator(loader, fonts);
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = finish(generator.generateWrap(wrapCover())).size();
    state.counters["file_MB"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_WrapWithTwo24MegapixelBackgrounds)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RasteriseFrontAndBackBesidePdftoppm(benchmark::State &state)
{
    FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    PdfFontCache fonts;
    CoverCompositionPdfGenerator generator(loader, fonts);
    // Both PDFs are made ahead of the loop, so that only turning them into pixels is timed, and
    // both programs get the same bytes.
    const QByteArray front = finish(generator.generateSurface(wrapCover(), CoverSurface::front));
    const QByteArray back = finish(generator.generateSurface(wrapCover(), CoverSurface::back));
    QTemporaryDir folder;
    const QStringList pdfs{folder.filePath(QStringLiteral("front.pdf")), folder.filePath(QStringLiteral("back.pdf"))};
    // Each file is closed at the end of its pass, which flushes the bytes to disk before pdftoppm
    // opens them.
    for (int i = 0; i < 2; ++i) {
        QFile file(pdfs[i]);
        file.open(QIODevice::WriteOnly);
        file.write(i == 0 ? front : back);
    }
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Both surfaces are started before either is waited for, so the time covers the pair
        // together and not one after the other.
        const auto a = protocol::testing::start(app::CoverSurfaceRasterizer::rasterize(front));
        const auto b = protocol::testing::start(app::CoverSurfaceRasterizer::rasterize(back));
        protocol::testing::spinUntil([&] { return a->done && b->done; });
        benchmark::DoNotOptimize(a->get().size() + b->get().size());
        ours += double(clock.nsecsElapsed()) / 1e6;
        // Without pdftoppm on the path the iteration ends here: theirs stays 0 and the comparison
        // counters are left out.
        if (pdftoppm.isEmpty())
            continue;
        // The pause keeps pdftoppm out of the time the benchmark reports for ours; its own time
        // comes from the restarted clock.
        state.PauseTiming();
        clock.restart();
        QProcess first;
        QProcess second;
        // Both processes are started before the first wait, matching how our two surfaces run.
        // With -singlefile the output is named front.png or back.png, without a page number.
        // Starting the processes counts towards their time.
        first.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdfs[0], folder.filePath(QStringLiteral("front"))});
        second.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdfs[1], folder.filePath(QStringLiteral("back"))});
        first.waitForFinished(120'000);
        second.waitForFinished(120'000);
        theirs += double(clock.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    // Both sums cover all iterations; dividing by their number gives the mean per pair, and the
    // ratio needs no division since both sums cover the same runs.
    const double runs = double(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    if (theirs > 0) {
        state.counters["pdftoppm_ms"] = theirs / runs;
        state.counters["ratio"] = ours / theirs;
    }
}
BENCHMARK(BM_RasteriseFrontAndBackBesidePdftoppm)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
