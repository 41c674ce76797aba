// app/local/offline_records.h: the records an offline create puts into the cached project tree.
// The whole tree is decoded again whenever it is served offline or a queued create replays,
// so each record carries every key its reader requires, not only the ones the action knows.
#pragma once

#include "common/json_text.h"
#include "protocol/values/timestamp.h"
#include "protocol/values/uuid.h"

#include <QString>

#include <optional>

namespace brevadine::app {

// Made offline, placed after every item with a server sort order until the server assigns one.
inline constexpr qint64 kOfflineSortOrder = 999999;
// The status the server gives a new book, draft or scene until the author changes it.
inline const QString kOfflineStatus = QStringLiteral("draft");

common::Json offlineBookJson(const protocol::Uuid &tempId, const protocol::Uuid &projectId, const QString &title,
                             const std::optional<QString> &subtitle, const std::optional<QString> &genre,
                             protocol::Timestamp now);
common::Json offlineDraftJson(const protocol::Uuid &tempId, const protocol::Uuid &bookId, const QString &name,
                              protocol::Timestamp now);
common::Json offlinePartJson(const protocol::Uuid &tempId, const protocol::Uuid &draftId, const QString &title,
                             protocol::Timestamp now);
common::Json offlineChapterJson(const protocol::Uuid &tempId, const protocol::Uuid &draftId, const QString &title,
                                const std::optional<protocol::Uuid> &partId, protocol::Timestamp now);
common::Json offlineSceneJson(const protocol::Uuid &tempId, const protocol::Uuid &chapterId, const QString &title,
                              protocol::Timestamp now);

} // namespace brevadine::app
