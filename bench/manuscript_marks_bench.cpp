// bench/manuscript_marks_bench.cpp: the manuscript's marks at a long scene's size. Accepting all
// of 1,000 tracked runs settles them one silent edit each, last first; a world-node scan matches
// every term of 500 nodes against 50,000 words and rewrites the scene's marks in one edit.
#include "app/components/manuscript/change_tracking.h"
#include "app/components/manuscript/world_node_mentions.h"
#include "richtext/controller/shared_clipboard.h"

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine::app;
using namespace brevadine::richtext;

// Kind alternates with i while every third run is by Mira, so six runs cover both kinds for both
// names: run 0 is an insert by Mira, 1 a delete by Ola, 2 an insert by Ola, 3 a delete by Mira.
Delta trackedRuns(int runs)
{
    Delta delta;
    for (int i = 0; i < runs; ++i) {
        // Unmarked text keeps neighbouring marked runs from touching.
        delta.insert(QStringLiteral("plain words between changes "));
        const QString key = i % 2 == 0 ? QStringLiteral("tracked-insert") : QStringLiteral("tracked-delete");
        delta.insert(QStringLiteral("marked run %1 ").arg(i), AttributeMap{{key, toJson(i % 3 == 0 ? QStringLiteral("Mira") : QStringLiteral("Ola"))}});
    }
    return delta.insert(QStringLiteral("\n"));
}

void BM_AcceptAllTrackedRuns(benchmark::State &state)
{
    const Delta content = trackedRuns(int(state.range(0)));
    const QUuid scene = QUuid::createUuid();
    for (auto _ : state) {
        // Accepting uses the changes up, so each iteration needs a fresh controller and tracker,
        // built with the timer stopped.
        state.PauseTiming();
        RichController controller(std::make_shared<Document>(Document::fromDelta(content)), std::make_shared<SharedClipboard>());
        ChangeTracking tracking(true, {});
        tracking.setupScene(scene, controller);
        state.ResumeTiming();
        tracking.acceptAllChanges(scene);
        // Guards against timing an accept that did nothing. This check and the destructors at the
        // end of the body run with the timer on.
        if (!tracking.getTrackedChanges(scene).isEmpty())
            state.SkipWithError("a change was left");
    }
}
BENCHMARK(BM_AcceptAllTrackedRuns)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ScanWorldNodes(benchmark::State &state)
{
    std::vector<brevadine::protocol::WorldNode> nodes;
    for (int i = 0; i < 500; ++i) {
        brevadine::protocol::WorldNode node;
        node.type = brevadine::protocol::WorldNodeType::character;
        // Even nodes get two-word names such as "Person50 Family13", odd ones a single word such
        // as "Place51".
        node.name = i % 2 == 0 ? QStringLiteral("Person%1 Family%2").arg(i).arg(i % 37) : QStringLiteral("Place%1").arg(i);
        node.tags = std::vector<QString>{QStringLiteral("tag%1").arg(i)};
        nodes.push_back(node);
    }
    QString text;
    for (int i = 0; i < 50'000; ++i) {
        // One word in 50 is a first name without its family name: i % 500 gives 0, 50, up to 450,
        // so ten even-numbered nodes appear 100 times each.
        text += i % 50 == 0 ? QStringLiteral("Person%1").arg(i % 500) : QStringLiteral("word");
        text += i % 12 == 11 ? QStringLiteral(".\n") : QStringLiteral(" ");
    }
    text += u'\n';
    for (auto _ : state) {
        const QList<WorldNodeMentionMatch> matches = findWorldNodeMentionMatches(text, nodes);
        benchmark::DoNotOptimize(worldNodeMarks(text, matches));
    }
}
BENCHMARK(BM_ScanWorldNodes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
