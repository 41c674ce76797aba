// tests/server/planning_endpoints_test.cpp: the planning endpoints through the real client:
// plot outlines, plot threads, timelines and world building keep their order, numbers and
// cascades, and refuse what belongs elsewhere.
#include "protocol/client/call_errors.h"
#include "server/storage/record_store.h"
#include "tests/server/author_fixtures.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// Drives plots, plot threads, timelines, world nodes, templates and mentions through Ann's client
// and reads the stored result back. The fixture adds short creators for plots, chapters and cards,
// and outline(), which fetches a plot's tree afresh after a change. Values come from finish(),
// expected refusals from failureOf(). SecondAuthor builds on this fixture: it fills Ann's project
// with planning records and then lets Bob try the calls on them. One test also writes straight to
// the server's record store, to plant data that the endpoints refuse.
class PlanningEndpoints : public AnnsBookFixture
{
protected:
    void SetUp() override
    {
        AnnsBookFixture::SetUp();
        // A skip or fatal failure in the base setup returns to this point, and the chain of
        // front() calls below needs a filled book.
        if (IsSkipped() || HasFatalFailure())
            return;
        scene = book.drafts->front().chapters->front().scenes->front();
    }

    Plot newPlot(const char *name) const
    {
        return finish(ann->client->plot.createPlotFromRequest(NewPlotRequest{.projectId = project.id, .name = QString::fromLatin1(name)}));
    }
    // bookId is the id of a PlotBook, a level inside the plot, and not of the manuscript's book.
    // Without it the chapter hangs directly under the plot and is numbered there; with it the
    // chapter belongs to that level.
    PlotChapter newChapter(const Uuid &plotId, const char *title, std::optional<Uuid> bookId = std::nullopt,
                           std::optional<Uuid> partId = std::nullopt) const
    {
        return finish(ann->client->plot.createPlotChapterFromRequest(NewPlotChapterRequest{
            .plotId = plotId, .plotBookId = bookId, .plotPartId = partId, .title = QString::fromLatin1(title)}));
    }
    PlotScene newCard(const Uuid &chapterId, const char *title) const
    {
        return finish(ann->client->plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = chapterId, .title = QString::fromLatin1(title)}));
    }
    // Dereferences the optional that getPlot returns, so the plot must exist. For a deleted plot
    // getPlot gives an empty optional.
    Plot outline(const Uuid &plotId) const { return *finish(ann->client->plot.getPlot(plotId)); }

    // The manuscript scene that thread cells, timeline events and mentions link to.
    Scene scene;
};

// An unset list gives an empty vector, so it shows up as a failed comparison and not as a bad
// access. The order is kept, which lets one comparison check both the members and their order.
// value_or returns by value, and the range-for keeps that temporary alive for the whole loop.
template<typename T>
std::vector<QString> titlesOf(const std::optional<RecordList<T>> &list)
{
    std::vector<QString> titles;
    for (const T &item : list.value_or(RecordList<T>{}))
        titles.push_back(item.title);
    return titles;
}

TEST_F(PlanningEndpoints, APlotOutlineIsNumberedAndHeldTogether)
{
    const Plot plot = newPlot("Main");
    EXPECT_FALSE(plot.isArchived);
    const PlotBook level = finish(ann->client->plot.createPlotBookFromRequest(NewPlotBookRequest{.plotId = plot.id, .title = QStringLiteral("Vol")}));
    // Numbers count from 1, while the sortOrder checked below counts from 0.
    EXPECT_EQ(level.bookNumber, 1);
    const PlotPart part = finish(ann->client->plot.createPlotPartFromRequest(
        NewPlotPartRequest{.plotId = plot.id, .plotBookId = level.id, .title = QStringLiteral("Part")}));
    // The part lies in the level, but the chapter itself names no level. A part does not pull its
    // chapters into a level, so One counts among the plot's direct chapters.
    const PlotChapter one = newChapter(plot.id, "One", std::nullopt, part.id);
    const PlotChapter two = newChapter(plot.id, "Two");
    const PlotChapter inLevel = newChapter(plot.id, "In level", level.id, part.id);
    // One and Two share one sequence: number 1 at order 0, then number 2 at order 1. The chapter
    // in the level was created third and still starts again at 1.
    EXPECT_EQ(std::pair(one.chapterNumber, one.sortOrder), std::pair(qint64(1), qint64(0)));
    EXPECT_EQ(std::pair(two.chapterNumber, two.sortOrder), std::pair(qint64(2), qint64(1)));
    EXPECT_EQ(inLevel.chapterNumber, 1);   // numbered within its level
    const PlotScene card = newCard(inLevel.id, "Card");
    // The request carried no status, so this is the value the server fills in.
    EXPECT_EQ(card.status, QStringLiteral("draft"));
    EXPECT_EQ(card.sceneNumber, 1);
    EXPECT_EQ(newCard(inLevel.id, "Second card").sceneNumber, 2);

    Plot tree = outline(plot.id);
    // The plot's own list holds the chapters without a level. In level must appear under its book
    // and not here a second time.
    EXPECT_EQ(titlesOf(tree.chapters), (std::vector<QString>{"One", "Two"}));
    ASSERT_EQ(tree.books->size(), 1u);
    EXPECT_EQ(titlesOf(tree.books->front().chapters), std::vector<QString>{"In level"});
    EXPECT_EQ(titlesOf(tree.books->front().chapters->front().scenes), (std::vector<QString>{"Card", "Second card"}));
    // The same tree comes with the project's list.
    const RecordList<Plot> listed = finish(ann->client->plot.getPlotsForProject(project.id));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().books->front().chapters->front().scenes->size(), 2u);

    // Deleting the part leaves its chapters where they are, in no part.
    finish(ann->client->plot.deletePlotPart(part.id));
    tree = outline(plot.id);
    EXPECT_TRUE(tree.parts->empty());
    EXPECT_FALSE(tree.chapters->front().plotPartId);
    EXPECT_FALSE(tree.books->front().chapters->front().plotPartId);

    // Deleting a chapter renumbers the rest; deleting the level takes its chapters and cards.
    finish(ann->client->plot.deletePlotChapter(one.id));
    finish(ann->client->plot.deletePlotBook(level.id));
    tree = outline(plot.id);
    ASSERT_EQ(tree.chapters->size(), 1u);
    // Two had number 2 and order 1; with One gone it moves up to number 1 and order 0.
    EXPECT_EQ(std::pair(tree.chapters->front().chapterNumber, tree.chapters->front().sortOrder), std::pair(qint64(1), qint64(0)));
    EXPECT_TRUE(tree.books->empty());
    // card is the copy made before the deletes. Not found shows that the cascade went from the
    // level through its chapter to the card, and that a save does not bring a deleted record back.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->plot.updatePlotScene(card)));

    finish(ann->client->plot.deletePlot(plot.id));
    // A missing plot is an empty result here, whereas listing the plots of an unknown project is
    // an error.
    EXPECT_FALSE(finish(ann->client->plot.getPlot(plot.id)));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->plot.getPlotsForProject(Uuid::random())));
}

TEST_F(PlanningEndpoints, SavesKeepWhereARecordBelongsAndArchivedPlotsStayOutOfTheLists)
{
    Plot plot = newPlot("Main");
    const Plot other = newPlot("Other");
    plot.name = QStringLiteral("  Renamed ");
    plot.projectId = Uuid::random();   // not the client's to move
    plot.bookId = book.id;
    // The save takes the name, trimmed, and the bookId from the client, but keeps the stored
    // projectId in place of the random one. The list by book below finds the plot through its new
    // bookId.
    const Plot saved = finish(ann->client->plot.updatePlot(plot));
    EXPECT_EQ(saved.name, QStringLiteral("Renamed"));
    EXPECT_EQ(saved.projectId, project.id);
    EXPECT_TRUE(saved.updatedAt);
    EXPECT_EQ(finish(ann->client->plot.getPlotsForBook(book.id)).size(), 1u);

    // A chapter may name only a level and a part of its own plot.
    PlotChapter chapter = newChapter(plot.id, "One");
    // The part exists and belongs to Ann as well, in the same project. What makes it foreign is
    // its plot alone.
    const PlotPart foreignPart = finish(ann->client->plot.createPlotPartFromRequest(NewPlotPartRequest{.plotId = other.id, .title = QStringLiteral("P")}));
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->plot.assignChapterToPart(chapter.id, foreignPart.id)));
    chapter.plotPartId = foreignPart.id;
    // The rule has to hold on both routes: the call that assigns a part, and the save of a whole
    // chapter that carries the part's id.
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->plot.updatePlotChapter(chapter)));
    // A name made of spaces counts as no name.
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->plot.createPlotFromRequest(NewPlotRequest{.projectId = project.id, .name = QStringLiteral("  ")})));

    finish(ann->client->plot.archivePlot(other.id));
    const RecordList<Plot> listed = finish(ann->client->plot.getPlotsForProject(project.id));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().id, plot.id);
    // The flag goes through the generic call, which names endpoint, method and arguments as
    // strings, so the compiler would not notice a renamed one. With the flag set the list holds
    // two plots: Main, now called Renamed, and the archived Other.
    const Arguments withArchived{{"projectId", Json(project.id.toString().toStdString())}, {"includeArchived", Json(true)}};
    EXPECT_EQ(finish(ann->client->call<RecordList<Plot>>(QStringLiteral("plot"), QStringLiteral("getPlotsForProject"), withArchived)).size(), 2u);
}

TEST_F(PlanningEndpoints, ThreadCellsAreOnePerSceneAndGoWithTheirThread)
{
    const PlotThread thread = finish(ann->client->plotThread.createThread(project.id, QStringLiteral("Romance"), QStringLiteral("#8E6DAD")));
    EXPECT_FALSE(thread.bookId);
    const PlotThreadCell first = *finish(ann->client->plotThread.setCell(thread.id, scene.id, QStringLiteral("They meet")));
    // Thread and scene together identify a cell. Setting the same pair again overwrites the note,
    // keeps the id and sets updatedAt.
    const PlotThreadCell again = *finish(ann->client->plotThread.setCell(thread.id, scene.id, QStringLiteral("They part")));
    EXPECT_EQ(again.id, first.id);
    EXPECT_TRUE(again.updatedAt);
    const RecordList<PlotThreadCell> cells = finish(ann->client->plotThread.getCells(project.id));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells.front().note, QStringLiteral("They part"));
    // The thread is real and the scene is not, so the scene is looked up even when the note is
    // empty.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->plotThread.setCell(thread.id, Uuid::random(), QString())));

    finish(ann->client->plotThread.deleteThread(thread.id));
    EXPECT_TRUE(finish(ann->client->plotThread.listThreads(project.id)).empty());
    // The cells are asked for by project and not by thread, so one left behind by the deleted
    // thread would still show here.
    EXPECT_TRUE(finish(ann->client->plotThread.getCells(project.id)).empty());
}

TEST_F(PlanningEndpoints, TimelinesHoldLanesEventsAndTheLinksMadeFromIds)
{
    const Timeline sent{.id = Uuid::random(), .projectId = project.id, .name = QStringLiteral("Ages")};
    const Timeline created = finish(ann->client->timeline.createTimeline(sent));
    EXPECT_NE(created.id, sent.id);   // the server gives the timeline its id
    const TimelineLane laneSent{.id = Uuid::random(), .timelineId = created.id, .name = QStringLiteral("Main"), .color = QStringLiteral("#112233")};
    const TimelineLane lane = finish(ann->client->timeline.createTimelineLane(laneSent));
    EXPECT_EQ(lane.id, laneSent.id);   // events made offline name it by this id
    const WorldNode hero = finish(ann->client->world.createNode(WorldNode{.projectId = project.id, .name = QStringLiteral("Hero"), .type = WorldNodeType::character}));
    // Links travel as lists of ids beside the event, and the server makes the link records from
    // them. The scene is passed twice on purpose: a repeated id must give one link.
    const TimelineEvent event = finish(ann->client->timeline.createTimelineEvent(
        TimelineEvent{.timelineId = created.id, .laneId = lane.id, .title = QStringLiteral("Battle")}, {scene.id, scene.id}, {hero.id}));
    ASSERT_EQ(event.sceneLinks->size(), 1u);
    EXPECT_EQ(event.sceneLinks->front().sceneId, scene.id);
    EXPECT_EQ(event.worldNodeLinks->front().worldNodeId, hero.id);

    // A save replaces the links; a deleted lane leaves its events in no lane.
    const TimelineEvent saved = finish(ann->client->timeline.updateTimelineEvent(event, {}, {hero.id}));
    EXPECT_TRUE(saved.sceneLinks->empty());
    finish(ann->client->timeline.deleteTimelineLane(lane.id));
    const RecordList<Timeline> timelines = finish(ann->client->timeline.getTimelinesForProject(project.id));
    ASSERT_EQ(timelines.size(), 1u);
    EXPECT_TRUE(timelines.front().lanes->empty());
    // The event has to outlive its lane, and its link to the hero has to survive too.
    ASSERT_EQ(timelines.front().events->size(), 1u);
    EXPECT_FALSE(timelines.front().events->front().laneId);
    EXPECT_EQ(timelines.front().events->front().worldNodeLinks->size(), 1u);

    // Scenes of another project are refused, and a deleted timeline takes its events along.
    const Project other = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Other")}));
    const Book otherBook = finish(ann->client->projects.createBook(NewBookRequest{.project = other, .title = QStringLiteral("O")}));
    const Uuid foreignScene = addFirstChapter(*ann->client, otherBook.drafts->front().id).scenes->front().id;
    // event still names the deleted lane, which alone makes a save fail as not found. Clearing
    // laneId leaves the foreign scene as the one reason for the refusal.
    TimelineEvent laneless = event;
    laneless.laneId.reset();
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->timeline.updateTimelineEvent(laneless, {foreignScene}, {})));
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->timeline.updateTimelineEvent(event, {}, {})));   // its lane is gone
    finish(ann->client->timeline.deleteTimeline(created.id));
    EXPECT_TRUE(finish(ann->client->timeline.getTimelinesForProject(project.id)).empty());
    // The event is named by its own id, so not found shows that it was deleted with the timeline.
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->timeline.deleteTimelineEvent(event.id)));
}

TEST_F(PlanningEndpoints, WorldNodesFormATreeThatNeverHoldsACycle)
{
    // Sends no sortOrder: the server places each new node after its siblings, which is why Ada
    // gets 0 and Bo gets 1 below.
    auto node = [&](const char *name, WorldNodeType type, std::optional<Uuid> parent) {
        return finish(ann->client->world.createNode(
            WorldNode{.projectId = project.id, .parentId = parent, .name = QString::fromLatin1(name), .type = type}));
    };
    const WorldNode folder = node("People", WorldNodeType::folder, std::nullopt);
    const WorldNode ada = node("Ada", WorldNodeType::character, folder.id);
    const WorldNode bo = node("Bo", WorldNodeType::character, folder.id);
    EXPECT_EQ(std::pair(ada.sortOrder, bo.sortOrder), std::pair(qint64(0), qint64(1)));

    // Moving a folder below its own entry is refused; a move reorders the siblings.
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->world.moveNode(folder.id, ada.id, 0)));
    // Bo goes from position 1 to 0 and pushes Ada from 0 to 1. Both numbers are read back below.
    EXPECT_TRUE(finish(ann->client->world.moveNode(bo.id, folder.id, 0)));
    RecordList<WorldNode> all = finish(ann->client->world.getAllNodes(project.id));
    // Captures all by reference, so it searches whatever was fetched last, and returns a copy of
    // the node. The result is dereferenced without a check for the end, so the id must be in the
    // list.
    const auto find = [&](const Uuid &id) { return *std::ranges::find(all, id, &WorldNode::id); };
    EXPECT_EQ(std::pair(find(bo.id).sortOrder, find(ada.id).sortOrder), std::pair(qint64(0), qint64(1)));

    // Links stored before this server refused cycles: the walks end all the same.
    const WorldNode loopA = node("Loop A", WorldNodeType::folder, std::nullopt);
    const WorldNode loopB = node("Loop B", WorldNodeType::folder, loopA.id);
    WorldNode looped = loopA;
    looped.parentId = loopB.id;
    // The endpoints refuse a loop, so the record is written directly into the store. Loop B
    // already has Loop A as its parent; now Loop A gets Loop B. The record's parentId and its
    // RecordPlace have to name the same parent.
    server->records().put(looped, RecordPlace{ann->profile.id, loopB.id, project.id, 0, looped.name});
    // The way up from Loop B runs B, A, B and never meets a root, so a walk that ends just at a
    // root would hang here. Ada herself is not in the loop, and the move is accepted.
    EXPECT_TRUE(finish(ann->client->world.moveNode(ada.id, loopB.id, 0)));
    // Ada now lies below Loop B, whose parent is Loop A, so this move would put Loop A beneath
    // itself.
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->world.moveNode(loopA.id, ada.id, 0)));

    // Deleting a folder deletes what it holds, the looped pair included.
    EXPECT_TRUE(finish(ann->client->world.deleteNode(loopA.id)));
    EXPECT_TRUE(finish(ann->client->world.deleteNode(folder.id)));
    all = finish(ann->client->world.getAllNodes(project.id));
    EXPECT_TRUE(all.empty());
}

TEST_F(PlanningEndpoints, TemplatesAndMentions)
{
    WorldNodeTemplate draft{.projectId = project.id, .name = QStringLiteral(" Hero "), .type = WorldNodeType::character};
    draft.fields = RecordList<WorldNodeTemplateField>{WorldNodeTemplateField{.name = QStringLiteral("age"), .label = QStringLiteral("Age"), .fieldType = QStringLiteral("number")}};
    // A template without an id is created, and the reply carries the id it was given. The ASSERT
    // below matters because that id is optional and is dereferenced further down.
    const WorldNodeTemplate saved = finish(ann->client->world.saveTemplate(draft));
    ASSERT_TRUE(saved.id);
    EXPECT_EQ(saved.name, QStringLiteral(" Hero "));   // spaces are the author's
    WorldNodeTemplate renamed = saved;
    renamed.name = QStringLiteral("Villain");
    // The copy carries the saved id, so the same call now updates. The list must still hold one
    // template, with the new name and its field intact.
    finish(ann->client->world.saveTemplate(renamed));
    const RecordList<WorldNodeTemplate> templates = finish(ann->client->world.getTemplates(project.id));
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates.front().name, QStringLiteral("Villain"));
    EXPECT_EQ(templates.front().fields.size(), 1u);
    draft.name.clear();
    // draft never received an id, so this is an attempt to create a template with an empty name.
    EXPECT_TRUE(failureOf<ServerCallBadRequest>(ann->client->world.saveTemplate(draft)));
    // A template an entry uses is refused, and deleted once no entry uses it.
    const WorldNode user = finish(ann->client->world.createNode(
        WorldNode{.projectId = project.id, .name = QStringLiteral("Mara"), .type = WorldNodeType::character, .templateId = saved.id}));
    // The refusal comes as false and not as an error, so a caller has to look at the result. The
    // next check makes sure the template is still there.
    EXPECT_FALSE(finish(ann->client->world.deleteTemplate(*saved.id)));
    EXPECT_EQ(finish(ann->client->world.getTemplates(project.id)).size(), 1u);
    // The entry has to go first: once it is deleted nothing uses the template, and the same delete
    // call answers true.
    EXPECT_TRUE(finish(ann->client->world.deleteNode(user.id)));
    EXPECT_TRUE(finish(ann->client->world.deleteTemplate(*saved.id)));
    EXPECT_TRUE(finish(ann->client->world.getTemplates(project.id)).empty());

    const WorldNode hero = finish(ann->client->world.createNode(WorldNode{.projectId = project.id, .name = QStringLiteral("Hero"), .type = WorldNodeType::character}));
    // The mentions differ in their offset alone, so one entry is mentioned at two places in one
    // scene.
    auto mention = [&](qint64 offset) {
        return WorldNodeMention{.worldNodeId = hero.id, .sceneId = scene.id, .projectId = project.id, .charOffset = offset,
                                .charLength = 4, .matchedText = QStringLiteral("Hero"), .updatedAt = Timestamp::now()};
    };
    // Two mentions go in, at offsets 0 and 10, but both lookups answer with distinct records: one
    // node for the scene and one scene for the node.
    finish(ann->client->worldNodeMention.syncMentions(scene.id, RecordList<WorldNodeMention>{mention(0), mention(10)}));
    const RecordList<WorldNode> mentioned = finish(ann->client->worldNodeMention.getMentionedWorldNodes(scene.id));
    ASSERT_EQ(mentioned.size(), 1u);
    EXPECT_EQ(mentioned.front().id, hero.id);
    const RecordList<Scene> scenes = finish(ann->client->worldNodeMention.getMentionedScenes(hero.id));
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes.front().id, scene.id);
    // A sync replaces the scene's whole set of mentions, so an empty list removes them all.
    finish(ann->client->worldNodeMention.syncMentions(scene.id, {}));
    EXPECT_TRUE(finish(ann->client->worldNodeMention.getMentionedScenes(hero.id)).empty());
}

// ---- another author

class SecondAuthor : public PlanningEndpoints
{
protected:
    // Fills Ann's project with the records that Bob's calls will name. The plot comes first
    // because level, part and chapter need its id, the chapter comes before its card, and the
    // timeline before its lane and event. The counts checked at the end of the test rest on what
    // is made here: one card, one event, one node and one thread.
    void SetUp() override
    {
        PlanningEndpoints::SetUp();
        // The base version may have returned early, and its return does not end this function. The
        // calls below need its client, project and scene.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Bob has his own signed-in client, so what he sends runs under another profile than
        // Ann's.
        bob = registerAuthor(QStringLiteral("bob@example.com"));
        plot = newPlot("Ann's");
        level = finish(ann->client->plot.createPlotBookFromRequest(NewPlotBookRequest{.plotId = plot.id, .title = QStringLiteral("L")}));
        part = finish(ann->client->plot.createPlotPartFromRequest(NewPlotPartRequest{.plotId = plot.id, .title = QStringLiteral("P")}));
        chapter = newChapter(plot.id, "C");
        card = newCard(chapter.id, "S");
        thread = finish(ann->client->plotThread.createThread(project.id, QStringLiteral("T"), QStringLiteral("#000000")));
        timeline = finish(ann->client->timeline.createTimeline(Timeline{.projectId = project.id, .name = QStringLiteral("Ages")}));
        lane = finish(ann->client->timeline.createTimelineLane(TimelineLane{.timelineId = timeline.id, .name = QStringLiteral("L"), .color = QStringLiteral("#111111")}));
        event = finish(ann->client->timeline.createTimelineEvent(TimelineEvent{.timelineId = timeline.id, .title = QStringLiteral("E")}, {}, {}));
        node = finish(ann->client->world.createNode(WorldNode{.projectId = project.id, .name = QStringLiteral("N"), .type = WorldNodeType::location}));
        nodeTemplate = finish(ann->client->world.saveTemplate(WorldNodeTemplate{.projectId = project.id, .name = QStringLiteral("T"), .type = WorldNodeType::location}));
    }
    std::unique_ptr<SignedInAuthor> bob;
    Plot plot;
    PlotBook level;
    PlotPart part;
    PlotChapter chapter;
    PlotScene card;
    PlotThread thread;
    Timeline timeline;
    TimelineLane lane;
    TimelineEvent event;
    WorldNode node;
    WorldNodeTemplate nodeTemplate;
};

// Every write, and the reads, of Ann's planning items by Bob: refused, and nothing changed.
TEST_F(SecondAuthor, IsRefusedOnEveryWriteAndRead)
{
    Client &c = *bob->client;
    // Pairs a name, printed on failure, with a closure that is true when the call fails as
    // forbidden. Success or another kind of error gives false. Nothing is sent while the list is
    // built; the loop below runs the closures. They capture by reference, so they must run while
    // this test's locals are alive. A new endpoint method is covered once it has an entry here.
    const std::vector<std::pair<const char *, std::function<bool()>>> calls{
        {"createPlot", [&] { return failureOf<ServerCallForbidden>(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = project.id, .name = QStringLiteral("X")})).has_value(); }},
        {"updatePlot", [&] { return failureOf<ServerCallForbidden>(c.plot.updatePlot(plot)).has_value(); }},
        {"archivePlot", [&] { return failureOf<ServerCallForbidden>(c.plot.archivePlot(plot.id)).has_value(); }},
        {"deletePlot", [&] { return failureOf<ServerCallForbidden>(c.plot.deletePlot(plot.id)).has_value(); }},
        {"createPlotBook", [&] { return failureOf<ServerCallForbidden>(c.plot.createPlotBookFromRequest(NewPlotBookRequest{.plotId = plot.id, .title = QStringLiteral("X")})).has_value(); }},
        {"updatePlotBook", [&] { return failureOf<ServerCallForbidden>(c.plot.updatePlotBook(level)).has_value(); }},
        {"deletePlotBook", [&] { return failureOf<ServerCallForbidden>(c.plot.deletePlotBook(level.id)).has_value(); }},
        {"createPlotPart", [&] { return failureOf<ServerCallForbidden>(c.plot.createPlotPartFromRequest(NewPlotPartRequest{.plotId = plot.id, .title = QStringLiteral("X")})).has_value(); }},
        {"updatePlotPart", [&] { return failureOf<ServerCallForbidden>(c.plot.updatePlotPart(part)).has_value(); }},
        {"deletePlotPart", [&] { return failureOf<ServerCallForbidden>(c.plot.deletePlotPart(part.id)).has_value(); }},
        {"assignChapterToPart", [&] { return failureOf<ServerCallForbidden>(c.plot.assignChapterToPart(chapter.id, std::nullopt)).has_value(); }},
        {"createPlotChapter", [&] { return failureOf<ServerCallForbidden>(c.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = plot.id, .title = QStringLiteral("X")})).has_value(); }},
        {"updatePlotChapter", [&] { return failureOf<ServerCallForbidden>(c.plot.updatePlotChapter(chapter)).has_value(); }},
        {"deletePlotChapter", [&] { return failureOf<ServerCallForbidden>(c.plot.deletePlotChapter(chapter.id)).has_value(); }},
        {"createPlotScene", [&] { return failureOf<ServerCallForbidden>(c.plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = chapter.id, .title = QStringLiteral("X")})).has_value(); }},
        {"updatePlotScene", [&] { return failureOf<ServerCallForbidden>(c.plot.updatePlotScene(card)).has_value(); }},
        {"deletePlotScene", [&] { return failureOf<ServerCallForbidden>(c.plot.deletePlotScene(card.id)).has_value(); }},
        {"getPlot", [&] { return failureOf<ServerCallForbidden>(c.plot.getPlot(plot.id)).has_value(); }},
        {"getPlotsForProject", [&] { return failureOf<ServerCallForbidden>(c.plot.getPlotsForProject(project.id)).has_value(); }},
        {"getPlotsForBook", [&] { return failureOf<ServerCallForbidden>(c.plot.getPlotsForBook(book.id)).has_value(); }},
        {"createThread", [&] { return failureOf<ServerCallForbidden>(c.plotThread.createThread(project.id, QStringLiteral("X"), QString())).has_value(); }},
        {"updateThread", [&] { return failureOf<ServerCallForbidden>(c.plotThread.updateThread(thread)).has_value(); }},
        {"deleteThread", [&] { return failureOf<ServerCallForbidden>(c.plotThread.deleteThread(thread.id)).has_value(); }},
        {"setCell", [&] { return failureOf<ServerCallForbidden>(c.plotThread.setCell(thread.id, scene.id, QStringLiteral("X"))).has_value(); }},
        {"listThreads", [&] { return failureOf<ServerCallForbidden>(c.plotThread.listThreads(project.id)).has_value(); }},
        {"getCells", [&] { return failureOf<ServerCallForbidden>(c.plotThread.getCells(project.id)).has_value(); }},
        {"createTimeline", [&] { return failureOf<ServerCallForbidden>(c.timeline.createTimeline(timeline)).has_value(); }},
        {"updateTimeline", [&] { return failureOf<ServerCallForbidden>(c.timeline.updateTimeline(timeline)).has_value(); }},
        {"deleteTimeline", [&] { return failureOf<ServerCallForbidden>(c.timeline.deleteTimeline(timeline.id)).has_value(); }},
        {"createTimelineLane", [&] { return failureOf<ServerCallForbidden>(c.timeline.createTimelineLane(lane)).has_value(); }},
        {"updateTimelineLane", [&] { return failureOf<ServerCallForbidden>(c.timeline.updateTimelineLane(lane)).has_value(); }},
        {"deleteTimelineLane", [&] { return failureOf<ServerCallForbidden>(c.timeline.deleteTimelineLane(lane.id)).has_value(); }},
        {"createTimelineEvent", [&] { return failureOf<ServerCallForbidden>(c.timeline.createTimelineEvent(event, {}, {})).has_value(); }},
        {"updateTimelineEvent", [&] { return failureOf<ServerCallForbidden>(c.timeline.updateTimelineEvent(event, {}, {})).has_value(); }},
        {"deleteTimelineEvent", [&] { return failureOf<ServerCallForbidden>(c.timeline.deleteTimelineEvent(event.id)).has_value(); }},
        {"getTimelinesForProject", [&] { return failureOf<ServerCallForbidden>(c.timeline.getTimelinesForProject(project.id)).has_value(); }},
        {"createNode", [&] { return failureOf<ServerCallForbidden>(c.world.createNode(node)).has_value(); }},
        {"updateNode", [&] { return failureOf<ServerCallForbidden>(c.world.updateNode(node)).has_value(); }},
        {"moveNode", [&] { return failureOf<ServerCallForbidden>(c.world.moveNode(node.id, std::nullopt, 0)).has_value(); }},
        {"deleteNode", [&] { return failureOf<ServerCallForbidden>(c.world.deleteNode(node.id)).has_value(); }},
        {"getAllNodes", [&] { return failureOf<ServerCallForbidden>(c.world.getAllNodes(project.id)).has_value(); }},
        {"saveTemplate", [&] { return failureOf<ServerCallForbidden>(c.world.saveTemplate(nodeTemplate)).has_value(); }},
        {"deleteTemplate", [&] { return failureOf<ServerCallForbidden>(c.world.deleteTemplate(*nodeTemplate.id)).has_value(); }},
        {"getTemplates", [&] { return failureOf<ServerCallForbidden>(c.world.getTemplates(project.id)).has_value(); }},
        {"syncMentions", [&] { return failureOf<ServerCallForbidden>(c.worldNodeMention.syncMentions(scene.id, {})).has_value(); }},
        {"getMentionedWorldNodes", [&] { return failureOf<ServerCallForbidden>(c.worldNodeMention.getMentionedWorldNodes(scene.id)).has_value(); }},
        {"getMentionedScenes", [&] { return failureOf<ServerCallForbidden>(c.worldNodeMention.getMentionedScenes(node.id)).has_value(); }},
    };
    // EXPECT lets the loop go on after a failure, so one run reports the calls that were not
    // refused. The calls share the same records: if deletePlot got through, for example, later
    // entries on that plot could fail too, so the first name reported is the one to look at.
    for (const auto &[name, refused] : calls)
        EXPECT_TRUE(refused()) << name;

    // Read back with Ann's client, since Bob's reads are refused. These checks catch a call that
    // answers forbidden but has already changed or deleted something.
    const Plot after = outline(plot.id);
    EXPECT_EQ(after.name, plot.name);
    EXPECT_EQ(after.chapters->front().scenes->size(), 1u);
    EXPECT_EQ(finish(ann->client->timeline.getTimelinesForProject(project.id)).front().events->size(), 1u);
    EXPECT_EQ(finish(ann->client->world.getAllNodes(project.id)).size(), 1u);
    EXPECT_EQ(finish(ann->client->plotThread.listThreads(project.id)).size(), 1u);

    // Bob's own timeline may not link Ann's scene or entry.
    const Project bobs = finish(c.projects.createProject(NewProjectRequest{.authorProfile = bob->profile, .name = QStringLiteral("Bob's")}));
    const Timeline own = finish(c.timeline.createTimeline(Timeline{.projectId = bobs.id, .name = QStringLiteral("Mine")}));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(c.timeline.createTimelineEvent(TimelineEvent{.timelineId = own.id, .title = QStringLiteral("E")}, {scene.id}, {})));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(c.world.createNode(WorldNode{.projectId = bobs.id, .parentId = node.id, .name = QStringLiteral("X"), .type = WorldNodeType::location})));
}

} // namespace
} // namespace brevadine::server::testing
