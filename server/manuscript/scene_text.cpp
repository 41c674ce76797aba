// server/manuscript/scene_text.cpp
#include "server/manuscript/scene_text.h"

#include "common/json_text.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/manuscript/text_in_chunks.h"

#include <algorithm>
#include <utility>

namespace brevadine::server {

namespace {

using protocol::SceneContent;
using protocol::Timestamp;

// Keeps the two stamps of a row and passes over everything else, the text included,
// without building any value of it.
class StampReader : public nlohmann::json_sax<Json>
{
public:
    std::optional<std::string> createdAt;
    std::optional<std::string> updatedAt;

    bool null() override { return done(); }
    bool boolean(bool) override { return done(); }
    bool number_integer(number_integer_t) override { return done(); }
    bool number_unsigned(number_unsigned_t) override { return done(); }
    bool number_float(number_float_t, const string_t &) override { return done(); }
    bool string(string_t &value) override
    {
        if (m_depth == 1 && m_key == "createdAt")
            createdAt = value;
        else if (m_depth == 1 && m_key == "updatedAt")
            updatedAt = value;
        return done();
    }
    bool binary(binary_t &) override { return done(); }
    bool start_object(std::size_t) override { return ++m_depth > 0; }
    bool key(string_t &value) override
    {
        if (m_depth == 1)
            m_key = value;
        return true;
    }
    bool end_object() override { return --m_depth >= 0; }
    bool start_array(std::size_t) override { return ++m_depth > 0; }
    bool end_array() override { return --m_depth >= 0; }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

private:
    bool done()
    {
        if (m_depth == 1)
            m_key.clear();
        return true;
    }
    int m_depth = 0;
    std::string m_key;
};

// Enough of a row's start or end to hold both stamps beside the text.
constexpr int kRowEdgeCharacters = 256;

// The stamps from the start of a row written with its text last. Before the text there are only
// the class, the id and the stamps, so the first "content" key is the row's own.
std::optional<StampReader> stampsAtStart(const QString &start)
{
    const qsizetype text = start.indexOf(QLatin1String("\"content\":"));
    const qsizetype created = start.indexOf(QLatin1String("\"createdAt\":"));
    if (text < 0 || created < 0 || created > text)
        return std::nullopt;   // its text comes first: its stamps are at its end
    QByteArray head = start.left(text).toUtf8();
    if (!head.endsWith(','))
        return std::nullopt;
    head.back() = '}';
    StampReader reader;
    if (!Json::sax_parse(head.constBegin(), head.constEnd(), &reader) || !reader.createdAt)
        return std::nullopt;
    return reader;
}

// The stamps from the end of a row, when both keys are there. No quote inside the text's JSON
// string goes unescaped, so `"createdAt":` there can only be the row's own key: from the first
// stamp key on, the end is the rest of the row's object.
std::optional<StampReader> stampsAtEnd(const QString &end)
{
    qsizetype from = end.indexOf(QLatin1String("\"createdAt\":"));
    const qsizetype updated = end.indexOf(QLatin1String("\"updatedAt\":"));
    if (from < 0)
        return std::nullopt;
    if (updated >= 0)
        from = std::min(from, updated);
    const QByteArray rest = '{' + end.mid(from).toUtf8();
    StampReader reader;
    if (!Json::sax_parse(rest.constBegin(), rest.constEnd(), &reader) || !reader.createdAt)
        return std::nullopt;
    return reader;
}

} // namespace

PreparedSceneText prepareSceneTextInRow(const QString &content)
{
    return PreparedSceneText{plainTextOf(content), QString::fromStdString(common::writeJson(protocol::toJsonString(content)))};
}

PreparedSceneText prepareSceneText(const QString &content)
{
    PreparedSceneText text = prepareSceneTextInRow(content);
    if (text.searchText.size() + text.encodedContent.size() > kTextInChunksAbove) {
        // The row's end: its text and the object's close.
        text.encodedContent += u'}';
        text.chunks = splitIntoChunks(std::exchange(text.encodedContent, {}), std::exchange(text.searchText, {}));
    }
    return text;
}

namespace {

// The row's JSON up to its text, open for the text to follow. The text goes last, after the
// stamps: the next save reads them from the row's start.
QString sceneRowBeforeText(SceneContent content)
{
    content.content.reset();
    QString body = QString::fromStdString(common::writeJson(content.toJson()));
    if (!body.endsWith(u'}'))
        throw StorageError(QStringLiteral("A scene's text could not be placed in its row"));
    body.chop(1);
    body += QLatin1String(",\"content\":");
    return body;
}

// The row's parent is the scene, so that deleting the scene deletes its text.
RecordPlace sceneTextPlace(const PreparedSceneText &text, const RecordPlace &scenePlace)
{
    return RecordPlace{scenePlace.ownerId, *scenePlace.parentId, scenePlace.projectId, 0, text.searchText};
}

} // namespace

RecordStore::NewRecord sceneContentRow(SceneContent content, const PreparedSceneText &text, const RecordPlace &scenePlace)
{
    // A row of its own has nowhere to name chunks: stored, it would hold no text.
    if (!text.chunks.empty() || text.chunksId)
        throw StorageError(QStringLiteral("A scene's text in chunks cannot be stored as a new row"));
    const Uuid id = content.id;
    QString body = sceneRowBeforeText(std::move(content));
    body.reserve(body.size() + text.encodedContent.size() + 1);
    body += text.encodedContent;
    body += u'}';
    return {SceneContent::kClassName, id, sceneTextPlace(text, scenePlace), std::move(body)};
}

void storeSceneContent(RecordStore &records, SceneContent content, const PreparedSceneText &text, const RecordPlace &scenePlace)
{
    if (!text.chunksId) {
        const RecordStore::NewRecord row = sceneContentRow(std::move(content), text, scenePlace);
        records.putText(row.className, row.id, row.place, row.bodyText);
        return;
    }
    requireAllChunks(records, text, QByteArrayLiteral("The scene's text was not stored in full: nothing was changed; try again"));
    const Uuid id = content.id;
    records.putText(SceneContent::kClassName, id, sceneTextPlace(text, scenePlace), sceneRowBeforeText(std::move(content)),
                    text.chunksId);
}

std::optional<SceneTextStamps> storedSceneTextStamps(const RecordStore &records, const Uuid &contentId)
{
    // Its edges only: reading and walking megabytes of text for two stamps held every other call
    // on the writer for a tenth of a second. Rows saved before the text went last have them at
    // their end.
    const std::optional<QString> start = records.findTextStart(SceneContent::kClassName, contentId, kRowEdgeCharacters);
    if (!start)
        return std::nullopt;
    std::optional<StampReader> found = stampsAtStart(*start);
    if (!found)
        if (const std::optional<QString> end = records.findTextEnd(SceneContent::kClassName, contentId, kRowEdgeCharacters))
            found = stampsAtEnd(*end);
    if (!found) {
        const std::optional<QByteArray> row = records.findText(SceneContent::kClassName, contentId);
        StampReader reader;
        if (!row || !Json::sax_parse(row->constBegin(), row->constEnd(), &reader) || !reader.createdAt)
            throw StorageError(QStringLiteral("A stored scene text could not be read"));
        found = std::move(reader);
    }
    const StampReader &reader = *found;
    SceneTextStamps stamps{protocol::Codec<Timestamp>::read(Json(*reader.createdAt)), std::nullopt};
    if (reader.updatedAt)
        stamps.updatedAt = protocol::Codec<Timestamp>::read(Json(*reader.updatedAt));
    return stamps;
}

} // namespace brevadine::server
