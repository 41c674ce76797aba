// server/manuscript/scene_text.h: a scene's stored text, which may run to megabytes. Its save
// makes the search text and the text's JSON form on a worker, and the write reads the stored
// text's stamps without decoding the text: the event loop, which writes, never walks it.
#pragma once

#include "protocol/records.h"
#include "server/storage/record_store.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::server {

struct PreparedSceneText
{
    QString searchText;
    QString encodedContent;   // the text as a JSON string, its quotes and escapes included
    // A long text goes in chunks (storage/text_chunks.h), the two above left empty: the chunks
    // to write, then, once written, their id and number.
    std::vector<TextChunk> chunks;
    std::optional<Uuid> chunksId;
    int chunkCount = 0;
    std::chrono::steady_clock::time_point chunksBegun;   // before the first chunk was written
    // Let go once the save has ended, whatever its end: its chunks go unless its row names them.
    std::shared_ptr<const void> chunksHeld;
};
// For a save: a long text in chunks, which the save writes before its own transaction.
[[nodiscard]] PreparedSceneText prepareSceneText(const QString &content);
// Never in chunks: for a row inserted in the transaction that brings its text (an import), which
// has no transaction before it to write chunks in.
[[nodiscard]] PreparedSceneText prepareSceneTextInRow(const QString &content);

// The row of `content` with the prepared text as its text (content.content is not read). A text
// in chunks is refused (503, nothing written) unless all its chunks are stored and the first of
// them was written within kChunksNamedWithin.
void storeSceneContent(RecordStore &records, protocol::SceneContent content, const PreparedSceneText &text,
                       const RecordPlace &scenePlace);
// Its row, for a call that inserts many new ones at once; a text in chunks is refused
// (StorageError), as the row would hold none of it.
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
