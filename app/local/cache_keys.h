// app/local/cache_keys.h: the keys of the cache store. Every user names a builder, never the text,
// so the shape of a key (prefix + canonical id) is known to the store, which relies on it.
#pragma once

#include "protocol/values/uuid.h"

#include <QString>

namespace brevadine::app {

struct CK
{
    static QString profile(const protocol::Uuid &userId);
    static QString currentProject(const protocol::Uuid &authorId);
    static QString projectList(const protocol::Uuid &authorId);
    static QString sceneContent(const protocol::Uuid &sceneId);
    static QString plots(const protocol::Uuid &projectId);
    static QString plot(const protocol::Uuid &plotId);
    static QString worldNodes(const protocol::Uuid &projectId);
    static QString worldNodeTemplates(const protocol::Uuid &projectId);
    static QString timelines(const protocol::Uuid &projectId);
    static QString researchBoards(const protocol::Uuid &projectId);
    static QString mindMaps(const protocol::Uuid &projectId);
    static QString notes(const protocol::Uuid &projectId);
    static QString planningFolders(const protocol::Uuid &projectId);
    static QString tasks(const protocol::Uuid &authorId);
    static QString screenplayDocument(const protocol::Uuid &documentId);
    // The server's stamp of the text a scene's saves write over (scene_bases.h).
    static QString sceneBase(const protocol::Uuid &sceneId);
    // A dirty scene's unsaved text, kept while the author types (recovery_copies.h).
    static QString sceneRecovery(const protocol::Uuid &sceneId);
    // A comic or picture book's unsaved layout, kept the same way (recovery_copies.h).
    static QString comicBookRecovery(const protocol::Uuid &documentId);
    static QString pictureBookRecovery(const protocol::Uuid &documentId);

    // The write queue of one signed-in user: one author's writes never replay under another's session.
    static inline const QString kOpQueue = QStringLiteral("op_queue");
    static QString opQueue(const protocol::Uuid &userId);
    // How far a replay got that has not reached its end: temporary ids with their server ids,
    // and the last entry performed; one per user, like the queue. A queue file: the id
    // replacement must not rewrite it, and clearing the cache keeps it.
    static inline const QString kQueueProgress = QStringLiteral("op_queue_progress");
    static QString queueProgress(const protocol::Uuid &userId);
    // Temporary ids of items made offline with their server ids, kept after the replay (a
    // queue file, for the same reasons as the progress; swapped_ids.h).
    static inline const QString kSwappedIds = QStringLiteral("op_queue_swapped_ids");
    // A queue file that could not be read, kept under this prefix and the time it was set aside.
    static inline const QString kSetAsideQueuePrefix = QStringLiteral("op_queue_unreadable_");
    static QString setAsideQueue(qint64 microsecondsSinceEpoch);
};

} // namespace brevadine::app
