// app/import/import_batches.cpp
#include "app/import/import_batches.h"

#include "protocol/client/server_client.h"

namespace brevadine::app {

using protocol::Chapter;
using protocol::Uuid;

namespace {

// Splits the chapters into calls by text size, then makes the body of one call and reads its
// answer on a worker. The cut is by scene, so a long chapter can run over several calls, and a
// later run needs the chapter id that an earlier answer gave. bodyCanBeMade tells when those ids
// are there, idsNamedBy picks them out, and batchBodyOnWorker takes them.
qsizetype charactersOf(const SceneToMake &scene)
{
    // The delta is measured because it is what the call carries; a scene without content counts as
    // nothing.
    return scene.content ? scene.content->delta.size() : 0;
}

qsizetype charactersOf(const ChapterToMake &chapter)
{
    qsizetype characters = 0;
    for (const SceneToMake &scene : chapter.scenes)
        characters += charactersOf(scene);
    return characters;
}

// `ids` runs parallel to the batch, one entry for each run, not for each chapter.
protocol::RecordList<Chapter> batchRequest(const std::vector<ChapterToMake> &chapters, const ImportBatch &batch,
                                           const std::vector<std::optional<Uuid>> &ids, Uuid draftId, protocol::Timestamp now)
{
    protocol::RecordList<Chapter> request;
    for (size_t r = 0; r < batch.size(); ++r) {
        const ChapterRun &run = batch[r];
        const ChapterToMake &chapter = chapters[run.chapter];
        Chapter entry{.draftId = draftId, .title = chapter.title, .chapterNumber = 0, .sortOrder = 0, .wordCount = 0, .createdAt = now};
        // Has to come before the scenes are made, as each one copies entry.id into its chapterId.
        if (ids[r])
            entry.id = *ids[r];
        protocol::RecordList<protocol::Scene> scenes;
        for (size_t s = run.first; s < run.end; ++s) {
            const SceneToMake &scene = chapter.scenes[s];
            protocol::Scene stored{.chapterId = entry.id, .contentId = Uuid::random(), .title = scene.title, .sceneNumber = 0,
                                   .sortOrder = 0, .status = QStringLiteral("outline"), .wordCount = 0, .characterCount = 0,
                                   .notes = scene.notes, .createdAt = now};
            if (scene.content) {
                stored.content = protocol::SceneContent{.content = scene.content->delta, .createdAt = now};
                stored.wordCount = scene.content->words;
                stored.characterCount = scene.content->chars;
            }
            scenes.push_back(std::move(stored));
        }
        entry.scenes = std::move(scenes);
        request.push_back(std::move(entry));
    }
    return request;
}

} // namespace

std::vector<ImportBatch> batchesOf(const std::vector<ChapterToMake> &chapters)
{
    constexpr qsizetype limit = ManuscriptImport::kBatchCharacters;
    // Starting with one empty batch keeps back() valid throughout; it is dropped at the end when
    // there were no chapters.
    std::vector<ImportBatch> batches(1);
    qsizetype filled = 0;
    for (size_t c = 0; c < chapters.size(); ++c) {
        const std::vector<SceneToMake> &scenes = chapters[c].scenes;
        const qsizetype whole = charactersOf(chapters[c]);
        // With a limit of 100 and 60 filled, a chapter of 50 opens the next call, while one of 150
        // fits no call whole and so goes on here, scene by scene.
        if (filled > 0 && filled + whole > limit && whole <= limit) {
            batches.emplace_back();
            filled = 0;
        }
        for (size_t s = 0; s < scenes.size(); ++s) {
            const qsizetype size = charactersOf(scenes[s]);
            // The test for filled > 0 lets a scene over the limit into a call that has no text
            // yet, instead of opening another one before it.
            if (filled > 0 && filled + size > limit) {
                batches.emplace_back();
                filled = 0;
            }
            // A run opened after a cut starts at s > 0, and that is how idsNamedBy and
            // bodyCanBeMade know that its chapter was begun in an earlier call.
            if (batches.back().empty() || batches.back().back().chapter != c)
                batches.back().push_back(ChapterRun{c, s, s});
            filled += size;
            batches.back().back().end = s + 1;
        }
        // The scene loop adds no run here, so without this the chapter would be missing from the
        // import.
        if (scenes.empty())
            batches.back().push_back(ChapterRun{c, 0, 0});
    }
    if (batches.back().empty())
        batches.pop_back();
    return batches;
}

std::vector<std::optional<Uuid>> idsNamedBy(const ImportBatch &batch, const std::vector<std::optional<Uuid>> &made)
{
    std::vector<std::optional<Uuid>> ids;
    ids.reserve(batch.size());
    // `made` is indexed by chapter, the result by the run's place in the batch.
    for (const ChapterRun &run : batch)
        ids.push_back(run.first > 0 ? made[run.chapter] : std::nullopt);
    return ids;
}

bool bodyCanBeMade(const ImportBatch &batch, const std::vector<std::optional<Uuid>> &made)
{
    return std::ranges::all_of(batch, [&](const ChapterRun &run) { return run.first == 0 || made[run.chapter]; });
}

QFuture<WorkerResult<QByteArray>> batchBodyOnWorker(std::shared_ptr<const std::vector<ChapterToMake>> chapters, ImportBatch batch,
                                                    std::vector<std::optional<Uuid>> ids, Uuid draftId, protocol::Timestamp now)
{
    return inWorker<QByteArray>([chapters = std::move(chapters), batch = std::move(batch), ids = std::move(ids), draftId, now] {
        const protocol::RecordList<Chapter> request = batchRequest(*chapters, batch, ids, draftId, now);
        protocol::Arguments arguments;
        arguments.push_back(protocol::arg("draftId", draftId));
        arguments.push_back(protocol::arg("chapters", request));
        return protocol::ServerClient::callBody(QStringLiteral("importChapters"), std::move(arguments));
    });
}

QFuture<WorkerResult<protocol::RecordList<Chapter>>> batchAnswerOnWorker(const protocol::Protocol &protocol, QByteArray answer)
{
    // Only the answer is moved in; the protocol is held by reference and must live until the
    // worker is done.
    return inWorker<protocol::RecordList<Chapter>>([&protocol, answer = std::move(answer)] {
        return protocol::ServerClient::decodeAnswer<protocol::RecordList<Chapter>>(protocol, answer);
    });
}

} // namespace brevadine::app
