// bench/cover_canvas_bench.cpp: the cover composer canvas offscreen on a design of 30 elements
// (28 texts in four fonts and 2 pictures of 2400 x 1600 pixels over a picture background): each
// of the 300 pointer moves of one drag of a text, through the controller to the repainted canvas
// (median and p95 in milliseconds; goal: p95 under 16 ms). "scalings" counts the times a picture
// was scaled during the drag: each picture is scaled once per size, so it stays 0.
#include "app/cover_composer/cover_composer_canvas.h"
#include "app/cover_composer/cover_composer_controller.h"

#include "tests/export_dialogs/image_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using exporter::CoverSurface;

// Zero-pads n to the 12 digits of a UUID's last group. The texts use 1 to 28 and the pictures 100
// and 101, so no two elements share an id.
QString uuid(int n) { return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

// Sorts its own copy, so the caller's list keeps its order, and takes the value at the given
// share: of 300 frames, 0.95 picks index 285 and 0.5 index 150. The cap keeps a share of 1 on the
// last value. The list must not be empty, as size() - 1 would wrap around.
double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

// Needs at least three assets: the first is the front's background, the second and third are the
// picture elements.
exporter::CoverComposition design(const QList<protocol::IllustrationAsset> &assets)
{
    exporter::CoverComposition composition;
    composition.front.assetId = assets[0].id.toString();
    const std::array fonts{QStringLiteral("liberationSerif"), QStringLiteral("liberationSans"), QStringLiteral("lora"),
                           QStringLiteral("openSans")};
    const std::array surfaces{CoverSurface::front, CoverSurface::back, CoverSurface::spine};
    // The next sort order for each surface, indexed like the surfaces array.
    std::array<int, 3> orders{};
    // The texts go round front, back and spine, three to a row: text 27 is on the front in row 9,
    // at 0.03 + 9 * 0.09 = 0.84. Font, size, spacing, weight and angle repeat at different
    // intervals, so the texts vary in how they must be laid out.
    for (int i = 0; i < 28; ++i) {
        exporter::CoverTextElement text;
        text.id = uuid(i + 1);
        text.surface = surfaces[size_t(i % 3)];
        text.sortOrder = orders[size_t(i % 3)]++;
        text.x = 0.05 + (i % 4) * 0.01;
        text.y = 0.03 + (i / 3) * 0.09;
        text.width = 0.6;
        text.height = 0.08;
        text.rotationDegrees = text.surface == CoverSurface::spine ? 90 : (i % 5) * 3;
        text.text = QStringLiteral("The keeper lit the lamp at dusk, line %1\nand waited for the ships").arg(i);
        text.fontKey = fonts[size_t(i % 4)];
        text.fontSizePt = 10 + i % 6;
        text.letterSpacingPt = i % 2;
        text.bold = i % 3 == 0;
        composition.elements << text;
    }
    for (int i = 0; i < 2; ++i) {
        exporter::CoverImageElement image;
        image.id = uuid(100 + i);
        image.surface = i == 0 ? CoverSurface::front : CoverSurface::back;
        // Indices 0 and 1 are front and back here too, so the picture continues its surface's
        // count: the front's ten texts took 0 to 9 and its picture gets 10, the back's nine took 0
        // to 8 and its picture gets 9.
        image.sortOrder = orders[size_t(i)]++;
        image.x = 0.2;
        image.y = 0.5;
        image.width = 0.6;
        image.height = 0.35;
        image.assetId = assets[size_t(i + 1)].id.toString();
        image.crop = exporter::PrintCoverCrop{0.1, 0.1, 0.7, 0.8};
        composition.elements << image;
    }
    return composition.validated();
}

void BM_CoverCanvasDragRepaint(benchmark::State &state)
{
    testing::ImageServer server;
    QList<protocol::IllustrationAsset> assets;
    for (int i = 0; i < 3; ++i) {
        const QString path = QStringLiteral("/art%1.png").arg(i);
        server.route(path, {200, "image/png", testing::ImageServer::png(QColor::fromHsv(i * 90, 160, 200), QSize(2400, 1600))});
        protocol::IllustrationAsset asset;
        asset.storagePath = server.url(path);
        assets << asset;
    }
    // New ids are written without braces, the same form that uuid() gives the elements.
    CoverComposerController controller(design(assets), false, [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); });
    CoverComposerCanvas canvas(controller, 432, 648, 320, exporter::PrintCoverReadingDirection::leftToRight, assets,
                               CoverImageSources{server.url(QStringLiteral("/"))}, ImageDownloadLimits{});
    canvas.resize(1400, 900);
    canvas.show();
    QElapsedTimer waited;
    waited.start();
    // The pictures arrive through the event loop, so it has to run here; the wait ends after 60
    // seconds at the latest.
    while (waited.elapsed() < 60000 && !std::ranges::all_of(assets, [&](const auto &a) { return canvas.hasPicture(a.id.toString()); }))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // Painting once before the count is read puts the scaling for the first frame outside the
    // drag, so the counter below shows just what the moves cause.
    canvas.repaint();
    const int scalingsBefore = canvas.pictureScalings();

    // Element 4 is the text made with i = 3, on the front in the second row. The lookup has to
    // find it, since its result is dereferenced at once.
    const QPointF start = *canvas.keyCenter(QStringLiteral("cover-element-") + uuid(4));
    QPointF at = start;
    // Reads the current value of at through the reference, so a caller moves the point first and
    // then sends. sendEvent returns once the canvas has handled the event, so nothing is left in
    // the queue.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, canvas.mapToGlobal(at), button, buttons, {});
        QApplication::sendEvent(&canvas, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        // Sideways the pointer goes 2 pixels a step for 30 steps and back for 30, up and down 1
        // pixel for 10 and back for 10. It stays within 60 and 10 pixels of the start, and after
        // 300 steps it is there again.
        at += QPointF(step % 60 < 30 ? 2 : -2, step % 20 < 10 ? 1 : -1);
        ++step;
        QElapsedTimer timer;
        timer.start();
        // A move has no button that caused it, so the button is NoButton while the left one stays
        // in the set of those held down, which is how Qt reports a drag.
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        // repaint() paints before it returns, where update() would leave the painting to the event
        // loop, after the timer has been read.
        canvas.repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        // The benchmark takes manual times in seconds, hence the division by 1000.
        state.SetIterationTime(ms / 1e3);
    }
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["scalings"] = canvas.pictureScalings() - scalingsBefore;
    state.counters["pictures_loaded"] = double(std::ranges::count_if(assets, [&](const auto &a) { return canvas.hasPicture(a.id.toString()); }));
}
// UseManualTime reports the time given to SetIterationTime, which leaves out the bookkeeping
// between moves. The 300 iterations are the moves of a single drag: press and release lie outside
// the loop.
BENCHMARK(BM_CoverCanvasDragRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
