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
// one, while the call waits for them. A long one stays whole in its row: the rows are made in the
// import's one transaction, with none before it to write chunks in, so a text commits with its
// row or not at all.
PreparedTexts prepareTexts(const RecordList<Chapter> &chapters)
{
    std::vector<const Scene *> scenes;
    for (const Chapter &chapter : chapters)
        for (const Scene &scene : scenesOf(chapter))
            scenes.push_back(&scene);
    return QtConcurrent::blockingMapped<PreparedTexts>(scenes, [](const Scene *scene) -> std::optional<PreparedSceneText> {
        const std::optional<QString> text = textOf(*scene);
        return text ? std::optional(prepareSceneTextInRow(*text)) : std::nullopt;
    });
}

// The scenes, texts and new chapters of one call, stored with as few statements as there are:
// row by row they were half the time of a long import. Rows go in the order the single calls
// would have made them, so that they are read back in that order too.
class PendingRows
{
public:
    explicit PendingRows(RecordStore &records) : m_records(records) {}
    // A slot for a row whose text is known only later (a new chapter, before its counts).
    size_t reserve()
    {
        m_rows.emplace_back();
        return m_rows.size() - 1;
    }
    void fill(size_t slot, RecordStore::NewRecord row) { m_rows[slot] = std::move(row); }
    void add(RecordStore::NewRecord row) { m_rows.push_back(std::move(row)); }
    // Before anything reads rows of the call back.
    void store()
    {
        m_records.insertNew(m_rows);
        m_rows.clear();
    }

private:
    RecordStore &m_records;
    std::vector<RecordStore::NewRecord> m_rows;
};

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
            const auto changed = [&](const char *type, const Uuid &id) {
                if (draftPlace.projectId)
                    call.projectChanged(*draftPlace.projectId, QString::fromLatin1(type), id);
            };
            PendingRows rows(records);
            Draft counted = draft;   // its counts as each chapter adds to them; stored once at the end
            bool countsChanged = false;
            qint64 nextChapter = records.childCount<Chapter>(draft.id);
            size_t next = 0;
            RecordList<Chapter> stored;
            for (const Chapter &entry : args.chapters) {
                // The chapter the entry's scenes go into: the draft's own of that id, else a new
                // one at the end, as createChapter makes it.
                std::optional<Chapter> held = records.find<Chapter>(entry.id);
                if (held && held->draftId != draft.id)
                    throw CallFailure::badRequest(QStringLiteral("The chapter belongs to another draft"));
                std::optional<size_t> chapterSlot;
                Chapter chapter;
                qint64 position = 0;
                if (held) {
                    rows.store();   // its scenes may have come earlier in this call
                    chapter = *held;
                    position = records.childCount<Scene>(chapter.id);
                } else {
                    chapter = Chapter{.draftId = draft.id, .title = requiredTitle(entry.title), .chapterNumber = nextChapter + 1,
                                      .sortOrder = nextChapter, .partId = std::nullopt, .wordCount = 0, .characterCount = 0,
                                      .createdAt = now};
                    ++nextChapter;
                    chapterSlot = rows.reserve();
                    changed("chapter", chapter.id);
                }
                const RecordPlace chapterPlace = placeBelow(draftPlace, chapter.id, 0);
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
                    rows.add(sceneRow(scene, chapterPlace));
                    const RecordPlace scenePlace = placeBelow(chapterPlace, scene.id, 0);
                    if (text)
                        rows.add(sceneContentRow(SceneContent{.id = scene.contentId, .createdAt = now, .updatedAt = now}, *text,
                                                 scenePlace));
                    else
                        rows.add(sceneContentRow(SceneContent{.id = scene.contentId, .createdAt = now}, scenePlace));
                    made.push_back(scene);
                    words += scene.wordCount;
                    characters += *scene.characterCount;
                    changed("scene", scene.id);
                }
                const bool counts = words != 0 || characters != 0;
                if (counts) {
                    addCounts(chapter, words, characters, now);
                    addCounts(counted, words, characters, now);
                    countsChanged = true;
                }
                if (chapterSlot) {
                    rows.fill(*chapterSlot, chapterRow(chapter, draftPlace));
                    chapter.scenes = std::move(made);
                } else {
                    rows.store();
                    if (counts)
                        records.put(chapter, *records.placeOf(chapter.id));
                    // The scenes of a chapter that had none are the ones just made: not read back.
                    if (hadScenes)
                        chapter = withTree(records, std::move(chapter));
                    else
                        chapter.scenes = std::move(made);
                }
                stored.push_back(std::move(chapter));
            }
            rows.store();
            if (countsChanged)
                records.put(counted, draftPlace);
            return stored;
        });
}

} // namespace brevadine::server
