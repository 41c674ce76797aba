// server/manuscript/manuscript_tree.h: the manuscript tree in the record table. Every row
// holds one record without its child lists (project > book > draft > part, chapter > scene >
// content, revisions, comments, tag links); answers put the lists back. Word counts run
// bottom-up: a scene's save recounts its chapter and draft.
#pragma once

#include "protocol/records.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

using protocol::Timestamp;

// A title as it is stored: trimmed; an empty one is a bad request.
[[nodiscard]] QString requiredTitle(const QString &title);

// A row below `parent`, in the same project and of the same owner.
[[nodiscard]] RecordPlace placeBelow(const RecordPlace &parent, const Uuid &parentId, qint64 sortOrder,
                                     QString searchText = {});

void storeProject(RecordStore &records, protocol::Project project);
void storeBook(RecordStore &records, protocol::Book book, const RecordPlace &projectPlace);
void storeDraft(RecordStore &records, protocol::Draft draft, const RecordPlace &bookPlace);
void storePart(RecordStore &records, protocol::BookPart part, const RecordPlace &draftPlace);
void storeChapter(RecordStore &records, protocol::Chapter chapter, const RecordPlace &draftPlace);
void storeScene(RecordStore &records, protocol::Scene scene, const RecordPlace &chapterPlace);
void storeSceneContent(RecordStore &records, const protocol::SceneContent &content, const RecordPlace &scenePlace);
// The rows those write, for a call that inserts many new ones at once (RecordStore::insertNew).
[[nodiscard]] RecordStore::NewRecord chapterRow(protocol::Chapter chapter, const RecordPlace &draftPlace);
[[nodiscard]] RecordStore::NewRecord sceneRow(protocol::Scene scene, const RecordPlace &chapterPlace);
[[nodiscard]] RecordStore::NewRecord sceneContentRow(const protocol::SceneContent &content, const RecordPlace &scenePlace);

// The records with their lists filled in, as the client reads the tree; a project's, book's or
// draft's tree is built once and reused until the project changes.
[[nodiscard]] protocol::Project withTree(const RecordStore &records, protocol::Project project);
[[nodiscard]] protocol::Book withTree(const RecordStore &records, protocol::Book book);
[[nodiscard]] protocol::Draft withTree(const RecordStore &records, protocol::Draft draft);
[[nodiscard]] protocol::Chapter withTree(const RecordStore &records, protocol::Chapter chapter);

// New records: a draft starts empty, a chapter with its first scene unless `withScene` is false.
protocol::Draft createDraftIn(RecordStore &records, const protocol::Book &book, const RecordPlace &bookPlace,
                              const QString &name, Timestamp now);
protocol::Chapter createChapterIn(RecordStore &records, const protocol::Draft &draft, const RecordPlace &draftPlace,
                                  const QString &title, std::optional<Uuid> partId, bool withScene, Timestamp now);
protocol::Scene createSceneIn(RecordStore &records, const protocol::Chapter &chapter, const RecordPlace &chapterPlace,
                              const QString &title, std::optional<QString> notes, Timestamp now);
// A copy of every part, chapter, scene and scene text of `source` into `target`.
void copyDraftContent(RecordStore &records, const protocol::Draft &source, const protocol::Draft &target,
                      const RecordPlace &targetPlace, Timestamp now);

// The most words or characters a scene, a chapter or a draft may count: far above any book, and
// far enough below 2^63 that no sum of them overflows.
constexpr qint64 kMaxCount = 1'000'000'000;
// A CallFailure (400) unless 0 <= count <= kMaxCount.
void checkCount(qint64 count, const char *what);

// Adds a change of a scene's counts to its chapter and that chapter's draft, by difference:
// a scene's save costs the same however large the draft is.
void addToCounts(RecordStore &records, const Uuid &chapterId, qint64 words, qint64 characters, Timestamp now);
// The same change made to a record in hand, which the caller stores.
void addCounts(protocol::Chapter &chapter, qint64 words, qint64 characters, Timestamp now);
void addCounts(protocol::Draft &draft, qint64 words, qint64 characters, Timestamp now);
// Sums the scenes into their chapter and the chapters into their draft.
void recountChapter(RecordStore &records, const Uuid &chapterId, Timestamp now);
void recountDraft(RecordStore &records, const Uuid &draftId, Timestamp now);
// Numbers siblings 1, 2, ... in their sort order after a move or a delete.
void renumberScenes(RecordStore &records, const Uuid &chapterId);
void renumberChapters(RecordStore &records, const Uuid &draftId);

// The words of the project's books: each book's active draft (else its first).
[[nodiscard]] qint64 projectWordCount(const RecordStore &records, const Uuid &projectId);
[[nodiscard]] qint64 projectWordTarget(const RecordStore &records, const Uuid &projectId);

// The text of stored rich text (its inserts); the text itself when it is not rich text.
[[nodiscard]] QString plainTextOf(const QString &storedContent);

} // namespace brevadine::server
