// tests/server/large_deletes_test.cpp: deletes of big subtrees among many rows of other authors:
// a script of 24,000 blocks and a book of 300 scenes go in a few statements whatever their size,
// another author's calls made meanwhile are answered, and on SQLite no statement the server ran
// on the way reads a whole table.
#include "protocol/client/call_errors.h"
#include "tests/server/query_plans.h"
#include "tests/server/first_chapter.h"
#include "tests/server/server_fixture.h"

#include "server/dispatch/removal_in_pieces.h"
#include "server/storage/database.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::start;

constexpr int kOtherRows = 100'000;
constexpr int kScriptBlocks = 24'000;
constexpr int kBookScenes = 300;
// A delete and what the call does around it: a few for each piece a big one goes in (so that
// other calls are answered between them), far below one per row.
constexpr long long kStatementsPerDelete = 100 + 8 * (kScriptBlocks / kRowsRemovedPerStep);

class LargeDeletes : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        log = std::make_unique<StatementLog>(server->database());
        ann = registerAuthor(QStringLiteral("ann@example.com"));
        bob = registerAuthor(QStringLiteral("bob@example.com"));
        // Rows of someone else's, in chapters of 100, written in one statement.
        query(QStringLiteral("WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO records (id, class_name, owner_id, parent_id, project_id, sort_order, search_text, "
                           "body, created_at, updated_at) SELECT 'other-' || i, 'Scene', CAST(? AS VARCHAR(36)), "
                           "'other-chapter-' || (i / 100), CAST(? AS VARCHAR(36)), i, 'text', '{}', 0, 0 FROM n")
                .arg(kOtherRows),
            {Uuid::random().toString(), Uuid::random().toString()});
        bobsProject = finish(bob->client->projects.createProject(NewProjectRequest{.authorProfile = bob->profile, .name = "Bob's"}));
    }

    // Runs Ann's call while Bob reads his projects and makes one: all three are answered, and
    // Ann's ran no more than `statements` statements of its own (Bob's are counted too).
    template<typename T>
    void whileBobWorks(QCoro::Task<T> annsCall, long long statements)
    {
        const long long before = log->count();
        const auto anns = start(std::move(annsCall));
        const auto bobsRead = start(bob->client->projects.getProjectsForAuthor(bob->profile));
        const auto bobsWrite = start(bob->client->projects.createProject(NewProjectRequest{.authorProfile = bob->profile, .name = "Next"}));
        ASSERT_TRUE(spinUntil([&] { return anns->done && bobsRead->done && bobsWrite->done; }));
        EXPECT_NO_THROW(anns->get());
        ASSERT_NO_THROW(bobsRead->get());
        EXPECT_TRUE(std::ranges::any_of(bobsRead->get(), [&](const Project &each) { return each.id == bobsProject.id; }));
        ASSERT_NO_THROW(bobsWrite->get());
        EXPECT_EQ(bobsWrite->get().name, u"Next");
        EXPECT_LT(log->count() - before, statements);
    }

    // The test's own statements, which the query plans at the end leave out.
    qint64 query(const QString &sql, const QVariantList &values = {})
    {
        own.insert(sql);
        Database::Rows rows = server->database().run(sql, values);
        return rows.next() ? rows.value(0).toLongLong() : -1;
    }
    qint64 rowsOf(const Uuid &owner)
    {
        return query(QStringLiteral("SELECT COUNT(*) FROM records WHERE owner_id = ?"), {owner.toString()});
    }

    std::set<QString> own;

    std::unique_ptr<StatementLog> log;
    std::unique_ptr<SignedInAuthor> ann;
    std::unique_ptr<SignedInAuthor> bob;
    Project bobsProject;
};

TEST_F(LargeDeletes, BigSubtreesGoInFewStatementsWhileAnotherAuthorIsAnswered)
{
    const Project project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = "Ann's"}));
    const qint64 annsRowsBefore = rowsOf(ann->profile.id);

    // A script of 24,000 blocks, deleted with its episode.
    const ScreenplaySeason season = finish(ann->client->screenplay.createSeason(project.id, QStringLiteral("One"), 0, Timestamp::now()));
    const ScreenplayDocument script =
        finish(ann->client->screenplay.createEpisodeDocument(season.id, QStringLiteral("101"), QStringLiteral("Pilot"), 0, Timestamp::now()));
    RecordList<ScreenplayBlock> blocks;
    for (int i = 0; i < kScriptBlocks; ++i)
        blocks.push_back(ScreenplayBlock{.documentId = script.id, .elementType = "action", .text = QStringLiteral("Rain."),
                                         .createdAt = Timestamp::now()});
    EXPECT_EQ(finish(ann->client->screenplay.saveBlocks(script.id, blocks, Timestamp::now(), std::nullopt)).blocks->size(),
              std::size_t(kScriptBlocks));
    whileBobWorks(ann->client->screenplay.deleteEpisode(*script.episodeId), kStatementsPerDelete);
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallNotFound>(ann->client->screenplay.getDocument(script.id)));

    // A book of 300 scenes in 30 chapters.
    const Book book = finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")}));
    for (int c = 0; c < kBookScenes / 10; ++c) {
        const Chapter chapter = addFirstChapter(*ann->client, book.drafts->front().id);
        for (int s = 1; s < 10; ++s)
            finish(ann->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("S")}));
    }
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM records WHERE class_name = 'Scene' AND project_id = ?"),
                    {project.id.toString()}),
              kBookScenes);
    whileBobWorks(ann->client->projects.deleteBook(book.id), kStatementsPerDelete);

    EXPECT_TRUE(finish(ann->client->projects.getBooksForProject(project.id)).empty());
    EXPECT_EQ(rowsOf(ann->profile.id), annsRowsBefore + 1);   // her project's season is all that is left
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM records WHERE id LIKE 'other-%'")), kOtherRows);
    EXPECT_EQ(finish(bob->client->projects.getProjectsForAuthor(bob->profile)).size(), 3U);

    if (!store.url().isEmpty())
        return;   // the plans below are SQLite's
    const std::set<QString> statements = log->seen();
    log.reset();
    for (const QString &sql : statements)
        if (!own.contains(sql))
            EXPECT_EQ(fullScansIn(server->database(), sql), QStringList()) << sql.toStdString();
}

// A big delete goes in pieces: once it has begun, another author's write is answered while
// most of the script is still there, and when it ends nothing of it is left.
TEST_F(LargeDeletes, AnotherAuthorsWriteIsAnsweredBetweenThePiecesOfABigDelete)
{
    const Project project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = "Ann's"}));
    const ScreenplaySeason season = finish(ann->client->screenplay.createSeason(project.id, QStringLiteral("One"), 0, Timestamp::now()));
    const ScreenplayDocument script =
        finish(ann->client->screenplay.createEpisodeDocument(season.id, QStringLiteral("101"), QStringLiteral("Pilot"), 0, Timestamp::now()));
    RecordList<ScreenplayBlock> blocks;
    for (int i = 0; i < kScriptBlocks; ++i)
        blocks.push_back(ScreenplayBlock{.documentId = script.id, .elementType = "action", .text = QStringLiteral("Rain."),
                                         .createdAt = Timestamp::now()});
    finish(ann->client->screenplay.saveBlocks(script.id, blocks, Timestamp::now(), std::nullopt));
    const auto blocksLeft = [&] {
        return query(QStringLiteral("SELECT COUNT(*) FROM records WHERE parent_id = ?"), {script.id.toString()});
    };

    const auto anns = start(ann->client->screenplay.deleteSeason(season.id));
    ASSERT_TRUE(spinUntil([&] { return anns->done || blocksLeft() < kScriptBlocks; }));
    ASSERT_FALSE(anns->done) << "the delete went in one piece";
    const auto bobsWrite = start(bob->client->projects.createProject(NewProjectRequest{.authorProfile = bob->profile, .name = "Between"}));
    ASSERT_TRUE(spinUntil([&] { return bobsWrite->done; }));
    EXPECT_FALSE(anns->done);
    EXPECT_GT(blocksLeft(), 0);
    EXPECT_EQ(bobsWrite->get().name, u"Between");

    ASSERT_TRUE(spinUntil([&] { return anns->done; }));
    EXPECT_NO_THROW(anns->get());
    EXPECT_EQ(blocksLeft(), 0);
    EXPECT_TRUE(finish(ann->client->screenplay.listSeasons(project.id)).empty());
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallNotFound>(ann->client->screenplay.getDocument(script.id)));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM records WHERE id LIKE 'other-%'")), kOtherRows);
}

// A stranger's delete of a big script is refused before any of it goes.
TEST_F(LargeDeletes, AStrangersBigDeleteTakesNothing)
{
    const Project project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = "Ann's"}));
    const ScreenplaySeason season = finish(ann->client->screenplay.createSeason(project.id, QStringLiteral("One"), 0, Timestamp::now()));
    const ScreenplayDocument script =
        finish(ann->client->screenplay.createEpisodeDocument(season.id, QStringLiteral("101"), QStringLiteral("Pilot"), 0, Timestamp::now()));
    RecordList<ScreenplayBlock> blocks;
    for (int i = 0; i < 3 * 2000; ++i)
        blocks.push_back(ScreenplayBlock{.documentId = script.id, .elementType = "action", .text = QStringLiteral("Rain."),
                                         .createdAt = Timestamp::now()});
    finish(ann->client->screenplay.saveBlocks(script.id, blocks, Timestamp::now(), std::nullopt));
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(bob->client->screenplay.deleteEpisode(*script.episodeId)));
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(bob->client->screenplay.deleteSeason(season.id)));
    EXPECT_TRUE(protocol::testing::failureOf<ServerCallForbidden>(bob->client->projects.deleteProject(project.id)));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM records WHERE parent_id = ?"), {script.id.toString()}), 3 * 2000);
}

} // namespace
} // namespace brevadine::server::testing
