// server/manuscript/scene_text.h: a scene's stored text, which may run to megabytes. Its save
// makes the search text and the text's JSON form on a worker, and the write reads the stored
// text's stamps without decoding the text: the event loop, which writes, never walks it.
#pragma once

#include "protocol/records.h"
#include "server/storage/record_store.h"

#include <optional>

namespace brevadine::server {

struct PreparedSceneText
{
    QString searchText;
    QString encodedContent;   // the text as a JSON string, its quotes and escapes included
};
[[nodiscard]] PreparedSceneText prepareSceneText(const QString &content);

// The row of `content` with the prepared text as its text (content.content is not read).
void storeSceneContent(RecordStore &records, protocol::SceneContent content, const PreparedSceneText &text,
                       const RecordPlace &scenePlace);
// Its row, for a call that inserts many new ones at once.
[[nodiscard]] RecordStore::NewRecord sceneContentRow(protocol::SceneContent content, const PreparedSceneText &text,
                                                     const RecordPlace &scenePlace);

struct SceneTextStamps
{
    protocol::Timestamp createdAt;
    std::optional<protocol::Timestamp> updatedAt;
};
// The stamps of a stored scene text; none when there is none.
[[nodiscard]] std::optional<SceneTextStamps> storedSceneTextStamps(const RecordStore &records, const Uuid &contentId);

} // namespace brevadine::server
