// tests/server/planning_items_test.cpp: notes, mind maps and research boards through the real
// client: each kind listed by project, saved with the server's ids and times, and refused to
// another author; and every planning kind's save refused once it is based on an older version.
#include "protocol/client/call_errors.h"
#include "server/planning/link_previews.h"
#include "tests/server/author_fixtures.h"

#include <QTcpServer>

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

class PlanningItems : public AnnsProjectFixture {};

// One body for the three kinds: the calls of each.
template<typename Item, typename Endpoint>
struct ItemCalls
{
    // Create, remove and list are pointers to members of the endpoint, so the shared body can call
    // them on Ann's endpoint and on Bob's alike.
    QCoro::Task<Item> (Endpoint::*create)(const Item &) const;
    // A plain function pointer, unlike the others: the endpoints' update calls also accept a base
    // version, and a small lambda for each kind narrows them to this one-argument shape.
    QCoro::Task<Item> (*update)(const Endpoint &, const Item &);
    QCoro::Task<bool> (Endpoint::*remove)(Uuid) const;
    QCoro::Task<RecordList<Item>> (Endpoint::*list)(Uuid) const;
};

// Runs one kind through creating, listing, changing and deleting, first as the owner and then as
// the other author. The kind has to have an id, project, folder, name, content and update time.
// The order matters: Bob's refusals are checked while the record still exists, since after the
// delete the same id gives "not found" instead.
template<typename Item, typename Endpoint>
void checkKind(SignedInAuthor &ann, SignedInAuthor &bob, Endpoint Client::*endpoint, const ItemCalls<Item, Endpoint> &calls,
               const Project &project)
{
    // The member pointer picks the endpoint within each client. The raw pointer is taken first
    // because standard smart pointers offer no "->*" of their own.
    Endpoint &own = ann.client.get()->*endpoint;
    Endpoint &other = bob.client.get()->*endpoint;
    Item sent{.projectId = project.id, .name = QStringLiteral(" Ideas ")};
    const Item created = finish((own.*calls.create)(sent));
    // Whatever id the client sent is not kept; the later calls must use the id in the answer.
    EXPECT_NE(created.id, sent.id);
    EXPECT_EQ(created.name, QStringLiteral("Ideas"));
    // The copy carries the same id as the first item, yet two records have to be listed, so a
    // repeated id from the client does not overwrite anything.
    Item second = sent;
    second.name = QStringLiteral("More");
    finish((own.*calls.create)(second));
    RecordList<Item> listed = finish((own.*calls.list)(project.id));
    ASSERT_EQ(listed.size(), 2u);
    // The item created first is listed first.
    EXPECT_EQ(listed.front().id, created.id);

    Item changed = created;
    changed.content = QStringLiteral("{}");
    changed.projectId = Uuid::random();   // not the client's to move
    // The foreign project id does not fail the save: the content is stored and the project stays
    // as it was.
    const Item saved = finish(calls.update(own, changed));
    EXPECT_EQ(saved.projectId, project.id);
    EXPECT_EQ(saved.content, QStringLiteral("{}"));
    EXPECT_TRUE(saved.updatedAt);
    // Starts from the item as first created, which is older than the save above. No base version
    // is named, so its age is no ground for refusal and the unknown folder is the only thing wrong
    // with it.
    Item inFolder = created;
    inFolder.folderId = Uuid::random();   // a folder that does not exist
    EXPECT_TRUE(failureOf<ServerCallNotFound>(calls.update(own, inFolder)));

    EXPECT_TRUE(failureOf<ServerCallForbidden>((other.*calls.create)(sent)));
    // The record exists and its content is valid, so the refusal rests on Bob being another
    // author.
    EXPECT_TRUE(failureOf<ServerCallForbidden>(calls.update(other, created)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>((other.*calls.remove)(created.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>((other.*calls.list)(project.id)));

    EXPECT_TRUE(finish((own.*calls.remove)(created.id)));
    // After the delete only the second item may remain, which shows that the removal did not reach
    // its neighbour.
    listed = finish((own.*calls.list)(project.id));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().name, QStringLiteral("More"));
    EXPECT_TRUE(failureOf<ServerCallNotFound>((own.*calls.remove)(created.id)));
}

TEST_F(PlanningItems, NotesKeepTheirOrderAndTheirAuthor)
{
    // The item and endpoint types are spelled out because a braced list gives the compiler nothing
    // to deduce the item type from.
    checkKind<Note, EndpointNote>(*ann, *bob, &Client::note,
                                  {&EndpointNote::createNote, [](const EndpointNote &e, const Note &n) { return e.updateNote(n); }, &EndpointNote::deleteNote,
                                   &EndpointNote::getNotesForProject},
                                  project);
}

// A kind whose save names the version it was based on: made with its first version, saved with
// a text (the words, or the name where a kind has no words) on a version or on none, and read back.
struct StampedKind
{
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char *name;
    // Returns the new record's id and the stamp of its first version, which is the base the first
    // save names. Any parent the record needs is created here too.
    std::pair<Uuid, Timestamp> (*make)(Client &, const Uuid &projectId);
    // Returns an unfinished call, so a test can either finish it or look for the failure it ends
    // in. The ids and texts are taken by value because a coroutine may still run after the
    // caller's temporaries are gone; the client is a reference and has to outlive the call.
    QCoro::Task<Timestamp> (*save)(Client &, Uuid projectId, Uuid id, QString text, std::optional<QString> basedOn);
    // Reads the text back from the server, so it shows what was written and not what a save
    // answered. An absent text reads as empty.
    QString (*stored)(Client &, const Uuid &projectId, const Uuid &id);
};

// Returns a copy, since the list is often a temporary. An id that is not in the list gives a
// default record, so a lost record shows up as a wrong text in the comparison and not as a read
// past the end.
template<typename Record>
Record stampedItemIn(const RecordList<Record> &list, const Uuid &id)
{
    const auto found = std::ranges::find(list, id, &Record::id);
    return found != list.end() ? *found : Record{};
}

// The version of a record is the time of its last update, or its creation time while it has never
// been updated. A record created at 10:00 has version 10:00; once saved at 10:05 it has version
// 10:05.
template<typename Record>
Timestamp stampOf(const Record &record)
{
    return record.updatedAt.value_or(record.createdAt);
}

// Events come nested in their timelines, so each timeline of the project is searched. A timeline
// that came without an event list counts as one with no events, and an unknown id gives a default
// event.
TimelineEvent eventIn(const RecordList<Timeline> &timelines, const Uuid &id)
{
    for (const Timeline &timeline : timelines)
        for (const TimelineEvent &event : timeline.events.value_or(RecordList<TimelineEvent>{}))
            if (event.id == id)
                return event;
    return TimelineEvent{};
}

// The same search through the timelines' lanes, with the same answer for an absent list or an
// unknown id.
TimelineLane laneIn(const RecordList<Timeline> &timelines, const Uuid &id)
{
    for (const Timeline &timeline : timelines)
        for (const TimelineLane &lane : timeline.lanes.value_or(RecordList<TimelineLane>{}))
            if (lane.id == id)
                return lane;
    return TimelineLane{};
}

// The plot outline's records of that id in any of the project's plots.
PlotChapter plotChapterIn(const RecordList<Plot> &plots, const Uuid &id)
{
    for (const Plot &plot : plots)
        for (const PlotChapter &chapter : plot.chapters.value_or(RecordList<PlotChapter>{}))
            if (chapter.id == id)
                return chapter;
    return PlotChapter{};
}

// Scenes hang one level deeper than chapters, so the search goes through plots, then chapters,
// then scenes. Either list may be absent and is then skipped.
PlotScene plotSceneIn(const RecordList<Plot> &plots, const Uuid &id)
{
    for (const Plot &plot : plots)
        for (const PlotChapter &chapter : plot.chapters.value_or(RecordList<PlotChapter>{}))
            for (const PlotScene &scene : chapter.scenes.value_or(RecordList<PlotScene>{}))
                if (scene.id == id)
                    return scene;
    return PlotScene{};
}

// For lists that hang directly on a plot. The member pointer chooses the list and also fixes the
// record type: passing the books makes this return a book.
template<typename Record>
Record plotLevelIn(const RecordList<Plot> &plots, std::optional<RecordList<Record>> Plot::*levels, const Uuid &id)
{
    for (const Plot &plot : plots)
        for (const Record &level : (plot.*levels).value_or(RecordList<Record>{}))
            if (level.id == id)
                return level;
    return Record{};
}

// Creates a new plot at each call, so a kind that needs a plot above it does not depend on another
// kind having made one.
Plot madePlot(Client &c, const Uuid &p)
{
    return finish(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = p, .name = QStringLiteral("Arc")}));
}

// Creates its own plot first and returns only the chapter; the lookups search all plots of the
// project, so the plot's id is not needed later.
PlotChapter madePlotChapter(Client &c, const Uuid &p)
{
    return finish(c.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = madePlot(c, p).id, .title = QStringLiteral("Thaw")}));
}

// One row for each kind: name, make, save, stored. The lambdas capture nothing, which lets them
// turn into the plain function pointers of the struct. In each row, save and stored must use the
// same field, or the test would read back a text that no save touches.
const StampedKind kStampedKinds[] = {
    {"Note",
     [](Client &c, const Uuid &p) {
         const Note made = finish(c.note.createNote(Note{.projectId = p, .name = QStringLiteral("Ice")}));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         // The record is read anew before each save and just one field is changed. Its other
         // fields are therefore current, and the base version passed along is all that makes a
         // save old.
         Note item = stampedItemIn(co_await c.note.getNotesForProject(p), id);
         item.content = text;
         co_return stampOf(co_await c.note.updateNote(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) { return stampedItemIn(finish(c.note.getNotesForProject(p)), id).content.value_or(QString()); }},
    {"MindMap",
     [](Client &c, const Uuid &p) {
         const MindMap made = finish(c.mindMap.createMindMap(MindMap{.projectId = p, .name = QStringLiteral("Who is who")}));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         MindMap item = stampedItemIn(co_await c.mindMap.getMindMapsForProject(p), id);
         item.content = text;
         co_return stampOf(co_await c.mindMap.updateMindMap(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) {
         return stampedItemIn(finish(c.mindMap.getMindMapsForProject(p)), id).content.value_or(QString());
     }},
    {"ResearchBoard",
     [](Client &c, const Uuid &p) {
         const ResearchBoard made = finish(c.researchBoard.createResearchBoard(ResearchBoard{.projectId = p, .name = QStringLiteral("Clues")}));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         ResearchBoard item = stampedItemIn(co_await c.researchBoard.getResearchBoardsForProject(p), id);
         item.content = text;
         co_return stampOf(co_await c.researchBoard.updateResearchBoard(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) {
         return stampedItemIn(finish(c.researchBoard.getResearchBoardsForProject(p)), id).content.value_or(QString());
     }},
    {"Timeline",
     [](Client &c, const Uuid &p) {
         const Timeline made = finish(c.timeline.createTimeline(Timeline{.projectId = p, .name = QStringLiteral("Seasons")}));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         Timeline item = stampedItemIn(co_await c.timeline.getTimelinesForProject(p), id);
         // A timeline is tested by its name, so each save in the test renames it.
         item.name = text;
         co_return stampOf(co_await c.timeline.updateTimeline(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) { return stampedItemIn(finish(c.timeline.getTimelinesForProject(p)), id).name; }},
    {"TimelineEvent",
     [](Client &c, const Uuid &p) {
         // An event needs a timeline to belong to, so one is made first; only the event's id and
         // version are handed on.
         const Timeline timeline = finish(c.timeline.createTimeline(Timeline{.projectId = p, .name = QStringLiteral("Seasons")}));
         const TimelineEvent sent{.timelineId = timeline.id, .title = QStringLiteral("Thaw")};
         const TimelineEvent made = finish(c.timeline.createTimelineEvent(sent, {}, {}));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         TimelineEvent item = eventIn(co_await c.timeline.getTimelinesForProject(p), id);
         item.title = text;
         // An event is saved together with two lists of ids; both stay empty here, as they were at
         // its creation.
         const std::vector<Uuid> none;
         co_return stampOf(co_await c.timeline.updateTimelineEvent(item, none, none, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) { return eventIn(finish(c.timeline.getTimelinesForProject(p)), id).title; }},
    {"TimelineLane",
     [](Client &c, const Uuid &p) {
         const Timeline timeline = finish(c.timeline.createTimeline(Timeline{.projectId = p, .name = QStringLiteral("Seasons")}));
         const TimelineLane sent{.timelineId = timeline.id, .name = QStringLiteral("North"), .color = QStringLiteral("#7C9C74")};
         const TimelineLane made = finish(c.timeline.createTimelineLane(sent));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         TimelineLane item = laneIn(co_await c.timeline.getTimelinesForProject(p), id);
         item.name = text;
         co_return stampOf(co_await c.timeline.updateTimelineLane(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) { return laneIn(finish(c.timeline.getTimelinesForProject(p)), id).name; }},
    {"WorldNode",
     [](Client &c, const Uuid &p) {
         const WorldNode made = finish(c.world.createNode(WorldNode{.projectId = p, .name = QStringLiteral("Mara"), .type = WorldNodeType::character}));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         WorldNode item = stampedItemIn(co_await c.world.getAllNodes(p), id);
         item.notes = text;
         co_return stampOf(co_await c.world.updateNode(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) { return stampedItemIn(finish(c.world.getAllNodes(p)), id).notes.value_or(QString()); }},
    {"Plot",
     [](Client &c, const Uuid &p) {
         const Plot made = finish(c.plot.createPlotFromRequest(NewPlotRequest{.projectId = p, .name = QStringLiteral("Arc")}));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         // A plot can be fetched by its own id, so the project goes unused in this row. The plot
         // has to exist, because the optional is read without a check.
         std::optional<Plot> item = co_await c.plot.getPlot(id);
         item->name = text;
         co_return stampOf(co_await c.plot.updatePlot(*item, basedOn));
     },
     [](Client &c, const Uuid &, const Uuid &id) {
         const std::optional<Plot> item = finish(c.plot.getPlot(id));
         // A plot that is not found reads as an empty name, in line with the default records of
         // the other rows.
         return item ? item->name : QString();
     }},
    {"PlotBook",
     [](Client &c, const Uuid &p) {
         // The book gets a plot of its own. That plot's id is dropped, because the two steps below
         // find the book by searching the project's plots.
         const PlotBook made = finish(c.plot.createPlotBookFromRequest(NewPlotBookRequest{.plotId = madePlot(c, p).id, .title = QStringLiteral("Saga")}));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         PlotBook item = plotLevelIn(co_await c.plot.getPlotsForProject(p), &Plot::books, id);
         item.title = text;
         co_return stampOf(co_await c.plot.updatePlotBook(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) { return plotLevelIn(finish(c.plot.getPlotsForProject(p)), &Plot::books, id).title; }},
    {"PlotPart",
     [](Client &c, const Uuid &p) {
         const PlotPart made = finish(c.plot.createPlotPartFromRequest(NewPlotPartRequest{.plotId = madePlot(c, p).id, .title = QStringLiteral("Rise")}));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         PlotPart item = plotLevelIn(co_await c.plot.getPlotsForProject(p), &Plot::parts, id);
         item.title = text;
         co_return stampOf(co_await c.plot.updatePlotPart(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) { return plotLevelIn(finish(c.plot.getPlotsForProject(p)), &Plot::parts, id).title; }},
    {"PlotChapter",
     [](Client &c, const Uuid &p) {
         const PlotChapter made = madePlotChapter(c, p);
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         PlotChapter item = plotChapterIn(co_await c.plot.getPlotsForProject(p), id);
         // The chapter is created with a title only, so the summary written here is absent until
         // the first save.
         item.summary = text;
         co_return stampOf(co_await c.plot.updatePlotChapter(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) { return plotChapterIn(finish(c.plot.getPlotsForProject(p)), id).summary.value_or(QString()); }},
    {"PlotScene",
     [](Client &c, const Uuid &p) {
         // A scene needs a chapter and the chapter a plot, so this one row creates three records
         // in turn.
         const NewPlotSceneRequest card{.plotChapterId = madePlotChapter(c, p).id, .title = QStringLiteral("Ice")};
         const PlotScene made = finish(c.plot.createPlotSceneFromRequest(card));
         return std::pair(made.id, stampOf(made));
     },
     [](Client &c, Uuid p, Uuid id, QString text, std::optional<QString> basedOn) -> QCoro::Task<Timestamp> {
         PlotScene item = plotSceneIn(co_await c.plot.getPlotsForProject(p), id);
         item.summary = text;
         co_return stampOf(co_await c.plot.updatePlotScene(item, basedOn));
     },
     [](Client &c, const Uuid &p, const Uuid &id) { return plotSceneIn(finish(c.plot.getPlotsForProject(p)), id).summary.value_or(QString()); }},
};

// Joins the fixture that provides Ann's project with GoogleTest's parameter interface. The test
// body runs once for each row of the table, with a new fixture object each time.
class StampedSaves : public AnnsProjectFixture, public ::testing::WithParamInterface<StampedKind> {};

// A save on the version it was based on is stored; one based on an older version is refused and
// writes nothing; one naming no version is stored as it comes; a base that is no time is a bad
// request.
TEST_P(StampedSaves, ASaveOnAnOlderVersionIsRefusedAndWritesNothing)
{
    const StampedKind &kind = GetParam();
    Client &client = *ann->client;
    const auto [id, made] = kind.make(client, project.id);
    // The base is the record's first version, which is still the current one, so this save goes
    // through and returns the second version.
    const Timestamp desk = finish(kind.save(client, project.id, id, QStringLiteral("Laptop line on the ice."), made.toIsoString()));
    EXPECT_GT(desk, made);

    // Names the first version again, although the save above has already moved the record on to
    // the second. The text differs from the stored one, so a write that slipped through would show
    // in the read below.
    const auto refused =
        protocol::testing::failureOf<ServerCallException>(kind.save(client, project.id, id, QStringLiteral("Desk line too."), made.toIsoString()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 409);
    EXPECT_EQ(kind.stored(client, project.id, id), QStringLiteral("Laptop line on the ice.")) << "a refused save writes nothing";

    // The second version is still the current one, which also shows that the refused save did not
    // change the record's stamp.
    const Timestamp again = finish(kind.save(client, project.id, id, QStringLiteral("Both lines."), desk.toIsoString()));
    // If two saves made within one clock tick shared a stamp, a save based on the earlier one
    // would look current and overwrite the later one. The stamp therefore has to grow even when
    // the clock has not.
    EXPECT_GT(again, desk) << "two saves within a tick still differ";
    // With no base named there is nothing to compare, so the save is stored whatever version the
    // caller last saw.
    finish(kind.save(client, project.id, id, QStringLiteral("From an older caller."), std::nullopt));
    EXPECT_EQ(kind.stored(client, project.id, id), QStringLiteral("From an older caller."));

    // A base that cannot be read as a time must not be treated like a missing one, which would
    // store the text; it is answered with 400 and not with the 409 of a conflict.
    const auto notATime =
        protocol::testing::failureOf<ServerCallException>(kind.save(client, project.id, id, QStringLiteral("Lost?"), QStringLiteral("yesterday")));
    ASSERT_TRUE(notATime);
    EXPECT_EQ(notATime->statusCode(), 400);
    EXPECT_EQ(kind.stored(client, project.id, id), QStringLiteral("From an older caller."));
}

// Names each run after its row, so a failure reads as the kind, such as "Note", and not as a
// position in the table.
INSTANTIATE_TEST_SUITE_P(Kinds, StampedSaves, ::testing::ValuesIn(kStampedKinds),
                         [](const ::testing::TestParamInfo<StampedKind> &info) { return std::string(info.param.name); });

// The outline renumbers the cards behind a deleted one: the card moved up has a new version, so a
// save of it made on its old number is refused and cannot write that number back.
TEST_F(PlanningItems, ACardRenumberedByADeleteRefusesASaveOnItsOldNumber)
{
    Client &client = *ann->client;
    const PlotChapter chapter = madePlotChapter(client, project.id);
    const PlotScene first = finish(client.plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = chapter.id, .title = QStringLiteral("Ice")}));
    PlotScene second = finish(client.plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = chapter.id, .title = QStringLiteral("Flood")}));
    // Cards count from 0 within their chapter: "Ice" has 0 and "Flood" has 1.
    ASSERT_EQ(second.sortOrder, 1);
    finish(client.plot.deletePlotScene(first.id));
    // With "Ice" gone, "Flood" moves up from 1 to 0. The local copy is left alone on purpose and
    // still says 1.
    ASSERT_EQ(plotSceneIn(finish(client.plot.getPlotsForProject(project.id)), second.id).sortOrder, 0);

    second.title = QStringLiteral("Flood at night");
    // The stamp comes from the copy made before the delete. Nobody has edited this card since; the
    // renumbering alone has to give it a new version, or this save would pass and put it back at
    // 1.
    const auto refused = failureOf<ServerCallException>(client.plot.updatePlotScene(second, stampOf(second).toIsoString()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 409);
    const PlotScene stored = plotSceneIn(finish(client.plot.getPlotsForProject(project.id)), second.id);
    // The save carried both an old number and a new title, and neither may have been written.
    EXPECT_EQ(stored.sortOrder, 0);
    EXPECT_EQ(stored.title, QStringLiteral("Flood"));
}

TEST_F(PlanningItems, MindMapsKeepTheirOrderAndTheirAuthor)
{
    // The same body as for notes, given the mind map endpoint and its calls.
    checkKind<MindMap, EndpointMindMap>(*ann, *bob, &Client::mindMap,
                                        {&EndpointMindMap::createMindMap, [](const EndpointMindMap &e, const MindMap &m) { return e.updateMindMap(m); },
                                         &EndpointMindMap::deleteMindMap, &EndpointMindMap::getMindMapsForProject},
                                        project);
}

TEST_F(PlanningItems, ResearchBoardsKeepTheirOrderAndTheirAuthor)
{
    // Boards go through the shared body as well, so their rules for order, ownership and deletion
    // are the same as for notes and mind maps.
    checkKind<ResearchBoard, EndpointResearchBoard>(
        *ann, *bob, &Client::researchBoard,
        {&EndpointResearchBoard::createResearchBoard, [](const EndpointResearchBoard &e, const ResearchBoard &b) { return e.updateResearchBoard(b); },
         &EndpointResearchBoard::deleteResearchBoard, &EndpointResearchBoard::getResearchBoardsForProject},
        project);
}

TEST_F(PlanningItems, LinkPreviewsComeOnlyFromWhatTheServerStored)
{
    // A listener on loopback that would see any fetch of the address.
    QTcpServer listener;
    // No port is given, so the system picks a free one, and the address below is built from it.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString unknown = QStringLiteral("http://127.0.0.1:%1/page").arg(listener.serverPort());
    // An address with no stored preview gives an empty answer and not an error.
    EXPECT_FALSE(finish(ann->client->researchBoard.scrapeMetadata(unknown)));
    // The test never takes a connection from the listener, so one that had arrived would still be
    // waiting here.
    EXPECT_FALSE(listener.hasPendingConnections());

    // The preview goes straight into the server's records without a client call.
    storeLinkPreview(server->records(), LinkMetadata{.url = QStringLiteral("https://example.org/a"), .title = QStringLiteral("A page")});
    // Bob asks this time, though nothing ties the preview to him: a stored preview is found by its
    // address, whoever is signed in.
    const std::optional<LinkMetadata> stored = finish(bob->client->researchBoard.scrapeMetadata(QStringLiteral("https://example.org/a")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("A page"));
}

} // namespace
} // namespace brevadine::server::testing
