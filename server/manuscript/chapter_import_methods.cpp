// server/manuscript/chapter_import_methods.cpp: an import's chapters, scenes and texts stored in
// one call and one transaction, with the checks, stamps and updates that createChapter,
// createScene and saveSceneContent give each of them: a book of a thousand scenes is a few calls,
// not thousands of round trips and commits.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/dispatch/on_worker.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/manuscript/scene_text.h"

#include <QtConcurrent/QtConcurrentMap>

#include <functional>

namespace brevadine::server {

using namespace protocol;
namespace projects = protocol::methods::projects;

namespace {

// Each scene's text in the call's order, none for a scene without one.
using PreparedTexts = std::vector<std::optional<PreparedSceneText>>;

const RecordList<Scene> &scenesOf(const Chapter &chapter)
{
    static const RecordList<Scene> none;
    return chapter.scenes ? *chapter.scenes : none;
}

std::optional<QString> textOf(const Scene &scene)
{
    return scene.content ? scene.content->content : std::nullopt;
}

// Each text is read on its own: a long import's are prepared on all the cores there are, not
// one, while the call waits for them.
PreparedTexts prepareTexts(const RecordList<Chapter> &chapters)
{
    std::vector<const Scene *> scenes;
    for (const Chapter &chapter : chapters)
        for (const Scene &scene : scenesOf(chapter))
            scenes.push_back(&scene);
    return QtConcurrent::blockingMapped<PreparedTexts>(scenes, [](const Scene *scene) -> std::optional<PreparedSceneText> {
        const std::optional<QString> text = textOf(*scene);
        return text ? std::optional(prepareSceneText(*text)) : std::nullopt;
    });
}

// The chapter the entry's scenes go into: the draft's own of that id, else a new one at the end.
Chapter chapterFor(RecordStore &records, CallContext &call, const Draft &draft, const RecordPlace &draftPlace,
                   const Chapter &entry)
{
    if (const std::optional<Chapter> held = records.find<Chapter>(entry.id)) {
        if (held->draftId != draft.id)
            throw CallFailure::badRequest(QStringLiteral("The chapter belongs to another draft"));
        return *held;
    }
    const Chapter made = createChapterIn(records, draft, placeBelow(draftPlace, draft.id, 0), requiredTitle(entry.title),
                                         std::nullopt, false, call.now());
    if (draftPlace.projectId)
        call.projectChanged(*draftPlace.projectId, QStringLiteral("chapter"), made.id);
    return made;
}

} // namespace

void addChapterImportMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.onPrepared<projects::importChapters>(
        [](const projects::importChapters::Args &args, const QHostAddress &) -> QCoro::Task<PreparedTexts> {
            std::function<PreparedTexts()> prepare = [chapters = args.chapters] { return prepareTexts(chapters); };
            PreparedTexts texts = co_await onWorker(std::move(prepare));
            co_return texts;
        },
        [&](CallContext &call, const projects::importChapters::Args &args) {
            const Draft draft = requireRecord<Draft>(records, call, args.draftId, Act::Write);
            const RecordPlace draftPlace = *records.placeOf(draft.id);
            const PreparedTexts &texts = call.prepared<PreparedTexts>();
            const Timestamp now = call.now();
            size_t next = 0;
            RecordList<Chapter> stored;
            for (const Chapter &entry : args.chapters) {
                const Chapter chapter = chapterFor(records, call, draft, draftPlace, entry);
                const RecordPlace chapterPlace = placeBelow(draftPlace, chapter.id, 0);
                qint64 position = records.childCount<Scene>(chapter.id);
                const bool hadScenes = position > 0;
                RecordList<Scene> made;
                qint64 words = 0;
                qint64 characters = 0;
                for (const Scene &given : scenesOf(entry)) {
                    const std::optional<PreparedSceneText> &text = texts.at(next++);
                    checkCount(given.wordCount, "word");
                    checkCount(given.characterCount.value_or(0), "character");
                    // As createScene makes it and saveSceneContent fills it.
                    const Scene scene{.chapterId = chapter.id, .contentId = Uuid::random(), .title = requiredTitle(given.title),
                                      .sceneNumber = position + 1, .sortOrder = position, .status = QStringLiteral("outline"),
                                      .wordCount = text ? given.wordCount : 0,
                                      .characterCount = text ? given.characterCount.value_or(0) : 0, .notes = given.notes,
                                      .createdAt = now, .updatedAt = text ? std::optional(now) : std::nullopt};
                    ++position;
                    records.madeHere(scene.id);   // thousands of them: no look for a stored row first
                    records.madeHere(scene.contentId);
                    storeScene(records, scene, chapterPlace);
                    const RecordPlace scenePlace = placeBelow(chapterPlace, scene.id, 0);
                    if (text)
                        storeSceneContent(records, SceneContent{.id = scene.contentId, .createdAt = now, .updatedAt = now}, *text,
                                          scenePlace);
                    else
                        storeSceneContent(records, SceneContent{.id = scene.contentId, .createdAt = now}, scenePlace);
                    made.push_back(scene);
                    words += scene.wordCount;
                    characters += *scene.characterCount;
                    if (draftPlace.projectId)
                        call.projectChanged(*draftPlace.projectId, QStringLiteral("scene"), scene.id);
                }
                if (words != 0 || characters != 0)
                    addToCounts(records, chapter.id, words, characters, now);
                // The scenes of a chapter that had none are the ones just made: not read back.
                Chapter held = *records.find<Chapter>(chapter.id);
                if (hadScenes) {
                    held = withTree(records, std::move(held));
                } else {
                    held.scenes = std::move(made);
                }
                stored.push_back(std::move(held));
            }
            return stored;
        });
}

} // namespace brevadine::server
