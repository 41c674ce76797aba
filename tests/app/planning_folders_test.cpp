// tests/app/planning_folders_test.cpp: planning folders on a device against the local server:
// folders written offline arrive under the server's ids with the items filed in them; an
// offline delete takes the whole subtree and every cached item filed in it out of the cache
// (nothing stays behind naming a folder no list shows), walks a cycle once and queues only the
// folder itself, and the server's delete then matches what the cache shows.
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/timeline_state.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

// Holds the id of the project that serverTree() supplies, which the tests file everything under.
// Tests set up server state through the author's client and then act through the device's
// container, so a folder made by onServer is cached on the device only once a list has been read.
class PlanningFolderState : public DeviceFixture
{
protected:
    PlanningFolderState() : projectId(serverTree()->id) {}

    // Goes through the author's client rather than PlanningFolderActions, so nothing enters the
    // device's queue and the record returned carries the server's id. Without a parentId the
    // folder is a top-level one.
    PlanningFolder onServer(const char *name, std::optional<Uuid> parentId = std::nullopt)
    {
        return finish(author->client->planningFolder.createFolder(
            PlanningFolder{.projectId = projectId, .category = PlanningCategory::note, .parentId = parentId, .name = QString::fromLatin1(name)}));
    }
    // Parses the stored JSON itself instead of reading a provider, so a check sees exactly what an
    // action left in the cache and starts no fetch. The key must already have an entry. Names come
    // back in stored order, and the comparisons depend on that order.
    std::vector<QString> namesIn(const QString &key)
    {
        std::vector<QString> names;
        for (const Json &item : common::parseJson(store->get(key)->toStdString()))
            names.push_back(QString::fromStdString(item.at("name").get<std::string>()));
        return names;
    }
    // Every planning list read online, so that each is cached.
    void readAllLists()
    {
        // Notes, mind maps and research boards are looked up by an optional project id, while
        // folders, timelines and plots take the plain id.
        const std::optional<Uuid> id(projectId);
        finish(futureOf(*container, planningFoldersProvider(projectId)));
        finish(futureOf(*container, notesProvider(id)));
        finish(futureOf(*container, mindMapsProvider(id)));
        finish(futureOf(*container, researchBoardsProvider(id)));
        finish(futureOf(*container, timelinesProvider(projectId)));
        finish(futureOf(*container, plotsProvider(projectId)));
    }
    void seed(const QString &key, const char *json) { store->put(key, QString::fromUtf8(json)); }

    Uuid projectId;
};

TEST_F(PlanningFolderState, OfflineWritesArriveUnderTheServersIdsWithWhatIsFiledInThem)
{
    // Made and cached before the device goes offline, so the later delete has a folder with a
    // server id to take out of the list.
    const PlanningFolder doomed = onServer("Doomed");
    readAllLists();
    setOnline(false);
    PlanningFolder ideas = finish(PlanningFolderActions::createFolder(
        *container, PlanningFolder{.projectId = projectId, .category = PlanningCategory::note, .name = QStringLiteral("Ideas")}));
    // The server chooses the id, so the queued JSON must not offer the local one, even though the
    // cached folder and the note filed below already use it.
    EXPECT_FALSE(common::parseJson(queue().pending.back().payload.at("folderJson").get<std::string>()).contains("id"));
    // Filed under the folder's local id. The replay has to exchange that id for the server's,
    // which the folderId check at the end of the test proves.
    finish(NoteActions::createNote(*container, Note{.projectId = projectId, .folderId = ideas.id, .name = QStringLiteral("Filed")}));
    ideas.name = QStringLiteral("Renamed");
    // The server has not seen this folder yet, so the rename can only work if it is replayed after
    // the create and aimed at the new id.
    EXPECT_EQ(finish(PlanningFolderActions::updateFolder(*container, ideas)).name, QStringLiteral("Renamed"));
    EXPECT_TRUE(finish(PlanningFolderActions::deleteFolder(*container, doomed)));
    EXPECT_EQ(namesIn(CK::planningFolders(projectId)), std::vector<QString>{"Renamed"});
    EXPECT_EQ(queue().pending.back().payload.size(), 1u);   // {"id"} of the folder only
    EXPECT_EQ(queue().pending.back().payload.at("id"), doomed.id.toString().toStdString());

    setOnline(true);
    // Everything below reads the state after the replay, so the test stops here if the replay did
    // not end.
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_TRUE(queue().pending.empty());
    // Read with the author's client, so the answer comes from the server and not from the device's
    // cache.
    const RecordList<PlanningFolder> folders = finish(author->client->planningFolder.getFoldersForProject(projectId));
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders.front().name, QStringLiteral("Renamed"));
    EXPECT_NE(folders.front().id, ideas.id);
    const RecordList<Note> notes = finish(author->client->note.getNotesForProject(projectId));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front().folderId, folders.front().id);
    // No cache file may still mention the local id after the replay, since the server knows the
    // folder only under its own.
    EXPECT_EQ(cacheFilesHolding(ideas.id.toString()), QStringList());
}

// The tree is Top > Middle > Bottom, with Other beside it. Items sit at every depth: the board in
// Top, the map and plot in Middle, a note and the timeline in Bottom. Deleting Top must therefore
// reach all three levels, and leave what is filed in Other or in no folder.
TEST_F(PlanningFolderState, AnOfflineDeletePurgesTheSubtreeAsTheServerDoes)
{
    const PlanningFolder top = onServer("Top");
    const PlanningFolder middle = onServer("Middle", top.id);
    const PlanningFolder bottom = onServer("Bottom", middle.id);
    const PlanningFolder other = onServer("Other");
    Client &c = *author->client;
    finish(c.note.createNote(Note{.projectId = projectId, .folderId = bottom.id, .name = "deep"}));
    finish(c.note.createNote(Note{.projectId = projectId, .folderId = other.id, .name = "elsewhere"}));
    finish(c.note.createNote(Note{.projectId = projectId, .name = "loose"}));
    finish(c.mindMap.createMindMap(MindMap{.projectId = projectId, .folderId = middle.id, .name = "map"}));
    finish(c.mindMap.createMindMap(MindMap{.projectId = projectId, .name = "free map"}));
    finish(c.researchBoard.createResearchBoard(ResearchBoard{.projectId = projectId, .folderId = top.id, .name = "board"}));
    finish(c.timeline.createTimeline(Timeline{.projectId = projectId, .folderId = bottom.id, .name = "time"}));
    // The plot is filed in two steps: created from a request that names no folder, then given its
    // folderId by an update.
    Plot plot = finish(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = projectId, .name = "plot"}));
    plot.folderId = middle.id;
    finish(c.plot.updatePlot(plot));
    // Has to follow the last create, because the offline delete can only purge items that are
    // already in the cached lists.
    readAllLists();

    setOnline(false);
    stopServer();   // offline for real: the lists read again come from the cache
    EXPECT_TRUE(finish(PlanningFolderActions::deleteFolder(*container, top)));
    EXPECT_EQ(namesIn(CK::planningFolders(projectId)), std::vector<QString>{"Other"});
    // "deep" goes because Bottom is two levels under Top. "loose" stays because an item without a
    // folder belongs to no subtree.
    EXPECT_EQ(namesIn(CK::notes(projectId)), (std::vector<QString>{"elsewhere", "loose"}));
    EXPECT_EQ(namesIn(CK::mindMaps(projectId)), std::vector<QString>{"free map"});
    EXPECT_TRUE(namesIn(CK::researchBoards(projectId)).empty());
    EXPECT_TRUE(namesIn(CK::timelines(projectId)).empty());
    EXPECT_TRUE(namesIn(CK::plots(projectId)).empty());
    ASSERT_EQ(queue().pending.size(), 1u);   // the folder only: the server takes the rest with it
    // The lists read again show the purge.
    EXPECT_EQ(finish(futureOf(*container, notesProvider(std::optional(projectId)))).size(), 2u);

    // The server comes back before the device goes online, so that the replay finds it answering.
    restartServer();
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    // The server holds what the cache showed.
    EXPECT_EQ(finish(c.planningFolder.getFoldersForProject(projectId)).size(), 1u);
    std::vector<QString> notes;
    for (const Note &note : finish(c.note.getNotesForProject(projectId)))
        notes.push_back(note.name);
    EXPECT_EQ(notes, (std::vector<QString>{"elsewhere", "loose"}));
    EXPECT_EQ(finish(c.mindMap.getMindMapsForProject(projectId)).size(), 1u);
    EXPECT_TRUE(finish(c.researchBoard.getResearchBoardsForProject(projectId)).empty());
    EXPECT_TRUE(finish(c.timeline.getTimelinesForProject(projectId)).empty());
    EXPECT_TRUE(finish(c.plot.getPlotsForProject(projectId)).empty());
}

// Folder lists no server would hold: a cycle two offline moves could leave, and no list at all.
// An item's folder id in capitals still names its folder. Nothing here is replayed.
TEST_F(PlanningFolderState, ACycleIsWalkedOnceAndAnUncachedFolderPurgesOnlyItsOwnItems)
{
    // The ids differ only in their last digit, which folderJson uses as the name, so the folder
    // called "4" further down is d.
    const QString a = QStringLiteral("0a000000-0000-4000-8000-000000000001"), b = QStringLiteral("0a000000-0000-4000-8000-000000000002"),
                  c = QStringLiteral("0a000000-0000-4000-8000-000000000003"), d = QStringLiteral("0a000000-0000-4000-8000-000000000004");
    const auto folderJson = [&](const QString &id, const QString &parent) {
        return PlanningFolder{.id = Uuid::parse(id), .projectId = projectId, .category = PlanningCategory::note,
                              .parentId = Uuid::parse(parent), .name = id.right(1), .createdAt = Timestamp::now()}.toJson();
    };
    // a and b are each other's parent, c lies under b, and d is its own parent. The order matters:
    // folders[0] is deleted as a and folders[3] as d.
    const Json folders = Json::array({folderJson(a, b), folderJson(b, a), folderJson(c, b), folderJson(d, d)});
    store->put(CK::planningFolders(projectId), QString::fromStdString(common::writeJson(folders)));
    // The note in a stores the id as "0A00...", while the folder list has "0a00...". A
    // case-sensitive comparison would leave "in a" behind after the delete.
    store->put(CK::notes(projectId), QStringLiteral(R"([{"name":"in a","folderId":"%1"},{"name":"in c","folderId":"%2"},)"
                                                    R"({"name":"in d","folderId":"%3"},{"name":"loose","folderId":null}])")
                                         .arg(a.toUpper(), c, d));
    setOnline(false);

    // From a the walk finds b, and from b it finds a again and c. As a was already seen it is not
    // followed a second time, so the walk ends with three ids and never reaches d.
    EXPECT_EQ(PlanningFolderActions::subtreeIds(*container, projectId, Uuid::parse(a)), (std::set<QString>{a, b, c}));
    EXPECT_TRUE(finish(PlanningFolderActions::deleteFolder(*container, PlanningFolder::fromJson(folders[0]))));
    EXPECT_EQ(namesIn(CK::planningFolders(projectId)), std::vector<QString>{"4"});
    EXPECT_EQ(namesIn(CK::notes(projectId)), (std::vector<QString>{"in d", "loose"}));
    // Three folders left the cache, yet one operation is queued, and it names only a.
    ASSERT_EQ(queue().pending.size(), 1u);
    EXPECT_EQ(queue().pending.back().payload.size(), 1u);
    EXPECT_EQ(queue().pending.back().payload.at("id"), a.toStdString());

    // With no folders cached, the folder is its own subtree.
    store->remove(CK::planningFolders(projectId));
    EXPECT_TRUE(finish(PlanningFolderActions::deleteFolder(*container, PlanningFolder::fromJson(folders[3]))));
    EXPECT_EQ(namesIn(CK::notes(projectId)), std::vector<QString>{"loose"});
    // An empty list and not a missing entry: namesIn parses whatever is stored under the key, so
    // the delete must have written the list back.
    EXPECT_EQ(namesIn(CK::planningFolders(projectId)), std::vector<QString>{});
}

TEST_F(PlanningFolderState, OnlineTheServerAnswersAndAFailedReadFallsBackToTheCache)
{
    const PlanningFolder kept = onServer("Kept");
    const PlanningFolder gone = onServer("Gone");
    // Loads the folder list with both folders before the delete, so the later count of one shows
    // that the old value was dropped.
    EXPECT_EQ(finish(futureOf(*container, planningFoldersProvider(projectId))).size(), 2u);
    finish(author->client->note.createNote(Note{.projectId = projectId, .folderId = gone.id, .name = "filed"}));
    EXPECT_EQ(finish(futureOf(*container, notesProvider(std::optional(projectId)))).size(), 1u);
    // Online the delete goes straight to the server, which is why the queue stays empty.
    EXPECT_TRUE(finish(PlanningFolderActions::deleteFolder(*container, gone)));
    EXPECT_TRUE(queue().pending.empty());
    // Both lists were invalidated and read again from the server.
    EXPECT_EQ(finish(futureOf(*container, planningFoldersProvider(projectId))).size(), 1u);
    EXPECT_TRUE(finish(futureOf(*container, notesProvider(std::optional(projectId)))).empty());

    // setOnline(false) is not called, so the device still tries the server and the read itself
    // fails. That is the path to the cache tested here.
    stopServer();
    // Without this the provider could answer with the value it already holds, and no read would be
    // attempted.
    container->invalidate(planningFoldersProvider(projectId));
    const RecordList<PlanningFolder> cached = finish(futureOf(*container, planningFoldersProvider(projectId)));
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached.front().id, kept.id);
    // A random project has no cached list to fall back on, and the failed read then gives an empty
    // list instead of an error.
    EXPECT_TRUE(finish(futureOf(*container, planningFoldersProvider(Uuid::random()))).empty());
    restartServer();
}

} // namespace
} // namespace brevadine::app::testing
