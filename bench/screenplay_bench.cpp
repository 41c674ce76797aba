// bench/screenplay_bench.cpp: the script editor offscreen on a script of 3,000 blocks: opening it
// to its first painted frame (goal under 500 ms; the time until every block has its view, and the
// peak memory after that, printed), typing 200 characters into
// a middle block through real key events, each key to its painted frame (median and p95; goal
// under 16 ms), and building one save of the whole list: the stored blocks, their JSON and the
// revision token (goal under 30 ms; the request's size printed). Beside the editor: rebuilding the
// beat board for 150 scenes, its beats paginated once (goal under 16 ms), and the export dialog's
// preflight with the FDX encode for 3,000 blocks (goal under 100 ms).
#include "bench/peak_memory.h"
#include "app/providers/provider_container.h"
#include "app/screenplay/screenplay_beat_board.h"
#include "app/screenplay/screenplay_export_dialog.h"
#include "app/screenplay/screenplay_saver.h"
#include "app/screenplay/script_editor.h"
#include "app/state/screenplay_actions.h"
#include "common/json_text.h"
#include "protocol/codec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using screenplay::ScriptBlock;
using screenplay::ScriptElementType;

constexpr int kBlocks = 3000;
constexpr QSize kWindow(1100, 850);

// Blocks under stored ids, as a script read from the server comes.
screenplay::ScriptDocument bigScript()
{
    screenplay::ScriptDocument document;
    const auto add = [&](ScriptElementType type, const QString &text) {
        document.blocks.push_back(ScriptBlock{protocol::Uuid::random().toString(), type, text, {}});
    };
    for (int scene = 1; document.blocks.size() < kBlocks; ++scene) {
        add(ScriptElementType::sceneHeading, QStringLiteral("EXT. FARM ROAD - DAY %1").arg(scene));
        add(ScriptElementType::action, QStringLiteral("The rain has not stopped for three days and the road below the farm is a river now."));
        add(ScriptElementType::character, QStringLiteral("MARA"));
        add(ScriptElementType::dialogue, QStringLiteral("We cannot wait for the water to go down. Not again, not this year."));
        add(ScriptElementType::character, QStringLiteral("TOM"));
        add(ScriptElementType::parenthetical, QStringLiteral("(quietly)"));
        add(ScriptElementType::dialogue, QStringLiteral("Then we carry what we can and go over the hill tonight."));
        add(ScriptElementType::transition, QStringLiteral("CUT TO:"));
    }
    document.blocks.resize(kBlocks);
    return document;
}

double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

std::unique_ptr<ScriptEditor> openEditor(ProviderContainer &container, const screenplay::ScriptDocument &document)
{
    ScriptEditorInputs inputs;
    inputs.controller = std::make_shared<screenplay::ScriptEditorController>(document);
    auto editor = std::make_unique<ScriptEditor>(container, std::move(inputs));
    editor->resize(kWindow);
    editor->show();
    QApplication::processEvents();   // the layout of the shown window
    editor->repaint();               // its frame, through the window's backing store as on screen
    return editor;
}

void waitForEveryView(const ScriptEditor &editor, const screenplay::ScriptDocument &document)
{
    while (!editor.blockWidget(document.blocks.back().id))
        QApplication::processEvents();
}

void BM_ScriptOpenToFirstFrame(benchmark::State &state)
{
    const screenplay::ScriptDocument document = bigScript();
    ProviderContainer container;
    double allViewsMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<ScriptEditor> editor = openEditor(container, document);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        waitForEveryView(*editor, document);   // the rest of the script follows in later turns
        allViewsMs = double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["blocks"] = kBlocks;
    state.counters["all_views_ms"] = allViewsMs;
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(BM_ScriptOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScriptKeyToFrameInAMiddleBlock(benchmark::State &state)
{
    const screenplay::ScriptDocument document = bigScript();
    ProviderContainer container;
    const std::unique_ptr<ScriptEditor> editor = openEditor(container, document);
    const QString middle = document.blocks[kBlocks / 2 + 1].id;   // an action line
    waitForEveryView(*editor, document);
    editor->focusElement(middle);
    QTest::qWait(400);   // the focus lands and the eased scroll ends
    ScriptTextField *field = editor->blockWidget(middle)->field();
    std::vector<double> keys;
    int typed = 0;
    for (auto _ : state) {
        const char letter = "the flood takes the bridge "[typed++ % 27];
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(field, letter);
        QApplication::processEvents();
        editor->window()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        keys.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_ms"] = percentile(keys, 0.5);
    state.counters["p95_ms"] = percentile(keys, 0.95);
}
BENCHMARK(BM_ScriptKeyToFrameInAMiddleBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ScriptBuildOneSave(benchmark::State &state)
{
    const screenplay::ScriptDocument document = bigScript();
    ProviderContainer container;
    ScreenplaySaver saver(container, protocol::Uuid::random());
    double bytes = 0;
    for (auto _ : state) {
        const protocol::RecordList<protocol::ScreenplayBlock> blocks = saver.storedBlocksOf(document);
        const std::string body = common::writeJson(protocol::Codec<protocol::RecordList<protocol::ScreenplayBlock>>::write(blocks));
        const QString token = ScreenplayActions::screenplayRevisionToken(blocks);
        benchmark::DoNotOptimize(token);
        bytes = double(body.size());
    }
    state.counters["request_kb"] = bytes / 1024.0;
}
BENCHMARK(BM_ScriptBuildOneSave)->Unit(benchmark::kMillisecond);

void BM_BeatBoardRebuildFor150Scenes(benchmark::State &state)
{
    screenplay::ScriptDocument document;
    for (int scene = 0; scene < 150; ++scene) {
        const common::Json tags{{"beatTag", scene % 3 ? "setup" : "turn"}, {"status", scene % 2 ? "draft" : "final"}};
        document.blocks.push_back(ScriptBlock{protocol::Uuid::random().toString(), ScriptElementType::sceneHeading,
                                              QStringLiteral("INT. HOUSE %1 - NIGHT").arg(scene), screenplay::ScriptMetadata(tags)});
        for (int line = 0; line < 6; ++line)
            document.blocks.push_back(ScriptBlock{protocol::Uuid::random().toString(), ScriptElementType::action,
                                                  QStringLiteral("Wind rattles the shutters while the kettle starts to sing."), {}});
    }
    ScreenplayBeatBoard board({});
    board.resize(320, 900);
    for (auto _ : state)
        board.setDocument(document, document.blocks.front().id);
    state.counters["beats"] = 150;
}
BENCHMARK(BM_BeatBoardRebuildFor150Scenes)->Unit(benchmark::kMillisecond);

void BM_ExportPreflightWithFdxFor3000Blocks(benchmark::State &state)
{
    protocol::ScreenplayDocument stored;
    stored.title = QStringLiteral("Farm Road");
    stored.titlePageJson = QStringLiteral("{\"title\":\"Farm Road\",\"revisionLabel\":\"Blue\"}");
    protocol::RecordList<protocol::ScreenplayBlock> blocks;
    qint64 order = 0;
    for (const ScriptBlock &block : bigScript().blocks)
        blocks.push_back(protocol::ScreenplayBlock{.id = protocol::Uuid::parse(block.id), .sortOrder = order++,
                                                   .elementType = screenplay::elementTypeName(block.type), .text = block.text});
    stored.blocks = blocks;
    for (auto _ : state) {
        const ScreenplayExportPreflight preflight = screenplayExportPreflight(stored, QStringLiteral("fdx"));
        benchmark::DoNotOptimize(preflight.pages);
    }
}
BENCHMARK(BM_ExportPreflightWithFdxFor3000Blocks)->Unit(benchmark::kMillisecond);

} // namespace
