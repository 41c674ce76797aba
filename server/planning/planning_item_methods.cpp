// server/planning/planning_item_methods.cpp: the "note", "mindMap" and "researchBoard"
// endpoints: flat lists of a project's planning items, each item below its project and
// optionally in a planning folder of the same project (the three kinds share one body), and the
// stored previews of link cards.
#include "server/planning/planning_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/link_previews.h"
#include "server/planning/planning_access.h"

namespace brevadine::server {

using namespace protocol;
namespace note = protocol::methods::note;
namespace mindMap = protocol::methods::mindMap;
namespace researchBoard = protocol::methods::researchBoard;

namespace {

// Refuses a folder of another project by comparing it with item.projectId, so that field must
// already hold the project the item will be stored under. An item without a folderId passes
// unchecked, which is how it stays outside the folders.
template<typename Item>
void checkFolder(const RecordStore &records, const CallContext &call, const Item &item)
{
    if (item.folderId)
        (void)requireRelated<PlanningFolder>(records, call, *item.folderId, Act::Read,
                                             [&](const PlanningFolder &folder) { return folder.projectId == item.projectId; },
                                             "folder");
}

template<typename Item>
void store(RecordStore &records, Item item, const RecordPlace &projectPlace)
{
    // The nested project belongs to answers and is dropped before storing, so that the item's
    // record carries no copy of a project that may change later. The item was taken by value, so
    // the caller's own copy still has the field and has to clear it separately.
    item.project = std::nullopt;
    const QString search = item.name;
    // Items go directly below their project, even when filed in a folder; the folder is just the
    // folderId field. They share the sort position 0, and the name goes along as the search text.
    records.put(item, placeBelow(projectPlace, item.projectId, 0, search));
}

template<typename Item>
Item createItem(RecordStore &records, CallContext &call, Item item, const char *entityType)
{
    const ProjectRow project = requireProject(records, call, item.projectId, Act::Write);
    checkFolder(records, call, item);
    // A fresh id replaces whatever the request carried. Since updates go through the same put with
    // an existing id, keeping a sent id could write over a stored record.
    item.id = Uuid::random();
    item.name = requiredName(item.name, "name");
    item.createdAt = call.now();
    item.updatedAt.reset();
    store(records, item, project.place);
    call.projectChanged(item.projectId, QString::fromLatin1(entityType), item.id);
    item.project = std::nullopt;
    return item;
}

// Saves the sent item as a whole, after putting back the fields a caller may not change. Checks
// come before store, so a refused name, folder or outdated version leaves the stored item as it
// was.
template<typename Item>
Item updateItem(RecordStore &records, CallContext &call, Item item, const char *entityType,
                const std::optional<QString> &expected = std::nullopt)
{
    const Item stored = requireRecord<Item>(records, call, item.id, Act::Write);
    refuseStaleSave(stored, expected, entityType);
    // The project is taken from the stored item before checkFolder runs. With the sent projectId,
    // the folder would be compared with a project of the caller's choosing, and the item could
    // move out of its own.
    item.projectId = stored.projectId;
    item.createdAt = stored.createdAt;
    item.name = requiredName(item.name, "name");
    // The new time is worked out from the stored version as well as the clock, not from the
    // updatedAt that was sent.
    item.updatedAt = nextStamp(versionOf(stored), call.now());
    checkFolder(records, call, item);
    store(records, item, *records.placeOf(stored.projectId));
    call.projectChanged(item.projectId, QString::fromLatin1(entityType), item.id);
    item.project = std::nullopt;
    return item;
}

template<typename Item>
bool deleteItem(RecordStore &records, CallContext &call, const Uuid &id, const char *entityType)
{
    // This copy outlives the removal: its projectId is needed for the announcement once the record
    // has gone.
    const Item stored = requireRecord<Item>(records, call, id, Act::Write);
    records.removeTree(id);
    call.projectChanged(stored.projectId, QString::fromLatin1(entityType), id);
    return true;
}

template<typename Item>
RecordList<Item> itemsOf(const RecordStore &records, const CallContext &call, const Uuid &projectId)
{
    (void)requireProject(records, call, projectId, Act::Read);
    // Notes, mind maps and research boards of a project sit below the same parent id, so the type
    // given to children is what separates them. A project without such items gives an empty list.
    return RecordList<Item>(records.children<Item>(projectId));
}

} // namespace

// The handlers keep a reference to the record store, so it must live as long as the dispatcher may
// call them. They differ in their argument fields and in the entity name that is announced; access
// checks, times and storing are in the shared templates above.
void addPlanningItemMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<note::createNote>([&](CallContext &call, const note::createNote::Args &args) { return createItem(records, call, args.note, "note"); });
    dispatcher.on<note::updateNote>([&](CallContext &call, const note::updateNote::Args &args) {
        return updateItem(records, call, args.note, "note", args.expectedLastUpdated);
    });
    dispatcher.on<note::deleteNote>([&](CallContext &call, const note::deleteNote::Args &args) { return deleteItem<Note>(records, call, args.noteId, "note"); });
    dispatcher.on<note::getNotesForProject>([&](CallContext &call, const note::getNotesForProject::Args &args) {
        return itemsOf<Note>(records, call, args.projectId);
    });

    dispatcher.on<mindMap::createMindMap>([&](CallContext &call, const mindMap::createMindMap::Args &args) {
        return createItem(records, call, args.mindMap, "mindMap");
    });
    dispatcher.on<mindMap::updateMindMap>([&](CallContext &call, const mindMap::updateMindMap::Args &args) {
        return updateItem(records, call, args.mindMap, "mindMap", args.expectedLastUpdated);
    });
    dispatcher.on<mindMap::deleteMindMap>([&](CallContext &call, const mindMap::deleteMindMap::Args &args) {
        return deleteItem<MindMap>(records, call, args.mindMapId, "mindMap");
    });
    dispatcher.on<mindMap::getMindMapsForProject>([&](CallContext &call, const mindMap::getMindMapsForProject::Args &args) {
        return itemsOf<MindMap>(records, call, args.projectId);
    });

    dispatcher.on<researchBoard::createResearchBoard>([&](CallContext &call, const researchBoard::createResearchBoard::Args &args) {
        return createItem(records, call, args.researchBoard, "researchBoard");
    });
    dispatcher.on<researchBoard::updateResearchBoard>([&](CallContext &call, const researchBoard::updateResearchBoard::Args &args) {
        return updateItem(records, call, args.researchBoard, "researchBoard", args.expectedLastUpdated);
    });
    dispatcher.on<researchBoard::deleteResearchBoard>([&](CallContext &call, const researchBoard::deleteResearchBoard::Args &args) {
        return deleteItem<ResearchBoard>(records, call, args.researchBoardId, "researchBoard");
    });
    // Only a stored preview is answered; the address itself is never fetched.
    dispatcher.on<researchBoard::scrapeMetadata>([&](CallContext &, const researchBoard::scrapeMetadata::Args &args) {
        return storedLinkPreview(records, args.url);
    });
    dispatcher.on<researchBoard::getResearchBoardsForProject>(
        [&](CallContext &call, const researchBoard::getResearchBoardsForProject::Args &args) {
            return itemsOf<ResearchBoard>(records, call, args.projectId);
        });
}

} // namespace brevadine::server
