// tests/app/offline_actions_test.cpp: what the structure actions leave in the cache and the
// queue while offline, and what the replay makes of it on the local server.
#include "app/events/state_events.h"
#include "app/state/project_actions.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

// Runs structure actions on a device that the fixture can switch offline and online against a
// local server. Offline, an action changes the cached tree and adds entries to the queue; going
// back online starts the replay, and replayEnded() has to be awaited before the queue or the
// server's tree is checked. The tests compare the cached tree, the queue with its lastError, and
// what the server holds afterwards. The last one puts a broken entry into the queue itself and
// flushes it by hand.
class OfflineActions : public DeviceFixture {};

TEST_F(OfflineActions, AQueuedBookIsCreatedInTheProjectItWasMadeFor)
{
    const Project other = finish(author->client->projects.createProject(
        NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("Other")}));
    finish(futureOf(*container, projectListProvider));   // the list is cached while online

    setOnline(false);
    const Book book = finish(ProjectActions::createBook(
        *container, NewBookRequest{.project = other, .title = QStringLiteral("Elsewhere"), .subtitle = std::nullopt}, other.id));
    EXPECT_EQ(book.title, QStringLiteral("Elsewhere"));
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);

    const RecordList<Book> inOther = finish(author->client->projects.getBooksForProject(other.id));
    ASSERT_EQ(inOther.size(), 1u);
    EXPECT_EQ(inOther.front().title, QStringLiteral("Elsewhere"));
    EXPECT_FALSE(inOther.front().subtitle);
    EXPECT_EQ(finish(author->client->projects.getBooksForProject(serverTree()->id)).size(), 1u);   // the current one is untouched
}

TEST_F(OfflineActions, ABookForAProjectNobodyCachedStaysQueuedWithItsReason)
{
    setOnline(false);
    // A random id matches no project in the cache. The offline call itself still succeeds and
    // queues its work; the failure only shows at replay, through lastError.
    const Uuid unknown = Uuid::random();
    finish(ProjectActions::createBook(*container, NewBookRequest{.title = QStringLiteral("Lost")}, unknown));
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_EQ(queue().lastError, QStringLiteral("No cached project for createBook"));
    EXPECT_EQ(queue().count(), 2u);   // the book and its first draft, which waits for it
}

TEST_F(OfflineActions, DeletesFireTheirEventOnlyOnline)
{
    const Project tree = cachedTree();
    // This refers into tree, so tree has to stay alive as a local while scenes is used; the scene
    // needed later is copied out.
    const RecordList<Scene> &scenes = *tree.books->front().drafts->front().chapters->front().scenes;
    ASSERT_FALSE(scenes.empty());
    const Scene scene = scenes.front();
    std::vector<QString> fired;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) { fired.push_back(event->toString()); });

    setOnline(false);
    finish(ProjectActions::deleteScene(*container, scene.id, scene.title));
    EXPECT_TRUE(fired.empty());   // the activity log would call the server while offline
    EXPECT_FALSE(sceneTitled(cachedTree(), scene.title));
    ASSERT_EQ(queue().count(), 1u);
    EXPECT_EQ(queue().pending.front().type, OpType::deleteScene);

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(sceneTitled(*serverTree(), scene.title));

    const Scene another = *finish(ProjectActions::createScene(
        *container, NewSceneRequest{.chapterId = scene.chapterId, .name = QStringLiteral("Brief")}));
    // Drops whatever was recorded up to here, createScene included, so that the single event
    // counted below belongs to this delete.
    fired.clear();
    finish(ProjectActions::deleteScene(*container, another.id, another.title));
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(OfflineActions, PartsMadeAndLeftOfflineReplayInOrder)
{
    // Taken by value, because the project that cachedTree() returns is a temporary and ends with
    // this statement.
    const Chapter chapter = cachedTree().books->front().drafts->front().chapters->front();
    setOnline(false);
    finish(ProjectActions::createPart(*container, draftId, QStringLiteral("Part One")));
    const Project offline = cachedTree();
    const BookPart part = offline.books->front().drafts->front().parts->back();
    EXPECT_EQ(part.sortOrder, 999999);   // after every part with a server order
    // The order matters on replay: the part has to exist on the server before the chapter can move
    // into it, and the move out has to come last, or the chapter would end up inside the part.
    finish(ProjectActions::moveChapterToPart(*container, chapter.id, part.id));
    finish(ProjectActions::moveChapterToPart(*container, chapter.id, std::nullopt));
    EXPECT_TRUE(queue().pending.back().payload.at("partId").is_null());

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    const Draft onServer = serverTree()->books->front().drafts->front();
    ASSERT_EQ(onServer.parts->size(), 1u);
    EXPECT_EQ(onServer.parts->front().title, QStringLiteral("Part One"));
    EXPECT_FALSE(onServer.chapters->front().partId);
}

TEST_F(OfflineActions, AnEntryThatCannotBePerformedStopsTheReplayWithItsReason)
{
    // The payload has an id but no name, so the entry can be queued but not performed. It has to
    // stay in the queue, while syncing goes back to false.
    writeQueue().queue().enqueue(OperationEntry{QStringLiteral("1_broken"), OpType::renameScene,
                                                Json{{"id", Uuid::random().toString().toStdString()}}, 0});
    finish(writeQueue().flush());
    EXPECT_EQ(queue().lastError, QStringLiteral("the payload lacks \"name\""));
    EXPECT_EQ(queue().count(), 1u);
    EXPECT_FALSE(queue().syncing);
}

} // namespace
} // namespace brevadine::app::testing
