// tests/app/manuscript_replay_test.cpp: manuscript writes made offline reach the local server
// when the connection returns: under the server's ids, in order, once each.
#include "app/local/operation_replay.h"
#include "app/local/recovery_copies.h"
#include "app/state/deleted_scene_copies.h"
#include "app/state/deleted_scene_rescue.h"
#include "app/state/live_reload.h"
#include "app/state/project_actions.h"
#include "app/state/scene_bases.h"
#include "tests/app/device_fixture.h"
#include "tests/support/case_row_printer.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using testing_support::PrintTo;

// The id of a node found in a tree that may be gone after the statement.
template<typename T>
Uuid idOf(const T *node)
{
    return node ? node->id : Uuid();
}

const QString kText = QStringLiteral(R"([{"insert":"It was a cold morning.\n"}])");

class ManuscriptReplay : public DeviceFixture {};

TEST_F(ManuscriptReplay, OfflineChapterAndSceneArriveUnderServerIds)
{
    setOnline(false);
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Offline Chapter")}));
    const Uuid chapterTemp = idOf(chapterTitled(cachedTree(), QStringLiteral("Offline Chapter")));
    const std::optional<Scene> scene =
        finish(ProjectActions::createScene(*container, NewSceneRequest{.chapterId = chapterTemp, .name = QStringLiteral("Draft scene")}));
    ASSERT_TRUE(scene);
    finish(ProjectActions::renameScene(*container, scene->id, QStringLiteral("Arrival")));
    finish(ProjectActions::saveSceneContent(*container, scene->id, kText, 5, 5, 22));

    EXPECT_EQ(queue().count(), 5u);   // the chapter, its first scene, the new scene, its rename, its words
    EXPECT_EQ(idOf(sceneTitled(cachedTree(), QStringLiteral("Arrival"))), scene->id);   // visible at once
    EXPECT_EQ(serverTree()->books->front().drafts->front().chapters->size(), 1u);      // nothing sent yet

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_TRUE(queue().pending.empty());
    EXPECT_TRUE(writeQueue().queue().load().empty());

    const Project onServer = *serverTree();
    const Chapter *chapter = chapterTitled(onServer, QStringLiteral("Offline Chapter"));
    const Scene *arrived = sceneTitled(onServer, QStringLiteral("Arrival"));
    ASSERT_TRUE(chapter && arrived);
    EXPECT_NE(chapter->id, chapterTemp);
    EXPECT_NE(arrived->id, scene->id);
    EXPECT_EQ(arrived->chapterId, chapter->id);
    EXPECT_EQ(finish(author->client->projects.getSceneContent(arrived->id)), kText);

    for (const Uuid &temporary : {chapterTemp, scene->id})
        EXPECT_EQ(cacheFilesHolding(temporary.toString()), QStringList()) << temporary.toString().toStdString();
    EXPECT_EQ(store->get(CK::sceneContent(arrived->id)), kText);   // the text moved to the server's key
    EXPECT_FALSE(store->get(CK::queueProgress(author->profile.authUserId)));
}

// Online a new chapter starts with one empty scene; offline it must too, and the words written in
// that scene before the connection returns land in the server's one scene, not beside a second.
TEST_F(ManuscriptReplay, AnOfflineChapterHasTheFirstSceneItHasOnTheServer)
{
    setOnline(false);
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Low Water")}));
    const Project tree = cachedTree();
    const Chapter *offline = chapterTitled(tree, QStringLiteral("Low Water"));
    ASSERT_TRUE(offline && offline->scenes);
    ASSERT_EQ(offline->scenes->size(), 1u);
    const Scene first = offline->scenes->front();
    EXPECT_EQ(first.title, u"Scene 1");
    finish(ProjectActions::saveSceneContent(*container, first.id, kText, 5, 5, 22));

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    const Project onServer = *serverTree();
    const Chapter *chapter = chapterTitled(onServer, QStringLiteral("Low Water"));
    ASSERT_TRUE(chapter && chapter->scenes);
    ASSERT_EQ(chapter->scenes->size(), 1u);
    EXPECT_EQ(chapter->scenes->front().title, u"Scene 1");
    EXPECT_EQ(finish(author->client->projects.getSceneContent(chapter->scenes->front().id)), kText);
}

// Online a new book comes with its active first draft, and a book an import fills comes with none;
// offline each must look as it will on the server, and the replay must make no draft beside them.
struct OfflineBookCase
{
    const char *name;
    std::optional<bool> skipInitialDraft;
    std::vector<QString> drafts;
};

class OfflineBook : public DeviceFixture, public ::testing::WithParamInterface<OfflineBookCase> {};

TEST_P(OfflineBook, HasTheDraftsItHasOnTheServer)
{
    const Project tree = cachedTree();
    setOnline(false);
    const NewBookRequest request{.project = tree, .title = QStringLiteral("Tide Tables"), .skipInitialDraft = GetParam().skipInitialDraft};
    const Book made = finish(ProjectActions::createBook(*container, request, tree.id));
    const auto draftNames = [](const Book &book) {
        std::vector<QString> names;
        for (const Draft &draft : book.drafts.value_or(RecordList<Draft>{}))
            names.push_back(draft.name + (draft.isActive ? u" (active)"_s : QString()));
        return names;
    };
    EXPECT_EQ(draftNames(made), GetParam().drafts);
    const Project offline = cachedTree();
    const auto cached = std::ranges::find(*offline.books, made.id, &Book::id);
    ASSERT_NE(cached, offline.books->end());
    EXPECT_EQ(draftNames(*cached), GetParam().drafts);

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    const Project onServer = *serverTree();
    const auto arrived = std::ranges::find(*onServer.books, QStringLiteral("Tide Tables"), &Book::title);
    ASSERT_NE(arrived, onServer.books->end());
    EXPECT_EQ(draftNames(*arrived), GetParam().drafts);
}

INSTANTIATE_TEST_SUITE_P(Requests, OfflineBook,
                         ::testing::Values(OfflineBookCase{"from_the_dialog", std::nullopt, {u"First Draft (active)"_s}},
                                           OfflineBookCase{"for_an_import", true, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ManuscriptReplay, EntriesQueuedDuringAReplayAreReplayedByIt)
{
    setOnline(false);
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("First")}));
    setOnline(true);
    // Queued after the replay loaded its list, before it ended.
    writeQueue().queue().enqueue(OperationEntry{writeQueue().queue().newEntryId(QStringLiteral("create_chapter")), OpType::createChapter,
                                                Json{{"tempId", Uuid::random().toString().toStdString()},
                                                     {"draftId", draftId.toString().toStdString()}, {"title", "Second"}},
                                                0});
    ASSERT_TRUE(replayEnded());
    EXPECT_TRUE(queue().pending.empty());
    EXPECT_TRUE(writeQueue().queue().load().empty());
    EXPECT_TRUE(chapterTitled(*serverTree(), QStringLiteral("First")));
    EXPECT_TRUE(chapterTitled(*serverTree(), QStringLiteral("Second")));
}

TEST_F(ManuscriptReplay, AFlushWhileOneRunsSendsNothingTwice)
{
    setOnline(false);
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Once")}));
    setOnline(true);   // starts a replay
    finish(writeQueue().flush());
    ASSERT_TRUE(replayEnded());
    int copies = 0;
    const auto tree = serverTree();   // kept: the loop reads into it
    for (const Chapter &chapter : *tree->books->front().drafts->front().chapters)
        copies += chapter.title == u"Once";
    EXPECT_EQ(copies, 1);
}

// Another account signing in on this device finds none of the first author's queued writes,
// and they wait in the first author's own file until that author signs in again.
TEST_F(ManuscriptReplay, QueuedWritesAreTheSignedInUsersOwn)
{
    setOnline(false);
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Mine"), .skipInitialScene = true}));
    ASSERT_EQ(queue().count(), 1u);
    EXPECT_TRUE(store->get(CK::opQueue(author->profile.authUserId)));

    ProviderContainer other;   // the same device, another account
    other.overrideWithValue(cacheStoreProvider, store);
    other.overrideWithValue(writeQueueOwnerProvider, Uuid::random());
    other.overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
    EXPECT_EQ(writeQueueProvider.notifier(other).state().count(), 0u);
    finish(writeQueueProvider.notifier(other).flush());
    EXPECT_TRUE(store->get(CK::opQueue(author->profile.authUserId)));

    setOnline(false);
    startApp();   // the first author again
    EXPECT_EQ(queue().count(), 1u);
}

TEST_F(ManuscriptReplay, AnUnreadableQueueFileIsSetAsideAndTheAuthorTold)
{
    store->put(CK::opQueue(author->profile.authUserId), QStringLiteral("[{\"id\": 3"));
    startApp();
    ASSERT_TRUE(queue().notice);
    EXPECT_TRUE(queue().notice->startsWith(QStringLiteral("Your offline changes could not be read."))) << queue().notice->toStdString();
    EXPECT_EQ(queue().count(), 0u);
    EXPECT_FALSE(store->get(CK::opQueue(author->profile.authUserId)));
}

// The server goes away after the first two entries were performed; the app is restarted.
TEST_F(ManuscriptReplay, AStoppedReplayResumesAtTheFailedEntryAfterARestart)
{
    setOnline(false);
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Kept"), .skipInitialScene = true}));
    const Uuid chapterTemp = idOf(chapterTitled(cachedTree(), QStringLiteral("Kept")));
    const Uuid sceneTemp =
        finish(ProjectActions::createScene(*container, NewSceneRequest{.chapterId = chapterTemp, .name = QStringLiteral("Old name")}))->id;
    finish(ProjectActions::renameScene(*container, sceneTemp, QStringLiteral("New name")));
    finish(ProjectActions::saveSceneContent(*container, sceneTemp, kText, 5, 5, 22));
    finish(ProjectActions::renameChapter(*container, chapterTemp, QStringLiteral("Kept and renamed")));
    const std::vector<OperationEntry> queued = writeQueue().queue().load();
    ASSERT_EQ(queued.size(), 5u);

    store->setBeforeRenameHook([&] {
        // The first create is on record: this write records the second one.
        if (server && writeQueue().storedProgress().idMap.size() == 1)
            stopServer();
    });
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    store->setBeforeRenameHook({});
    ASSERT_TRUE(queue().lastError);
    ASSERT_EQ(queue().count(), 3u);
    EXPECT_EQ(queue().pending.front().id, queued[2].id);
    EXPECT_EQ(writeQueue().storedProgress().idMap.size(), 2u);
    EXPECT_EQ(cacheFilesHolding(chapterTemp.toString()), QStringList());   // the cache already names the server's ids

    restartServer();
    startApp();   // the replay starts by itself: entries are queued and the flag is not offline
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_TRUE(writeQueue().queue().load().empty());

    const Project onServer = *serverTree();
    const Chapter *chapter = chapterTitled(onServer, QStringLiteral("Kept and renamed"));
    ASSERT_TRUE(chapter);
    EXPECT_FALSE(chapterTitled(onServer, QStringLiteral("Kept")));   // created once, not again
    const Scene *scene = sceneTitled(onServer, QStringLiteral("New name"));
    ASSERT_TRUE(scene);
    EXPECT_EQ(finish(author->client->projects.getSceneContent(scene->id)), kText);
    EXPECT_EQ(cacheFilesHolding(sceneTemp.toString()), QStringList());
}

// The app died after the server took the create and its progress was written, before the
// queue file was trimmed: the next start must neither send it again nor lose what follows.
TEST_F(ManuscriptReplay, APerformedEntryLeftInTheFileAfterACrashIsNotSentAgain)
{
    setOnline(false);
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Made"), .skipInitialScene = true}));
    const Uuid chapterTemp = idOf(chapterTitled(cachedTree(), QStringLiteral("Made")));
    finish(ProjectActions::renameChapter(*container, chapterTemp, QStringLiteral("Made and renamed")));
    const std::vector<OperationEntry> queued = writeQueue().queue().load();
    ASSERT_EQ(queued.size(), 2u);
    const Chapter made = finish(author->client->projects.createChapter(NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Made")}));
    store->put(CK::queueProgress(author->profile.authUserId), QString::fromStdString(common::writeJson(
        Json{{"idMap", Json::array({Json::array({chapterTemp.toString().toStdString(), made.id.toString().toStdString()})})},
             {"doneThrough", queued[0].id.toStdString()}})));

    startApp();
    EXPECT_EQ(queue().count(), 1u);   // what is left to send, not what the file still holds
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    const Project onServer = *serverTree();
    EXPECT_FALSE(chapterTitled(onServer, QStringLiteral("Made")));
    EXPECT_EQ(idOf(chapterTitled(onServer, QStringLiteral("Made and renamed"))), made.id);
    EXPECT_TRUE(writeQueue().queue().load().empty());
}

// The scene was deleted on another device, or this delete reached the server before the app
// stopped: replayed, the server no longer knows it. The delete is done and the queue goes on.
TEST_F(ManuscriptReplay, ADeleteOfAnItemTheServerNoLongerHasLetsTheQueueGoOn)
{
    const Chapter chapter = serverTree()->books->front().drafts->front().chapters->front();
    const Uuid sceneId = chapter.scenes->front().id;
    finish(author->client->projects.deleteScene(sceneId));
    setOnline(false);
    finish(ProjectActions::deleteScene(*container, sceneId, QStringLiteral("Gone")));
    finish(ProjectActions::renameChapter(*container, chapter.id, QStringLiteral("After the delete")));
    ASSERT_EQ(queue().count(), 2u);

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
    EXPECT_TRUE(writeQueue().queue().load().empty());
    EXPECT_EQ(idOf(chapterTitled(*serverTree(), QStringLiteral("After the delete"))), chapter.id);
    EXPECT_FALSE(sceneTitled(*serverTree(), chapter.scenes->front().title));
}

// Any other refusal of a delete still stops the replay, the delete and what follows kept.
TEST_F(ManuscriptReplay, ADeleteTheServerRefusesStillStopsTheReplay)
{
    const Chapter chapter = serverTree()->books->front().drafts->front().chapters->front();
    const auto stranger = registerAuthor(QStringLiteral("bob@example.org"));
    const Project theirs = finish(stranger->client->projects.createProject(
        NewProjectRequest{.authorProfile = stranger->profile, .name = QStringLiteral("Not Ada's")}));
    const Book book = finish(stranger->client->projects.createBook(NewBookRequest{.project = theirs, .title = QStringLiteral("Theirs")}));
    const Chapter other = finish(stranger->client->projects.createChapter(
        NewChapterRequest{.draftId = book.drafts->front().id, .title = QStringLiteral("Theirs"), .skipInitialScene = true}));
    const Uuid othersScene = finish(stranger->client->projects.createScene(NewSceneRequest{.chapterId = other.id, .name = QStringLiteral("Theirs")}))->id;
    setOnline(false);
    finish(ProjectActions::renameChapter(*container, chapter.id, QStringLiteral("Before")));
    finish(writeQueue().enqueue(OperationEntry{writeQueue().queue().newEntryId(QStringLiteral("delete_scene")), OpType::deleteScene,
                                               Json{{"id", othersScene.toString().toStdString()}}, 0}));
    finish(ProjectActions::renameChapter(*container, chapter.id, QStringLiteral("After")));

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    ASSERT_TRUE(queue().lastError);
    EXPECT_EQ(queue().count(), 2u);
    EXPECT_EQ(queue().pending.front().type, OpType::deleteScene);
    EXPECT_TRUE(chapterTitled(*serverTree(), QStringLiteral("Before")));
}

// Renames of different items go together; one on the same item waits for the one before it.
// Stopped by a refusal, the replay keeps the refused entry and all after it, those that were on
// their way beside it included: sent again, they land the same.
TEST_F(ManuscriptReplay, RenamesOfDifferentItemsGoTogetherAndAStopKeepsThoseBesideTheRefusedOne)
{
    const Chapter chapter = serverTree()->books->front().drafts->front().chapters->front();
    const Uuid first = chapter.scenes->front().id;
    const Uuid second = finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Second")}))->id;
    const auto stranger = registerAuthor(QStringLiteral("bob@example.org"));
    const Project theirs = finish(stranger->client->projects.createProject(
        NewProjectRequest{.authorProfile = stranger->profile, .name = QStringLiteral("Not Ada's")}));
    const Book book = finish(stranger->client->projects.createBook(NewBookRequest{.project = theirs, .title = QStringLiteral("Theirs")}));
    const Chapter theirChapter = server::testing::addFirstChapter(*stranger->client, book.drafts->front().id);
    const Uuid othersScene = theirChapter.scenes->front().id;
    startApp();
    setOnline(false);
    finish(ProjectActions::renameScene(*container, first, QStringLiteral("A1")));
    const QString refused = writeQueue().queue().newEntryId(QStringLiteral("rename_scene"));
    finish(writeQueue().enqueue(OperationEntry{refused, OpType::renameScene,
                                               Json{{"id", othersScene.toString().toStdString()}, {"name", "Mine now"}}, 0}));
    finish(ProjectActions::renameScene(*container, second, QStringLiteral("B1")));
    finish(ProjectActions::renameScene(*container, first, QStringLiteral("A2")));
    ASSERT_EQ(queue().count(), 4u);

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    ASSERT_TRUE(queue().lastError);
    ASSERT_EQ(queue().count(), 3u);
    EXPECT_EQ(queue().pending.front().id, refused);
    // B1 was on its way beside the refused rename, A2 went once A1 had landed: both were sent.
    EXPECT_EQ(idOf(sceneTitled(*serverTree(), QStringLiteral("A2"))), first);
    EXPECT_EQ(idOf(sceneTitled(*serverTree(), QStringLiteral("B1"))), second);

    writeQueue().queue().remove(refused);
    finish(writeQueue().flush());
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_TRUE(writeQueue().queue().load().empty());
    EXPECT_EQ(idOf(sceneTitled(*serverTree(), QStringLiteral("A2"))), first);
    EXPECT_EQ(idOf(sceneTitled(*serverTree(), QStringLiteral("B1"))), second);
    EXPECT_EQ(finish(stranger->client->projects.getChaptersAndScenesForDraft(book.drafts->front().id)).front().scenes->front().title,
              theirChapter.scenes->front().title);
}

// What the replay told the workspace of the scene, to stay until the author closes it.
QStringList toldOf(ProviderContainer &container, const Uuid &sceneId)
{
    QStringList texts;
    for (const LiveReloadEvent &told : liveReloadProvider.notifier(container).toldOfScenes())
        if (told.sceneId == sceneId)
            texts << told.text;
    return texts;
}

// Another device deleted the scene, or its whole chapter, while this one queued words for it:
// the words go into a new scene named after it, in the chapter when it is still there, else in a
// chapter of their own in the draft; the author is told, and the save of another scene queued
// behind them reaches the server.
struct DeletedCase
{
    const char *name;
    bool chapterToo;
    QString shelf;   // the chapter that holds the words afterwards
};

class DeletedElsewhere : public ManuscriptReplay, public ::testing::WithParamInterface<DeletedCase> {};

TEST_P(DeletedElsewhere, AQueuedSaveOfTheSceneGoesIntoANewSceneAndTheQueueGoesOn)
{
    const Chapter chapter = serverTree()->books->front().drafts->front().chapters->front();
    const Uuid gone = chapter.scenes->front().id;
    const Chapter other = finish(author->client->projects.createChapter(
        NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Other"), .skipInitialScene = true}));
    const Uuid kept = finish(author->client->projects.createScene(NewSceneRequest{.chapterId = other.id, .name = QStringLiteral("Kept")}))->id;
    startApp();
    const QString later = QStringLiteral(R"([{"insert":"Later.\n"}])");
    setOnline(false);
    finish(ProjectActions::saveSceneContent(*container, gone, kText, 5, 5, 22));
    finish(ProjectActions::saveSceneContent(*container, kept, later, 1, 1, 6));
    if (GetParam().chapterToo)
        finish(author->client->projects.deleteChapter(chapter.id));
    else
        finish(author->client->projects.deleteScene(gone));

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
    EXPECT_TRUE(writeQueue().queue().load().empty());
    EXPECT_EQ(finish(author->client->projects.getSceneContent(kept)), later);
    const Project onServer = *serverTree();
    const Scene *rescued = sceneTitled(onServer, QStringLiteral("Scene 1 (recovered)"));
    ASSERT_TRUE(rescued);
    EXPECT_EQ(finish(author->client->projects.getSceneContent(rescued->id)), kText);
    const Chapter *shelf = chapterTitled(onServer, GetParam().shelf);
    ASSERT_TRUE(shelf);
    EXPECT_EQ(rescued->chapterId, shelf->id);
    EXPECT_EQ(toldOf(*container, gone), QStringList{QStringLiteral("“Scene 1” was deleted on another device. Your words in it are kept in the "
                                                       "new scene “Scene 1 (recovered)” in “%1”.").arg(GetParam().shelf)});
}

INSTANTIATE_TEST_SUITE_P(Deleted, DeletedElsewhere, ::testing::Values(
    DeletedCase{"TheScene", false, QStringLiteral("Chapter 1")},
    DeletedCase{"ItsChapterToo", true, QStringLiteral("Recovered scenes")}),
    [](const auto &info) { return std::string(info.param.name); });

// This device deleted the scene (or its chapter, draft or book) offline, and words typed into it
// after the delete (the tab kept them open, and saved them as the application quit) were queued
// behind it: the replay's delete comes first and the save meets no scene. The words still go into
// a new scene, and the author is told what really happened: their own delete, not another
// device's. A delete made on another device meanwhile is told as before.
enum class DeletedBy { anotherDevice, thisDeviceOffline };
enum class Gone { scene, chapter, draft, book };   // what the delete named

struct OwnDeleteCase
{
    const char *name;
    DeletedBy by;
    Gone gone;
    bool restarted;   // the application quit and started again before the connection came back
    QString told;
};

class OwnDeleteReplay : public ManuscriptReplay
{
protected:
    // Deletes what the row names, here offline or on another device, and returns its id.
    Uuid deleteWhatGoes(const OwnDeleteCase &row, const Book &book, const Chapter &chapter)
    {
        const Uuid sceneId = chapter.scenes->front().id;
        const bool here = row.by == DeletedBy::thisDeviceOffline;
        auto &projects = author->client->projects;
        switch (row.gone) {
        case Gone::scene:
            here ? finish(ProjectActions::deleteScene(*container, sceneId, chapter.scenes->front().title)) : finish(projects.deleteScene(sceneId));
            return sceneId;
        case Gone::chapter:
            here ? finish(ProjectActions::deleteChapter(*container, chapter.id, chapter.title)) : finish(projects.deleteChapter(chapter.id));
            return chapter.id;
        case Gone::draft:
            here ? finish(ProjectActions::deleteDraft(*container, draftId, u"Draft 1"_s)) : finish(projects.deleteDraft(draftId));
            return draftId;
        case Gone::book: {
            const Project tree = cachedTree();
            here ? finish(ProjectActions::deleteBook(*container, book.id, book.title, tree.name, tree.id)) : finish(projects.deleteBook(book.id));
            return book.id;
        }
        }
        return {};
    }
};

class QueuedWordsOfADeletedScene : public OwnDeleteReplay, public ::testing::WithParamInterface<OwnDeleteCase> {};

TEST_P(QueuedWordsOfADeletedScene, GoIntoANewSceneAndTheNoticeSaysWhoDeletedIt)
{
    const OwnDeleteCase &row = GetParam();
    const Project before = *serverTree();
    const Book book = before.books->front();
    const Chapter chapter = book.drafts->front().chapters->front();
    const Uuid gone = chapter.scenes->front().id;
    // Somewhere the server still has for the words once their draft or book went.
    if (row.gone == Gone::draft)
        finish(author->client->projects.createDraft(NewDraftRequest{.name = u"Draft 2"_s, .bookId = book.id}));
    if (row.gone == Gone::book)
        finish(author->client->projects.createBook(NewBookRequest{.project = before, .title = u"Two"_s}));
    startApp();
    const QString typedAfter = QStringLiteral(R"([{"insert":"It was a cold morning. The ice held.\n"}])");
    setOnline(false);
    finish(ProjectActions::saveSceneContent(*container, gone, kText, 5, 5, 22));
    deleteWhatGoes(row, book, chapter);
    finish(futureOf(*container, initialLoadProvider));   // the tree shows the delete before the author types on
    finish(ProjectActions::saveSceneContent(*container, gone, typedAfter, 8, 3, 36));
    if (row.restarted)
        startApp();

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
    EXPECT_TRUE(writeQueue().queue().load().empty());
    const Project onServer = *serverTree();   // kept: the scenes found point into it
    EXPECT_FALSE(std::ranges::any_of(scenesOf(onServer), [&](const Scene &scene) { return scene.id == gone; }));
    const Scene *rescued = sceneTitled(onServer, QStringLiteral("Scene 1 (recovered)"));
    QStringList titles;
    for (const Scene &scene : scenesOf(onServer))
        titles << scene.title;
    ASSERT_TRUE(rescued) << "the words typed after the delete are in no scene: " << titles.join(u", "_s).toStdString();
    EXPECT_EQ(finish(author->client->projects.getSceneContent(rescued->id)), typedAfter);
    EXPECT_EQ(toldOf(*container, gone), QStringList{row.told});
}

const QString kKeptInChapter = u"Your words in it are kept in the new scene “Scene 1 (recovered)” in “Chapter 1”."_s;
const QString kKeptOnTheirOwn = u"Your words in it are kept in the new scene “Scene 1 (recovered)” in “Recovered scenes”."_s;
const QString kDeletedElsewhere = u"“Scene 1” was deleted on another device. "_s;
const QString kDeletedHere = u"You deleted “Scene 1” on this device while offline. "_s;

INSTANTIATE_TEST_SUITE_P(Deleted, QueuedWordsOfADeletedScene, ::testing::Values(
    OwnDeleteCase{"ByAnotherDevice", DeletedBy::anotherDevice, Gone::scene, false, kDeletedElsewhere + kKeptInChapter},
    OwnDeleteCase{"WithItsChapterByAnotherDevice", DeletedBy::anotherDevice, Gone::chapter, true, kDeletedElsewhere + kKeptOnTheirOwn},
    OwnDeleteCase{"WithItsBookByAnotherDevice", DeletedBy::anotherDevice, Gone::book, false, kDeletedElsewhere + kKeptOnTheirOwn},
    OwnDeleteCase{"HereOffline", DeletedBy::thisDeviceOffline, Gone::scene, false, kDeletedHere + kKeptInChapter},
    OwnDeleteCase{"HereOfflineBeforeARestart", DeletedBy::thisDeviceOffline, Gone::scene, true, kDeletedHere + kKeptInChapter},
    OwnDeleteCase{"WithItsChapterHereOfflineBeforeARestart", DeletedBy::thisDeviceOffline, Gone::chapter, true, kDeletedHere + kKeptOnTheirOwn},
    OwnDeleteCase{"WithItsDraftHereOffline", DeletedBy::thisDeviceOffline, Gone::draft, false, kDeletedHere + kKeptOnTheirOwn},
    OwnDeleteCase{"WithItsDraftHereOfflineBeforeARestart", DeletedBy::thisDeviceOffline, Gone::draft, true, kDeletedHere + kKeptOnTheirOwn},
    OwnDeleteCase{"WithItsBookHereOffline", DeletedBy::thisDeviceOffline, Gone::book, false, kDeletedHere + kKeptOnTheirOwn},
    OwnDeleteCase{"WithItsBookHereOfflineBeforeARestart", DeletedBy::thisDeviceOffline, Gone::book, true, kDeletedHere + kKeptOnTheirOwn}),
    [](const auto &info) { return std::string(info.param.name); });

// A save queued by an older version names no book, only the scene's chapter and draft. Behind
// this device's own offline delete of the book it still replays, its words are kept, and the
// author is told it was their delete: also when the application starts with the server out of
// reach (the tree it reads holds the book no more), and when the replay stopped on another
// scene's question after sending the delete and the application started again before the author
// answered.
struct OlderSaveCase
{
    const char *name;
    bool serverAwayAtTheStart;
    bool stopsAfterTheDelete;
};

class AnOlderSaveBehindTheBooksDelete : public OwnDeleteReplay, public ::testing::WithParamInterface<OlderSaveCase>
{
protected:
    // The queued saves of the scene as an older version wrote them.
    void dropTheBookFromQueuedSaves(const Uuid &sceneId)
    {
        const QueuedEntries loaded = writeQueue().queue().load();
        std::vector<OperationEntry> entries(loaded.begin(), loaded.end());
        bool named = false;
        for (OperationEntry &entry : entries)
            if (entry.savesScene(sceneId.toString().toStdString()))
                named = entry.payload.erase("bookId") > 0 || named;
        ASSERT_TRUE(named) << "the save does not name its book";
        writeQueue().queue().save(entries);
    }
};

TEST_P(AnOlderSaveBehindTheBooksDelete, KeepsItsWordsAndIsToldAsTheAuthorsDelete)
{
    const Project before = *serverTree();
    const Book book = before.books->front();
    const Chapter chapter = book.drafts->front().chapters->front();
    const Uuid gone = chapter.scenes->front().id;
    finish(author->client->projects.createBook(NewBookRequest{.project = before, .title = u"Two"_s}));
    // A scene of the other book that the replay stops on, when the row asks for it.
    std::optional<Uuid> shared;
    if (GetParam().stopsAfterTheDelete) {
        const Project withTwo = *serverTree();
        const auto two = std::ranges::find(*withTwo.books, u"Two"_s, &Book::title);
        ASSERT_NE(two, withTwo.books->end());
        const Chapter elsewhere = finish(author->client->projects.createChapter(
            NewChapterRequest{.draftId = two->drafts->front().id, .title = u"Elsewhere"_s}));
        shared = finish(author->client->projects.createScene(NewSceneRequest{.chapterId = elsewhere.id, .name = u"Shared"_s}))->id;
    }
    startApp();
    if (shared) {
        finish(ProjectActions::saveSceneContent(*container, *shared, kText, 5, 5, 22));
        ASSERT_TRUE(finish(futureOf(*container, sceneLastUpdatedProvider(std::optional<Uuid>(*shared)))));
    }
    setOnline(false);
    finish(ProjectActions::saveSceneContent(*container, gone, kText, 5, 5, 22));
    deleteWhatGoes(OwnDeleteCase{"", DeletedBy::thisDeviceOffline, Gone::book, false, {}}, book, chapter);
    finish(futureOf(*container, initialLoadProvider));
    if (shared)
        finish(ProjectActions::saveSceneContent(*container, *shared, u"[{\"insert\":\"Mine.\\n\"}]"_s, 1, -4, 6));
    const QString typedAfter = QStringLiteral(R"([{"insert":"The ice held.\n"}])");
    finish(ProjectActions::saveSceneContent(*container, gone, typedAfter, 3, 3, 14));
    if (shared) {
        clock.advance(std::chrono::seconds(2));
        finish(logIn(author->email)->client->projects.saveSceneContent(*shared, u"[{\"insert\":\"Theirs.\\n\"}]"_s, 1, -4, 8));
    }
    dropTheBookFromQueuedSaves(gone);
    if (GetParam().serverAwayAtTheStart)
        stopServer();
    startApp();
    if (GetParam().serverAwayAtTheStart)
        restartServer();

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    if (shared) {
        ASSERT_TRUE(queue().pendingConflict) << "the replay did not stop on the other scene";
        startApp();   // before the author answered: the book's delete was sent in the run before
        ASSERT_TRUE(replayEnded());
        ASSERT_TRUE(queue().pendingConflict);
        finish(writeQueue().resolveConflict(true));
        ASSERT_TRUE(replayEnded());
    }
    EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
    EXPECT_TRUE(writeQueue().queue().load().empty());
    const Project onServer = *serverTree();   // kept: the scene found points into it
    const Scene *rescued = sceneTitled(onServer, QStringLiteral("Scene 1 (recovered)"));
    ASSERT_TRUE(rescued) << "the words of the older save are in no scene";
    EXPECT_EQ(finish(author->client->projects.getSceneContent(rescued->id)), typedAfter);
    EXPECT_EQ(toldOf(*container, gone), QStringList{kDeletedHere + kKeptOnTheirOwn});
}

INSTANTIATE_TEST_SUITE_P(Replays, AnOlderSaveBehindTheBooksDelete,
                         ::testing::Values(OlderSaveCase{"InOneGo", false, false},
                                           OlderSaveCase{"StartedWithTheServerAway", true, false},
                                           OlderSaveCase{"StoppedAfterTheDeleteAndRestarted", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The replay sent the delete, then stopped on another scene's conflict, and the application
// started again before the author answered: the delete is still known as this device's own when
// the words queued behind it meet no scene.
TEST_F(ManuscriptReplay, ADeleteSentBeforeAStopAndARestartIsStillTheAuthorsOwn)
{
    const Chapter chapter = serverTree()->books->front().drafts->front().chapters->front();
    const Uuid gone = chapter.scenes->front().id;
    const Uuid shared = finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = u"Shared"_s}))->id;
    startApp();
    finish(ProjectActions::saveSceneContent(*container, shared, kText, 5, 5, 22));
    const auto &stamp = sceneLastUpdatedProvider(std::optional<Uuid>(shared));
    ASSERT_TRUE(finish(futureOf(*container, stamp)));
    setOnline(false);
    finish(ProjectActions::deleteScene(*container, gone, chapter.scenes->front().title));
    finish(ProjectActions::saveSceneContent(*container, shared, u"[{\"insert\":\"Mine.\\n\"}]"_s, 1, -4, 6));
    finish(ProjectActions::saveSceneContent(*container, gone, kText, 5, 5, 22));   // typed on after the delete
    clock.advance(std::chrono::seconds(2));
    finish(logIn(author->email)->client->projects.saveSceneContent(shared, u"[{\"insert\":\"Theirs.\\n\"}]"_s, 1, -4, 8));

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    ASSERT_TRUE(queue().pendingConflict) << "the replay did not stop on the other scene";
    startApp();   // before the author answered
    ASSERT_TRUE(replayEnded());
    ASSERT_TRUE(queue().pendingConflict);
    finish(writeQueue().resolveConflict(true));
    ASSERT_TRUE(replayEnded());
    EXPECT_TRUE(writeQueue().queue().load().empty());
    EXPECT_EQ(toldOf(*container, gone), QStringList{u"You deleted “Scene 1” on this device while offline. "_s + kKeptInChapter});
}

// A run killed with words not saved in a scene the author had deleted offline, or whose book
// they had, left them in a recovery copy. Once the next run's replay has sent the delete, the
// copy is offered as the author's own delete, and restored its words go into a new scene told
// the same way. A copy written before copies knew their place names only the scene.
struct LeftCopyCase
{
    const char *name;
    Gone gone;
    bool placeKnown;
    QString offered;
    QString told;
};

class ACopyLeftInWhatWasDeletedHereOffline : public OwnDeleteReplay, public ::testing::WithParamInterface<LeftCopyCase> {};

TEST_P(ACopyLeftInWhatWasDeletedHereOffline, IsOfferedAsTheAuthorsOwnDelete)
{
    const LeftCopyCase &row = GetParam();
    const Project before = *serverTree();
    const Book book = before.books->front();
    const Chapter chapter = book.drafts->front().chapters->front();
    const Uuid gone = chapter.scenes->front().id;
    if (row.gone == Gone::book)
        finish(author->client->projects.createBook(NewBookRequest{.project = before, .title = u"Two"_s}));
    startApp();
    setOnline(false);
    deleteWhatGoes(OwnDeleteCase{"", DeletedBy::thisDeviceOffline, row.gone, false, {}}, book, chapter);
    const RecoveryPlace place = row.placeKnown ? RecoveryPlace{.title = u"Scene 1"_s, .chapterId = chapter.id, .draftId = draftId}
                                               : RecoveryPlace{};
    offerRecoveryCopy(*store, gone, kText, place);
    startApp();   // the run after the kill

    const Subscription copiesWatch = container->listen(deletedSceneCopiesProvider, [](const auto *, const DeletedSceneCopies &) {});
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    container->invalidate(initialLoadProvider);   // the tree read after a replay, as the window reads it
    ASSERT_TRUE(spinUntil([&] { return !container->read(deletedSceneCopiesProvider).copies.empty(); })) << "the words left were never offered";
    const DeletedSceneCopy copy = container->read(deletedSceneCopiesProvider).copies.front();
    EXPECT_EQ(deletedSceneCopyNotice(copy), row.offered);

    const RescuedWords rescued = finish(deletedSceneCopiesProvider.notifier(*container).restore(gone, 5, 22));
    EXPECT_EQ(rescued.notice, row.told);
    EXPECT_EQ(finish(author->client->projects.getSceneContent(rescued.scene.id)), kText);
}

const QString kOfferedAsDeletedHere = u"You deleted “Scene 1” on this device while offline; the words typed into it here were kept."_s;

INSTANTIATE_TEST_SUITE_P(Copies, ACopyLeftInWhatWasDeletedHereOffline, ::testing::Values(
    LeftCopyCase{"OfTheScene", Gone::scene, true, kOfferedAsDeletedHere, kDeletedHere + kKeptInChapter},
    LeftCopyCase{"OfASceneOfTheBook", Gone::book, true, kOfferedAsDeletedHere, kDeletedHere + kKeptOnTheirOwn},
    LeftCopyCase{"OfASceneOfTheBookNamingNoPlace", Gone::book, false,
                 u"You deleted a scene on this device while offline; the words typed into it here were kept."_s,
                 u"You deleted a scene on this device while offline. Your words in it are kept in the new scene "
                 u"“Recovered scene” in “Recovered scenes”."_s}),
    [](const auto &info) { return std::string(info.param.name); });

// The network is up but the server does not answer: the save is kept and queued, not lost.
TEST_F(ManuscriptReplay, ASaveTheServerNeverReceivedIsQueued)
{
    const Uuid sceneId = serverTree()->books->front().drafts->front().chapters->front().scenes->front().id;
    stopServer();
    finish(ProjectActions::saveSceneContent(*container, sceneId, kText, 5, 5, 22));
    EXPECT_EQ(store->get(CK::sceneContent(sceneId)), kText);
    ASSERT_EQ(queue().count(), 1u);

    restartServer();
    finish(writeQueue().flush());
    ASSERT_TRUE(replayEnded());
    EXPECT_EQ(queue().count(), 0u);
    EXPECT_EQ(finish(author->client->projects.getSceneContent(sceneId)), kText);
}

// Two clients on one scene: the one that was offline finds the server's copy newer.
struct ConflictCase
{
    const char *name;
    bool keepMine;
    QString expected;
    // Typed on while the question waits, online: queued behind the waiting save, sent last.
    std::optional<QString> savedWhileAsked = std::nullopt;
};

class SceneConflict : public DeviceFixture, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(SceneConflict, ReplayStopsAndTheAuthorsChoiceStands)
{
    const QString mine = QStringLiteral(R"([{"insert":"Mine.\n"}])");
    const QString theirs = QStringLiteral(R"([{"insert":"Theirs.\n"}])");
    const Scene scene = *finish(ProjectActions::createScene(*container, NewSceneRequest{
        .chapterId = serverTree()->books->front().drafts->front().chapters->front().id, .name = QStringLiteral("Shared")}));
    finish(ProjectActions::saveSceneContent(*container, scene.id, kText, 5, 5, 22));
    const auto &stamp = sceneLastUpdatedProvider(std::optional<Uuid>(scene.id));
    ASSERT_TRUE(finish(futureOf(*container, stamp)));

    setOnline(false);
    finish(ProjectActions::saveSceneContent(*container, scene.id, mine, 1, -4, 6));
    clock.advance(std::chrono::seconds(2));
    const auto second = logIn(author->email);
    finish(second->client->projects.saveSceneContent(scene.id, theirs, 1, -4, 8));
    // The editor refreshes the stamp after a save; the newer stamp must not become the baseline.
    container->invalidate(stamp);
    finish(futureOf(*container, stamp));
    finish(ProjectActions::saveSceneContent(*container, scene.id, mine, 1, 0, 6));

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    ASSERT_TRUE(queue().pendingConflict);
    EXPECT_EQ(queue().pendingConflict->sceneId, scene.id.toString());
    EXPECT_FALSE(queue().lastError);
    EXPECT_EQ(finish(author->client->projects.getSceneContent(scene.id)), theirs);
    finish(writeQueue().flush());   // waits for the author
    EXPECT_TRUE(queue().pendingConflict);
    if (GetParam().savedWhileAsked) {
        finish(ProjectActions::saveSceneContent(*container, scene.id, *GetParam().savedWhileAsked, 2, 1, 12));
        EXPECT_EQ(finish(author->client->projects.getSceneContent(scene.id)), theirs) << "nothing is sent before the author chose";
    }

    finish(writeQueue().resolveConflict(GetParam().keepMine));
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().pendingConflict);
    EXPECT_TRUE(writeQueue().queue().load().empty());
    EXPECT_EQ(finish(author->client->projects.getSceneContent(scene.id)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Choices, SceneConflict, ::testing::Values(
    ConflictCase{"keep_mine", true, QStringLiteral(R"([{"insert":"Mine.\n"}])")},
    ConflictCase{"take_server", false, QStringLiteral(R"([{"insert":"Theirs.\n"}])")},
    ConflictCase{"keep_mine_typed_on_meanwhile", true, QStringLiteral(R"([{"insert":"Mine, later.\n"}])"),
                 QStringLiteral(R"([{"insert":"Mine, later.\n"}])")}),
    [](const auto &info) { return std::string(info.param.name); });

// The stamp a scene's text is based on outlives an offline restart: the save queued after it is
// checked against the copy the device last read or saved, neither taking the device's own save
// for a change made elsewhere nor letting another device's newer text be written over.
struct RestartBaseCase
{
    const char *name;
    bool savedOnlineFirst;       // the device saved the scene itself before it went offline
    bool otherDeviceSavesMeanwhile;
};

class BaseAcrossARestart : public DeviceFixture, public ::testing::WithParamInterface<RestartBaseCase> {};

TEST_P(BaseAcrossARestart, TheReplayAsksExactlyWhenAnotherDeviceSavedSince)
{
    const QString first = QStringLiteral(R"([{"insert":"First.\n"}])");
    const QString mine = QStringLiteral(R"([{"insert":"Mine.\n"}])");
    const QString theirs = QStringLiteral(R"([{"insert":"Theirs.\n"}])");
    const Scene scene = *finish(ProjectActions::createScene(*container, NewSceneRequest{
        .chapterId = serverTree()->books->front().drafts->front().chapters->front().id, .name = QStringLiteral("Shared")}));
    const auto other = logIn(author->email);
    finish(other->client->projects.saveSceneContent(scene.id, first, 1, 1, 6));
    // The editor loads the scene: the text read and the stamp it was based on.
    EXPECT_EQ(finish(futureOf(*container, sceneContentProvider(OptionalId(scene.id)))), first);
    container->read(sceneBasesProvider)->adoptRead(scene.id);
    if (GetParam().savedOnlineFirst) {
        clock.advance(std::chrono::seconds(2));
        finish(ProjectActions::saveSceneContent(*container, scene.id, kText, 5, 4, 22));
    }

    setOnline(false);
    startApp();   // the application starts again while offline
    clock.advance(std::chrono::seconds(2));
    finish(ProjectActions::saveSceneContent(*container, scene.id, mine, 1, 0, 6));
    ASSERT_EQ(queue().count(), 1u);
    if (GetParam().otherDeviceSavesMeanwhile) {
        clock.advance(std::chrono::seconds(2));
        finish(other->client->projects.saveSceneContent(scene.id, theirs, 1, 0, 8));
    }

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_EQ(queue().pendingConflict.has_value(), GetParam().otherDeviceSavesMeanwhile);
    EXPECT_EQ(finish(author->client->projects.getSceneContent(scene.id)), GetParam().otherDeviceSavesMeanwhile ? theirs : mine);
}

INSTANTIATE_TEST_SUITE_P(Histories, BaseAcrossARestart, ::testing::Values(
    RestartBaseCase{"read_then_offline", false, false},
    RestartBaseCase{"read_then_offline_while_another_device_saves", false, true},
    RestartBaseCase{"saved_then_offline", true, false},
    RestartBaseCase{"saved_then_offline_while_another_device_saves", true, true}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- a queued scene save the server refuses
// Refused for good, it leaves the queue, its words kept where the author finds them, and the
// save queued behind it goes on; a refusal that may pass keeps both queued, to be sent again.
// The device reaches the local server through a relay that answers the scene's saves with the
// status under test.


const QString kRefusedWords = uR"([{"insert":"It was a cold morning.\n"}])"_s;
const QString kLaterWords = uR"([{"insert":"Later.\n"}])"_s;

// Passes every request on to the server, but answers a save of the chosen scene itself: with
// the status given, or by dropping the connection (status 0).
class RefusingRelay
{
public:
    explicit RefusingRelay(quint16 serverPort) : m_serverPort(serverPort)
    {
        m_listener.listen(QHostAddress::LocalHost);
        QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] {
            while (QTcpSocket *incoming = m_listener.nextPendingConnection())
                relay(incoming);
        });
    }
    [[nodiscard]] QString baseUrl() const { return u"http://127.0.0.1:%1"_s.arg(m_listener.serverPort()); }
    void refuse(std::optional<Uuid> sceneId, int status = 0)
    {
        m_sceneId = sceneId ? sceneId->toString().toUtf8() : QByteArray();
        m_status = status;
    }

private:
    struct Pipe
    {
        QTcpSocket *client = nullptr;
        QTcpSocket *server = nullptr;
        QByteArray request;   // the request arriving now, until it is whole
        bool raw = false;     // a stream's upgraded connection: bytes only
    };

    void relay(QTcpSocket *incoming)
    {
        auto pipe = std::make_shared<Pipe>();
        pipe->client = incoming;
        pipe->server = new QTcpSocket(incoming);
        pipe->server->connectToHost(QHostAddress::LocalHost, m_serverPort);
        QObject::connect(incoming, &QTcpSocket::readyRead, incoming, [this, pipe] {
            pipe->request += pipe->client->readAll();
            if (pipe->raw) {
                pipe->server->write(std::exchange(pipe->request, {}));
                return;
            }
            const qsizetype headerEnd = pipe->request.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            if (!pipe->request.startsWith("POST")) {
                pipe->raw = true;
                pipe->server->write(std::exchange(pipe->request, {}));
                return;
            }
            const QByteArray headers = pipe->request.left(headerEnd).toLower();
            const qsizetype at = headers.indexOf("content-length:");
            const qsizetype length = at < 0 ? 0 : headers.mid(at + 15, headers.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            if (pipe->request.size() < headerEnd + 4 + length)
                return;
            const QByteArray request = std::exchange(pipe->request, {});
            if (m_sceneId.isEmpty() || !request.contains("\"saveSceneContent\"") || !request.contains(m_sceneId)) {
                pipe->server->write(request);
                return;
            }
            if (m_status == 0) {
                pipe->client->abort();
                return;
            }
            const QByteArray body = "refused by the relay";
            pipe->client->write("HTTP/1.1 " + QByteArray::number(m_status) + " Refused\r\nContent-Type: text/plain\r\n"
                                "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        });
        QObject::connect(pipe->server, &QTcpSocket::readyRead, incoming, [pipe] { pipe->client->write(pipe->server->readAll()); });
        QObject::connect(pipe->server, &QTcpSocket::disconnected, incoming, [pipe] { pipe->client->disconnectFromHost(); });
        QObject::connect(incoming, &QTcpSocket::disconnected, incoming, [pipe] {
            pipe->server->disconnectFromHost();
            pipe->client->deleteLater();
        });
    }

    QTcpServer m_listener;
    quint16 m_serverPort;
    QByteArray m_sceneId;
    int m_status = 0;
};

enum class WordsKept { inNewScene, inRecoveryCopy, inQueue };

struct RefusalCase
{
    const char *name;
    int status;   // 0: the connection drops
    WordsKept kept;
    QString notice;   // what the author is told, where the words left the queue
};

class RefusedQueuedSave : public DeviceFixture, public ::testing::WithParamInterface<RefusalCase>
{
protected:
    // The device signs in through the relay: every call it makes passes there.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        relay = std::make_unique<RefusingRelay>(server->port());
        auto relayed = std::make_unique<server::testing::SignedInAuthor>();
        relayed->email = author->email;
        relayed->client = std::make_unique<Client>(relay->baseUrl(), clock);
        relayed->store = std::make_unique<protocol::testing::MemorySessionStore>();
        relayed->sessions = std::make_unique<SessionManager>(*relayed->store, clock);
        relayed->sessions->attach(*relayed->client);
        EmailSignIn flow(*relayed->client, *relayed->sessions);
        finish(flow.login(author->email, QString::fromLatin1(kPassword)));
        relayed->profile = author->profile;
        author = std::move(relayed);
    }
    void TearDown() override
    {
        queueState.close();
        container.reset();   // before the relay its client reaches
    }
    std::unique_ptr<RefusingRelay> relay;
};

TEST_P(RefusedQueuedSave, LeavesTheQueueWithItsWordsKeptOrStaysToBeSentAgain)
{
    const Chapter chapter = serverTree()->books->front().drafts->front().chapters->front();
    const Uuid refused = chapter.scenes->front().id;
    const Uuid behind = finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = u"Behind"_s}))->id;
    startApp();
    setOnline(false);
    finish(ProjectActions::saveSceneContent(*container, refused, kRefusedWords, 5, 5, 22));
    finish(ProjectActions::saveSceneContent(*container, behind, kLaterWords, 1, 1, 6));
    ASSERT_EQ(queue().count(), 2u);
    relay->refuse(refused, GetParam().status);

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    const std::optional<QString> serverText = finish(author->client->projects.getSceneContent(refused));
    if (GetParam().kept == WordsKept::inQueue) {
        ASSERT_TRUE(queue().lastError);
        ASSERT_EQ(queue().count(), 2u);
        EXPECT_TRUE(queue().pending.front().savesScene(refused.toString().toStdString()));
        EXPECT_NE(finish(author->client->projects.getSceneContent(behind)), kLaterWords);

        relay->refuse(std::nullopt);
        finish(writeQueue().flush());
        ASSERT_TRUE(replayEnded());
        EXPECT_FALSE(queue().lastError);
        EXPECT_EQ(finish(author->client->projects.getSceneContent(refused)), kRefusedWords);
        EXPECT_EQ(finish(author->client->projects.getSceneContent(behind)), kLaterWords);
        return;
    }

    EXPECT_FALSE(queue().lastError) << queue().lastError->toStdString();
    EXPECT_TRUE(writeQueue().queue().load().empty());
    EXPECT_EQ(finish(author->client->projects.getSceneContent(behind)), kLaterWords);
    EXPECT_NE(serverText, kRefusedWords);
    EXPECT_EQ(toldOf(*container, refused), QStringList{GetParam().notice});
    const Project onServer = *serverTree();   // kept: the scene found points into it
    const Scene *rescued = sceneTitled(onServer, u"Scene 1 (recovered)"_s);
    if (GetParam().kept == WordsKept::inNewScene) {
        ASSERT_TRUE(rescued);
        EXPECT_EQ(rescued->chapterId, chapter.id);
        EXPECT_EQ(finish(author->client->projects.getSceneContent(rescued->id)), kRefusedWords);
        return;
    }
    EXPECT_FALSE(rescued);
    // Offered by the next editor to open the scene, in this run too; the cache holds the server's text.
    ASSERT_TRUE(spinUntil([&] { return readRecoveryCopy(*store, refused).has_value(); }));
    EXPECT_EQ(readRecoveryCopy(*store, refused)->content, kRefusedWords);
    EXPECT_NE(readRecoveryCopy(*store, refused)->writtenBy, QCoreApplication::applicationPid());
    EXPECT_NE(store->get(CK::sceneContent(refused)), kRefusedWords);
}

// The server's own words for the refusal come after the colon.
const QString kKeptForOffer = u"The server did not take your words in “Scene 1”: refused by the relay. "
                              "They are kept in this device's recovery copy, offered when you open the scene."_s;

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedQueuedSave, ::testing::Values(
    RefusalCase{"Gone404", 404, WordsKept::inNewScene,
                u"“Scene 1” was deleted on another device. Your words in it are kept in the new scene “Scene 1 (recovered)” in “Chapter 1”."_s},
    RefusalCase{"Forbidden403", 403, WordsKept::inNewScene,
                u"You may no longer write in “Scene 1”. Your words in it are kept in the new scene “Scene 1 (recovered)” in “Chapter 1”."_s},
    RefusalCase{"TooLarge413", 413, WordsKept::inRecoveryCopy, kKeptForOffer},
    RefusalCase{"Bad400", 400, WordsKept::inRecoveryCopy, kKeptForOffer},
    RefusalCase{"Busy503", 503, WordsKept::inQueue, {}},
    RefusalCase{"TooMany429", 429, WordsKept::inQueue, {}},
    RefusalCase{"Unauthorized401", 401, WordsKept::inQueue, {}},
    RefusalCase{"ConnectionLost", 0, WordsKept::inQueue, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The words of a recovered scene deleted once more go back under its own name.
TEST(RescuedSceneTitle, MarksTheTitleOnce)
{
    const std::pair<std::optional<QString>, QString> cases[] = {
        {u"Thaw"_s, u"Thaw (recovered)"_s},
        {u"Thaw (recovered)"_s, u"Thaw (recovered)"_s},
        {u"  "_s, u"Recovered scene"_s},
        {std::nullopt, u"Recovered scene"_s},
    };
    for (const auto &[title, made] : cases)
        EXPECT_EQ(rescuedSceneTitle(title), made) << title.value_or(u"none"_s).toStdString();
}

} // namespace
} // namespace brevadine::app::testing
