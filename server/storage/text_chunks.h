// server/storage/text_chunks.h: a long text stored apart from its row, in chunks. SQLite writes
// one transaction at a time, and a scene of megabytes in one held every other author's write
// for over a hundred milliseconds. Its chunks are written first, each in a short transaction of
// its own; the call's last transaction then names them in the row (records.body_chunks), so the
// old text stays whole until that commit; a replaced or deleted row's chunks go soon after its
// commit. Chunks no row names by other ways (a save cut off by a crash, a removal a crash cut
// short) are strays, removed once they are older than any save still writing.
#pragma once

#include "protocol/values/uuid.h"

#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace brevadine::server {

class Database;

struct TextChunk
{
    int seq = 0;
    QString body;         // this chunk's share of the row's body
    QString searchText;   // and of its search text
};

// The most characters of body, and of search text, one chunk holds: about 64 pages of SQLite's,
// a write and sync of a few milliseconds.
inline constexpr qsizetype kChunkCharacters = 128 * 1024;
// A text of more than this (body and search text together) is stored in chunks.
inline constexpr qsizetype kTextInChunksAbove = 2 * kChunkCharacters;
// Unnamed chunks younger than this may belong to a save still writing (on this server or another
// on the same database): they are kept. A save names its chunks only within half of it from its
// first chunk, so a removal on PostgreSQL, which may commit beside that save, never meets one.
inline constexpr std::chrono::minutes kStrayChunksAfter{10};
inline constexpr std::chrono::minutes kChunksNamedWithin{5};

// The classes whose rows may go on in chunks: a long scene's text and a snapshot of one. Removing
// rows of another class that have nothing below them lets no text go, and reads nothing back.
inline constexpr std::array<std::string_view, 2> kClassesInChunks{"SceneContent", "SceneRevision"};
[[nodiscard]] inline bool mayGoOnInChunks(std::string_view className)
{
    return std::ranges::find(kClassesInChunks, className) != kClassesInChunks.end();
}

// Both texts cut into chunks of at most kChunkCharacters each, never inside a character.
[[nodiscard]] std::vector<TextChunk> splitIntoChunks(const QString &body, const QString &searchText);

void putChunk(Database &database, const protocol::Uuid &textId, const TextChunk &chunk, qint64 writtenAt);
[[nodiscard]] int chunkCount(Database &database, const protocol::Uuid &textId);
// The chunks' texts put together, in order.
struct JoinedChunks
{
    QString body;
    QString searchText;
};
[[nodiscard]] JoinedChunks joinedChunks(Database &database, const QString &textId);
[[nodiscard]] QString joinedSearchText(Database &database, const QString &textId);
// The first (or last) `characters` of the chunks' body, without reading the rest.
[[nodiscard]] QString chunksBodyStart(Database &database, const QString &textId, int characters);
[[nodiscard]] QString chunksBodyEnd(Database &database, const QString &textId, int characters);
// Removes the first chunk left of a text no row names; whether there was one.
bool removeFirstChunk(Database &database, const QString &textId);

// Chunks no row names, written before `writtenBefore` (ms since 1970): (text id, seq), at most `limit`.
struct ChunkKey
{
    QString textId;
    int seq = 0;
};
[[nodiscard]] std::vector<ChunkKey> strayChunks(Database &database, qint64 writtenBefore, int limit);
// Removes the chunk unless a row names its text by now.
void removeStrayChunk(Database &database, const ChunkKey &chunk);

} // namespace brevadine::server
