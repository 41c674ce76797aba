// bench/canvas_formats_bench.cpp: the stored canvas formats and the mind-map canvas at size.
// Writing and reading a research board of 10,000 elements and a mind map of 10,000 nodes (goal
// under 50 ms each), beside nlohmann's own parse and dump of the same text as the peer; a frame
// of a map of 3,000 nodes and links (goal under 16 ms, sizes measured once per text; median and
// p95 of the frames beside), and the same frame after a pan step; expanding a
// branch among 800 visible nodes through the overlap separation; and arrow-key nudges on 5,000
// nodes, the time of one recorded change and the memory of the 100 undo snapshots kept.
#include "app/mind_map/mind_map_content.h"
#include "app/mind_map/mind_map_layout.h"
#include "app/research_board/research_board_content.h"
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"
#include "app/mind_map/mind_map_canvas.h"
#include "app/mind_map/mind_map_widget.h"
#include "bench/goal_report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;

constexpr int kBoardElements = 10'000;
constexpr int kMapNodes = 10'000;

ResearchBoardContent bigBoard()
{
    ResearchBoardContent board;
    for (int i = 0; i < kBoardElements; ++i) {
        CanvasElement element{QStringLiteral("7f3c2a10-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')), ElementType(i % 5),
                              80.0 + 274 * (i % 40), 80.0 + 124 * (i / 40), 250, 100, QStringLiteral("Note about the winter, number %1").arg(i)};
        if (i % 3 == 0)
            element.properties = common::parseJson(R"({"link_url":"https://example.org/a","link_title":"A page"})");
        if (i % 7 == 0)
            element.color = 0xFF8A4A4Au;
        board.elements.push_back(std::move(element));
        if (i > 0)
            board.connections.push_back({QStringLiteral("c%1").arg(i), board.elements[size_t(i - 1)].id, board.elements.back().id,
                                         i % 2 ? QStringLiteral("lead") : QString()});
    }
    return board;
}

// A tree of the given size: node i hangs under node (i - 1) / 4, placed by the auto-layout, as
// an author's map would be: links join near boxes.
MindMapContent bigMap(int count)
{
    MindMapContent map;
    for (int i = 0; i < count; ++i) {
        const double angle = i * 0.37;
        const double radius = 40.0 * std::sqrt(double(i));
        map.nodes.push_back({QStringLiteral("node-%1").arg(i), QStringLiteral("Idea %1 of the thaw").arg(i % 500),
                             kMindMapCentre + radius * std::cos(angle), kMindMapCentre + radius * std::sin(angle),
                             kMindMapNodeColors[size_t(i % 6)]});
        if (i > 0)
            map.links.push_back({QStringLiteral("link-%1").arg(i), map.nodes[size_t((i - 1) / 4)].id, map.nodes.back().id});
    }
    const QHash<QString, QPointF> placed = mindMapAutoLayout(map);
    for (MindMapNode &node : map.nodes) {
        node.x = placed.value(node.id).x();
        node.y = placed.value(node.id).y();
    }
    return map;
}

double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

template<typename Content>
void writeText(benchmark::State &state, const Content &content)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(content.serialize());
}

template<typename Content>
void readText(benchmark::State &state, const Content &content)
{
    const QString text = content.serialize();
    for (auto _ : state)
        benchmark::DoNotOptimize(Content::deserialize(text));
    state.counters["bytes"] = double(text.toUtf8().size());
}

void peerParse(benchmark::State &state, const QString &text)
{
    const std::string bytes = text.toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(bytes));
}

void peerDump(benchmark::State &state, const QString &text)
{
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(json.dump());
}

void BM_BoardWrite(benchmark::State &state) { writeText(state, bigBoard()); }
void BM_BoardRead(benchmark::State &state) { readText(state, bigBoard()); }
void BM_BoardPeerParse(benchmark::State &state) { peerParse(state, bigBoard().serialize()); }
void BM_BoardPeerDump(benchmark::State &state) { peerDump(state, bigBoard().serialize()); }
void BM_MapWrite(benchmark::State &state) { writeText(state, bigMap(kMapNodes)); }
void BM_MapRead(benchmark::State &state) { readText(state, bigMap(kMapNodes)); }
void BM_MapPeerParse(benchmark::State &state) { peerParse(state, bigMap(kMapNodes).serialize()); }
void BM_MapPeerDump(benchmark::State &state) { peerDump(state, bigMap(kMapNodes).serialize()); }

std::unique_ptr<MindMapWidget> shownMap(MindMapContent map)
{
    auto widget = std::make_unique<MindMapWidget>(std::move(map), MindMapCallbacks(), BrevadineColors());
    widget->resize(1400, 900);
    widget->show();
    QApplication::processEvents();
    return widget;
}

// A frame of the canvas at scale 1 on the map's centre (range 0), and zoomed out to show every
// node and link (range 1).
void BM_MapFrame3000(benchmark::State &state)
{
    const auto widget = shownMap(bigMap(3000));
    if (state.range(0) == 1)
        widget->fitToView();
    QImage frame(widget->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        QPainter painter(&frame);
        widget->canvas()->render(&painter);
        painter.end();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
}

// The same map panned a little before each frame (range 1: fitted to the view): the view moved,
// so what the canvas keeps of the ground and links is drawn anew; the boxes' pictures still serve.
void BM_MapPanFrame3000(benchmark::State &state)
{
    const auto widget = shownMap(bigMap(3000));
    if (state.range(0) == 1)
        widget->fitToView();
    QImage frame(widget->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames;
    QElapsedTimer timer;
    int step = 0;
    for (auto _ : state) {
        timer.start();
        widget->canvas()->panBy(QPointF(step++ % 20 < 10 ? 12 : -12, 0));
        QPainter painter(&frame);
        widget->canvas()->render(&painter);
        painter.end();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
}

// Expanding a collapsed branch of 40 nodes whose boxes land on the 800 others.
void BM_ExpandAmong800(benchmark::State &state)
{
    MindMapContent map = bigMap(800);
    map.nodes.push_back({QStringLiteral("branch"), QStringLiteral("Branch"), kMindMapCentre, kMindMapCentre});
    for (int i = 0; i < 40; ++i) {
        map.nodes.push_back({QStringLiteral("leaf-%1").arg(i), QStringLiteral("Leaf"), kMindMapCentre + 30 * (i % 8), kMindMapCentre + 20 * (i / 8)});
        map.links.push_back({QStringLiteral("leaf-link-%1").arg(i), QStringLiteral("branch"), map.nodes.back().id});
    }
    const MindMapContent start = map;
    for (auto _ : state) {
        state.PauseTiming();
        MindMapContent folded = start;
        folded.nodes[800].collapsed = true;
        auto widget = shownMap(std::move(folded));
        state.ResumeTiming();
        widget->toggleCollapse(QStringLiteral("branch"));
        state.PauseTiming();
        widget.reset();
        state.ResumeTiming();
    }
}

// One arrow-key nudge of the selected node on a map of 5,000: one recorded change each.
void BM_Nudge5000(benchmark::State &state)
{
    const auto widget = shownMap(bigMap(5000));
    widget->selectNode(QStringLiteral("node-17"));
    for (auto _ : state)
        widget->nudgeSelection(8, 0);
    // A snapshot holds its own node and link lists; their texts are shared with the document.
    const MindMapContent &content = widget->content();
    const double bytes = double(content.nodes.size() * sizeof(MindMapNode) + content.links.size() * sizeof(MindMapLink));
    state.counters["undo_snapshots"] = double(widget->undoDepth());
    state.counters["undo_MB"] = bytes * double(widget->undoDepth()) / 1e6;
}

BENCHMARK(BM_BoardWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardPeerParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardPeerDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPeerParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPeerDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrame3000)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_MapPanFrame3000)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(100);
BENCHMARK(BM_ExpandAmong800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nudge5000)->Unit(benchmark::kMillisecond)->Iterations(100);

// The goals each figure is printed beside at the end of the run.
constexpr bench::Goal kGoals[] = {
    {"BM_BoardWrite", "ms", 50},
    {"BM_BoardRead", "ms", 50},
    {"BM_MapWrite", "ms", 50},
    {"BM_MapRead", "ms", 50},
    {"BM_MapFrame3000", "ms", 16},
    {"BM_MapFrame3000", "median_ms", 16},
    {"BM_MapFrame3000", "p95_ms", 16},
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    loadThemeFonts(assetPath(QStringLiteral("fonts")));
    return bench::runWithGoals(argc, argv, kGoals);
}
