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
    key += QByteArray::number(body.size());
    key += ':';
    key += body;
}

} // namespace

QByteArray DraftTreeAnswers::chaptersOf(const RecordStore &records, const Uuid &draftId)
{
    // Both in the call's one transaction: the scenes belong to the chapters read.
    const std::vector<RecordStore::RowText> chapters = records.childrenText(Chapter::kClassName, draftId);
    const std::vector<RecordStore::RowText> sceneRows = records.grandchildrenText(Scene::kClassName, Chapter::kClassName, draftId);
    std::map<Uuid, std::vector<const QByteArray *>> scenesOf;
    for (const RecordStore::RowText &row : sceneRows)
        scenesOf[row.parentId].push_back(&row.body);

    std::shared_ptr<const KeptDraft> before;
    {
        const std::lock_guard lock(m_lock);
        if (const auto it = m_drafts.find(draftId); it != m_drafts.end())
            before = it->second;
    }
    auto kept = std::make_shared<KeptDraft>();
    QByteArray answer("[");
    for (const RecordStore::RowText &chapter : chapters) {
        const std::vector<const QByteArray *> &scenes = scenesOf[chapter.id];
        QByteArray key;
        appendRow(key, chapter.body);
        for (const QByteArray *scene : scenes)
            appendRow(key, *scene);
        std::shared_ptr<const KeptChapter> piece;
        if (before)
            if (const auto it = before->find(chapter.id); it != before->end() && it->second->rows == key)
                piece = it->second;
        if (!piece)
            piece = std::make_shared<const KeptChapter>(KeptChapter{std::move(key), encodedChapter(chapter.body, scenes)});
        if (answer.size() > 1)
            answer += ',';
        answer += piece->encoded;
        kept->emplace(chapter.id, std::move(piece));
    }
    answer += ']';

    // Two readers that built at once keep the later one's: both are right for what they read.
    const std::lock_guard lock(m_lock);
    if (!m_drafts.contains(draftId))
        m_order.push_back(draftId);
    m_drafts[draftId] = std::move(kept);
    while (m_drafts.size() > kKeptDrafts) {
        m_drafts.erase(m_order.front());
        m_order.pop_front();
    }
    return answer;
}

} // namespace brevadine::server
