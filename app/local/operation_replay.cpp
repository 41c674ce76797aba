// app/local/operation_replay.cpp
#include "app/local/operation_replay.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/state/screenplay_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QDateTime>

namespace brevadine::app {

using namespace protocol;

namespace {

// Read access to a payload; a key that is missing or of the wrong type fails the entry.
class Payload
{
public:
    explicit Payload(const Json &json) : m_json(json) {}

    [[nodiscard]] bool has(const char *key) const { return m_json.contains(key); }
    [[nodiscard]] bool isNull(const char *key) const { return !has(key) || m_json.at(key).is_null(); }

    [[nodiscard]] QString text(const char *key) const
    {
        const Json &value = at(key);
        if (!value.is_string())
            throw ReplayError(std::string("\"") + key + "\" is not a text");
        return QString::fromStdString(value.get<std::string>());
    }
    [[nodiscard]] std::optional<QString> optionalText(const char *key) const
    {
        return isNull(key) ? std::nullopt : std::optional<QString>(text(key));
    }
    // Id texts are lower-cased, not checked further: the replay sends what the action queued.
    [[nodiscard]] Uuid id(const char *key) const { return Uuid::parse(text(key).toLower()); }
    [[nodiscard]] std::optional<Uuid> optionalId(const char *key) const
    {
        return isNull(key) ? std::nullopt : std::optional<Uuid>(id(key));
    }
    [[nodiscard]] qint64 integer(const char *key) const
    {
        const Json &value = at(key);
        if (!value.is_number_integer())
            throw ReplayError(std::string("\"") + key + "\" is not an integer");
        return value.get<qint64>();
    }
    [[nodiscard]] bool truth(const char *key) const
    {
        const Json &value = at(key);
        if (!value.is_boolean())
            throw ReplayError(std::string("\"") + key + "\" is not a truth value");
        return value.get<bool>();
    }
    // Null for null or absent; otherwise every element an id text.
    [[nodiscard]] std::optional<std::vector<Uuid>> idList(const char *key) const
    {
        if (isNull(key))
            return std::nullopt;
        const Json &value = at(key);
        if (!value.is_array())
            throw ReplayError(std::string("\"") + key + "\" is not a list");
        std::vector<Uuid> ids;
        for (const Json &element : value) {
            if (!element.is_string())
                throw ReplayError(std::string("\"") + key + "\" holds something other than ids");
            ids.push_back(Uuid::parse(QString::fromStdString(element.get<std::string>()).toLower()));
        }
        return ids;
    }
    // A record nested as the JSON text of its wire form.
    template<typename T>
    [[nodiscard]] T record(const char *key) const
    {
        return T::fromJson(common::parseJson(text(key).toStdString()));
    }

private:
    [[nodiscard]] const Json &at(const char *key) const
    {
        const auto it = m_json.find(key);
        if (it == m_json.end())
            throw ReplayError(std::string("the payload lacks \"") + key + "\"");
        return *it;
    }
    const Json &m_json;
};

QString idText(const Uuid &id) { return id.toString(); }

TimelineEvent eventWithFreshId(const TimelineEvent &event)
{
    Json json = event.toJson();
    json.erase("id");
    return TimelineEvent::fromJson(json);
}

std::vector<Uuid> worldNodeIdsOf(const TimelineEvent &event)
{
    std::vector<Uuid> ids;
    for (const TimelineEventWorldNodeLink &link : event.worldNodeLinks.value_or(RecordList<TimelineEventWorldNodeLink>{}))
        ids.push_back(link.worldNodeId);
    return ids;
}

QCoro::Task<> checkSceneBaseline(Client &client, const Payload &payload)
{
    if (!payload.has("baseline"))
        co_return;
    const Uuid sceneId = payload.id("sceneId");
    const std::optional<QString> stamp = co_await client.projects.getSceneLastUpdated(sceneId);
    if (stamp && *stamp != payload.text("baseline"))
        throw SceneConflictError(idText(sceneId));
}

// The project the book was queued for: the cached tree when it is that project, else the
// cached project list. Creating it in whatever project is current now would misplace it.
Project projectForBook(ProviderContainer &container, const Uuid &projectId)
{
    const std::optional<AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        throw ReplayError("No profile for createBook");
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    if (const std::optional<QString> tree = store->get(CK::currentProject(profile->id))) {
        Project project = Project::fromJson(common::parseJson(tree->toStdString()));
        if (project.id == projectId)
            return project;
    }
    if (const std::optional<QString> list = store->get(CK::projectList(profile->id))) {
        const Json projects = common::parseJson(list->toStdString());
        if (projects.is_array())
            for (const Json &element : projects)
                if (element.is_object() && element.value("id", std::string()) == idText(projectId).toStdString())
                    return Project::fromJson(element);
    }
    throw ReplayError("No cached project for createBook");
}

QCoro::Task<std::optional<QString>> replayTimeline(Client &client, const Payload &payload)
{
    const Timeline timeline = payload.record<Timeline>("timelineJson");
    const Timeline created = co_await client.timeline.createTimeline(timeline);
    // The events name their lanes by id: the lanes go first, under the new timeline.
    for (TimelineLane lane : timeline.lanes.value_or(RecordList<TimelineLane>{})) {
        lane.timelineId = created.id;
        co_await client.timeline.createTimelineLane(lane);
    }
    for (TimelineEvent event : timeline.events.value_or(RecordList<TimelineEvent>{})) {
        event.timelineId = created.id;
        co_await client.timeline.createTimelineEvent(event, timelineEventSceneIds(event), worldNodeIdsOf(event));
    }
    co_return idText(created.id);
}

QCoro::Task<> replayScreenplay(ProviderContainer &container, Client &client, const Payload &payload)
{
    const Uuid documentId = payload.id("documentId");
    const Json blocksJson = common::parseJson(payload.text("blocksJson").toStdString());
    if (!blocksJson.is_array())
        throw ReplayError("\"blocksJson\" is not a list");
    RecordList<ScreenplayBlock> blocks;
    for (const Json &element : blocksJson)
        blocks.push_back(ScreenplayBlock::fromJson(element));
    const Timestamp now = payload.isNull("now") ? Timestamp::now() : Timestamp::parse(payload.text("now"));
    // The token the offline save started from goes along, so the server refuses to overwrite
    // blocks that someone else saved since.
    co_await client.screenplay.saveBlocks(documentId, blocks, now, payload.optionalText("expectedRevisionToken"));
    container.invalidate(screenplayDocumentProvider(std::optional<Uuid>(documentId)));
}

template<typename T>
QCoro::Task<std::optional<QString>> idOf(QCoro::Task<T> call)
{
    const T record = co_await std::move(call);
    co_return idText(record.id);
}

} // namespace

QCoro::Task<TimelineEvent> replayTimelineEventOperation(Client &client, OperationEntry entry)
{
    if (entry.type != OpType::createTimelineEvent && entry.type != OpType::updateTimelineEvent)
        throw ArgumentError(QStringLiteral("entry.type: Must be a timeline event write"));
    const Payload payload(entry.payload);
    const TimelineEvent event = payload.record<TimelineEvent>("eventJson");
    const std::vector<Uuid> sceneIds = payload.idList("sceneIds").value_or(std::vector<Uuid>{});
    const std::vector<Uuid> worldNodeIds = payload.idList("worldNodeIds").value_or(std::vector<Uuid>{});
    if (entry.type == OpType::updateTimelineEvent)
        co_return co_await client.timeline.updateTimelineEvent(event, sceneIds, worldNodeIds);
    co_return co_await client.timeline.createTimelineEvent(eventWithFreshId(event), sceneIds, worldNodeIds);
}

QCoro::Task<std::optional<QString>> replayOperation(ProviderContainer &container, OperationEntry entry)
{
    Client &client = *container.read(clientProvider);
    const Payload p(entry.payload);
    using std::nullopt;

    switch (entry.type) {
    // ---- manuscript
    case OpType::saveSceneContent:
        co_await checkSceneBaseline(client, p);
        co_await client.projects.saveSceneContent(p.id("sceneId"), p.text("content"), p.integer("wordCount"),
                                                  p.integer("wordCountDiff"), p.integer("characterCount"));
        co_return nullopt;
    case OpType::renameScene: co_await client.projects.renameScene(p.id("id"), p.text("name")); co_return nullopt;
    case OpType::renameChapter: co_await client.projects.renameChapter(p.id("id"), p.text("name")); co_return nullopt;
    case OpType::renameDraft: co_await client.projects.renameDraft(p.id("id"), p.text("name")); co_return nullopt;
    case OpType::renameBook: co_await client.projects.renameBook(p.id("id"), p.text("name")); co_return nullopt;
    case OpType::deleteScene: co_await client.projects.deleteScene(p.id("id")); co_return nullopt;
    case OpType::deleteChapter: co_await client.projects.deleteChapter(p.id("id")); co_return nullopt;
    case OpType::deleteDraft: co_await client.projects.deleteDraft(p.id("id")); co_return nullopt;
    case OpType::deleteBook: co_await client.projects.deleteBook(p.id("id")); co_return nullopt;
    // Requests are named before the co_await: g++ 12 mishandles aggregate temporaries across one.
    case OpType::createScene: {
        const NewSceneRequest request{.chapterId = p.id("chapterId"), .name = p.text("name")};
        const std::optional<Scene> scene = co_await client.projects.createScene(request);
        co_return scene ? std::optional<QString>(idText(scene->id)) : nullopt;
    }
    case OpType::createChapter: {
        const NewChapterRequest request{.draftId = p.id("draftId"), .title = p.text("title"), .partId = p.optionalId("partId")};
        co_return co_await idOf(client.projects.createChapter(request));
    }
    case OpType::createDraft: {
        const NewDraftRequest request{.name = p.text("name"), .bookId = p.id("bookId")};
        co_return co_await idOf(client.projects.createDraft(request));
    }
    case OpType::createBook: {
        const NewBookRequest request{.project = projectForBook(container, p.id("projectId")),
                                     .title = p.text("title"),
                                     .subtitle = p.optionalText("subtitle"),
                                     .genre = p.optionalText("genre")};
        co_return co_await idOf(client.projects.createBook(request));
    }
    case OpType::reorderScene: co_await client.projects.reorderScene(p.id("sceneId"), p.truth("moveUp")); co_return nullopt;
    case OpType::createPart: co_return co_await idOf(client.bookPart.createPart(p.id("draftId"), p.text("title")));
    case OpType::renamePart:
        co_await client.bookPart.renamePart(p.id("id"), p.text("title"), p.optionalText("subtitle").value_or(QString()));
        co_return nullopt;
    case OpType::deletePart: co_await client.bookPart.deletePart(p.id("id")); co_return nullopt;
    case OpType::assignChapterToPart:
        co_await client.bookPart.assignChapterToPart(p.id("chapterId"), p.optionalId("partId"));
        co_return nullopt;
    case OpType::reorderParts: {
        const std::vector<Uuid> ordered = p.idList("orderedIds").value_or(std::vector<Uuid>());
        co_await client.bookPart.reorderParts(ordered);
        co_return nullopt;
    }

    // ---- world building
    case OpType::createWorldNode: co_return co_await idOf(client.world.createNode(p.record<WorldNode>("nodeJson")));
    case OpType::updateWorldNode: co_await client.world.updateNode(p.record<WorldNode>("nodeJson")); co_return nullopt;
    case OpType::deleteWorldNode: co_await client.world.deleteNode(p.id("id")); co_return nullopt;
    case OpType::moveWorldNode:
        co_await client.world.moveNode(p.id("id"), p.optionalId("newParentId"), p.integer("newSortOrder"));
        co_return nullopt;

    // ---- mind maps and research boards
    case OpType::createMindMap: co_return co_await idOf(client.mindMap.createMindMap(p.record<MindMap>("mindMapJson")));
    case OpType::updateMindMap: co_await client.mindMap.updateMindMap(p.record<MindMap>("mindMapJson")); co_return nullopt;
    case OpType::deleteMindMap: co_await client.mindMap.deleteMindMap(p.id("id")); co_return nullopt;
    case OpType::createResearchBoard:
        co_return co_await idOf(client.researchBoard.createResearchBoard(p.record<ResearchBoard>("boardJson")));
    case OpType::updateResearchBoard:
        co_await client.researchBoard.updateResearchBoard(p.record<ResearchBoard>("boardJson"));
        co_return nullopt;
    case OpType::deleteResearchBoard: co_await client.researchBoard.deleteResearchBoard(p.id("id")); co_return nullopt;

    // ---- plots
    case OpType::createPlot: co_return co_await idOf(client.plot.createPlotFromRequest(p.record<NewPlotRequest>("requestJson")));
    case OpType::updatePlot: co_await client.plot.updatePlot(p.record<Plot>("plotJson")); co_return nullopt;
    case OpType::archivePlot: co_await client.plot.archivePlot(p.id("id")); co_return nullopt;
    case OpType::deletePlot: co_await client.plot.deletePlot(p.id("id")); co_return nullopt;
    case OpType::createPlotBook:
        co_return co_await idOf(client.plot.createPlotBookFromRequest(p.record<NewPlotBookRequest>("requestJson")));
    case OpType::updatePlotBook: co_await client.plot.updatePlotBook(p.record<PlotBook>("bookJson")); co_return nullopt;
    case OpType::deletePlotBook: co_await client.plot.deletePlotBook(p.id("id")); co_return nullopt;
    case OpType::createPlotChapter:
        co_return co_await idOf(client.plot.createPlotChapterFromRequest(p.record<NewPlotChapterRequest>("requestJson")));
    case OpType::updatePlotChapter: co_await client.plot.updatePlotChapter(p.record<PlotChapter>("chapterJson")); co_return nullopt;
    case OpType::deletePlotChapter: co_await client.plot.deletePlotChapter(p.id("id")); co_return nullopt;
    case OpType::createPlotScene:
        co_return co_await idOf(client.plot.createPlotSceneFromRequest(p.record<NewPlotSceneRequest>("requestJson")));
    case OpType::updatePlotScene: co_await client.plot.updatePlotScene(p.record<PlotScene>("sceneJson")); co_return nullopt;
    case OpType::deletePlotScene: co_await client.plot.deletePlotScene(p.id("id")); co_return nullopt;
    case OpType::createPlotPart:
        co_return co_await idOf(client.plot.createPlotPartFromRequest(p.record<NewPlotPartRequest>("requestJson")));
    case OpType::updatePlotPart: co_await client.plot.updatePlotPart(p.record<PlotPart>("partJson")); co_return nullopt;
    case OpType::deletePlotPart: co_await client.plot.deletePlotPart(p.id("id")); co_return nullopt;
    case OpType::assignPlotChapterToPart:
        co_await client.plot.assignChapterToPart(p.id("chapterId"), p.optionalId("partId"));
        co_return nullopt;

    // ---- timelines
    case OpType::createTimeline: co_return co_await replayTimeline(client, p);
    case OpType::updateTimeline: co_await client.timeline.updateTimeline(p.record<Timeline>("timelineJson")); co_return nullopt;
    case OpType::deleteTimeline: co_await client.timeline.deleteTimeline(p.id("id")); co_return nullopt;
    case OpType::createTimelineEvent: {
        const TimelineEvent created = co_await replayTimelineEventOperation(client, entry);
        co_return idText(created.id);
    }
    case OpType::updateTimelineEvent: co_await replayTimelineEventOperation(client, entry); co_return nullopt;
    case OpType::deleteTimelineEvent: co_await client.timeline.deleteTimelineEvent(p.id("id")); co_return nullopt;
    case OpType::createTimelineLane: co_await client.timeline.createTimelineLane(p.record<TimelineLane>("laneJson")); co_return nullopt;
    case OpType::updateTimelineLane: co_await client.timeline.updateTimelineLane(p.record<TimelineLane>("laneJson")); co_return nullopt;
    case OpType::deleteTimelineLane: co_await client.timeline.deleteTimelineLane(p.id("id")); co_return nullopt;

    // ---- notes, planning folders, tasks, screenplays
    case OpType::createNote: co_return co_await idOf(client.note.createNote(p.record<Note>("noteJson")));
    case OpType::updateNote: co_await client.note.updateNote(p.record<Note>("noteJson")); co_return nullopt;
    case OpType::deleteNote: co_await client.note.deleteNote(p.id("id")); co_return nullopt;
    case OpType::createPlanningFolder:
        co_return co_await idOf(client.planningFolder.createFolder(p.record<PlanningFolder>("folderJson")));
    case OpType::updatePlanningFolder:
        co_await client.planningFolder.updateFolder(p.record<PlanningFolder>("folderJson"));
        co_return nullopt;
    case OpType::deletePlanningFolder: co_await client.planningFolder.deleteFolder(p.id("id")); co_return nullopt;
    case OpType::createTask:
        co_return co_await idOf(client.task.createTask(p.record<protocol::Task>("taskJson"), p.id("profileId")));
    case OpType::updateTask: co_await client.task.updateTask(p.record<protocol::Task>("taskJson")); co_return nullopt;
    case OpType::saveScreenplayBlocks: co_await replayScreenplay(container, client, p); co_return nullopt;
    }
    throw ReplayError("an operation of no known kind");
}

} // namespace brevadine::app
