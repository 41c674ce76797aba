// server/storage/text_chunks.cpp
#include "server/storage/text_chunks.h"

#include "server/storage/database.h"

#include <algorithm>

namespace brevadine::server {

namespace {

// `text` cut into runs of at most kChunkCharacters; a cut never splits a surrogate pair, which
// would store a broken character at either side.
std::vector<QString> runsOf(const QString &text)
{
    std::vector<QString> runs;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype length = std::min(kChunkCharacters, text.size() - from);
        // Only a cut with text after it is moved back, so a lone high surrogate at the very end
        // stays where it is. With 131073 units and a pair at 131071 and 131072, the first run
        // shrinks to 131071 units and the second holds the whole pair. The length can't drop to 0
        // here: a run of one unit is the last one, so the loop moves on at each pass.
        if (from + length < text.size() && text.at(from + length - 1).isHighSurrogate())
            --length;
        runs.push_back(text.mid(from, length));
        from += length;
    }
    return runs;
}

} // namespace

// Body and search text are cut independently, so the two halves of a chunk needn't cover the same
// passage; only joining each column by seq restores its text.
std::vector<TextChunk> splitIntoChunks(const QString &body, const QString &searchText)
{
    std::vector<QString> bodies = runsOf(body);
    std::vector<QString> searches = runsOf(searchText);
    // The longer list decides the count: a body of 300000 units and a search text of 100000 give 3
    // and 1 runs, so chunks 1 and 2 carry no search text. Two empty texts still give one empty
    // chunk, seq 0.
    std::vector<TextChunk> chunks(std::max<std::size_t>(1, std::max(bodies.size(), searches.size())));
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        chunks[i].seq = int(i);
        if (i < bodies.size())
            chunks[i].body = std::move(bodies[i]);
        if (i < searches.size())
            chunks[i].searchText = std::move(searches[i]);
    }
    return chunks;
}

// writtenAt is what strayChunks compares with its cutoff, so both must be milliseconds since 1970.
void putChunk(Database &database, const protocol::Uuid &textId, const TextChunk &chunk, qint64 writtenAt)
{
    // An empty text (the search text ran out first) is bound as NULL by Qt.
    database.run(QStringLiteral("INSERT INTO text_chunks (text_id, seq, body, search_text, written_at) "
                                "VALUES (?, ?, COALESCE(?, ''), COALESCE(?, ''), ?)"),
                 {textId.toString(), chunk.seq, chunk.body, chunk.searchText, writtenAt});
}

int chunkCount(Database &database, const protocol::Uuid &textId)
{
    Database::Rows rows = database.run(QStringLiteral("SELECT COUNT(*) FROM text_chunks WHERE text_id = ?"), {textId.toString()});
    return rows.next() ? rows.value(0).toInt() : 0;
}

// An id without chunks gives two empty strings, the same as a stored empty text.
JoinedChunks joinedChunks(Database &database, const QString &textId)
{
    Database::Rows rows = database.run(QStringLiteral("SELECT body, search_text FROM text_chunks WHERE text_id = ? ORDER BY seq"),
                                       {textId});
    JoinedChunks joined;
    while (rows.next()) {
        joined.body += rows.value(0).toString();
        joined.searchText += rows.value(1).toString();
    }
    return joined;
}

QString joinedSearchText(Database &database, const QString &textId)
{
    Database::Rows rows = database.run(QStringLiteral("SELECT search_text FROM text_chunks WHERE text_id = ? ORDER BY seq"), {textId});
    QString joined;
    while (rows.next())
        joined += rows.value(0).toString();
    return joined;
}

// The database trims each chunk and the loop stops fetching once it has enough. SQL counts whole
// characters but QString counts UTF-16 units, so a piece may come back longer than asked, hence
// the final cut.
QString chunksBodyStart(Database &database, const QString &textId, int characters)
{
    Database::Rows rows = database.run(QStringLiteral("SELECT substr(body, 1, ?) FROM text_chunks WHERE text_id = ? ORDER BY seq"),
                                       {characters, textId});
    QString start;
    while (start.size() < characters && rows.next())
        start += rows.value(0).toString();
    return start.left(characters);
}

QString chunksBodyEnd(Database &database, const QString &textId, int characters)
{
    // substr counts from 1: for the last 200 of 1000 characters it starts at 1000 - 199 = 801. The
    // CASE keeps shorter bodies whole, as their start would fall to zero or below, which SQLite
    // doesn't read as the beginning.
    Database::Rows rows = database.run(QStringLiteral("SELECT CASE WHEN length(body) > ? THEN substr(body, length(body) - ?) "
                                                      "ELSE body END FROM text_chunks WHERE text_id = ? ORDER BY seq DESC"),
                                       {characters, characters - 1, textId});
    QString end;
    // Rows arrive last chunk first, so each earlier piece goes in front.
    while (end.size() < characters && rows.next())
        end.prepend(rows.value(0).toString());
    return end.right(characters);
}

bool removeFirstChunk(Database &database, const QString &textId)
{
    // MIN(seq) rather than 0, because earlier calls have already taken the lower numbers. The
    // check that no row names the text is part of the same statement as the delete.
    const Database::Rows removed = database.run(
        QStringLiteral("DELETE FROM text_chunks WHERE text_id = ? AND seq = (SELECT MIN(seq) FROM text_chunks WHERE text_id = ?) "
                       "AND NOT EXISTS (SELECT 1 FROM records WHERE records.body_chunks = ?)"),
        {textId, textId, textId});
    // False means either that no chunk is left or that a row names the text.
    return removed.numRowsAffected() > 0;
}

std::vector<ChunkKey> strayChunks(Database &database, qint64 writtenBefore, int limit)
{
    // Only keys are read, not the texts. A chunk written exactly at the cutoff isn't listed.
    Database::Rows rows = database.run(QStringLiteral("SELECT text_id, seq FROM text_chunks WHERE written_at < ? AND NOT EXISTS "
                                                      "(SELECT 1 FROM records WHERE records.body_chunks = text_chunks.text_id) "
                                                      "ORDER BY text_id, seq LIMIT ?"),
                                       {writtenBefore, limit});
    std::vector<ChunkKey> keys;
    while (rows.next())
        keys.push_back(ChunkKey{rows.value(0).toString(), rows.value(1).toInt()});
    return keys;
}

void removeStrayChunk(Database &database, const ChunkKey &chunk)
{
    // The list from strayChunks may be out of date by now, so the condition is tested again within
    // the delete.
    database.run(QStringLiteral("DELETE FROM text_chunks WHERE text_id = ? AND seq = ? AND NOT EXISTS "
                                "(SELECT 1 FROM records WHERE records.body_chunks = ?)"),
                 {chunk.textId, chunk.seq, chunk.textId});
}

} // namespace brevadine::server
