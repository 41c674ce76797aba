// server/manuscript/text_in_chunks.cpp
#include "server/manuscript/text_in_chunks.h"

#include "server/dispatch/call_failure.h"
#include "server/dispatch/dispatcher.h"

namespace brevadine::server {

QCoro::Task<PreparedSceneText> writeChunksOf(Dispatcher &dispatcher, RecordStore &records, PreparedSceneText text)
{
    if (text.chunks.empty())
        co_return text;
    const Uuid chunksId = Uuid::random();
    text.chunksBegun = std::chrono::steady_clock::now();
    // The prepared text is copied with its call and dropped once the call has ended; a call
    // refused, or cut short by a chunk that failed, leaves no chunk behind.
    text.chunksHeld = std::shared_ptr<const void>(nullptr, [&records, id = chunksId.toString()](const void *) { records.letGoOfText(id); });
    for (const TextChunk &chunk : text.chunks) {
        std::function<void()> write = [&records, &chunksId, &chunk] { records.putChunk(chunksId, chunk); };
        co_await dispatcher.writeWhilePreparing(std::move(write));
    }
    text.chunksId = chunksId;
    text.chunkCount = int(text.chunks.size());
    text.chunks.clear();
    co_return text;
}

void requireAllChunks(const RecordStore &records, const PreparedSceneText &text, const QByteArray &refusal)
{
    if (!text.chunksId)
        return;
    if (std::chrono::steady_clock::now() - text.chunksBegun > kChunksNamedWithin
        || records.storedChunks(*text.chunksId) != text.chunkCount)
        throw CallFailure(503, refusal);
}

} // namespace brevadine::server
