// bench/board_bench.cpp: the research-board canvas offscreen on a board of 2,000 elements in 50
// groups (notes, pictures without a loaded image, shapes): one pointer move of a drag of a group
// (its members, every group frame and the guides recomputed, then the repaint) with 200 cards in
// view (median and p95 in milliseconds; goal under 16 ms), and opening the board to its first
// painted frame (goal under 300 ms). A save's part on the window's thread: the whole board's text
// written, as it once was there, beside the copy of the board a worker now writes it from.
#include "app/research_board/board_surface.h"
#include "app/research_board/research_board_canvas.h"
#include "bench/goal_report.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;

constexpr int kGroups = 50;
constexpr int kPerGroup = 39;   // with its group, 40 elements a group: 2,000 in all
constexpr QSize kWindow(1400, 900);

ResearchBoardContent bigBoard()
{
    ResearchBoardContent content;
    for (int g = 0; g < kGroups; ++g) {
        const double gx = (g % 10) * 1500.0;
        const double gy = (g / 10) * 1200.0;
        CanvasElement group;
        group.id = QStringLiteral("g%1").arg(g);
        group.type = ElementType::group;
        group.content = QStringLiteral("Chapter %1 clues").arg(g);
        group.x = gx;
        group.y = gy;
        group.width = 1400;
        group.height = 1100;
        content.elements.push_back(group);
        for (int i = 0; i < kPerGroup; ++i) {
            CanvasElement e;
            e.id = QStringLiteral("e%1-%2").arg(g).arg(i);
            e.type = i % 13 == 0 ? ElementType::shape : ElementType::text;
            e.groupId = group.id;
            e.x = gx + 40 + (i % 5) * 270;
            e.y = gy + 60 + (i / 5) * 130;
            e.width = 248;
            e.height = 80;
            e.content = QStringLiteral("**Clue %1** the lantern was lit at *dusk* on the %2th\n- [ ] ask the keeper").arg(i).arg(g);
            content.elements.push_back(e);
        }
    }
    return content;
}

double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

std::unique_ptr<ResearchBoardCanvas> open(ResearchBoardContent &content)
{
    auto canvas = std::make_unique<ResearchBoardCanvas>(content, BoardCanvasCallbacks{}, QColor(0x5C, 0x6B, 0xC0), QStringLiteral("bench"));
    canvas->resize(kWindow);
    canvas->show();
    return canvas;
}

void BM_BoardOpenToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        ResearchBoardContent content = bigBoard();
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<ResearchBoardCanvas> canvas = open(content);
        QApplication::processEvents();
        canvas->surface()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["elements"] = double(kGroups * (kPerGroup + 1));
}
BENCHMARK(BM_BoardOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BoardDragMoveFrame(benchmark::State &state)
{
    ResearchBoardContent content = bigBoard();
    const std::unique_ptr<ResearchBoardCanvas> canvas = open(content);
    QApplication::processEvents();
    canvas->settleSizes();
    canvas->zoomBy(0.8 * 0.8 * 0.8);   // about 200 cards in view
    QApplication::processEvents();
    canvas->startElementDrag(QStringLiteral("g0"));
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        canvas->updateElementPosition(QStringLiteral("g0"), QPointF(step++ % 20 < 10 ? 3 : -3, 1));
        canvas->surface()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    canvas->endElementDrag();
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
}
BENCHMARK(BM_BoardDragMoveFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// A save's part on the window's thread: the board's text once written there in full; now only the
// copy of the board that a worker writes the text from.
void BM_BoardSaveTextWritten(benchmark::State &state)
{
    const ResearchBoardContent content = bigBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(content.serialize());
}
BENCHMARK(BM_BoardSaveTextWritten)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BoardSaveCopyTaken(benchmark::State &state)
{
    const ResearchBoardContent content = bigBoard();
    for (auto _ : state) {
        ResearchBoardContent copy = content;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_BoardSaveCopyTaken)->Unit(benchmark::kMillisecond)->Iterations(20);

// The goals each figure is printed beside at the end of the run.
constexpr brevadine::bench::Goal kGoals[] = {
    {"BM_BoardDragMoveFrame", "median_ms", 16},
    {"BM_BoardDragMoveFrame", "p95_ms", 16},
    {"BM_BoardOpenToFirstFrame", "ms", 300},
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
