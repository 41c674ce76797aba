// bench/plot_bench.cpp: the plot editor offscreen on an outline of 100 chapters of 30 scene cards:
// opening it to the first painted frame of the corkboard (goal under 150 ms), and scrolling the
// strip sideways a column at a time, each step to its painted frame (median and p95 in
// milliseconds; goal under 16 ms); a status chosen in the inspector, from the refreshed record
// handed to the editor to the painted outline and inspector, with the hidden views marked for
// their next showing (the server's answer is not timed; goal under 50 ms); and a pan or zoom frame
// of the canvas holding all 3,100 cards (goal under 16 ms).
#include "app/platform/asset_paths.h"
#include "app/state/preference_store.h"
#include "app/theme/theme_fonts.h"
#include "app/plot/canvas_view.h"
#include "app/plot/outline_view.h"
#include "app/plot/plot_corkboard.h"
#include "app/plot/plotting_editor.h"
#include "app/plot/scene_inspector.h"
#include "bench/goal_report.h"

#include <QApplication>
#include <QPushButton>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;

constexpr int kChapters = 100;
constexpr int kCards = 30;
constexpr QSize kWindow(1400, 900);

protocol::Plot bigPlot()
{
    protocol::Plot plot{.name = QStringLiteral("Saga"), .structureTemplate = QStringLiteral("threeAct")};
    protocol::RecordList<protocol::PlotChapter> chapters;
    const QStringList statuses{QStringLiteral("outlined"), QStringLiteral("drafted"), QStringLiteral("revised"), QStringLiteral("final")};
    for (int c = 1; c <= kChapters; ++c) {
        protocol::PlotChapter chapter{.plotId = plot.id, .title = QStringLiteral("Chapter of the long winter %1").arg(c),
                                      .chapterNumber = c, .sortOrder = c};
        protocol::RecordList<protocol::PlotScene> cards;
        for (int s = 1; s <= kCards; ++s)
            cards.push_back(protocol::PlotScene{.plotChapterId = chapter.id, .title = QStringLiteral("The thaw comes to the valley %1").arg(s),
                                                .summary = QStringLiteral("She walks to the river and finds the ice giving way under the weight of spring."),
                                                .sceneNumber = s, .sortOrder = s, .povCharacter = QStringLiteral("Ada"),
                                                .status = statuses[s % statuses.size()], .beatTag = QStringLiteral("Midpoint"),
                                                .targetWordCount = 1500});
        chapter.scenes = cards;
        chapters.push_back(chapter);
    }
    plot.chapters = chapters;
    return plot;
}

struct EditorInMemory
{
    EditorInMemory()
    {
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini"))));
    }
    std::unique_ptr<PlottingEditor> open()
    {
        auto editor = std::make_unique<PlottingEditor>(container, nullptr, protocol::Uuid::random(), plot, [] {}, QStringLiteral("plot:bench"));
        editor->resize(kWindow);
        editor->show();
        return editor;
    }

    QTemporaryDir folder;
    protocol::Plot plot = bigPlot();
    ProviderContainer container;
};

double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

void BM_PlotOpenToFirstCorkboardFrame(benchmark::State &state)
{
    EditorInMemory memory;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<PlottingEditor> editor = memory.open();
        QApplication::processEvents();   // the layout of the shown window
        editor->repaint();               // its frame, through the window's backing store as on screen
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["cards"] = double(kChapters * kCards);
}
BENCHMARK(BM_PlotOpenToFirstCorkboardFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlotCorkboardScrollFrame(benchmark::State &state)
{
    EditorInMemory memory;
    const std::unique_ptr<PlottingEditor> editor = memory.open();
    QApplication::processEvents();
    QScrollBar *bar = editor->corkboard()->scrollArea()->horizontalScrollBar();
    QWidget *viewport = editor->corkboard()->scrollArea()->viewport();
    std::vector<double> frames;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() + 280 >= bar->maximum() ? 0 : bar->value() + 280);
        viewport->repaint();   // the scrolled frame, painted at once
        QApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
}
BENCHMARK(BM_PlotCorkboardScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// Opens the editor on the view of that tab, laid out and painted once.
std::unique_ptr<PlottingEditor> openOn(EditorInMemory &memory, const char *tab)
{
    std::unique_ptr<PlottingEditor> editor = memory.open();
    QApplication::processEvents();
    editor->findChild<QPushButton *>(QStringLiteral("viewTab_") + QLatin1String(tab))->click();
    QApplication::processEvents();
    editor->repaint();
    return editor;
}

void BM_PlotInspectorStatusToPaintedViews(benchmark::State &state)
{
    EditorInMemory memory;
    const std::unique_ptr<PlottingEditor> editor = openOn(memory, "outline");
    OutlineView *outline = editor->outlineView();
    const auto row = std::ranges::find(outline->rows(), OutlineRowKind::sceneRow, &OutlineRow::kind);
    outline->activate(*row);   // the inspector opens beside the outline
    const QString selected = *editor->selectedSceneId();
    protocol::Plot plot = memory.plot;
    std::vector<double> frames;
    int round = 0;
    for (auto _ : state) {
        // The record the plot's container hands back once the status is stored.
        auto chapters = *plot.chapters;
        for (protocol::PlotChapter &chapter : chapters) {
            auto scenes = *chapter.scenes;
            for (protocol::PlotScene &scene : scenes)
                if (scene.id.toString() == selected)
                    scene.status = ++round % 2 ? QStringLiteral("final") : QStringLiteral("revised");
            chapter.scenes = scenes;
        }
        plot.chapters = chapters;
        QElapsedTimer timer;
        timer.start();
        editor->setPlot(plot);
        QApplication::processEvents();
        editor->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    if (!editor->inspector()->isVisible())
        state.SkipWithError("the inspector did not show");
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
}
BENCHMARK(BM_PlotInspectorStatusToPaintedViews)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PlotCanvasPanZoomFrame(benchmark::State &state)
{
    EditorInMemory memory;
    const std::unique_ptr<PlottingEditor> editor = openOn(memory, "canvas");
    CanvasView *canvas = editor->canvas();
    if (state.range(0) == 0)
        canvas->fitToScreen();   // as far out as the fit goes: the most cards in view
    else
        canvas->setView(1.0, QPointF(0, 0));   // the scale the canvas opens at
    QApplication::processEvents();
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        switch (step++ % 4) {
        case 0: canvas->panBy(QPointF(-60, 0)); break;
        case 1: canvas->zoomBy(1.1); break;
        case 2: canvas->zoomBy(1 / 1.1); break;
        default: canvas->panBy(QPointF(60, 0)); break;
        }
        canvas->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["cards"] = double(kChapters * (kCards + 1));
    state.counters["scale"] = canvas->scale();
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
}
BENCHMARK(BM_PlotCanvasPanZoomFrame)->ArgName("opened_at_scale_1")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// The goals each figure is printed beside at the end of the run.
constexpr brevadine::bench::Goal kGoals[] = {
    {"BM_PlotOpenToFirstCorkboardFrame", "ms", 150},
    {"BM_PlotCorkboardScrollFrame", "median_ms", 16},
    {"BM_PlotCorkboardScrollFrame", "p95_ms", 16},
    {"BM_PlotInspectorStatusToPaintedViews", "median_ms", 50},
    {"BM_PlotCanvasPanZoomFrame", "median_ms", 16},
    {"BM_PlotCanvasPanZoomFrame", "p95_ms", 16},
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));   // the titles' Plus Jakarta Sans
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
