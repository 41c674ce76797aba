// server/manuscript/draft_tree_answers.cpp
#include "server/manuscript/draft_tree_answers.h"

#include "common/json_text.h"
#include "protocol/codec.h"
#include "protocol/records.h"
#include "protocol/registry.h"

namespace brevadine::server {

namespace {

using protocol::Chapter;
using protocol::Scene;

template<typename T>
T decoded(const QByteArray &body)
{
    return protocol::Protocol::standard().deserialize<T>(common::parseJson(body));
}

// The chapter's scenes are replaced by the given rows, in their order. The result is one complete
// JSON object, which join() can paste into an answer unchanged.
QByteArray encodedChapter(const QByteArray &chapterBody, const std::vector<const QByteArray *> &sceneBodies)
{
    Chapter chapter = decoded<Chapter>(chapterBody);
    protocol::RecordList<Scene> scenes;
    for (const QByteArray *body : sceneBodies)
        scenes.push_back(decoded<Scene>(*body));
    chapter.scenes = std::move(scenes);
    return QByteArray::fromStdString(common::writeJson(protocol::Codec<Chapter>::write(chapter)));
}

// Each text with its length in front: no two different lists of rows give the same key.
void appendRow(QByteArray &key, const QByteArray &body)
{
    // The rows "ab" and "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc"; simply joined, both
    // would read "abc".
    key += QByteArray::number(body.size());
    key += ':';
    key += body;
}

QByteArray rowsKey(const QByteArray &chapterBody, const std::vector<const QByteArray *> &sceneBodies)
{
    QByteArray key;
    appendRow(key, chapterBody);
    for (const QByteArray *scene : sceneBodies)
        appendRow(key, *scene);
    return key;
}

} // namespace

void DraftTreeAnswers::KeptDraft::join()
{
    // Two bytes for the brackets and one per chapter for a comma. Chapters of 10 and 20 bytes
    // reserve 34 and use 33, so the buffer need not grow. A draft without chapters gives "[]".
    qsizetype size = 2;
    for (const std::shared_ptr<const KeptChapter> &chapter : chapters)
        size += chapter->encoded.size() + 1;
    answer.clear();
    answer.reserve(size);
    answer += '[';
    for (const std::shared_ptr<const KeptChapter> &chapter : chapters) {
        if (answer.size() > 1)
            answer += ',';
        answer += chapter->encoded;
    }
    answer += ']';
}

// Takes the cheapest way that still holds: the kept answer as it is, a patch of the touched
// chapters, or a full build that reuses unchanged pieces.
QByteArray DraftTreeAnswers::chaptersOf(const RecordStore &records, const Uuid &projectId, const Uuid &draftId)
{
    // The version first: every row read after it is at least as new.
    QString version = records.projectVersion(projectId);
    std::shared_ptr<const KeptDraft> before;
    {
        // The lock covers only the lookup. The shared pointer keeps the draft alive while the rows
        // are read outside the lock, even if another call replaces or drops the entry meanwhile.
        const std::lock_guard lock(m_lock);
        if (const auto it = m_drafts.find(draftId); it != m_drafts.end())
            before = it->second;
    }
    std::shared_ptr<const KeptDraft> now;
    if (before && !version.isEmpty()) {   // a project never written has no version to go by
        // Chapters added, removed or moved are seen in their ids; what is in them, in what the
        // writes since touched.
        // The ids are read only when a write since changed the draft's list: a draft of
        // thousands of chapters costs that read more than all the rest of a patch.
        const std::optional<RecordStore::Touched> touched = records.touchedBetween(projectId, before->version, version);
        if (touched
            && (!touched->reordered.contains(draftId) || records.childIds(Chapter::kClassName, draftId) == before->chapterIds)) {
            // Nothing is kept anew on this way out, so the entry stays at its older version and
            // the next call compares from there.
            if (touched->ids.empty())
                return before->answer;
            // The version is copied, not moved: if patched returns null, built below still needs
            // it.
            now = patched(records, *before, touched->ids, version);
        }
    }
    if (!now)
        now = built(records, draftId, before.get(), std::move(version));
    QByteArray answer = now->answer;
    keep(draftId, std::move(now));
    return answer;
}

// Works on a copy, since other readers may hold the kept draft. The copy shares the places and the
// encoded chapters, and only the touched chapters are read from the store.
std::shared_ptr<const DraftTreeAnswers::KeptDraft> DraftTreeAnswers::patched(const RecordStore &records,
                                                                             const KeptDraft &before,
                                                                             const std::set<Uuid> &touched,
                                                                             QString version)
{
    auto draft = std::make_shared<KeptDraft>(KeptDraft{std::move(version), before.chapterIds, before.places, before.chapters, {}});
    bool changed = false;
    for (const Uuid &id : touched) {
        // Touched ids that are not chapters of this draft have no place here and are passed over.
        const auto place = draft->places->find(id);
        if (place == draft->places->end())
            continue;
        std::shared_ptr<const KeptChapter> &kept = draft->chapters[place->second];
        const std::optional<QByteArray> chapter = records.findText(Chapter::kClassName, id);
        // A chapter that has gone cannot be patched out of the list; null sends chaptersOf to a
        // full build.
        if (!chapter)
            return nullptr;
        const std::vector<RecordStore::RowText> sceneRows = records.childrenText(Scene::kClassName, id);
        std::vector<const QByteArray *> scenes;
        scenes.reserve(sceneRows.size());
        for (const RecordStore::RowText &row : sceneRows)
            scenes.push_back(&row.body);
        QByteArray key = rowsKey(*chapter, scenes);
        // The same rows give the same JSON, so the encoding is saved. If this holds for every
        // touched chapter, the old answer is reused whole under the new version.
        if (kept->rows == key)
            continue;
        kept = std::make_shared<const KeptChapter>(KeptChapter{std::move(key), encodedChapter(*chapter, scenes)});
        changed = true;
    }
    if (changed)
        draft->join();
    else
        draft->answer = before.answer;
    return draft;
}

// Reads the draft's rows in two queries instead of one per chapter, and encodes only the chapters
// whose rows differ from those kept in before.
std::shared_ptr<const DraftTreeAnswers::KeptDraft> DraftTreeAnswers::built(const RecordStore &records, const Uuid &draftId,
                                                                           const KeptDraft *before, QString version)
{
    // Both in the call's one transaction: the scenes belong to the chapters read.
    const std::vector<RecordStore::RowText> chapters = records.childrenText(Chapter::kClassName, draftId);
    const std::vector<RecordStore::RowText> sceneRows = records.grandchildrenText(Scene::kClassName, Chapter::kClassName, draftId);
    // The pointers lead into sceneRows, which must stay alive and unchanged until the loop below
    // is done.
    std::map<Uuid, std::vector<const QByteArray *>> scenesOf;
    for (const RecordStore::RowText &row : sceneRows)
        scenesOf[row.parentId].push_back(&row.body);

    auto draft = std::make_shared<KeptDraft>();
    draft->version = std::move(version);
    auto places = std::make_shared<std::map<Uuid, std::size_t>>();
    for (const RecordStore::RowText &chapter : chapters) {
        // A chapter without scenes gets an empty list here, not a failed lookup.
        const std::vector<const QByteArray *> &scenes = scenesOf[chapter.id];
        QByteArray key = rowsKey(chapter.body, scenes);
        std::shared_ptr<const KeptChapter> piece;
        if (before)
            if (const auto it = before->places->find(chapter.id);
                it != before->places->end() && before->chapters[it->second]->rows == key)
                piece = before->chapters[it->second];
        if (!piece)
            piece = std::make_shared<const KeptChapter>(KeptChapter{std::move(key), encodedChapter(chapter.body, scenes)});
        // The size before the push is the chapter's index, 0 for the first. The ids, chapters and
        // places must agree on it, because patched finds its piece through places.
        places->emplace(chapter.id, draft->chapterIds.size());
        draft->chapterIds.push_back(chapter.id);
        draft->chapters.push_back(std::move(piece));
    }
    draft->places = std::move(places);
    draft->join();
    return draft;
}

void DraftTreeAnswers::keep(const Uuid &draftId, std::shared_ptr<const KeptDraft> draft)
{
    // Two readers that built at once keep the later one's: both are right for what they read.
    const std::lock_guard lock(m_lock);
    // Tested before the assignment below, which would itself add the entry. So each kept draft
    // stands in m_order once.
    if (!m_drafts.contains(draftId))
        m_order.push_back(draftId);
    m_drafts[draftId] = std::move(draft);
    // The draft that was added first goes first, however recently it was read, since refreshing an
    // entry does not move it in m_order. A dropped draft is simply built again when next asked
    // for.
    while (m_drafts.size() > kKeptDrafts) {
        m_drafts.erase(m_order.front());
        m_order.pop_front();
    }
}

} // namespace brevadine::server
