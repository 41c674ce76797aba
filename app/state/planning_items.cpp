// app/state/planning_items.cpp: the family of notes, mind maps and research boards: one row per
// kind, one body for all three.
#include "app/state/planning_items.h"

#include "app/events/state_events.h"
#include "app/local/cache_keys.h"
#include "app/local/cached_read.h"
#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/live_reload.h"
#include "app/state/local_deletes.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Only declared, so a record type without a row fails to compile instead of falling back to some
// default. The template bodies further down reach each kind solely through this struct, which
// means every row has to offer the same member names with compatible signatures.
template<typename Record>
struct ItemKind;

template<>
struct ItemKind<Note>
{
    static constexpr OpType kCreate = OpType::createNote, kUpdate = OpType::updateNote, kDelete = OpType::deleteNote;
    static constexpr const char *kLabel = "notes";
    static constexpr const char *kCreateSuffix = "create_note", *kUpdateSuffix = "update_note", *kDeleteSuffix = "delete_note";
    static constexpr const char *kCreateError = "Error creating note: ", *kUpdateError = "Error updating note: ",
                                *kDeleteError = "Error deleting note: ";
    // Read by remove when it builds the offline queue entry: false leaves the entry with the
    // item's id alone, true adds the project id.
    static constexpr bool kDeleteNamesProject = false;
    // Decides whether a failed online delete still has the list read again. The list is
    // invalidated after a successful delete whatever this says.
    static constexpr bool kRefreshAfterFailedDelete = true;
    // The list provider and patchList both take their cache key from here, so an offline edit
    // lands in the entry that the provider reads. The purge in planning_folders.cpp goes through
    // the same CK entry and looks for folderId in each object, so the entry has to stay an array
    // of objects.
    static QString key(const Uuid &projectId) { return CK::notes(projectId); }
    // Returns the family by reference; refreshList then calls it with a project id to get the one
    // provider to invalidate.
    static const auto &list() { return notesProvider; }
    static QCoro::Task<RecordList<Note>> read(Client &c, Uuid projectId) { return c.note.getNotesForProject(projectId); }
    static QCoro::Task<Note> create(Client &c, const Note &item) { return c.note.createNote(item); }
    static QCoro::Task<Note> update(Client &c, const Note &item, const std::optional<QString> &basedOn)
    {
        return c.note.updateNote(item, basedOn);
    }
    static QCoro::Task<bool> remove(Client &c, const Uuid &id) { return c.note.deleteNote(id); }
    // Notes fire no events. The three hooks still exist because the shared bodies call them
    // unconditionally, and they do so only after the server has answered, never for an offline
    // write.
    static void created(ProviderContainer &, const Note &) {}
    static void updated(ProviderContainer &, const Note &) {}
    static void deleted(ProviderContainer &, const QString &) {}
    // The record travels in the queue entry as JSON text, under a field whose name depends on the
    // kind: noteJson, mindMapJson or boardJson. That difference is why each row builds its own
    // payloads.
    static NewNotePayload newPayload(Uuid tempId, Uuid projectId, QString json)
    {
        return NewNotePayload{.tempId = tempId, .projectId = projectId, .noteJson = std::move(json)};
    }
    static NotePayload payload(Uuid id, Uuid projectId, QString json)
    {
        return NotePayload{.id = id, .projectId = projectId, .noteJson = std::move(json)};
    }
};

template<>
struct ItemKind<MindMap>
{
    static constexpr OpType kCreate = OpType::createMindMap, kUpdate = OpType::updateMindMap, kDelete = OpType::deleteMindMap;
    static constexpr const char *kLabel = "mindMaps";
    static constexpr const char *kCreateSuffix = "create_mind_map", *kUpdateSuffix = "update_mind_map",
                                *kDeleteSuffix = "delete_mind_map";
    static constexpr const char *kCreateError = "Error creating mind map: ", *kUpdateError = "Error updating mind map: ",
                                *kDeleteError = "Error deleting mind map: ";
    // Mind maps have both delete flags the other way round from notes and boards: the queued
    // delete carries the project id, and a failed online delete leaves the list as it is.
    static constexpr bool kDeleteNamesProject = true;
    static constexpr bool kRefreshAfterFailedDelete = false;
    static QString key(const Uuid &projectId) { return CK::mindMaps(projectId); }
    static const auto &list() { return mindMapsProvider; }
    static QCoro::Task<RecordList<MindMap>> read(Client &c, Uuid projectId) { return c.mindMap.getMindMapsForProject(projectId); }
    static QCoro::Task<MindMap> create(Client &c, const MindMap &item) { return c.mindMap.createMindMap(item); }
    static QCoro::Task<MindMap> update(Client &c, const MindMap &item, const std::optional<QString> &basedOn)
    {
        return c.mindMap.updateMindMap(item, basedOn);
    }
    static QCoro::Task<bool> remove(Client &c, const Uuid &id) { return c.mindMap.deleteMindMap(id); }
    static void created(ProviderContainer &container, const MindMap &item) { AppEvent::fire<MindMapCreatedEvent>(container, item); }
    static void updated(ProviderContainer &container, const MindMap &item) { AppEvent::fire<MindMapUpdatedEvent>(container, item); }
    // Takes the name, not the record, unlike the two hooks above; remove passes the name of the
    // item it was given, since the server's answer to a delete is only a bool.
    static void deleted(ProviderContainer &container, const QString &name) { AppEvent::fire<MindMapDeletedEvent>(container, name); }
    static NewMindMapPayload newPayload(Uuid tempId, Uuid projectId, QString json)
    {
        return NewMindMapPayload{.tempId = tempId, .projectId = projectId, .mindMapJson = std::move(json)};
    }
    static MindMapPayload payload(Uuid id, Uuid projectId, QString json)
    {
        return MindMapPayload{.id = id, .projectId = projectId, .mindMapJson = std::move(json)};
    }
};

template<>
struct ItemKind<ResearchBoard>
{
    static constexpr OpType kCreate = OpType::createResearchBoard, kUpdate = OpType::updateResearchBoard,
                            kDelete = OpType::deleteResearchBoard;
    static constexpr const char *kLabel = "researchBoards";
    static constexpr const char *kCreateSuffix = "create_research_board", *kUpdateSuffix = "update_research_board",
                                *kDeleteSuffix = "delete_research_board";
    static constexpr const char *kCreateError = "Error creating research board: ",
                                *kUpdateError = "Error updating research board: ",
                                *kDeleteError = "Error deleting research board: ";
    // Deletes behave as for notes, though the hooks below fire events as for mind maps; flags and
    // hooks are independent choices in each row.
    static constexpr bool kDeleteNamesProject = false;
    static constexpr bool kRefreshAfterFailedDelete = true;
    static QString key(const Uuid &projectId) { return CK::researchBoards(projectId); }
    static const auto &list() { return researchBoardsProvider; }
    static QCoro::Task<RecordList<ResearchBoard>> read(Client &c, Uuid projectId)
    {
        return c.researchBoard.getResearchBoardsForProject(projectId);
    }
    static QCoro::Task<ResearchBoard> create(Client &c, const ResearchBoard &item) { return c.researchBoard.createResearchBoard(item); }
    static QCoro::Task<ResearchBoard> update(Client &c, const ResearchBoard &item, const std::optional<QString> &basedOn)
    {
        return c.researchBoard.updateResearchBoard(item, basedOn);
    }
    static QCoro::Task<bool> remove(Client &c, const Uuid &id) { return c.researchBoard.deleteResearchBoard(id); }
    static void created(ProviderContainer &container, const ResearchBoard &item) { AppEvent::fire<ResearchBoardCreatedEvent>(container, item); }
    static void updated(ProviderContainer &container, const ResearchBoard &item) { AppEvent::fire<ResearchBoardUpdatedEvent>(container, item); }
    static void deleted(ProviderContainer &container, const QString &name) { AppEvent::fire<ResearchBoardDeletedEvent>(container, name); }
    static NewResearchBoardPayload newPayload(Uuid tempId, Uuid projectId, QString json)
    {
        return NewResearchBoardPayload{.tempId = tempId, .projectId = projectId, .boardJson = std::move(json)};
    }
    static ResearchBoardPayload payload(Uuid id, Uuid projectId, QString json)
    {
        return ResearchBoardPayload{.id = id, .projectId = projectId, .boardJson = std::move(json)};
    }
};

QString planningItemsJsonText(const Json &json) { return QString::fromStdString(common::writeJson(json)); }

// Builds one kind's list provider, keyed by an optional project id. The optional is part of the
// key type, so code that invalidates a list has to wrap its id the same way, as refreshList does.
template<typename Record>
Family<FutureProvider<RecordList<Record>>, std::optional<Uuid>> listFamily(const char *name)
{
    return futureFamily<RecordList<Record>, std::optional<Uuid>>(
        QString::fromLatin1(name), [](Ref ref, std::optional<Uuid> projectId) -> QCoro::Task<RecordList<Record>> {
            if (!projectId)
                co_return RecordList<Record>{};
            Client &server = *ref.read(clientProvider);
            const Uuid id = *projectId;
            // This lambda is a coroutine and reads server and id through its closure object, not
            // from its own frame. Holding it in a named local keeps the closure alive until the
            // co_await below has finished; the id is captured by value.
            const std::function<QCoro::Task<std::vector<Record>>()> fetch = [&server, id]() -> QCoro::Task<std::vector<Record>> {
                co_return co_await ItemKind<Record>::read(server, id);
            };
            const std::function<Record(const Json &)> decode = [](const Json &json) { return Record::fromJson(json); };
            const std::function<Json(const Record &)> encode = [](const Record &item) { return item.toJson(); };
            co_return RecordList<Record>(co_await fetchListWithCache<Record>(ref.read(cacheStoreProvider), ItemKind<Record>::key(id),
                                                                             fetch, decode, QString::fromLatin1(ItemKind<Record>::kLabel),
                                                                             encode, retryPauses(ref)));
        });
}

// The copy of an item saved offline that its list holds: the version stays the one the save was
// based on, never this device's stamp, so that the tab's next save and the tree's rename are based
// on a version the server gave. On a stamp of this device's own, another device's save made
// earlier would pass the server's check at the replay and be written over.
template<typename Record>
Record listedOffline(Record item, const std::optional<QString> &basedOn)
{
    // Plain updates such as updateNote name no version, so there is nothing to carry over and the
    // listed copy shows the caller's own stamp.
    if (!basedOn)
        return item;
    try {
        // For example, a note loaded at version 12:00 and saved offline with its own stamp of
        // 12:05 is listed with updatedAt 12:00, and versionOf then gives 12:00 as the base of the
        // next save. The item is a by-value copy, so the caller's record is not changed.
        item.updatedAt = Timestamp::parse(*basedOn);
    } catch (const std::exception &) {
        // Not a version this app wrote: the item keeps its own stamp, and the save is queued all the same.
    }
    return item;
}

// Call it after the cache has been patched or the server has answered: the list read that follows
// should find the new state, not the one before the write.
template<typename Record>
void refreshList(ProviderContainer &container, const Uuid &projectId)
{
    container.invalidate(ItemKind<Record>::list()(std::optional(projectId)));
}

} // namespace

// The extern declarations in the header give these const objects external linkage; without them a
// const at namespace scope would be private to this file.
const Family<FutureProvider<RecordList<Note>>, std::optional<Uuid>> notesProvider = listFamily<Note>("notesProvider");
const Family<FutureProvider<RecordList<MindMap>>, std::optional<Uuid>> mindMapsProvider = listFamily<MindMap>("mindMapsProvider");
const Family<FutureProvider<RecordList<ResearchBoard>>, std::optional<Uuid>> researchBoardsProvider =
    listFamily<ResearchBoard>("researchBoardsProvider");

template<typename Record>
void PlanningItemActions<Record>::patchList(ProviderContainer &container, const Uuid &projectId, const ListEdit<Record> &edit)
{
    using Kind = ItemKind<Record>;
    // A read, change and write back of the whole entry with no suspension point in between, so no
    // other coroutine on the same thread can slip its own edit in. An absent entry counts as an
    // empty list: adding one item to it stores a list of one.
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    const std::optional<QString> text = store->get(Kind::key(projectId));
    const RecordList<Record> cached =
        text ? RecordList<Record>(decodedList<Record>(*text, &Record::fromJson, Kind::kLabel)) : RecordList<Record>{};
    store->put(Kind::key(projectId), encodedList<Record>(editedList(std::optional(cached), edit)));
}

template<typename Record>
QCoro::Task<Record> PlanningItemActions<Record>::create(ProviderContainer &container, Record item)
{
    using Kind = ItemKind<Record>;
    const Uuid projectId = item.projectId;
    if (readIsOnline(container)) {
        // If the call throws, neither the event nor the refresh below runs. Online the cache is
        // not patched here; invalidating the list has it read again.
        const Record created = co_await reportingFailure(Kind::kCreateError, Kind::create(serverClient(container), item));
        Kind::created(container, created);
        refreshList<Record>(container, projectId);
        co_return created;
    }
    // The same temporary id goes into the listed copy and into the queue entry's tempId, which is
    // what ties the two together.
    const Uuid tempId = Uuid::random();
    Json json = item.toJson();
    json["id"] = idText(tempId);
    // Decoding the edited JSON gives a complete record that differs from the caller's in its id.
    // It has to happen before the id is erased below.
    const Record local = Record::fromJson(json);
    const ListEdit<Record> edit{.add = local};
    patchList(container, projectId, edit);
    json.erase("id");   // the server gives the item its id
    const auto payload = Kind::newPayload(tempId, projectId, planningItemsJsonText(json));
    co_await queueWrite<Kind::kCreate>(container, QString::fromLatin1(Kind::kCreateSuffix), payload);
    refreshList<Record>(container, projectId);
    co_return local;
}

template<typename Record>
QCoro::Task<Record> PlanningItemActions<Record>::update(ProviderContainer &container, Record item, std::optional<QString> basedOn,
                                                        std::vector<QString> fields)
{
    using Kind = ItemKind<Record>;
    const Uuid projectId = item.projectId;
    if (readIsOnline(container)) {
        // A save of some fields is sent again on the newer version by its caller, which reports
        // only what fails for good.
        const Record saved = co_await asOwnSave(container, item.id, [&] {
            // With no fields named, a failure is reported under this kind's update text. With
            // fields such as the name alone, a null label is passed and the caller does the
            // reporting, using updateError.
            return reportingFailure(fields.empty() ? Kind::kUpdateError : nullptr, Kind::update(serverClient(container), item, basedOn));
        });
        Kind::updated(container, saved);
        refreshList<Record>(container, projectId);
        co_return saved;
    }
    // Marked before the list changes and before anything is queued. Folder updates deliberately go
    // without such a mark.
    liveReloadProvider.notifier(container).markSelfSaved(item.id);
    // Two stamps part ways here: the listed copy takes basedOn as its updatedAt, while the queued
    // JSON below and the returned record keep the caller's own stamp.
    const ListEdit<Record> edit{.update = listedOffline(item, basedOn)};
    patchList(container, projectId, edit);
    auto payload = Kind::payload(item.id, projectId, planningItemsJsonText(item.toJson()));
    // A kind whose queue entry keeps the version lets its replay refuse to write over a newer one.
    if constexpr (requires { payload.basedOn; payload.fields; }) {
        // Both are copied as given: no version stays empty, and an empty fields list stands for a
        // save of the whole record.
        payload.basedOn = basedOn;
        payload.fields = fields;
    }
    co_await queueWrite<Kind::kUpdate>(container, QString::fromLatin1(Kind::kUpdateSuffix), payload);
    refreshList<Record>(container, projectId);
    co_return item;
}

template<typename Record>
const char *PlanningItemActions<Record>::updateError()
{
    return ItemKind<Record>::kUpdateError;
}

template<typename Record>
QCoro::Task<std::optional<Record>> PlanningItemActions<Record>::readStored(ProviderContainer &container, Record item)
{
    // Fetches the project's full list and picks the item out by id, without touching the cached
    // entry. A failed read throws, so an empty result means that the server answered and the id
    // was not in its list.
    const RecordList<Record> items = co_await ItemKind<Record>::read(serverClient(container), item.projectId);
    const auto found = std::ranges::find(items, item.id, &Record::id);
    if (found == items.end())
        co_return std::nullopt;
    std::optional<Record> stored = *found;
    co_return stored;
}

template<typename Record>
QCoro::Task<QStringList> PlanningItemActions<Record>::storedNames(ProviderContainer &container, Uuid projectId)
{
    // Names come in the server's order and duplicates are kept; a project without items gives an
    // empty list.
    const RecordList<Record> items = co_await ItemKind<Record>::read(serverClient(container), projectId);
    QStringList names;
    for (const Record &each : items)
        names << each.name;
    co_return names;
}

template<typename Record>
QCoro::Task<> PlanningItemActions<Record>::remove(ProviderContainer &container, Record item)
{
    using Kind = ItemKind<Record>;
    const Uuid projectId = item.projectId;
    // Known as the author's own delete: a save of it that lands later keeps nothing in its place.
    container.read(localDeletesProvider)->mark(item.id);
    if (readIsOnline(container)) {
        // Needed because an exception leaves remove before the shared refresh at its end. A note
        // whose delete fails therefore still has its list invalidated through this callback, while
        // for a mind map the callback does nothing.
        const Refresh refresh = [&container, projectId] {
            if (Kind::kRefreshAfterFailedDelete)
                refreshList<Record>(container, projectId);
        };
        co_await invalidatingOnFailure(refresh, Kind::kDeleteError, Kind::remove(serverClient(container), item.id));
        Kind::deleted(container, item.name);
    } else {
        // Offline, the item leaves the cached list first, then the delete is queued, and the
        // refresh below comes last. No deleted event is fired on this path.
        const ListEdit<Record> edit{.removeId = item.id};
        patchList(container, projectId, edit);
        // The payloads differ by kind: a mind map's names its project as well.
        ItemPayload payload{.id = item.id};
        // An ordinary if is enough, since ItemPayload has projectId for every kind; a note's or
        // board's entry leaves it unset.
        if (Kind::kDeleteNamesProject)
            payload.projectId = projectId;
        co_await queueWrite<Kind::kDelete>(container, QString::fromLatin1(Kind::kDeleteSuffix), payload);
    }
    // Reached after an offline delete or a successful online one.
    refreshList<Record>(container, projectId);
}

// The member templates are defined in this file only, and the header declares these instantiations
// extern, so other files link against the ones made here. A further kind needs an ItemKind row, a
// list provider, a line here and its extern counterpart in the header.
template class PlanningItemActions<Note>;
template class PlanningItemActions<MindMap>;
template class PlanningItemActions<ResearchBoard>;

} // namespace brevadine::app
