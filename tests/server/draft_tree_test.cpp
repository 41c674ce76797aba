// tests/server/draft_tree_test.cpp: the draft's tree read, kept encoded between calls, answers
// what the draft holds after every kind of change: the same chapters and scenes as the book's
// own read builds from the rows.
#include "common/json_text.h"
#include "server/manuscript/draft_tree_answers.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/storage/database.h"
#include "tests/server/query_plans.h"
#include "tests/server/server_fixture.h"

#include <algorithm>
#include <stdexcept>

namespace brevadine::server::testing {
namespace {

class DraftTree : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ann = registerAuthor(QStringLiteral("ann@example.com"));
        EndpointProjects &projects = ann->client->projects;
        const Project project =
            finish(projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Harbour")}));
        projectId = project.id;
        const Book book = finish(projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        bookId = book.id;
        draftId = book.drafts->front().id;
        for (const char *title : {"Ebb", "Flood", "Slack"}) {
            const Chapter chapter = finish(projects.createChapter(NewChapterRequest{.draftId = draftId, .title = QString::fromLatin1(title)}));
            chapters.push_back(chapter.id);
            scenes.push_back(chapter.scenes->front().id);
            scenes.push_back(finish(projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Second")}))->id);
        }
    }

    // The tree as the book's read builds it, from the rows, beside the draft's own read.
    void expectTheDraftAsStored(const char *after)
    {
        const RecordList<Chapter> read = finish(ann->client->projects.getChaptersAndScenesForDraft(draftId));
        std::optional<RecordList<Chapter>> built;
        for (const Book &book : finish(ann->client->projects.getBooksForProject(projectId)))
            for (const Draft &draft : book.drafts.value_or(RecordList<Draft>()))
                if (draft.id == draftId)
                    built = draft.chapters.value_or(RecordList<Chapter>());
        ASSERT_TRUE(built) << after;
        EXPECT_EQ(common::writeJson(Codec<RecordList<Chapter>>::write(read)), common::writeJson(Codec<RecordList<Chapter>>::write(*built)))
            << after;
        // The answer kept across the changes, byte for byte as one made from nothing.
        RecordStore &records = server->records();
        EXPECT_EQ(kept.chaptersOf(records, projectId, draftId), DraftTreeAnswers().chaptersOf(records, projectId, draftId))
            << after;
    }

    // A scene moved to another chapter and placed last there, in a transaction of its own.
    void moveScene(RecordStore &records, const Uuid &sceneId, const Uuid &chapterId, int sortOrder)
    {
        Scene scene = *records.find<Scene>(sceneId);
        const RecordPlace chapterPlace = *records.placeOf(chapterId);
        scene.chapterId = chapterId;
        scene.sortOrder = sortOrder;
        storeScene(records, scene, chapterPlace);
    }

    // A chapter stored below a draft in a new place, in a transaction of its own: its row's
    // sort order or parent changes, which no call of the protocol does to a chapter.
    void placeChapter(const Uuid &chapterId, const Uuid &intoDraftId, int sortOrder)
    {
        RecordStore &records = server->records();
        server->database().transaction([&] {
            Chapter chapter = *records.find<Chapter>(chapterId);
            chapter.draftId = intoDraftId;
            chapter.sortOrder = sortOrder;
            storeChapter(records, chapter, *records.placeOf(intoDraftId));
        });
    }

    void renameSceneInStore(const Uuid &sceneId, const QString &name)
    {
        RecordStore &records = server->records();
        Scene scene = *records.find<Scene>(sceneId);
        scene.title = name;
        storeScene(records, scene, *records.placeOf(scene.chapterId));
    }

    DraftTreeAnswers kept;

    std::unique_ptr<SignedInAuthor> ann;
    Uuid projectId;
    Uuid bookId;
    Uuid draftId;
    std::vector<Uuid> chapters;
    std::vector<Uuid> scenes;   // two per chapter
};

TEST_F(DraftTree, AnswersEveryChangeOfTheDraft)
{
    EndpointProjects &projects = ann->client->projects;
    struct Change
    {
        const char *name;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"a scene's save, which recounts its chapter",
         [&] { finish(projects.saveSceneContent(scenes[2], QStringLiteral(R"([{"insert":"Low water.\n"}])"), 2, 2, 10)); }},
        {"a renamed scene", [&] { finish(projects.renameScene(scenes[5], QStringLiteral("Turning"))); }},
        {"a renamed chapter", [&] { finish(projects.renameChapter(chapters[0], QStringLiteral("Neap"))); }},
        {"scenes reordered", [&] { finish(projects.reorderScene(scenes[1], true)); }},
        {"a scene deleted", [&] { finish(projects.deleteScene(scenes[3])); }},
        {"a chapter added", [&] { finish(projects.createChapter(NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Spring")})); }},
        {"a chapter deleted", [&] { finish(projects.deleteChapter(chapters[1])); }},
        {"chapters imported", [&] {
             Chapter imported{.title = QStringLiteral("Imported")};
             imported.scenes = RecordList<Scene>{Scene{.title = QStringLiteral("Found")}};
             finish(projects.importChapters(draftId, {imported}));
         }},
        {"a chapter placed first", [&] { placeChapter(chapters[2], draftId, -1); }},
        {"a chapter of another draft moved in", [&] {
             const Draft other = finish(projects.createDraft(NewDraftRequest{.name = QStringLiteral("Other"), .bookId = bookId}));
             const Chapter its = finish(projects.createChapter(NewChapterRequest{.draftId = other.id, .title = QStringLiteral("Its")}));
             placeChapter(its.id, draftId, 5);
         }},
        {"a chapter moved out to another draft", [&] {
             const Draft other = finish(projects.createDraft(NewDraftRequest{.name = QStringLiteral("Away"), .bookId = bookId}));
             placeChapter(chapters[0], other.id, 0);
         }},
        // Written beside the calls, as another server on the same database would: a scene moves
        // to another chapter, which neither chapter's own row shows.
        {"a scene moved by another writer",
         [&] { server->database().transaction([&] { moveScene(server->records(), scenes[4], chapters[0], 9); }); }},
        // Another server on the same database: its writes are none of this server's steps, also
        // once this server has written after them.
        {"a scene moved by another server, then one renamed here",
         [&] {
             RecordStore elsewhere(server->database());
             server->database().transaction([&] { moveScene(elsewhere, scenes[0], chapters[2], 10); });
             server->database().transaction([&] { renameSceneInStore(scenes[5], QStringLiteral("Here")); });
         }},
        {"a rename rolled back",
         [&] {
             EXPECT_THROW(server->database().transaction([&] {
                 renameSceneInStore(scenes[1], QStringLiteral("Never"));
                 throw std::runtime_error("undone");
             }),
                          std::runtime_error);
         }},
        {"two calls in one commit",
         [&] {
             server->database().group([&] {
                 server->database().transaction([&] { renameSceneInStore(scenes[1], QStringLiteral("First")); });
                 server->database().transaction([&] { renameSceneInStore(scenes[5], QStringLiteral("Second")); });
             });
         }},
        {"a call undone in a commit with another",
         [&] {
             server->database().group([&] {
                 EXPECT_THROW(server->database().transaction([&] {
                     moveScene(server->records(), scenes[1], chapters[2], 11);
                     throw std::runtime_error("undone");
                 }),
                              std::runtime_error);
                 server->database().transaction([&] { renameSceneInStore(scenes[5], QStringLiteral("Third")); });
             });
         }},
    };
    expectTheDraftAsStored("nothing yet");
    for (const Change &change : changes) {
        change.make();
        expectTheDraftAsStored(change.name);
    }
}

// The server's kept answer, read by one device, after each change another device of the author
// makes: the next read shows it, as the rows hold it.
TEST_F(DraftTree, AnotherDevicesChangeIsInTheNextRead)
{
    const std::unique_ptr<SignedInAuthor> laptop = logIn(ann->email);
    EndpointProjects &theirs = laptop->client->projects;
    const auto sceneIn = [&](const RecordList<Chapter> &read, const Uuid &sceneId) -> std::optional<Scene> {
        for (const Chapter &chapter : read)
            for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>()))
                if (scene.id == sceneId)
                    return scene;
        return std::nullopt;
    };
    const auto sceneIds = [](const Chapter &chapter) {
        std::vector<Uuid> ids;
        for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>()))
            ids.push_back(scene.id);
        return ids;
    };
    struct Change
    {
        const char *name;
        std::function<void()> make;
        std::function<void(const RecordList<Chapter> &)> seen;
    };
    const std::vector<Change> changes{
        {"a renamed scene", [&] { finish(theirs.renameScene(scenes[0], QStringLiteral("Renamed"))); },
         [&](const RecordList<Chapter> &read) {
             ASSERT_TRUE(sceneIn(read, scenes[0]));
             EXPECT_EQ(sceneIn(read, scenes[0])->title, u"Renamed");
         }},
        {"a scene moved up", [&] { finish(theirs.reorderScene(scenes[1], true)); },
         [&](const RecordList<Chapter> &read) {
             ASSERT_FALSE(read.empty());
             EXPECT_EQ(sceneIds(read[0]), (std::vector<Uuid>{scenes[1], scenes[0]}));
         }},
        {"a saved scene", [&] { finish(theirs.saveSceneContent(scenes[2], QStringLiteral(R"([{"insert":"Low water here.\n"}])"), 3, 3, 15)); },
         [&](const RecordList<Chapter> &read) {
             ASSERT_TRUE(sceneIn(read, scenes[2]));
             EXPECT_EQ(sceneIn(read, scenes[2])->wordCount, 3);
             ASSERT_GE(read.size(), 2u);
             EXPECT_EQ(read[1].wordCount, 3);
         }},
        {"a deleted scene", [&] { finish(theirs.deleteScene(scenes[3])); },
         [&](const RecordList<Chapter> &read) {
             EXPECT_FALSE(sceneIn(read, scenes[3]));
             ASSERT_GE(read.size(), 2u);
             EXPECT_EQ(sceneIds(read[1]), std::vector<Uuid>{scenes[2]});
         }},
        {"a renamed chapter", [&] { finish(theirs.renameChapter(chapters[2], QStringLiteral("Still"))); },
         [&](const RecordList<Chapter> &read) {
             ASSERT_EQ(read.size(), 3u);
             EXPECT_EQ(read[2].title, u"Still");
         }},
        {"a deleted chapter", [&] { finish(theirs.deleteChapter(chapters[1])); },
         [&](const RecordList<Chapter> &read) {
             ASSERT_EQ(read.size(), 2u);
             EXPECT_EQ(read[1].id, chapters[2]);
         }},
    };
    (void)finish(ann->client->projects.getChaptersAndScenesForDraft(draftId));   // kept from here
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        change.seen(finish(ann->client->projects.getChaptersAndScenesForDraft(draftId)));
        expectTheDraftAsStored(change.name);
    }
}

// Many sessions read one long draft between each other's saves: after a save the kept answer
// reads the chapter it touched, not the draft's scenes.
TEST_F(DraftTree, AReadAfterASaveReadsTheTouchedChapterAlone)
{
    RecordStore &records = server->records();
    (void)kept.chaptersOf(records, projectId, draftId);
    finish(ann->client->projects.saveSceneContent(scenes[2], QStringLiteral(R"([{"insert":"Low water.\n"}])"), 2, 2, 10));
    QByteArray answer;
    std::set<QString> statements;
    {
        StatementLog log(server->database());
        answer = kept.chaptersOf(records, projectId, draftId);
        statements = log.seen();
    }
    EXPECT_EQ(answer, DraftTreeAnswers().chaptersOf(records, projectId, draftId));
    // Neither the draft's scenes nor its list of chapter ids: the save moved no chapter.
    for (const QString &sql : statements) {
        EXPECT_FALSE(sql.contains(QStringLiteral("parent_id IN"))) << qPrintable(sql);
        EXPECT_FALSE(sql.startsWith(QStringLiteral("SELECT id FROM records"))) << qPrintable(sql);
    }
    EXPECT_TRUE(std::ranges::any_of(statements, [](const QString &sql) { return sql.contains(QStringLiteral("SELECT id, body, body_chunks FROM records")); }))
        << "the touched chapter's scenes were not read";
}

// Sessions of one author save into the draft and read its tree at once, the reads on the reader
// threads beside the writes: each reads its own last save in the kept answer, and afterwards the
// draft reads as stored, its chapters counting the words of their scenes.
QCoro::Task<> saveAndRead(SignedInAuthor &author, Uuid draftId, Uuid sceneId, int rounds)
{
    for (int round = 1; round <= rounds; ++round) {
        const QString content = QStringLiteral(R"([{"insert":"Tide %1.\n"}])").arg(round);
        co_await author.client->projects.saveSceneContent(sceneId, content, round, 1, 6);
        const RecordList<Chapter> read = co_await author.client->projects.getChaptersAndScenesForDraft(draftId);
        std::optional<int> words;
        for (const Chapter &chapter : read)
            for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>()))
                if (scene.id == sceneId)
                    words = scene.wordCount;
        EXPECT_EQ(words, round) << "the session's own save is not in the tree it read";
    }
}

TEST_F(DraftTree, SessionsSavingWhileOthersReadEachReadTheirOwnSaves)
{
    constexpr int kRounds = 12;
    std::vector<std::unique_ptr<SignedInAuthor>> sessions;
    std::vector<std::shared_ptr<protocol::testing::Outcome<void>>> running;
    for (const Uuid &scene : scenes) {
        sessions.push_back(logIn(ann->email));
        running.push_back(protocol::testing::start(saveAndRead(*sessions.back(), draftId, scene, kRounds)));
    }
    ASSERT_TRUE(spinUntil([&] { return std::ranges::all_of(running, [](const auto &outcome) { return outcome->done; }); },
                          std::chrono::minutes(2)));
    for (const auto &outcome : running)
        EXPECT_NO_THROW(outcome->get());
    expectTheDraftAsStored("the sessions' saves");
    for (const Chapter &chapter : finish(ann->client->projects.getChaptersAndScenesForDraft(draftId))) {
        int words = 0;
        for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>()))
            words += scene.wordCount;
        EXPECT_EQ(chapter.wordCount, words) << qPrintable(chapter.title);
    }
}

} // namespace
} // namespace brevadine::server::testing
