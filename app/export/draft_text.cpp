// app/export/draft_text.cpp
#include "app/export/draft_text.h"

#include "protocol/client/client.h"

namespace brevadine::app {

// Reads a draft's chapters, then fetches its scene contents one at a time into a map keyed by
// scene id. The step callback hears of progress before the first fetch and after each one; when it
// returns false, the result is nullopt and the partial text is dropped.
QCoro::Task<std::optional<DraftText>> readDraftText(protocol::Client &client, protocol::Uuid draftId, DraftTextStep step)
{
    DraftText text;
    protocol::RecordList<protocol::Chapter> chapters = co_await client.projects.getChaptersAndScenesForDraft(draftId);
    text.chapters.assign(chapters.begin(), chapters.end());
    qsizetype total = 0;
    // Chapters without a scene list count as zero: lists of 2, none and 3 give 5.
    for (const protocol::Chapter &chapter : text.chapters)
        total += chapter.scenes ? qsizetype(chapter.scenes->size()) : 0;
    if (!step(0, total))
        co_return std::nullopt;
    qsizetype loaded = 0;
    for (const protocol::Chapter &chapter : text.chapters) {
        if (!chapter.scenes)
            continue;
        for (const protocol::Scene &scene : *chapter.scenes) {
            const protocol::Uuid sceneId = scene.id;
            std::optional<QString> content = co_await client.projects.getSceneContent(sceneId);
            if (!step(++loaded, total))
                co_return std::nullopt;
            text.sceneContents[sceneId] = std::move(content);
        }
    }
    co_return text;
}

} // namespace brevadine::app
