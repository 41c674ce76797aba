// bench/app_bench.cpp: the offline write cycles, each a whole-file read, change and atomic write.
// Run: build/bench/app_bench. PatchSceneInCachedTree is one offline rename in a large project;
// EnqueueIntoLongQueue is one offline write with 500 writes already waiting.
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/cached_tree.h"
#include "app/local/operation_queue.h"
#include "protocol/records.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using app::CK;
using common::Json;

// 2 books x 1 draft x 75 chapters x 20 scenes: 3,000 scenes.
protocol::Project largeProject(protocol::Uuid &lastScene)
{
    protocol::Project project;
    project.name = QStringLiteral("Saga");
    project.books = protocol::RecordList<protocol::Book>{};
    for (int b = 0; b < 2; ++b) {
        protocol::Book book;
        book.projectId = project.id;
        book.title = QStringLiteral("Book %1").arg(b);
        book.status = QStringLiteral("draft");
        protocol::Draft draft;
        draft.bookId = book.id;
        draft.name = QStringLiteral("First");
        draft.status = QStringLiteral("active");
        draft.chapters = protocol::RecordList<protocol::Chapter>{};
        for (int c = 0; c < 75; ++c) {
            protocol::Chapter chapter;
            chapter.draftId = draft.id;
            chapter.title = QStringLiteral("Chapter %1").arg(c);
            chapter.scenes = protocol::RecordList<protocol::Scene>{};
            for (int s = 0; s < 20; ++s) {
                protocol::Scene scene;
                scene.chapterId = chapter.id;
                scene.title = QStringLiteral("Scene %1").arg(s);
                scene.status = QStringLiteral("draft");
                scene.wordCount = 1200;
                lastScene = scene.id;
                chapter.scenes->push_back(scene);
            }
            draft.chapters->push_back(chapter);
        }
        book.drafts = protocol::RecordList<protocol::Draft>{draft};
        project.books->push_back(book);
    }
    return project;
}

void PatchSceneInCachedTree(benchmark::State &state)
{
    QTemporaryDir folder;
    const auto store = app::CacheStore::open(folder.path());
    protocol::Uuid scene;
    const protocol::Project project = largeProject(scene);
    const QString key = CK::currentProject(project.authorId);
    store->put(key, QString::fromStdString(common::writeJson(project.toJson())));
    int n = 0;
    for (auto _ : state) {
        Json tree = common::parseJson(store->get(key)->toStdString());
        app::patchTreeNode(tree, scene.toString(), "title", "Renamed " + std::to_string(++n));   // the last scene: the longest walk
        store->put(key, QString::fromStdString(common::writeJson(tree)));
    }
    state.counters["bytes"] = double(store->get(key)->size());
}
BENCHMARK(PatchSceneInCachedTree)->Unit(benchmark::kMillisecond);

void EnqueueIntoLongQueue(benchmark::State &state)
{
    QTemporaryDir folder;
    const auto store = app::CacheStore::open(folder.path());
    const app::OperationQueue queue(store, protocol::Uuid::random(), protocol::Clock::system());
    const auto entry = [&](int i) {
        const app::NotePayload payload{.id = protocol::Uuid::random(), .noteJson = QString(400, u'x') + QString::number(i)};
        return app::OperationEntry::of<app::OpType::updateNote>(queue.newEntryId(QStringLiteral("create_note")), payload,
                                                                queue.nowMilliseconds());
    };
    std::vector<app::OperationEntry> waiting;
    for (int i = 0; i < 500; ++i)
        waiting.push_back(entry(i));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queue.save(waiting);
        state.ResumeTiming();
        queue.enqueue(entry(++i));
    }
}
BENCHMARK(EnqueueIntoLongQueue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
