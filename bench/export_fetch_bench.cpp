// bench/export_fetch_bench.cpp: what a book's export waits for before its dialog can save: the
// draft's chapters and every scene's text read from the local server as the export dialogs read
// them (`readDraftText`), for a book of 1,196 scenes of about 660 words each (goal: under 1 s).
#include "app/export/draft_text.h"
#include "bench/load_server.h"
#include "bench/run_benchmarks.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;

constexpr int kChapters = 299;   // of four scenes each

// One scene's text: paragraphs of prose as the editor stores them.
std::string sceneText(int scene)
{
    std::string paragraph;
    for (int word = 0; word < 110; ++word)
        paragraph += (word % 11 == 0 ? "Harbour" : "lantern") + std::string(word % 7 == 6 ? ". " : " ");
    bench::Json ops = bench::Json::array();
    for (int n = 0; n < 6; ++n)
        ops.push_back(bench::Json{{"insert", paragraph + "(" + std::to_string(scene) + ")\n"}});
    return common::writeJson(ops);
}

void BM_ExportReadsEveryScene(benchmark::State &state)
{
    bench::Server local(false);
    std::vector<bench::Session> sessions = local.sharedDraft(1, kChapters);
    const bench::Session &book = sessions.front();
    protocol::Client client(local.server->baseUrl());
    protocol::testing::MemorySessionStore sessionStore;
    protocol::SessionManager manager(sessionStore);
    manager.attach(client);
    protocol::EmailSignIn flow(client, manager);
    protocol::testing::finish(flow.login(QStringLiteral("load0@example.org"), QStringLiteral("correct horse battery")));
    for (std::size_t i = 0; i < book.sceneIds.size(); ++i)
        protocol::testing::finish(client.projects.saveSceneContent(book.sceneIds[i], QString::fromStdString(sceneText(int(i))), 660, 660,
                                                                   3900, std::nullopt));
    std::vector<double> times;
    qsizetype scenes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<app::DraftText> text =
            protocol::testing::finish(app::readDraftText(client, book.draftId, [](qsizetype, qsizetype) { return true; }));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
        scenes = text ? qsizetype(text->sceneContents.size()) : 0;
    }
    std::ranges::sort(times);
    state.counters["scenes"] = double(scenes);
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_ExportReadsEveryScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return brevadine::bench::runBenchmarks(argc, argv);
}
