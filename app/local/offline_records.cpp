// app/local/offline_records.cpp: each record is built as the record itself and written by its
// own writer, so a key the reader requires cannot be forgotten here.
#include "app/local/offline_records.h"

#include "protocol/records.h"

namespace brevadine::app {

using protocol::Timestamp;
using protocol::Uuid;

// Builds the JSON for books, drafts, parts, chapters and scenes created offline. Each function
// fills a new protocol record from its arguments, gives further fields fixed starting values, and
// returns what the record's toJson() writes. Ids of the item and its parent and the creation time
// come from the caller; nothing is stored or looked up here.
common::Json offlineBookJson(const Uuid &tempId, const Uuid &projectId, const QString &title,
                             const std::optional<QString> &subtitle, const std::optional<QString> &genre, Timestamp now)
{
    protocol::Book book;
    book.id = tempId;
    book.projectId = projectId;
    book.title = title;
    book.subtitle = subtitle;
    book.genre = genre;
    book.status = kOfflineStatus;
    book.sortOrder = kOfflineSortOrder;
    book.createdAt = now;
    // The child list is assigned as an empty list, as in drafts and chapters below. insertIntoTree
    // can append to such an array, and would create it if the key were absent.
    book.drafts = protocol::RecordList<protocol::Draft>{};
    return book.toJson();
}

common::Json offlineDraftJson(const Uuid &tempId, const Uuid &bookId, const QString &name, Timestamp now)
{
    protocol::Draft draft;
    draft.id = tempId;
    draft.bookId = bookId;
    draft.name = name;
    draft.version = 1;
    draft.status = kOfflineStatus;
    draft.isActive = false;   // becoming the active draft is a separate write
    draft.isLocked = false;
    draft.wordCount = 0;
    draft.createdAt = now;
    draft.chapters = protocol::RecordList<protocol::Chapter>{};
    draft.parts = protocol::RecordList<protocol::BookPart>{};
    return draft.toJson();
}

common::Json offlinePartJson(const Uuid &tempId, const Uuid &draftId, const QString &title, Timestamp now)
{
    protocol::BookPart part;
    part.id = tempId;
    part.draftId = draftId;
    part.title = title;
    // Each part made offline gets this same value, so the field does not tell two of them apart in
    // order.
    part.sortOrder = kOfflineSortOrder;
    part.createdAt = now;
    return part.toJson();
}

common::Json offlineChapterJson(const Uuid &tempId, const Uuid &draftId, const QString &title,
                                const std::optional<Uuid> &partId, Timestamp now)
{
    protocol::Chapter chapter;
    chapter.id = tempId;
    chapter.draftId = draftId;
    chapter.title = title;
    // Fixed at 0 rather than counted, since this function does not see the sibling chapters.
    chapter.chapterNumber = 0;
    chapter.sortOrder = kOfflineSortOrder;
    // May be empty: the chapter then names only its draft, which is set either way.
    chapter.partId = partId;
    chapter.wordCount = 0;
    chapter.createdAt = now;
    chapter.scenes = protocol::RecordList<protocol::Scene>{};
    return chapter.toJson();
}

common::Json offlineSceneJson(const Uuid &tempId, const Uuid &chapterId, const QString &title, Timestamp now)
{
    protocol::Scene scene;
    scene.id = tempId;
    scene.chapterId = chapterId;
    // Drawn anew on each call, so two calls with equal arguments still differ in contentId.
    scene.contentId = Uuid::random();   // the server makes the real content record on replay
    scene.title = title;
    scene.sceneNumber = 0;
    scene.sortOrder = kOfflineSortOrder;
    scene.status = kOfflineStatus;
    scene.wordCount = 0;
    scene.createdAt = now;
    return scene.toJson();
}

} // namespace brevadine::app
