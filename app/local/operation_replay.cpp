// app/local/operation_replay.cpp: the replays that take more than one call or read more than
// the payload, then the row of every kind.
#include "app/local/operation_replay.h"

#include "app/events/quest_tracker.h"
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/recovery_copies.h"
#include "app/local/record_fields.h"
#include "app/state/deleted_scene_rescue.h"
#include "app/state/live_reload.h"
#include "app/state/local_deletes.h"
#include "app/state/own_fields_save.h"
#include "app/state/planning_items.h"
#include "app/state/project_state.h"
#include "app/state/scene_bases.h"
#include "app/state/screenplay_state.h"
#include "app/state/session_state.h"
#include "app/state/stored_plot_levels.h"
#include "app/state/timeline_normal_form.h"
#include "app/state/top_window_bar_state.h"
#include "app/state/world_actions.h"
#include "app/state/world_state.h"
#include "app/state/workspace_tabs.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/changed_elsewhere.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QDebug>

#include <array>

namespace brevadine::app {

using namespace protocol;

namespace {

// The kind's record from the payload as stored; a missing key fails the entry with its name.
template<typename Payload>
Payload decoded(const Json &payload)
{
    try {
        return Payload::fromJson(payload);
    } catch (const MissingFieldError &missing) {
        throw ReplayError("the payload lacks \"" + missing.key().toStdString() + "\"");
    }
}

// A record nested in a payload as the JSON text of its wire form.
template<typename T>
T recordIn(const QString &text)
{
    return T::fromJson(common::parseJson(text.toStdString()));
}

QString idText(const Uuid &id) { return id.toString(); }

// The version a write was queued on, for the server: none for an item this queue made, whose
// version queued with it is the local copy's.
std::optional<QString> versionOnServer(const ReplayContext &r, const Uuid &id, std::optional<QString> basedOn)
{
    if (basedOn && r.memory.isServerId && r.memory.isServerId(idText(id)))
        basedOn.reset();
    return basedOn;
}

// A create: the id of the record the server answered (none when it answered none).
template<typename T>
ReplayTask idOf(QCoro::Task<T> call)
{
    const T record = co_await std::move(call);
    if constexpr (IsOptional<T>::value)
        co_return record ? std::optional<QString>(idText(record->id)) : std::nullopt;
    else
        co_return idText(record.id);
}

// Any other write: the answer is not used.
template<typename T>
ReplayTask sent(QCoro::Task<T> call)
{
    co_await std::move(call);
    co_return std::nullopt;
}

// A delete: an item the server no longer has is what the delete asked for. It was deleted on
// another device, or this delete was performed before a stop or a crash kept it from being
// recorded; a replay that halted on it would hold every later write back for good.
template<typename T>
ReplayTask deleted(QCoro::Task<T> call)
{
    try {
        co_await std::move(call);
    } catch (const ServerCallNotFound &) {
    }
    co_return std::nullopt;
}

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

QCoro::Task<TimelineEvent> replayTimelineEvent(Client &client, bool create, TimelineEventPayload payload)
{
    const TimelineEvent event = recordIn<TimelineEvent>(payload.eventJson);
    if (create)
        co_return co_await client.timeline.createTimelineEvent(eventWithFreshId(event), payload.sceneIds, payload.worldNodeIds);
    co_return co_await client.timeline.updateTimelineEvent(event, payload.sceneIds, payload.worldNodeIds);
}

// ---- the replays of more than one call, and those that read more than the payload

// Requests are named before the co_await: g++ 12 mishandles aggregate temporaries across one.

// The refusals that sending the save again would only repeat: the scene is gone (404) or no
// longer the author's to write (403), or the server does not take the text as it is (413, 400).
// Any other failure (no answer, 5xx, 429, 401) may pass, and the save stays queued.
std::optional<int> refusedForGood(const std::exception_ptr &failure)
{
    std::optional<int> status;
    try {
        std::rethrow_exception(failure);
    } catch (const ServerCallException &refusal) {
        status = refusal.statusCode();
    } catch (const ServerException &refusal) {
        status = refusal.statusCode();
    } catch (...) {
    }
    constexpr std::array kForGood{400, 403, 404, 413};
    if (status && std::ranges::find(kForGood, *status) != kForGood.end())
        return status;
    return std::nullopt;
}

// The server's own words for a refusal where it gave some (a 413's or a 400's reason).
QString reasonOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ServerCallException &refusal) {
        if (!refusal.body().trimmed().isEmpty())
            return refusal.body();
    } catch (...) {
    }
    return noticeText(failure);
}

// The baseline is checked here, for a server that does not know the save's precondition, and
// sent with the save, so that a save landing between the two calls is refused all the same. A
// save based on no text yet (an empty baseline) meets any stamp as a change made elsewhere.
// Once through, the device's own words are the server's: the echo is no news, and the
// editor's next save is based on the stamp they made.
// A refusal for good of a scene save: its status and the author's words for it.
struct SaveRefusal
{
    int status = 0;
    QString reason;
};

// None when the server took the save.
QCoro::Task<std::optional<SaveRefusal>> refusalOfSave(ReplayContext &r, const SceneSavePayload &p)
{
    std::exception_ptr failure;
    try {
        if (p.baseline) {
            const std::optional<QString> stamp = co_await r.client.projects.getSceneLastUpdated(p.sceneId);
            if (stamp && *stamp != *p.baseline)
                throw SceneConflictError(idText(p.sceneId));
        }
        liveReloadProvider.notifier(r.container).markSelfSaved(p.sceneId);
        const std::optional<Timestamp> saved = co_await r.client.projects.saveSceneContent(
            p.sceneId, p.content, p.wordCount, p.wordCountDiff, p.characterCount, p.baseline);
        if (saved)
            r.container.read(sceneBasesProvider)->set(p.sceneId, saved->toIsoString());
        if (p.wordCountDiff > 0)
            questTracker(r.container).wordsSaved();   // words written offline count once they are in
        // Their arrival is their save: "Last Saved" and the top bar date them from now on the
        // server, not from when they were queued.
        r.container.invalidate(sceneLastUpdatedProvider(std::optional(p.sceneId)));
        showSaveOnServer(r.container, saved);
        co_return std::nullopt;
    } catch (const ServerCallException &refusal) {
        if (refusal.statusCode() == kChangedElsewhere)
            throw SceneConflictError(idText(p.sceneId));
        failure = std::current_exception();
    } catch (const ServerException &) {
        failure = std::current_exception();
    }
    const std::optional<int> status = refusedForGood(failure);
    if (!status)
        std::rethrow_exception(failure);
    co_return SaveRefusal{*status, reasonOf(failure)};
}

// Words the server will not take where they were written wait in the recovery copy. Of a scene
// the server still has, the cached text goes with them, so that its editor shows the server's
// text and offers them.
void keepForOffer(ReplayContext &r, const SceneSavePayload &p, bool sceneStands)
{
    const std::shared_ptr<CacheStore> store = r.container.read(cacheStoreProvider);
    const DeletedScene known = cachedPlaceOf(r.container, p.sceneId);
    const RecoveryPlace place{.title = p.sceneTitle ? p.sceneTitle : known.title,
                              .chapterId = p.chapterId ? p.chapterId : known.chapterId,
                              .draftId = p.draftId ? p.draftId : known.draftId};
    offerRecoveryCopy(*store, p.sceneId, p.content, place);
    if (!sceneStands)
        return;
    store->remove(CK::sceneContent(p.sceneId));
    liveReloadProvider.notifier(r.container).reloadSiblingScene(p.sceneId, QString());   // runs on by itself
}

// Who removed the scene the save met no longer: this device, when this queue's delete (sent just
// before, or by a replay that stopped since) or a delete in this run took it or its chapter,
// draft or book, and another device otherwise.
SceneDeletedBy deleterOf(const ReplayContext &r, const DeletedScene &place)
{
    std::vector<Uuid> ids{place.id};
    for (const std::optional<Uuid> &above : {place.chapterId, place.draftId, place.bookId})
        if (above)
            ids.push_back(*above);
    const std::shared_ptr<LocalDeletes> deletedHere = r.container.read(localDeletesProvider);
    if (std::ranges::any_of(ids, [&](const Uuid &id) { return deletedHere->sentFromQueue(id); }))
        return SceneDeletedBy::thisDeviceOffline;
    if (std::ranges::any_of(ids, [&](const Uuid &id) { return deletedHere->contains(id); }))
        return SceneDeletedBy::thisDevice;
    return SceneDeletedBy::anotherDevice;
}

// A scene deleted on another device (or one the author may no longer write in) while this one
// queued words for it, or deleted here offline with words typed into it after the delete queued
// behind it: the words go into a new scene where it stood. The new scene's id stands
// in for the old one from then on, so a replay run again, or a later write for the scene,
// reaches the new scene instead of making another. Where no new scene can be made for good, the
// words wait in the recovery copy; a passing failure keeps the save queued.
QCoro::Task<QString> rescueRefusedWords(ReplayContext &r, const SceneSavePayload &p, bool forbidden)
{
    DeletedScene place = cachedPlaceOf(r.container, p.sceneId);
    place.title = p.sceneTitle ? p.sceneTitle : place.title;
    place.chapterId = p.chapterId ? p.chapterId : place.chapterId;
    place.draftId = p.draftId ? p.draftId : place.draftId;
    place.bookId = p.bookId ? p.bookId : place.bookId;
    if (!forbidden)
        place.deletedBy = deleterOf(r, place);
    const SceneWords words{.content = p.content, .wordCount = p.wordCount, .wordCountDiff = p.wordCountDiff,
                           .characterCount = p.characterCount};
    const QString deletedId = idText(p.sceneId);
    const auto learn = [&r, deletedId](const Uuid &made) {
        if (r.memory.learn)
            r.memory.learn(deletedId, idText(made));
    };
    std::exception_ptr failure;
    try {
        const RescuedWords rescued = co_await rescueDeletedSceneWords(r.container, place, words, learn);
        co_return forbidden ? forbiddenSceneRescuedNotice(place.title, rescued) : rescued.notice;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!refusedForGood(failure))
        std::rethrow_exception(failure);
    keepForOffer(r, p, forbidden);
    const QString reason = noticeText(failure);
    co_return forbidden ? forbiddenSceneRescueFailedNotice(place.title, reason)
                        : deletedSceneRescueFailedNotice(place.title, reason, place.deletedBy);
}

// A save refused for good leaves the queue, so that it holds back no other write, and the
// author is told where its words are.
constexpr auto replaySceneSave = [](ReplayContext &r, SceneSavePayload p) -> ReplayTask {
    const std::optional<SaveRefusal> refused = co_await refusalOfSave(r, p);
    if (!refused)
        co_return std::nullopt;
    QString notice;
    if (refused->status == 404 || refused->status == 403) {
        notice = co_await rescueRefusedWords(r, p, refused->status == 403);
    } else {
        keepForOffer(r, p, true);
        const std::optional<QString> title = p.sceneTitle ? p.sceneTitle : cachedPlaceOf(r.container, p.sceneId).title;
        notice = refusedSceneWordsNotice(title, refused->reason);
    }
    // Told where the words are until the author closes it: a line that goes by itself would
    // leave them not knowing.
    liveReloadProvider.notifier(r.container).tellOfScene(p.sceneId, notice);
    co_return std::nullopt;
};

// ---- a book's and a draft's delete

// The chapters of a draft and their scenes, as the server holds them.
QCoro::Task<std::vector<QString>> draftContentsOnServer(ReplayContext &r, Uuid draftId)
{
    std::vector<QString> ids;
    const RecordList<Chapter> chapters = co_await r.client.projects.getChaptersAndScenesForDraft(draftId);
    for (const Chapter &chapter : chapters) {
        ids.push_back(idText(chapter.id));
        for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>{}))
            ids.push_back(idText(scene.id));
    }
    co_return ids;
}

QCoro::Task<std::vector<QString>> bookContentsOnServer(ReplayContext &r, Uuid bookId)
{
    std::vector<QString> ids;
    const RecordList<Draft> drafts = co_await r.client.projects.getDraftsForBook(bookId);
    for (const Draft &draft : drafts) {
        ids.push_back(idText(draft.id));
        const std::vector<QString> within = co_await draftContentsOnServer(r, draft.id);
        ids.insert(ids.end(), within.begin(), within.end());
    }
    co_return ids;
}

// Unread, the delete goes all the same: another device deleted the item already, or the server
// does not answer and the delete fails too.
QCoro::Task<std::vector<QString>> contentsOrNone(QCoro::Task<std::vector<QString>> read)
{
    std::vector<QString> ids;
    try {
        ids = co_await std::move(read);
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("What a queued delete takes with it: ") + QString::fromUtf8(error.what());
    }
    co_return ids;
}

void tellDeletedWith(const ReplayContext &r, const std::vector<QString> &ids)
{
    if (r.memory.deletedWith)
        for (const QString &id : ids)
            r.memory.deletedWith(id);
}

// A save queued by an older version names the scene's chapter and draft but not its book, and a
// recovery copy may name only the scene: what the delete takes with it is read while the server
// still has it, so that words met behind it are told as the author's own delete.
constexpr auto replayBookDelete = [](ReplayContext &r, ItemPayload p) -> ReplayTask {
    const std::vector<QString> within = co_await contentsOrNone(bookContentsOnServer(r, p.id));
    co_await deleted(r.client.projects.deleteBook(p.id));
    tellDeletedWith(r, within);
    co_return std::nullopt;
};

constexpr auto replayDraftDelete = [](ReplayContext &r, ItemPayload p) -> ReplayTask {
    const std::vector<QString> within = co_await contentsOrNone(draftContentsOnServer(r, p.id));
    co_await deleted(r.client.projects.deleteDraft(p.id));
    tellDeletedWith(r, within);
    co_return std::nullopt;
};

// ---- a plot's, a timeline's and a lane's own fields

// A save of a record's own fields queued on the version the device showed: sent on it, and
// refused because another device saved since, the fields it sets go onto the record as the
// server holds it now and it is sent again, as the save online does (own_fields_save.h); one
// naming no fields sets all of them. An entry naming no version, from an older queue, is stored
// as it comes. A record gone meanwhile is as a later save of a deleted one.
// `send(record, basedOn)` answers the saved record, `readStored()` the server's, none once gone.
template<typename Record, typename Send, typename ReadStored>
ReplayTask replayOwnFields(ReplayContext &r, Record record, std::optional<QString> basedOn, std::vector<QString> fields, Send send,
                           ReadStored readStored)
{
    basedOn = versionOnServer(r, record.id, std::move(basedOn));
    QCoro::Task<OwnFieldsOutcome<Record>> saving =
        saveOwnFields(std::move(record), std::move(basedOn), std::move(fields), NoFieldsNamed::sendWhole, send, readStored);
    OwnFieldsOutcome<Record> outcome;
    outcome = co_await std::move(saving);
    if (outcome.saved && r.memory.stored)
        r.memory.stored(savedVersionOf(*outcome.saved));
    co_return std::nullopt;
}

constexpr auto replayPlotSave = [](ReplayContext &r, PlotPayload p) -> ReplayTask {
    const auto send = [&r](const Plot &plot, const std::optional<QString> &basedOn) { return r.client.plot.updatePlot(plot, basedOn); };
    const auto readStored = [&r, id = p.id] { return r.client.plot.getPlot(id); };
    co_return co_await replayOwnFields(r, recordIn<Plot>(p.plotJson), p.basedOn, p.fields, send, readStored);
};

// A book level, part, chapter or card of a plot, saved as the plot's own fields are. Without its
// plot the stored record cannot be read: sent as it comes.
template<typename Record, typename Send, typename ReadStored>
ReplayTask replayPlotLevelSave(ReplayContext &r, const QString &recordJson, const std::optional<Uuid> &plotId,
                               std::optional<QString> basedOn, std::vector<QString> fields, Send send, ReadStored readStored)
{
    const Record record = recordIn<Record>(recordJson);
    if (!plotId)
        basedOn.reset();
    const auto read = [readStored, plotId = plotId.value_or(Uuid()), id = record.id, &r] { return readStored(r.client, plotId, id); };
    ReplayTask replaying = replayOwnFields(r, record, std::move(basedOn), std::move(fields), send, read);
    co_return co_await std::move(replaying);
}

constexpr auto replayPlotBookSave = [](ReplayContext &r, PlotBookPayload p) -> ReplayTask {
    const auto send = [&r](const PlotBook &book, const std::optional<QString> &basedOn) { return r.client.plot.updatePlotBook(book, basedOn); };
    co_return co_await replayPlotLevelSave<PlotBook>(r, p.bookJson, p.plotId, p.basedOn, p.fields, send, storedPlotBook);
};

constexpr auto replayPlotChapterSave = [](ReplayContext &r, PlotChapterPayload p) -> ReplayTask {
    const auto send = [&r](const PlotChapter &chapter, const std::optional<QString> &basedOn) {
        return r.client.plot.updatePlotChapter(chapter, basedOn);
    };
    co_return co_await replayPlotLevelSave<PlotChapter>(r, p.chapterJson, p.plotId, p.basedOn, p.fields, send, storedPlotChapter);
};

constexpr auto replayPlotSceneSave = [](ReplayContext &r, PlotScenePayload p) -> ReplayTask {
    const auto send = [&r](const PlotScene &scene, const std::optional<QString> &basedOn) { return r.client.plot.updatePlotScene(scene, basedOn); };
    co_return co_await replayPlotLevelSave<PlotScene>(r, p.sceneJson, p.plotId, p.basedOn, p.fields, send, storedPlotScene);
};

constexpr auto replayPlotPartSave = [](ReplayContext &r, PlotPartPayload p) -> ReplayTask {
    const auto send = [&r](const PlotPart &part, const std::optional<QString> &basedOn) { return r.client.plot.updatePlotPart(part, basedOn); };
    co_return co_await replayPlotLevelSave<PlotPart>(r, p.partJson, p.plotId, p.basedOn, p.fields, send, storedPlotPart);
};

QCoro::Task<std::optional<Timeline>> storedTimeline(Client &client, Uuid projectId, Uuid timelineId)
{
    const RecordList<Timeline> timelines = co_await client.timeline.getTimelinesForProject(projectId);
    const auto found = std::ranges::find(timelines, timelineId, &Timeline::id);
    std::optional<Timeline> stored;
    if (found != timelines.end())
        stored = normalizeTimelineForStudio(*found);
    co_return stored;
}

constexpr auto replayTimelineSave = [](ReplayContext &r, TimelinePayload p) -> ReplayTask {
    const Timeline timeline = recordIn<Timeline>(p.timelineJson);
    const auto send = [&r](const Timeline &each, const std::optional<QString> &basedOn) {
        return r.client.timeline.updateTimeline(each, basedOn);
    };
    const auto readStored = [&r, projectId = timeline.projectId, id = timeline.id] { return storedTimeline(r.client, projectId, id); };
    co_return co_await replayOwnFields(r, timeline, p.basedOn, p.fields, send, readStored);
};

QCoro::Task<std::optional<TimelineLane>> storedLane(Client &client, Uuid projectId, TimelineLane lane)
{
    const std::optional<Timeline> timeline = co_await storedTimeline(client, projectId, lane.timelineId);
    std::optional<TimelineLane> stored;
    if (timeline)
        for (const TimelineLane &each : timeline->lanes.value_or(RecordList<TimelineLane>{}))
            if (each.id == lane.id)
                stored = each;
    co_return stored;
}

constexpr auto replayLaneSave = [](ReplayContext &r, LaneSavePayload p) -> ReplayTask {
    const TimelineLane lane = recordIn<TimelineLane>(p.laneJson);
    // Without its project the stored lane cannot be read: sent as it comes.
    std::optional<QString> basedOn = p.projectId ? p.basedOn : std::nullopt;
    const auto send = [&r](const TimelineLane &each, const std::optional<QString> &version) {
        return r.client.timeline.updateTimelineLane(each, version);
    };
    const auto readStored = [&r, projectId = p.projectId.value_or(Uuid()), lane] { return storedLane(r.client, projectId, lane); };
    co_return co_await replayOwnFields(r, lane, basedOn, p.fields, send, readStored);
};

// ---- a mind map's and a research board's save

// The item as the server holds it now, read from its project's list; none once it is gone.
template<typename Record, typename ReadList>
QCoro::Task<std::optional<Record>> storedPlanningItem(ReadList readList, Uuid id)
{
    const RecordList<Record> items = co_await readList();
    const auto found = std::ranges::find(items, id, &Record::id);
    std::optional<Record> stored;
    if (found != items.end())
        stored = *found;
    co_return stored;
}

// What differs between a map's, a board's and a note's save: its calls, and what the author is
// told when another device's save kept this device's content out of the item.
template<typename Record>
struct CanvasReplayRow
{
    std::function<QCoro::Task<Record>(const Record &, const std::optional<QString> &)> send;
    std::function<QCoro::Task<RecordList<Record>>()> readList;
    std::function<QCoro::Task<Record>(const Record &)> create;
    QString tabKind;
    QString told;   // %1 the item's name, %2 the copy's
    QString toldGone;   // %1 the name of the item deleted elsewhere and of the new one
};

template<typename Record>
const auto &planningListOf()
{
    if constexpr (std::is_same_v<Record, MindMap>)
        return mindMapsProvider;
    else if constexpr (std::is_same_v<Record, Note>)
        return notesProvider;
    else
        return researchBoardsProvider;
}

// Queued content that another device's newer save refused, kept as a new item beside the one
// changed: once only, also when a stopped replay sends the entry again.
template<typename Record>
QCoro::Task<QString> keepCanvasContent(const CanvasReplayRow<Record> &row, const Record &queued, const RecordList<Record> &items,
                                       bool gone = false)
{
    Record copy = queued;
    if (!gone)
        copy.name = QObject::tr("%1 (your version)").arg(queued.name);
    copy.thumbnailPath.reset();   // the thumbnail is the item's, not the copy's
    copy.updatedAt.reset();
    const bool keptBefore = std::ranges::any_of(items, [&](const Record &each) {
        return each.name == copy.name && each.folderId == copy.folderId && each.content == copy.content;
    });
    if (!keptBefore)
        co_await row.create(copy);
    co_return copy.name;
}

// A save of the whole record (the tab's content) on the version the tab showed: refused because
// another device saved since, the server's item stays as it is and the queued content goes into a
// copy beside it, of which the author is told. The server's item holding this very content is
// this device's own save, sent before a stop. A rename or a move (`fields`), and an entry naming
// no version (from an older queue, or for an item this queue made), go as the plots' own fields do.
template<typename Record>
ReplayTask replayCanvasSave(ReplayContext &r, Record record, std::optional<QString> basedOn, std::vector<QString> fields,
                            CanvasReplayRow<Record> row)
{
    basedOn = versionOnServer(r, record.id, std::move(basedOn));
    const auto readStored = [&row, id = record.id] { return storedPlanningItem<Record>(row.readList, id); };
    if (!fields.empty() || !basedOn)
        co_return co_await replayOwnFields(r, record, basedOn, fields, row.send, readStored);
    bool gone = false;
    try {
        const Record saved = co_await row.send(record, basedOn);
        if (r.memory.stored)
            r.memory.stored(savedVersionOf(saved));
        co_return std::nullopt;
    } catch (const ServerCallException &refusal) {
        gone = refusal.statusCode() == ServerCallNotFound().statusCode();
        if (!gone && refusal.statusCode() != kChangedElsewhere)
            throw;
    }
    const RecordList<Record> items = co_await row.readList();
    if (gone && r.container.read(localDeletesProvider)->contains(record.id))
        co_return std::nullopt;   // deleted here: the author asked for it to go
    if (gone) {
        // Deleted on another device: the content goes into a new item of its name, and the
        // writes queued behind go on.
        const QString kept = co_await keepCanvasContent(row, record, items, true);
        const std::optional<Uuid> projectId = record.projectId;
        r.container.invalidate(planningListOf<Record>()(projectId));
        if (r.memory.tell)
            r.memory.tell(row.toldGone.arg(kept));
        co_return std::nullopt;
    }
    const auto current = std::ranges::find(items, record.id, &Record::id);
    if (current == items.end())
        co_return std::nullopt;   // deleted meanwhile: as a later save of a deleted item
    if (current->content == record.content) {
        if (r.memory.stored)
            r.memory.stored(savedVersionOf(*current));
        co_return std::nullopt;
    }
    const QString kept = co_await keepCanvasContent(row, record, items);
    // The open tab reads the item anew from the list: it must hold the other device's version,
    // not the content the cache was given offline.
    const ListEdit<Record> shown{.update = *current};
    PlanningItemActions<Record>::patchList(r.container, record.projectId, shown);
    const std::optional<Uuid> projectId = record.projectId;
    r.container.invalidate(planningListOf<Record>()(projectId));
    (void)co_await futureOf(r.container, planningListOf<Record>()(projectId));
    if (r.memory.tell)
        r.memory.tell(row.told.arg(current->name, kept));
    liveReloadProvider.notifier(r.container).reloadTab(tabIdFor(row.tabKind, record.id));
    co_return std::nullopt;
}

constexpr auto replayMindMapSave = [](ReplayContext &r, MindMapPayload p) -> ReplayTask {
    const MindMap map = recordIn<MindMap>(p.mindMapJson);
    CanvasReplayRow<MindMap> row;
    row.send = [&r](const MindMap &each, const std::optional<QString> &basedOn) { return r.client.mindMap.updateMindMap(each, basedOn); };
    row.readList = [&r, projectId = map.projectId] { return r.client.mindMap.getMindMapsForProject(projectId); };
    row.create = [&r](const MindMap &copy) { return r.client.mindMap.createMindMap(copy); };
    row.tabKind = QStringLiteral("mindMap");
    row.told = QObject::tr("“%1” was changed on another device while this device was offline. The map this device had is in "
                           "the new mind map “%2” beside it.");
    row.toldGone = QObject::tr("“%1” was deleted on another device while this device was offline. The map this device had is "
                               "in the new mind map “%1”.");
    co_return co_await replayCanvasSave(r, map, p.basedOn, p.fields, std::move(row));
};

constexpr auto replayResearchBoardSave = [](ReplayContext &r, ResearchBoardPayload p) -> ReplayTask {
    const ResearchBoard board = recordIn<ResearchBoard>(p.boardJson);
    CanvasReplayRow<ResearchBoard> row;
    row.send = [&r](const ResearchBoard &each, const std::optional<QString> &basedOn) {
        return r.client.researchBoard.updateResearchBoard(each, basedOn);
    };
    row.readList = [&r, projectId = board.projectId] { return r.client.researchBoard.getResearchBoardsForProject(projectId); };
    row.create = [&r](const ResearchBoard &copy) { return r.client.researchBoard.createResearchBoard(copy); };
    row.tabKind = QStringLiteral("researchBoard");
    row.told = QObject::tr("“%1” was changed on another device while this device was offline. The board this device had is "
                           "in the new research board “%2” beside it.");
    row.toldGone = QObject::tr("“%1” was deleted on another device while this device was offline. The board this device had "
                               "is in the new research board “%1”.");
    co_return co_await replayCanvasSave(r, board, p.basedOn, p.fields, std::move(row));
};

// A note's copy holds its words alone, as a note made here does.
QCoro::Task<Note> createNoteCopy(Client &client, Note copy)
{
    const Note words{.projectId = copy.projectId, .folderId = copy.folderId, .name = copy.name, .content = copy.content};
    co_return co_await client.note.createNote(words);
}

constexpr auto replayNoteSave = [](ReplayContext &r, NotePayload p) -> ReplayTask {
    const Note note = recordIn<Note>(p.noteJson);
    CanvasReplayRow<Note> row;
    row.send = [&r](const Note &each, const std::optional<QString> &basedOn) { return r.client.note.updateNote(each, basedOn); };
    row.readList = [&r, projectId = note.projectId] { return r.client.note.getNotesForProject(projectId); };
    row.create = [&r](const Note &copy) { return createNoteCopy(r.client, copy); };
    row.tabKind = QStringLiteral("note");
    row.told = QObject::tr("“%1” was changed on another device while this device was offline. The words this device had are "
                           "in the new note “%2” beside it.");
    row.toldGone = QObject::tr("“%1” was deleted on another device while this device was offline. The words this device had "
                               "are in the new note “%1”.");
    co_return co_await replayCanvasSave(r, note, p.basedOn, p.fields, std::move(row));
};

// What the author made of an entry: where it sits and its stamps aside, so that a move is no
// other work.
std::string replayedEntryWork(WorldNode node)
{
    node.parentId.reset();
    node.sortOrder = 0;
    node.createdAt = {};
    node.updatedAt.reset();
    node.children.reset();
    return node.toJson().dump();
}

// A world entry's page saved offline into an entry another device deleted meanwhile: kept in a
// new entry of its name (at the top when its folder went too), once only, and the author told.
QCoro::Task<> keepDeletedEntryPage(ReplayContext &r, WorldNode page, RecordList<WorldNode> nodes)
{
    page.children.reset();
    const bool keptBefore = std::ranges::any_of(nodes, [&](const WorldNode &each) {
        return each.id != page.id && replayedEntryWork(each) == replayedEntryWork(page);
    });
    if (!keptBefore) {
        if (page.parentId && std::ranges::find(nodes, *page.parentId, &WorldNode::id) == nodes.end())
            page.parentId.reset();
        page.id = Uuid::random();
        co_await r.client.world.createNode(page);
    }
    WorldBuilderActions::invalidateWorldNodeCache(r.container, page.projectId);
    if (r.memory.tell)
        r.memory.tell(QObject::tr("“%1” was deleted on another device while this device was offline. The page this device had "
                                  "is in the new entry “%1”.").arg(page.name));
}

// A world entry's page saved offline on the version it showed: refused because another device
// saved the entry since, the server's entry stays as it is and the queued page goes into a new
// entry beside it, as the editor does online; the author is told. The copy is made once only,
// also when a stopped replay sends the entry again.
constexpr auto replayWorldNodeSave = [](ReplayContext &r, WorldNodePayload p) -> ReplayTask {
    const WorldNode node = recordIn<WorldNode>(p.nodeJson);
    const std::optional<QString> basedOn = versionOnServer(r, node.id, p.basedOn);
    bool gone = false;
    try {
        const WorldNode saved = co_await r.client.world.updateNode(node, basedOn);
        if (basedOn && r.memory.stored)
            r.memory.stored(savedVersionOf(saved));
        co_return std::nullopt;
    } catch (const ServerCallException &refusal) {
        gone = refusal.statusCode() == ServerCallNotFound().statusCode();
        if (!gone && refusal.statusCode() != kChangedElsewhere)
            throw;
    }
    const RecordList<WorldNode> nodes = co_await r.client.world.getAllNodes(node.projectId);
    const auto current = std::ranges::find(nodes, node.id, &WorldNode::id);
    if (gone || current == nodes.end()) {
        if (!r.container.read(localDeletesProvider)->contains(node.id))   // else deleted here, as the author asked
            co_await keepDeletedEntryPage(r, node, nodes);
        co_return std::nullopt;
    }
    if (replayedEntryWork(*current) == replayedEntryWork(node)) {
        if (r.memory.stored)
            r.memory.stored(savedVersionOf(*current));
        co_return std::nullopt;
    }
    WorldNode copy = node;
    copy.name = QObject::tr("%1 (your version)").arg(node.name);
    copy.children.reset();
    const bool keptBefore = std::ranges::any_of(nodes, [&](const WorldNode &each) {
        return each.id != node.id && replayedEntryWork(each) == replayedEntryWork(copy);
    });
    if (!keptBefore) {
        copy.id = Uuid::random();
        co_await r.client.world.createNode(copy);
    }
    // The open tab reads the entry anew from the list: it must hold the other device's page, not
    // the one the cache was given offline.
    const ListEdit<WorldNode> shown{.update = *current};
    WorldBuilderActions::patchWorldNodeList(r.container, node.projectId, shown);
    WorldBuilderActions::invalidateWorldNodeCache(r.container, node.projectId);
    (void)co_await futureOf(r.container, worldNodesProvider(node.projectId));
    if (r.memory.tell)
        r.memory.tell(QObject::tr("“%1” was changed on another device while this device was offline. The page this device had "
                                  "is in the new entry “%2” beside it.")
                          .arg(current->name, copy.name));
    liveReloadProvider.notifier(r.container).reloadTab(tabIdFor(QStringLiteral("worldNode"), node.id));
    co_return std::nullopt;
};

constexpr auto replayBookCreate = [](ReplayContext &r, NewBookPayload p) -> ReplayTask {
    const NewBookRequest request{.project = projectForBook(r.container, p.projectId),
                                 .title = p.title,
                                 .subtitle = p.subtitle,
                                 .genre = p.genre,
                                 .skipInitialDraft = p.skipInitialDraft};
    co_return co_await idOf(r.client.projects.createBook(request));
};

// The timeline an earlier, stopped replay of this entry created: its id in the payload is the
// server's then. None when it is not (or no longer) on the server.
QCoro::Task<std::optional<Timeline>> timelineCreatedBefore(ReplayContext &r, Timeline timeline)
{
    if (!r.memory.isServerId || !r.memory.isServerId(idText(timeline.id)))
        co_return std::nullopt;
    const RecordList<Timeline> stored = co_await r.client.timeline.getTimelinesForProject(timeline.projectId);
    const auto it = std::ranges::find(stored, timeline.id, &Timeline::id);
    co_return it != stored.end() ? std::optional(*it) : std::nullopt;
}

template<typename T>
bool holds(const std::optional<RecordList<T>> &list, const Uuid &id)
{
    return list && std::ranges::find(*list, id, &T::id) != list->end();
}

constexpr auto replayTimelineCreate = [](ReplayContext &r, NewTimelinePayload p) -> ReplayTask {
    const Timeline timeline = recordIn<Timeline>(p.timelineJson);
    const std::optional<Timeline> before = co_await timelineCreatedBefore(r, timeline);
    Timeline created;
    if (before) {
        created = *before;
    } else {
        created = co_await r.client.timeline.createTimeline(timeline);
        if (r.memory.learn)
            r.memory.learn(idText(p.tempId), idText(created.id));
    }
    // The events name their lanes by id: the lanes go first, under the new timeline. Lanes and
    // events keep their own ids on the server, so those an earlier try created are known.
    for (TimelineLane lane : timeline.lanes.value_or(RecordList<TimelineLane>{})) {
        if (holds(created.lanes, lane.id))
            continue;
        lane.timelineId = created.id;
        co_await r.client.timeline.createTimelineLane(lane);
    }
    for (TimelineEvent event : timeline.events.value_or(RecordList<TimelineEvent>{})) {
        if (holds(created.events, event.id))
            continue;
        event.timelineId = created.id;
        const std::vector<Uuid> sceneIds = timelineEventSceneIds(event);
        const std::vector<Uuid> nodeIds = worldNodeIdsOf(event);
        co_await r.client.timeline.createTimelineEvent(event, sceneIds, nodeIds);
    }
    co_return idText(created.id);
};

constexpr auto replayScreenplaySave = [](ReplayContext &r, ScreenplaySavePayload p) -> ReplayTask {
    const Json blocksJson = common::parseJson(p.blocksJson.toStdString());
    if (!blocksJson.is_array())
        throw ReplayError("\"blocksJson\" is not a list");
    RecordList<ScreenplayBlock> blocks;
    for (const Json &element : blocksJson)
        blocks.push_back(ScreenplayBlock::fromJson(element));
    // The token the offline save started from goes along, so the server refuses to overwrite
    // blocks that someone else saved since; the author then chooses (a conflict, as for scenes).
    bool overtaken = false;
    try {
        co_await r.client.screenplay.saveBlocks(p.documentId, blocks, p.now.value_or(Timestamp::now()), p.expectedRevisionToken);
    } catch (const protocol::ServerCallException &refusal) {
        if (refusal.statusCode() != kChangedElsewhere)
            throw;
        overtaken = true;
    }
    if (overtaken)
        throw ScreenplayConflictError(idText(p.documentId));
    r.container.invalidate(screenplayDocumentProvider(std::optional<Uuid>(p.documentId)));
    co_return std::nullopt;
};

// ---- rows

template<OpType Kind, typename Replay>
ReplayTask decodeAndReplay(ReplayContext &context, const Json &payload)
{
    using Payload = OpTypeRecordOf<Kind>;
    // Called as a plain function: a coroutine lambda's closure object would be gone before it ends.
    constexpr ReplayTask (*replay)(ReplayContext &, Payload) = Replay{};
    return replay(context, decoded<Payload>(payload));
}

template<typename Payload>
std::optional<QString> temporaryIdIn(const Json &payload)
{
    if constexpr (requires { Payload::kKeys.tempId; }) {
        const auto it = payload.find(Payload::kKeys.tempId);
        if (it != payload.end() && it->is_string())
            return QString::fromStdString(it->template get<std::string>());
    }
    return std::nullopt;
}

// A kind whose every entry is sent. The replay takes the kind's record, by value.
template<OpType Kind, typename Replay>
constexpr OpKind kind(Replay)
{
    return OpKind{Kind, {}, &decodeAndReplay<Kind, Replay>, &temporaryIdIn<OpTypeRecordOf<Kind>>};
}

// A compacted kind: of the entries for one item, named by the record's field `item`, only the
// last is sent.
template<OpType Kind, typename Replay>
constexpr OpKind compacted(std::string_view OpTypeRecordOf<Kind>::Keys::*item, Replay)
{
    return OpKind{Kind, OpTypeRecordOf<Kind>::kKeys.*item, &decodeAndReplay<Kind, Replay>,
                  &temporaryIdIn<OpTypeRecordOf<Kind>>};
}

// One row per kind, in the kinds' order; a new kind is a line in queued_writes.schema and a row
// here. Renames and updatePlotBook are never dropped: a rename may matter between other writes.
// A row's call may take the payload's fields by reference: the endpoints encode their arguments
// before they return.
constexpr std::array kOpKinds{
    // ---- manuscript
    compacted<OpType::saveSceneContent>(&SceneSavePayload::Keys::sceneId, replaySceneSave),
    kind<OpType::renameScene>([](ReplayContext &r, RenamePayload p) { return sent(r.client.projects.renameScene(p.id, p.name)); }),
    kind<OpType::renameChapter>([](ReplayContext &r, RenamePayload p) { return sent(r.client.projects.renameChapter(p.id, p.name)); }),
    kind<OpType::renameDraft>([](ReplayContext &r, RenamePayload p) { return sent(r.client.projects.renameDraft(p.id, p.name)); }),
    kind<OpType::renameBook>([](ReplayContext &r, RenamePayload p) { return sent(r.client.projects.renameBook(p.id, p.name)); }),
    kind<OpType::deleteScene>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.projects.deleteScene(p.id)); }),
    kind<OpType::deleteChapter>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.projects.deleteChapter(p.id)); }),
    kind<OpType::deleteDraft>(replayDraftDelete),
    kind<OpType::deleteBook>(replayBookDelete),
    kind<OpType::createScene>([](ReplayContext &r, NewScenePayload p) {
        return idOf(r.client.projects.createScene(NewSceneRequest{.chapterId = p.chapterId, .name = p.name}));
    }),
    kind<OpType::createChapter>([](ReplayContext &r, NewChapterPayload p) {
        return idOf(r.client.projects.createChapter(
            NewChapterRequest{.draftId = p.draftId, .title = p.title, .skipInitialScene = p.skipInitialScene, .partId = p.partId}));
    }),
    kind<OpType::createDraft>([](ReplayContext &r, NewDraftPayload p) {
        return idOf(r.client.projects.createDraft(NewDraftRequest{.name = p.name, .bookId = p.bookId}));
    }),
    kind<OpType::createBook>(replayBookCreate),
    kind<OpType::reorderScene>([](ReplayContext &r, SceneMovePayload p) { return sent(r.client.projects.reorderScene(p.sceneId, p.moveUp)); }),
    kind<OpType::createPart>([](ReplayContext &r, NewPartPayload p) { return idOf(r.client.bookPart.createPart(p.draftId, p.title)); }),
    kind<OpType::renamePart>([](ReplayContext &r, PartRenamePayload p) {
        return sent(r.client.bookPart.renamePart(p.id, p.title, p.subtitle.value_or(QString())));
    }),
    kind<OpType::deletePart>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.bookPart.deletePart(p.id)); }),
    kind<OpType::assignChapterToPart>([](ReplayContext &r, ChapterPartPayload p) {
        return sent(r.client.bookPart.assignChapterToPart(p.chapterId, p.partId));
    }),
    kind<OpType::reorderParts>([](ReplayContext &r, PartOrderPayload p) { return sent(r.client.bookPart.reorderParts(p.orderedIds)); }),

    // ---- world building
    kind<OpType::createWorldNode>([](ReplayContext &r, NewWorldNodePayload p) { return idOf(r.client.world.createNode(recordIn<WorldNode>(p.nodeJson))); }),
    compacted<OpType::updateWorldNode>(&WorldNodePayload::Keys::id, replayWorldNodeSave),
    kind<OpType::deleteWorldNode>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.world.deleteNode(p.id)); }),
    kind<OpType::moveWorldNode>([](ReplayContext &r, WorldNodeMovePayload p) {
        return sent(r.client.world.moveNode(p.id, p.newParentId, p.newSortOrder));
    }),

    // ---- mind maps and research boards
    kind<OpType::createMindMap>([](ReplayContext &r, NewMindMapPayload p) {
        return idOf(r.client.mindMap.createMindMap(recordIn<MindMap>(p.mindMapJson)));
    }),
    compacted<OpType::updateMindMap>(&MindMapPayload::Keys::id, replayMindMapSave),
    kind<OpType::deleteMindMap>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.mindMap.deleteMindMap(p.id)); }),
    kind<OpType::createResearchBoard>([](ReplayContext &r, NewResearchBoardPayload p) {
        return idOf(r.client.researchBoard.createResearchBoard(recordIn<ResearchBoard>(p.boardJson)));
    }),
    compacted<OpType::updateResearchBoard>(&ResearchBoardPayload::Keys::id, replayResearchBoardSave),
    kind<OpType::deleteResearchBoard>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.researchBoard.deleteResearchBoard(p.id)); }),

    // ---- plots
    kind<OpType::createPlot>([](ReplayContext &r, PlotRequestPayload p) {
        return idOf(r.client.plot.createPlotFromRequest(recordIn<NewPlotRequest>(p.requestJson)));
    }),
    compacted<OpType::updatePlot>(&PlotPayload::Keys::id, replayPlotSave),
    kind<OpType::archivePlot>([](ReplayContext &r, ItemPayload p) { return sent(r.client.plot.archivePlot(p.id)); }),
    kind<OpType::deletePlot>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.plot.deletePlot(p.id)); }),
    kind<OpType::createPlotBook>([](ReplayContext &r, PlotRequestPayload p) {
        return idOf(r.client.plot.createPlotBookFromRequest(recordIn<NewPlotBookRequest>(p.requestJson)));
    }),
    kind<OpType::updatePlotBook>(replayPlotBookSave),
    kind<OpType::deletePlotBook>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.plot.deletePlotBook(p.id)); }),
    kind<OpType::createPlotChapter>([](ReplayContext &r, PlotRequestPayload p) {
        return idOf(r.client.plot.createPlotChapterFromRequest(recordIn<NewPlotChapterRequest>(p.requestJson)));
    }),
    compacted<OpType::updatePlotChapter>(&PlotChapterPayload::Keys::id, replayPlotChapterSave),
    kind<OpType::deletePlotChapter>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.plot.deletePlotChapter(p.id)); }),
    kind<OpType::createPlotScene>([](ReplayContext &r, PlotRequestPayload p) {
        return idOf(r.client.plot.createPlotSceneFromRequest(recordIn<NewPlotSceneRequest>(p.requestJson)));
    }),
    compacted<OpType::updatePlotScene>(&PlotScenePayload::Keys::id, replayPlotSceneSave),
    kind<OpType::deletePlotScene>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.plot.deletePlotScene(p.id)); }),
    kind<OpType::createPlotPart>([](ReplayContext &r, PlotRequestPayload p) {
        return idOf(r.client.plot.createPlotPartFromRequest(recordIn<NewPlotPartRequest>(p.requestJson)));
    }),
    compacted<OpType::updatePlotPart>(&PlotPartPayload::Keys::id, replayPlotPartSave),
    kind<OpType::deletePlotPart>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.plot.deletePlotPart(p.id)); }),
    kind<OpType::assignPlotChapterToPart>([](ReplayContext &r, ChapterPartPayload p) {
        return sent(r.client.plot.assignChapterToPart(p.chapterId, p.partId));
    }),

    // ---- timelines
    kind<OpType::createTimeline>(replayTimelineCreate),
    compacted<OpType::updateTimeline>(&TimelinePayload::Keys::id, replayTimelineSave),
    kind<OpType::deleteTimeline>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.timeline.deleteTimeline(p.id)); }),
    kind<OpType::createTimelineEvent>([](ReplayContext &r, TimelineEventPayload p) { return idOf(replayTimelineEvent(r.client, true, std::move(p))); }),
    kind<OpType::updateTimelineEvent>([](ReplayContext &r, TimelineEventPayload p) { return sent(replayTimelineEvent(r.client, false, std::move(p))); }),
    kind<OpType::deleteTimelineEvent>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.timeline.deleteTimelineEvent(p.id)); }),
    kind<OpType::createTimelineLane>([](ReplayContext &r, TimelineLanePayload p) {
        return sent(r.client.timeline.createTimelineLane(recordIn<TimelineLane>(p.laneJson)));
    }),
    kind<OpType::updateTimelineLane>(replayLaneSave),
    kind<OpType::deleteTimelineLane>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.timeline.deleteTimelineLane(p.id)); }),

    // ---- notes, planning folders, tasks, screenplays
    kind<OpType::createNote>([](ReplayContext &r, NewNotePayload p) { return idOf(r.client.note.createNote(recordIn<Note>(p.noteJson))); }),
    compacted<OpType::updateNote>(&NotePayload::Keys::id, replayNoteSave),
    kind<OpType::deleteNote>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.note.deleteNote(p.id)); }),
    kind<OpType::createPlanningFolder>([](ReplayContext &r, NewPlanningFolderPayload p) {
        return idOf(r.client.planningFolder.createFolder(recordIn<PlanningFolder>(p.folderJson)));
    }),
    compacted<OpType::updatePlanningFolder>(&PlanningFolderPayload::Keys::id, [](ReplayContext &r, PlanningFolderPayload p) {
        return sent(r.client.planningFolder.updateFolder(recordIn<PlanningFolder>(p.folderJson)));
    }),
    kind<OpType::deletePlanningFolder>([](ReplayContext &r, ItemPayload p) { return deleted(r.client.planningFolder.deleteFolder(p.id)); }),
    kind<OpType::createTask>([](ReplayContext &r, NewTaskPayload p) {
        return idOf(r.client.task.createTask(recordIn<protocol::Task>(p.taskJson), p.profileId));
    }),
    compacted<OpType::updateTask>(&TaskPayload::Keys::id, [](ReplayContext &r, TaskPayload p) {
        return sent(r.client.task.updateTask(recordIn<protocol::Task>(p.taskJson)));
    }),
    kind<OpType::saveScreenplayBlocks>(replayScreenplaySave),
};

constexpr bool rowsFollowTheKinds()
{
    for (size_t i = 0; i < kOpKinds.size(); ++i)
        if (kOpKinds[i].type != OpType(i))
            return false;
    return kOpKinds.size() == kOpTypeNames.size();
}
static_assert(rowsFollowTheKinds(), "one row per kind, in the order of queued_writes.schema");

} // namespace

const OpKind &opKind(OpType type)
{
    return kOpKinds[static_cast<size_t>(type)];
}

QCoro::Task<TimelineEvent> replayTimelineEventOperation(Client &client, OperationEntry entry)
{
    if (entry.type != OpType::createTimelineEvent && entry.type != OpType::updateTimelineEvent)
        throw ArgumentError(QStringLiteral("entry.type: Must be a timeline event write"));
    co_return co_await replayTimelineEvent(client, entry.type == OpType::createTimelineEvent,
                                           decoded<TimelineEventPayload>(entry.payload));
}

QCoro::Task<std::optional<QString>> replayOperation(ProviderContainer &container, OperationEntry entry, ReplayMemory memory)
{
    ReplayContext context{container, *container.read(clientProvider), std::move(memory)};
    co_return co_await opKind(entry.type).replay(context, entry.payload);
}

} // namespace brevadine::app
