// server/manuscript/scene_content_methods.cpp: a scene's text with its last-change mark and
// counts, the project's word count and the author's daily goals.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "protocol/scene_stamp.h"
#include "server/account/quest_progress.h"
#include "server/dispatch/dispatcher.h"
#include "server/dispatch/on_worker.h"
#include "server/dispatch/save_stamp.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/manuscript/scene_text.h"
#include "server/manuscript/text_in_chunks.h"
#include "server/manuscript/word_goals.h"

namespace brevadine::server {

using namespace protocol;
namespace projects = protocol::methods::projects;

namespace {

std::optional<SceneContent> contentOf(const RecordStore &records, const Scene &scene)
{
    return records.find<SceneContent>(scene.contentId);
}

// A save that names the stamp its text was based on is refused once the scene has changed since:
// the caller would write over text its author has not seen. Based on no text yet, it is refused
// once the scene holds any. A save naming no base is not checked (importers, older callers).
void checkBasedOn(const std::optional<QString> &expected, const std::optional<Timestamp> &held)
{
    if (!expected)
        return;
    if (isNoTextYetStamp(*expected)) {
        if (held)
            throw CallFailure(409, QByteArrayLiteral("The scene was changed elsewhere"));
        return;
    }
    const Timestamp basedOn = parseBasedOn(*expected);
    if (held && basedOn != *held)
        throw CallFailure(409, QByteArrayLiteral("The scene was changed elsewhere"));
}

// The words a save adds to the writer's day: the device's count of what it wrote since its last
// save, but never more than the stored text gained, nor a larger loss than it lost. A save that
// replaces another device's words, or words already counted, adds only what the server now holds
// beyond them, so every device reads the same day's count once the saves are in.
qint64 wordsWritten(qint64 reported, qint64 stored)
{
    return reported >= 0 ? std::min(reported, stored) : std::max(reported, stored);
}

// A long text's chunks are written before the save's transaction, each in a short one between
// other authors' writes, so that the save's own only names them: one transaction of megabytes
// held every other write on SQLite, which writes one at a time.
QCoro::Task<PreparedSceneText> prepareSave(Dispatcher &dispatcher, RecordStore &records, QString content)
{
    std::function<PreparedSceneText()> prepare = [content = std::move(content)] { return prepareSceneText(content); };
    PreparedSceneText text = co_await onWorker(std::move(prepare));
    co_return co_await writeChunksOf(dispatcher, records, std::move(text));
}

} // namespace

void addSceneContentMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<projects::getSceneContent>([&](CallContext &call, const projects::getSceneContent::Args &args) {
        const Scene scene = requireRecord<Scene>(records, call, args.sceneId, Act::Read);
        const std::optional<SceneContent> content = contentOf(records, scene);
        return content ? content->content : std::nullopt;
    });

    dispatcher.on<projects::getSceneLastUpdated>([&](CallContext &call, const projects::getSceneLastUpdated::Args &args) {
        const Scene scene = requireRecord<Scene>(records, call, args.sceneId, Act::Read);
        const std::optional<SceneContent> content = contentOf(records, scene);
        if (!content || !content->updatedAt)
            return std::optional<QString>();
        return std::optional<QString>(content->updatedAt->toIsoString());
    });

    // A scene's text may run to megabytes: its search text and JSON form are made on a worker
    // first, and the write only reads the stored text's stamps and binds the prepared row.
    dispatcher.onPrepared<projects::saveSceneContent>(
        [&dispatcher, &records](const projects::saveSceneContent::Args &args, const QHostAddress &) {
            return prepareSave(dispatcher, records, args.content);
        },
        [&](CallContext &call, const projects::saveSceneContent::Args &args) {
            Scene scene = requireRecord<Scene>(records, call, args.sceneId, Act::Annotate);
            checkCount(args.wordCount, "word");
            checkCount(args.characterCount, "character");
            if (args.wordCountDiff < -kMaxCount || args.wordCountDiff > kMaxCount)
                throw CallFailure::badRequest(QStringLiteral("A word count's change must be between -%1 and %1").arg(kMaxCount));
            const qint64 wordsBefore = scene.wordCount;
            const qint64 charactersBefore = scene.characterCount.value_or(0);
            const RecordPlace place = *records.placeOf(scene.id);
            const std::optional<SceneTextStamps> held = storedSceneTextStamps(records, scene.contentId);
            checkBasedOn(args.expectedLastUpdated, held ? held->updatedAt : std::nullopt);
            const SceneContent content{.id = scene.contentId, .createdAt = held ? held->createdAt : call.now(),
                                       .updatedAt = nextStamp(held ? held->updatedAt : std::nullopt, call.now())};
            storeSceneContent(records, content, call.prepared<PreparedSceneText>(), placeBelow(place, scene.id, 0));
            const Timestamp stamp = *content.updatedAt;

            scene.wordCount = args.wordCount;
            scene.characterCount = args.characterCount;
            scene.updatedAt = call.now();
            storeScene(records, scene, place);
            addToCounts(records, scene.chapterId, args.wordCount - wordsBefore, args.characterCount - charactersBefore,
                        call.now());
            const qint64 written = wordsWritten(args.wordCountDiff, args.wordCount - wordsBefore);
            addWordsToday(records, call.identity().profileId, written, call.now());   // the writer's goal
            // and the writer's quests: the completions wait for the application's next celebration fetch
            recordQuestProgress(records, call.identity().profileId, QuestGoalType::wordsWritten, written, call.now());
            if (place.projectId)
                call.projectChanged(*place.projectId, QStringLiteral("scene"), scene.id);
            return std::optional<Timestamp>(stamp);   // the scene's new stamp: what a next save is based on
        });

    dispatcher.on<projects::getProjectWordCount>([&](CallContext &call, const projects::getProjectWordCount::Args &args) {
        (void)requireRecord<Project>(records, call, args.projectId, Act::Read);
        return IntPair{projectWordCount(records, args.projectId), projectWordTarget(records, args.projectId)};
    });

    dispatcher.on<projects::getTodaysWordGoal>([&](CallContext &call, const projects::getTodaysWordGoal::Args &args) {
        call.requireAuthor(args.authorId);
        return todaysGoal(records, args.authorId, call.now());
    });

    dispatcher.on<projects::getWordGoalHistory>([&](CallContext &call, const projects::getWordGoalHistory::Args &args) {
        call.requireAuthor(args.authorId);
        return goalHistory(records, args.authorId);
    });
}

} // namespace brevadine::server
