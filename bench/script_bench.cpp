// bench/script_bench.cpp: the script editor's keystroke path on a 3,000-block script of about
// 120 pages (the text change with its undo step, the page estimate and the script checks the
// toolbar shows after every key; goal under 2 ms), and reading a 200 KB script as Fountain and
// as Markdown (goal under 20 ms). split_ratio is the read's time over a bare split of the same
// text into lines, timed in the same iterations: the floor any reader stands on.
#include "export/screenplay/fountain_codec.h"
#include "export/screenplay/markdown_screenplay_codec.h"
#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/script_editor_controller.h"
#include "export/screenplay/script_validation.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

namespace {

using namespace brevadine::screenplay;
using Type = ScriptElementType;

// Scenes of a heading, action, two speeches and a transition: 3,000 blocks in 500 scenes.
ScriptDocument longScript(int blocks)
{
    ScriptDocument script;
    const QString action = QStringLiteral("The rain has not stopped for three days and the road below the farm is a river now.");
    for (int i = 0; script.blocks.size() < blocks; ++i) {
        const auto add = [&](Type type, const QString &text) {
            script.blocks.push_back(ScriptBlock{QString::number(script.blocks.size()), type, text, {}});
        };
        add(Type::sceneHeading, QStringLiteral("EXT. FARM ROAD - DAY %1").arg(i));
        add(Type::action, action);
        add(Type::character, QStringLiteral("MARA"));
        add(Type::dialogue, QStringLiteral("We cannot wait for the water to go down. Not again."));
        add(Type::character, QStringLiteral("TOM"));
        add(Type::transition, QStringLiteral("CUT"));
    }
    return script;
}

void BM_ScriptKeystroke(benchmark::State &state)
{
    ScriptEditorController controller(longScript(3000));
    const QString id = controller.document().blocks[1501].id;
    QString text = controller.document().blocks[1501].text;
    int pages = 0;
    for (auto _ : state) {
        text += u'x';
        controller.replaceText(id, text);
        pages = ScreenplayPaginator::pageCount(controller.document());
        benchmark::DoNotOptimize(validateScriptDocument(controller.document()));
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ScriptKeystroke)->Unit(benchmark::kMillisecond);

QString scriptOfSize(qsizetype bytes, bool markdown)
{
    const ScriptDocument script = longScript(6000);
    QString text = markdown ? MarkdownScreenplayCodec::encode(script) : FountainCodec::encode(script, ScreenplayTitlePageData{.title = QStringLiteral("Flood")});
    return text.left(bytes);
}

template<typename Decode>
void timeDecode(benchmark::State &state, const QString &text, Decode decode)
{
    qint64 decodeNs = 0;
    qint64 splitNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(decode(text));
        decodeNs += timer.nsecsElapsed();
        state.PauseTiming();
        timer.start();
        benchmark::DoNotOptimize(text.split(u'\n'));
        splitNs += timer.nsecsElapsed();
        state.ResumeTiming();
    }
    state.counters["kb"] = double(text.toUtf8().size()) / 1024.0;
    state.counters["split_ratio"] = double(decodeNs) / double(std::max<qint64>(splitNs, 1));
}

void BM_FountainDecode(benchmark::State &state)
{
    timeDecode(state, scriptOfSize(200 * 1024, false), [](const QString &text) { return FountainCodec::decode(text); });
}
BENCHMARK(BM_FountainDecode)->Unit(benchmark::kMillisecond);

void BM_MarkdownScriptDecode(benchmark::State &state)
{
    timeDecode(state, scriptOfSize(200 * 1024, true), [](const QString &text) { return MarkdownScreenplayCodec::decode(text); });
}
BENCHMARK(BM_MarkdownScriptDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
