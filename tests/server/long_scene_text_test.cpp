// tests/server/long_scene_text_test.cpp: a scene's text of megabytes goes in chunks, each written
// in a short transaction of its own before the save's last one names them: another author's
// write goes in between, the text reads back whole, a save cut off by kill -9 leaves the old
// text as it was and no chunk that stays for good, an import's long text reads back whole, a
// database of the servers before reads the same, a long snapshot goes in chunks too, and a delete
// lets the chunks of what it removes go soon after.
#include "common/json_text.h"
#include "server/manuscript/scene_text.h"
#include "server/storage/database.h"
#include "server/storage/migrations.h"
#include "server/storage/record_store.h"
#include "server/storage/text_chunks.h"
#include "protocol/client/call_errors.h"
#include "tests/server/author_fixtures.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace brevadine::server::testing {
namespace {

using protocol::testing::start;

// The editor's form of `text` as one paragraph.
QString deltaOf(const QString &text)
{
    return QString::fromStdString(common::writeJson(Json::array({Json{{"insert", (text + u'\n').toStdString()}}})));
}

// About `characters` of a text written in waves of U+1F30A, each two UTF-16 units: a chunk's edge
// falls inside one of them unless the lead moves it, so leads of one and two letters meet both.
QString wavesOf(qsizetype characters, const QString &lead)
{
    QString text = lead;
    const QString wave = QString::fromUcs4(U"\U0001F30A");
    text.reserve(characters + 64);
    while (text.size() < characters)
        text += wave;
    return text;
}

qint64 countIn(Database &database, const QString &sql)
{
    Database::Rows rows = database.run(sql);
    return rows.next() ? rows.value(0).toLongLong() : -1;
}

class LongSceneText : public AnnsProjectFixture
{
protected:
    void SetUp() override
    {
        AnnsProjectFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const Book book = withFirstChapter(*ann->client, finish(ann->client->projects.createBook(
                                                             NewBookRequest{.project = project, .title = QStringLiteral("B")})));
        bookId = book.id;
        draftId = book.drafts->front().id;
        scene = book.drafts->front().chapters->front().scenes->front();
    }

    qint64 chunks() { return countIn(server->database(), QStringLiteral("SELECT COUNT(*) FROM text_chunks")); }
    // Those no row names.
    qint64 unnamedChunks()
    {
        return countIn(server->database(), QStringLiteral("SELECT COUNT(*) FROM text_chunks WHERE NOT EXISTS "
                                                          "(SELECT 1 FROM records WHERE records.body_chunks = text_chunks.text_id)"));
    }

    std::optional<Timestamp> save(const QString &content)
    {
        return finish(ann->client->projects.saveSceneContent(scene.id, content, 1, 1, int(content.size())));
    }

    Uuid bookId;
    Uuid draftId;
    Scene scene;
};

// Lines of quoted words, whose stored form escapes each quote and line end twice: the text runs
// to more chunks than its search text.
QString quotedLines(qsizetype characters)
{
    QString text;
    while (text.size() < characters)
        text += QStringLiteral("\"Go.\"\n");
    return text;
}

TEST_F(LongSceneText, ReadsBackWholeAndTheTextItReplacesLeavesNoChunk)
{
    const QString waves = QStringLiteral("waves after one letter, after two"), quotes = QStringLiteral("quoted lines");
    for (const auto &[name, body] : {std::pair{waves, wavesOf(3 * kChunkCharacters, QStringLiteral("a"))},
                                     std::pair{waves, wavesOf(3 * kChunkCharacters, QStringLiteral("ab"))},
                                     std::pair{quotes, quotedLines(kChunkCharacters)}}) {
        SCOPED_TRACE(name.toStdString());
        const QString text = deltaOf(body + QStringLiteral(" harbourmaster"));
        const std::optional<Timestamp> stamp = save(text);
        ASSERT_TRUE(stamp);
        EXPECT_GT(chunks() - unnamedChunks(), 2) << "stored in chunks";
        EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), text);
        EXPECT_EQ(finish(ann->client->projects.getSceneLastUpdated(scene.id)), stamp->toIsoString());
        EXPECT_EQ(finish(ann->client->search.search(ann->profile.id, QStringLiteral("harbourmaster"))).size(), 1u)
            << "its search text, at the end of the last chunk";
        // Saved again on the stamp it got: the first text's chunks go after the commit.
        ASSERT_TRUE(finish(ann->client->projects.saveSceneContent(scene.id, text, 1, 0, int(text.size()), stamp->toIsoString())));
        EXPECT_TRUE(spinUntil([&] { return unnamedChunks() == 0; })) << unnamedChunks() << " chunks of texts replaced";
        EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), text);
    }
    const QString shortText = deltaOf(QStringLiteral("The wall held."));
    ASSERT_TRUE(save(shortText));
    EXPECT_TRUE(spinUntil([&] { return chunks() == 0; })) << chunks();
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), shortText);
}

// Whatever a delete takes with a long scene (the scene, its chapter, book or project), the
// scene's chunks go soon after, not with the sweep of strays ten minutes on at the earliest; a
// long text of another project stays as it was.
enum class Deleted { Scene, Chapter, Book, Project };
struct DeletedCase
{
    const char *name;
    Deleted deleted;
};
class LongSceneTextDeleted : public LongSceneText, public ::testing::WithParamInterface<DeletedCase> {};

TEST_P(LongSceneTextDeleted, ItsChunksGoSoonAndAnotherTextStays)
{
    ASSERT_TRUE(save(deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("gone ")))));
    const qint64 deletedChunks = chunks();
    ASSERT_GT(deletedChunks, 2);
    const Project otherProject = annsProject(QStringLiteral("Summer"));
    const Book otherBook = withFirstChapter(*ann->client, finish(ann->client->projects.createBook(
                                                              NewBookRequest{.project = otherProject, .title = QStringLiteral("K")})));
    const Scene kept = otherBook.drafts->front().chapters->front().scenes->front();
    const QString keptText = deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("kept ")));
    ASSERT_TRUE(finish(ann->client->projects.saveSceneContent(kept.id, keptText, 1, 1, int(keptText.size()))));
    const qint64 keptChunks = chunks() - deletedChunks;
    ASSERT_GT(keptChunks, 2);

    switch (GetParam().deleted) {
    case Deleted::Scene: finish(ann->client->projects.deleteScene(scene.id)); break;
    case Deleted::Chapter: finish(ann->client->projects.deleteChapter(scene.chapterId)); break;
    case Deleted::Book: finish(ann->client->projects.deleteBook(bookId)); break;
    case Deleted::Project: finish(ann->client->projects.deleteProject(project.id)); break;
    }
    EXPECT_TRUE(spinUntil([&] { return chunks() == keptChunks; }, std::chrono::seconds(60)))
        << chunks() << " chunks, " << keptChunks << " of them the kept text's";
    EXPECT_EQ(unnamedChunks(), 0);
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(kept.id)), keptText);
}

INSTANTIATE_TEST_SUITE_P(Holders, LongSceneTextDeleted,
                         ::testing::Values(DeletedCase{"Scene", Deleted::Scene}, DeletedCase{"Chapter", Deleted::Chapter},
                                           DeletedCase{"Book", Deleted::Book}, DeletedCase{"Project", Deleted::Project}),
                         [](const auto &info) { return std::string(info.param.name); });

// A snapshot of a long scene goes in chunks as the scene's text does, its row only naming them,
// and reads back whole beside a short one and one stored whole in its row, as the servers before
// stored every snapshot; deleting it lets its chunks go.
TEST_F(LongSceneText, ALongSnapshotGoesInChunksAndReadsBackBesideOnesInTheirRow)
{
    EndpointSceneRevisions &revisions = ann->client->sceneRevisions;
    const QString longText = deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("snap ")));
    const SceneRevision chunked = finish(revisions.createRevision(
        SceneRevision{.sceneId = scene.id, .title = QStringLiteral("long"), .content = longText, .wordCount = 1}));
    EXPECT_EQ(chunked.content, longText);
    EXPECT_GT(chunks() - unnamedChunks(), 2) << "stored in chunks";
    EXPECT_LT(countIn(server->database(), QStringLiteral("SELECT length(body) FROM records WHERE id = '%1'").arg(chunked.id.toString())),
              1000)
        << "the row holds the snapshot without its text";
    const qint64 longChunks = chunks();
    const QString shortText = deltaOf(QStringLiteral("The wall held."));
    clock.advance(std::chrono::seconds(1));
    (void)finish(revisions.createRevision(
        SceneRevision{.sceneId = scene.id, .title = QStringLiteral("short"), .content = shortText, .wordCount = 3}));
    EXPECT_EQ(chunks(), longChunks) << "a short snapshot stays in its row";
    const QString oldText = deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("old ")));
    const SceneRevision whole{.sceneId = scene.id, .title = QStringLiteral("whole"), .content = oldText, .wordCount = 2,
                              .createdAt = clock.currentTime()};
    const RecordPlace placeOfWhole{.ownerId = ann->profile.id, .parentId = scene.id, .projectId = project.id, .sortOrder = 0,
                                   .searchText = whole.title};
    server->database().transaction([&] { server->records().put(whole, placeOfWhole); });

    std::map<QString, std::optional<QString>> contents;
    for (const SceneRevision &listed : finish(revisions.getRevisionsForScene(scene.id)))
        contents[listed.title] = listed.content;
    // Compared, not printed: a failure would print megabytes.
    EXPECT_EQ(contents.size(), 3u);
    for (const auto &[title, expected] : {std::pair{QStringLiteral("long"), longText}, std::pair{QStringLiteral("short"), shortText},
                                          std::pair{QStringLiteral("whole"), oldText}})
        EXPECT_TRUE(contents[title] == expected) << title.toStdString() << " reads back "
                                                 << (contents[title] ? contents[title]->size() : -1) << " characters of " << expected.size();
    EXPECT_TRUE(finish(revisions.deleteRevision(chunked.id)));
    EXPECT_TRUE(spinUntil([&] { return chunks() == 0; }, std::chrono::seconds(60))) << chunks() << " chunks left";
    EXPECT_EQ(finish(revisions.getRevisionsForScene(scene.id)).size(), 2u);
}

// Rows listed after a row whose text goes on in chunks are listed too, on PostgreSQL as well,
// where reading the chunks while the list's rows were still coming cut the list short.
TEST_F(LongSceneText, SearchFindsTheTextsOfEveryLongSceneOfAProject)
{
    ASSERT_TRUE(save(deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("a")) + QStringLiteral(" lighthouse"))));
    const Book second = withFirstChapter(*ann->client, finish(ann->client->projects.createBook(
                                                           NewBookRequest{.project = project, .title = QStringLiteral("C")})));
    const Scene later = second.drafts->front().chapters->front().scenes->front();
    const QString laterText = deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("b")) + QStringLiteral(" harbourmaster"));
    ASSERT_TRUE(finish(ann->client->projects.saveSceneContent(later.id, laterText, 1, 1, int(laterText.size()))));
    for (const QString word : {QStringLiteral("lighthouse"), QStringLiteral("harbourmaster")})
        EXPECT_EQ(finish(ann->client->search.search(ann->profile.id, word)).size(), 1u) << word.toStdString();
}

// Refused once its chunks are in (the scene changed since the text it was based on): the scene
// keeps what it holds, and the refused save's chunks go.
TEST_F(LongSceneText, ARefusedSaveLeavesNoChunk)
{
    const std::optional<Timestamp> first = save(deltaOf(QStringLiteral("The wall held.")));
    ASSERT_TRUE(first);
    const QString held = deltaOf(QStringLiteral("The wall held, just."));
    ASSERT_TRUE(finish(ann->client->projects.saveSceneContent(scene.id, held, 4, 1, 20, first->toIsoString())));
    const QString stale = deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("a")));
    EXPECT_THROW(finish(ann->client->projects.saveSceneContent(scene.id, stale, 1, 1, 1, first->toIsoString())), ServerCallException);
    EXPECT_TRUE(spinUntil([&] { return chunks() == 0; })) << chunks() << " chunks left";
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), held);
}

TEST_F(LongSceneText, AnotherAuthorsWriteGoesInBetweenItsChunks)
{
    const QString text = deltaOf(wavesOf(24 * kChunkCharacters, QStringLiteral("a")));
    const auto saved = start(ann->client->projects.saveSceneContent(scene.id, text, 1, 1, int(text.size())));
    ASSERT_TRUE(spinUntil([&] { return saved->done || chunks() > 0; }));
    ASSERT_FALSE(saved->done) << "answered before any chunk was seen";
    const auto bobs = start(bob->client->projects.createProject(NewProjectRequest{.authorProfile = bob->profile, .name = QStringLiteral("Between")}));
    ASSERT_TRUE(spinUntil([&] { return bobs->done; }));
    EXPECT_EQ(bobs->get().name, u"Between");
    EXPECT_FALSE(saved->done) << "Bob's write waited for the whole text";
    ASSERT_TRUE(spinUntil([&] { return saved->done; }));
    EXPECT_NO_THROW(saved->get());
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), text);
}

// An import stores its rows in one transaction, with none before it for chunks: a long text
// stays whole in its row, and its next save puts it in chunks.
TEST_F(LongSceneText, AnImportedOneReadsBackWholeAndIsSavedInChunks)
{
    const QString text = deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("a")) + QStringLiteral(" harbourmaster"));
    const Timestamp now = Timestamp::now();
    Chapter chapter{.draftId = draftId, .title = QStringLiteral("Imported"), .chapterNumber = 0, .sortOrder = 0, .wordCount = 0,
                    .createdAt = now};
    Scene entry{.chapterId = chapter.id, .contentId = Uuid::random(), .title = QStringLiteral("Long"), .sceneNumber = 0,
                .sortOrder = 0, .status = QStringLiteral("outline"), .wordCount = 1, .characterCount = text.size(), .createdAt = now};
    entry.content = SceneContent{.content = text, .createdAt = now};
    chapter.scenes = RecordList<Scene>{entry};
    const RecordList<Chapter> imported = finish(ann->client->projects.importChapters(draftId, RecordList<Chapter>{chapter}));
    ASSERT_EQ(imported.size(), 1u);
    ASSERT_EQ(imported.front().scenes.value_or(RecordList<Scene>()).size(), 1u);
    scene = imported.front().scenes->front();
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), text);
    EXPECT_EQ(finish(ann->client->search.search(ann->profile.id, QStringLiteral("harbourmaster"))).size(), 1u);

    const std::optional<QString> stamp = finish(ann->client->projects.getSceneLastUpdated(scene.id));
    ASSERT_TRUE(stamp);
    ASSERT_TRUE(finish(ann->client->projects.saveSceneContent(scene.id, text, 1, 0, int(text.size()), *stamp)));
    EXPECT_GT(chunks() - unnamedChunks(), 2) << "stored in chunks";
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), text);
}

// The server as a program on the same data, killed while the chunks of a save go in: started
// again, the scene holds its old text, and once the chunks are older than any save that could
// still be writing them, they are gone.
TEST_F(LongSceneText, ASaveCutOffByKillLeavesTheOldTextAndNoChunkForGood)
{
    if (qEnvironmentVariable("BREVADINE_SERVER_TEST_STORE") == u"postgresql")
        GTEST_SKIP() << "the program runs on the SQLite file";
    const QString old = deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("old ")));
    ASSERT_TRUE(save(old));
    const qint64 oldChunks = chunks();
    // A session of the program's clock, the machine's.
    clock.setWallClock(Timestamp::now());
    const std::unique_ptr<SignedInAuthor> device = logIn(ann->email);
    const QString token = device->sessions->session()->token;
    ServerOptions options = server->options();
    server.reset();

    QProcess program;
    program.start(QStringLiteral(BREVADINE_SERVER_PROGRAM), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dir.path()});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(spinUntil([&] { return program.canReadLine(); })) << program.readAllStandardError().toStdString();
    const quint16 port = program.readLine().trimmed().toUShort();
    ASSERT_NE(port, 0);

    // A connection of the test's own to the file, which the program writes meanwhile.
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        file.setDatabaseName(Database::sqliteFileIn(dir.path()));
        ASSERT_TRUE(file.open());
        const auto count = [&](const QString &sql) {
            QSqlQuery query(file);
            return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
        };
        // Letters of one byte each: many chunks within the server's limit of a request's body.
        const QString text = deltaOf(QString(48 * kChunkCharacters, u'w'));
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/projects").arg(port)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        const Json body{{"method", "saveSceneContent"}, {"sceneId", scene.id.toString().toStdString()},
                        {"content", text.toStdString()}, {"wordCount", 1}, {"wordCountDiff", 1},
                        {"characterCount", text.size()}};
        QNetworkReply *reply = network.post(request, QByteArray::fromStdString(common::writeJson(body)));
        ASSERT_TRUE(spinUntil([&] { return reply->isFinished() || count(QStringLiteral("SELECT COUNT(*) FROM text_chunks")) > oldChunks; }));
        ASSERT_FALSE(reply->isFinished()) << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() << " "
                                          << reply->errorString().toStdString() << " " << reply->readAll().toStdString();
        program.kill();
        ASSERT_TRUE(program.waitForFinished());
        reply->abort();
        reply->deleteLater();

        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM text_chunks")), oldChunks) << "the crash left chunks no row names";
        // As if the crash was long ago: no save is still writing them.
        QSqlQuery aged(file);
        ASSERT_TRUE(aged.exec(QStringLiteral("UPDATE text_chunks SET written_at = 0")));
    }
    QSqlDatabase::removeDatabase(connection);

    restartOnTheSamePort(options);
    EXPECT_EQ(chunks(), oldChunks) << "only the old text's chunks stay";
    EXPECT_EQ(finish(device->client->projects.getSceneContent(scene.id)), old);
}

// A database of the servers before chunks, with a long text stored whole in its row: upgraded,
// it reads the same, and the text saved again goes in chunks.
TEST(LongSceneTextStorage, AnOlderDatabasesTextReadsTheSameAndIsSavedInChunks)
{
    if (qEnvironmentVariable("BREVADINE_SERVER_TEST_STORE") == u"postgresql")
        GTEST_SKIP() << "of the SQLite file";
    QTemporaryDir dir;
    const Uuid owner = Uuid::random();
    const Uuid sceneId = Uuid::random();
    const Uuid contentId = Uuid::random();
    const QString content = deltaOf(wavesOf(3 * kChunkCharacters, QStringLiteral("kept ")) + QStringLiteral(" lighthouse"));
    const RecordPlace scenePlace{.ownerId = owner, .parentId = Uuid::random(), .projectId = Uuid::random()};
    const SceneContent whole{.id = contentId, .content = content, .createdAt = Timestamp::now(), .updatedAt = Timestamp::now()};
    {
        Database database(dir.path(), {});
        RecordStore records(database);
        database.transaction([&] {
            records.put(whole, RecordPlace{owner, sceneId, scenePlace.projectId, 0, QStringLiteral("kept lighthouse")});
        });
        // Back to the schema before chunks: the row as those servers stored it.
        database.run(QStringLiteral("DROP TABLE text_chunks"));
        database.run(QStringLiteral("DROP INDEX records_by_body_chunks"));
        database.run(QStringLiteral("ALTER TABLE records DROP COLUMN body_chunks"));
        database.run(QStringLiteral("UPDATE schema_version SET version = 7"));
    }
    Database upgraded(dir.path(), {});
    EXPECT_EQ(upgraded.schemaVersion(), currentSchemaVersion());
    RecordStore records(upgraded);
    const std::optional<SceneContent> read = records.find<SceneContent>(contentId);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content, content);
    EXPECT_EQ(storedSceneTextStamps(records, contentId)->updatedAt, whole.updatedAt);
    ASSERT_EQ(records.searchRows(*scenePlace.projectId).size(), 1u);

    // Saved again, as a save does: chunks first, each on its own, then the row.
    PreparedSceneText text = prepareSceneText(content);
    ASSERT_FALSE(text.chunks.empty());
    text.chunksId = Uuid::random();
    text.chunkCount = int(text.chunks.size());
    text.chunksBegun = std::chrono::steady_clock::now();
    for (const TextChunk &chunk : text.chunks)
        upgraded.transaction([&] { records.putChunk(*text.chunksId, chunk); });
    const SceneContent stamps{.id = contentId, .createdAt = whole.createdAt, .updatedAt = Timestamp::now()};
    upgraded.transaction([&] { storeSceneContent(records, stamps, text, RecordPlace{owner, sceneId, scenePlace.projectId}); });
    EXPECT_EQ(records.find<SceneContent>(contentId)->content, content);
    EXPECT_EQ(storedSceneTextStamps(records, contentId)->updatedAt, stamps.updatedAt);
    const std::vector<RecordStore::SearchRow> found = records.searchRows(*scenePlace.projectId);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found.front().searchText.trimmed().endsWith(QStringLiteral("lighthouse")));
    EXPECT_EQ(countIn(upgraded, QStringLiteral("SELECT COUNT(*) FROM text_chunks")), text.chunkCount);
}

} // namespace
} // namespace brevadine::server::testing
