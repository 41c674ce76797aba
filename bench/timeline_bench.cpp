// bench/timeline_bench.cpp: the timeline view offscreen on 2,000 events in 10 lanes:
// - the layout of all of them on a 10,800-pixel axis, every title measured through the view's
//   title-size cache (goal under 8 ms), for a numeric and a calendar timeline;
// - a hover step and a drag step, each from the pointer's move to its painted frame, at zoom 1
//   and 10 (median and p95 in milliseconds; goal under 16 ms);
// - the PNG export of a 10,920 x 900 canvas at 2.5 pixels a point (goal under 2 s), with the
//   export's peak memory above what the process held before (peak_mb; goal under 400 MB), and the
//   same made on a worker as the editor does, with the window's longest stall (goal under 50 ms).
#include "app/platform/asset_paths.h"
#include "app/state/preference_store.h"
#include "app/theme/theme_fonts.h"
#include "app/timeline/timeline_image.h"
#include "app/timeline/timeline_widget.h"
#include "bench/goal_report.h"
#include "bench/ui_stall.h"
#include "tests/protocol/client/task_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using protocol::Timeline;
using protocol::TimelineEvent;
using protocol::TimelineLane;

constexpr int kEvents = 2000;
constexpr int kLanes = 10;
constexpr double kAxis = 10'800;

Timeline bigTimeline(bool numeric)
{
    Timeline timeline{.name = QStringLiteral("Saga"), .coordinateMode = numeric ? protocol::TimelineCoordinateMode::numeric
                                                                                : protocol::TimelineCoordinateMode::timestamp};
    const qint64 year = 365LL * 86'400'000'000;
    if (numeric) {
        timeline.startValue = 0;
        timeline.endValue = 10'000;
    } else {
        timeline.startTimestamp = protocol::Timestamp::fromMicrosecondsSinceEpoch(0);
        timeline.endTimestamp = protocol::Timestamp::fromMicrosecondsSinceEpoch(50 * year);
    }
    protocol::RecordList<TimelineLane> lanes;
    for (int l = 0; l < kLanes; ++l)
        lanes.push_back(TimelineLane{.name = QStringLiteral("Thread %1").arg(l), .color = QStringLiteral("#7C9C74"), .sortOrder = l});
    protocol::RecordList<TimelineEvent> events;
    for (int e = 0; e < kEvents; ++e) {
        TimelineEvent event{.laneId = lanes[size_t(e % kLanes)].id, .title = QStringLiteral("The council meets at the ford %1").arg(e)};
        const double at = (e * 7919) % 10'000;
        if (numeric) {
            event.startValue = at;
            if (e % 3 == 0)
                event.endValue = std::min(10'000.0, at + 40);
        } else {
            const qint64 start = qint64(at / 10'000 * 50 * year);
            event.startTimestamp = protocol::Timestamp::fromMicrosecondsSinceEpoch(start);
            if (e % 3 == 0)
                event.endTimestamp = protocol::Timestamp::fromMicrosecondsSinceEpoch(std::min(50 * year, start + 60LL * 86'400'000'000));
        }
        events.push_back(event);
    }
    timeline.lanes = lanes;
    timeline.events = events;
    return timeline;
}

struct ViewInMemory
{
    explicit ViewInMemory(bool numeric)
    {
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini"))));
        view = std::make_unique<TimelineWidget>(container);
        view->resize(1400, 600);
        view->setTimeline(bigTimeline(numeric));
        view->show();
        QApplication::processEvents();
    }
    QTemporaryDir folder;
    ProviderContainer container;
    std::unique_ptr<TimelineWidget> view;
};

double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

void BM_TimelineResolve(benchmark::State &state)
{
    const bool numeric = state.range(0) == 1;
    ViewInMemory memory(numeric);
    const Timeline timeline = bigTimeline(numeric);
    const TimelineScale scale = numeric ? TimelineScale::numeric(0, 10'000)
                                        : TimelineScale::timestamp(*timeline.startTimestamp, *timeline.endTimestamp);
    TimelineWidget &view = *memory.view;
    for (auto _ : state) {
        const TimelineResolvedLayout layout = TimelineResolvedLayout::resolve(
            timeline, scale, kAxis, false, QStringLiteral("#ff6f8a7a"), [&](const QString &title) { return view.measureEventLabel(title); },
            [&](const QString &label) { return view.estimateAxisLabelWidth(label); });
        benchmark::DoNotOptimize(layout.height());
    }
    state.SetLabel(numeric ? "numeric" : "calendar");
}
BENCHMARK(BM_TimelineResolve)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

// One pointer move over the viewport, to its painted frame, at zoom 1 and at zoom 10 (the
// 10,920-pixel canvas, where titles are drawn ten times their size).
void BM_TimelinePointerStep(benchmark::State &state)
{
    const bool drag = state.range(0) == 1;
    ViewInMemory memory(true);
    TimelineWidget &view = *memory.view;
    view.zoomBy(double(state.range(1)));
    QApplication::processEvents();
    QWidget *viewport = view.viewport();
    const TimelineResolvedEvent &first = view.layout().lanes().front().events.front();
    if (drag)
        view.handleLongPressStart(first.markerRect.center());
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QPointF point(40 + (step++ * 37) % 1300, 200);
        if (drag)
            view.handleLongPressMove(view.viewport()->toCanvas(point));
        else
            view.handleHover(view.viewport()->toCanvas(point));
        viewport->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.SetLabel(drag ? "drag" : "hover");
}
BENCHMARK(BM_TimelinePointerStep)->Args({0, 1})->Args({1, 1})->Args({0, 10})->Args({1, 10})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The process's peak resident memory in MB, and its reset to what is resident now.
double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void BM_TimelineExportPng(benchmark::State &state)
{
    ViewInMemory memory(true);
    TimelineWidget &view = *memory.view;
    view.zoomBy(10);
    QApplication::processEvents();
    const QSizeF canvas(10'920, 900);   // the width at zoom 10; a height of some twenty rows
    double peak = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        resetPeak();
        const double before = residentMb();
        QElapsedTimer timer;
        timer.start();
        const QByteArray png = renderTimelinePng(view.painter(), canvas, 2.5);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        bytes = png.size();
        peak = std::max(peak, peakMb() - before);
    }
    state.counters["peak_mb"] = peak;
    state.counters["png_mb"] = double(bytes) / 1e6;
    const QSize pixels = timelinePictureSize(canvas, 2.5);
    state.counters["megapixels"] = double(pixels.width()) * pixels.height() / 1e6;
}
BENCHMARK(BM_TimelineExportPng)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same widest picture as the editor makes it now, on a worker: "ui_stall_ms" is the longest
// time the window's event loop did not turn meanwhile (goal under 50 ms).
void BM_TimelineExportPngOnWorker(benchmark::State &state)
{
    ViewInMemory memory(true);
    TimelineWidget &view = *memory.view;
    view.zoomBy(10);
    QApplication::processEvents();
    const QSizeF canvas(10'920, 900);
    double stall = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const bench::UiStall watch;
        bytes = protocol::testing::finish(renderTimelinePngOnWorker(view.painter(), canvas, 2.5)).size();
        stall = std::max(stall, watch.longestMs());
    }
    state.counters["ui_stall_ms"] = stall;
    state.counters["png_mb"] = double(bytes) / 1e6;
    state.counters["width_px"] = timelinePictureSize(canvas, 2.5).width();
}
BENCHMARK(BM_TimelineExportPngOnWorker)->Unit(benchmark::kMillisecond)->Iterations(3);

// fixed_layout_output_bench links these benchmarks with its own goals and main.
#ifndef BREVADINE_BENCH_WITHOUT_MAIN
// The goals each figure is printed beside at the end of the run.
constexpr bench::Goal kGoals[] = {
    {"BM_TimelineResolve/1", "ms", 8},
    {"BM_TimelineResolve/0", "ms", 8},
    {"BM_TimelinePointerStep", "median_ms", 16},
    {"BM_TimelinePointerStep", "p95_ms", 16},
    {"BM_TimelineExportPng", "ms", 2000},
    {"BM_TimelineExportPng", "peak_mb", 400},
    {"BM_TimelineExportPngOnWorker", "ui_stall_ms", 50},
};
#endif

} // namespace

#ifndef BREVADINE_BENCH_WITHOUT_MAIN
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
#endif
