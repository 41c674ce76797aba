// app/state/planning_folders.cpp
#include "app/state/planning_folders.h"

#include "app/local/cache_keys.h"
#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/session_state.h"
#include "app/state/timeline_state.h"
#include "protocol/client/client.h"

#include <array>
#include <map>

namespace brevadine::app {

using namespace protocol;

namespace {

constexpr const char *kLabel = "planning folders";

RecordList<PlanningFolder> cachedFolders(const CacheStore &store, const Uuid &projectId)
{
    const std::optional<QString> text = store.get(CK::planningFolders(projectId));
    if (!text)
        return {};
    return RecordList<PlanningFolder>(decodedList<PlanningFolder>(*text, &PlanningFolder::fromJson, kLabel));
}

// Every folder of the set (by id text) leaves the cached list; a list edit for the others.
struct FolderListEdit
{
    ListEdit<PlanningFolder> edit;
    std::set<QString> removeIds;
};

void patchFolderList(ProviderContainer &container, const Uuid &projectId, const FolderListEdit &change)
{
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    RecordList<PlanningFolder> folders = cachedFolders(*store, projectId);
    if (change.edit.add || change.edit.update)
        folders = editedList(std::optional(folders), change.edit);
    else
        std::erase_if(folders, [&](const PlanningFolder &folder) { return change.removeIds.contains(folder.id.toString()); });
    store->put(CK::planningFolders(projectId), encodedList<PlanningFolder>(folders));
}

// The lists in which planning items are shown; each is read again after a folder delete.
void invalidatePlanningLists(ProviderContainer &container, const Uuid &projectId)
{
    const std::optional<Uuid> optionalId(projectId);
    container.invalidate(planningFoldersProvider(projectId));
    container.invalidate(mindMapsProvider(optionalId));
    container.invalidate(researchBoardsProvider(optionalId));
    container.invalidate(timelinesProvider(projectId));
    container.invalidate(plotsProvider(projectId));
    container.invalidate(notesProvider(optionalId));
}

// A folder id as the cache writes it, whatever case a cached item carries it in.
QString folderIdText(const Json &value)
{
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
    try {
        return Uuid::parse(text).toString();
    } catch (const std::exception &) {
        return text;   // not an id: it matches no folder
    }
}

// The payloads are made outside the coroutines, whose frames g++ 12 gets wrong for aggregates
// built in them.
NewPlanningFolderPayload newFolderPayload(const Uuid &tempId, const Uuid &projectId, const Json &json)
{
    return NewPlanningFolderPayload{.tempId = tempId, .projectId = projectId, .folderJson = QString::fromStdString(common::writeJson(json))};
}

PlanningFolderPayload folderPayload(const PlanningFolder &folder)
{
    return PlanningFolderPayload{.id = folder.id, .projectId = folder.projectId,
                                 .folderJson = QString::fromStdString(common::writeJson(folder.toJson()))};
}

ItemPayload deletePayload(const PlanningFolder &folder)
{
    return ItemPayload{.id = folder.id};
}

} // namespace

const Family<FutureProvider<RecordList<PlanningFolder>>, Uuid> planningFoldersProvider =
    futureFamily<RecordList<PlanningFolder>, Uuid>(
        QStringLiteral("planningFoldersProvider"), [](Ref ref, Uuid projectId) -> QCoro::Task<RecordList<PlanningFolder>> {
            Client &server = *ref.read(clientProvider);
            const std::shared_ptr<CacheStore> store = ref.read(cacheStoreProvider);
            // One try: the cached list answers every failure, without a diagnostic line.
            std::optional<RecordList<PlanningFolder>> fetched;
            try {
                fetched = co_await server.planningFolder.getFoldersForProject(projectId);
            } catch (...) {
            }
            if (!fetched)
                co_return cachedFolders(*store, projectId);
            store->put(CK::planningFolders(projectId), encodedList<PlanningFolder>(*fetched));
            co_return *fetched;
        });

QCoro::Task<PlanningFolder> PlanningFolderActions::createFolder(ProviderContainer &container, PlanningFolder folder)
{
    const Uuid projectId = folder.projectId;
    if (readIsOnline(container)) {
        const PlanningFolder created =
            co_await reportingFailure("Error creating planning folder: ", serverClient(container).planningFolder.createFolder(folder));
        container.invalidate(planningFoldersProvider(projectId));
        co_return created;
    }
    const Uuid tempId = Uuid::random();
    Json json = folder.toJson();
    json["id"] = idText(tempId);
    const PlanningFolder local = PlanningFolder::fromJson(json);
    FolderListEdit change;
    change.edit.add = local;
    patchFolderList(container, projectId, change);
    json.erase("id");   // the server gives the folder its id
    const NewPlanningFolderPayload payload = newFolderPayload(tempId, projectId, json);
    co_await queueWrite<OpType::createPlanningFolder>(container, QStringLiteral("create_planning_folder"), payload);
    container.invalidate(planningFoldersProvider(projectId));
    co_return local;
}

// Not marked as saved by this client: a live update about the folder right after is news.
QCoro::Task<PlanningFolder> PlanningFolderActions::updateFolder(ProviderContainer &container, PlanningFolder folder)
{
    const Uuid projectId = folder.projectId;
    if (readIsOnline(container)) {
        const PlanningFolder saved =
            co_await reportingFailure("Error updating planning folder: ", serverClient(container).planningFolder.updateFolder(folder));
        container.invalidate(planningFoldersProvider(projectId));
        co_return saved;
    }
    FolderListEdit change;
    change.edit.update = folder;
    patchFolderList(container, projectId, change);
    const PlanningFolderPayload payload = folderPayload(folder);
    co_await queueWrite<OpType::updatePlanningFolder>(container, QStringLiteral("update_planning_folder"), payload);
    container.invalidate(planningFoldersProvider(projectId));
    co_return folder;
}

QCoro::Task<bool> PlanningFolderActions::deleteFolder(ProviderContainer &container, PlanningFolder folder)
{
    const Uuid projectId = folder.projectId;
    if (readIsOnline(container)) {
        // The server deletes the subtree and what is filed in it; the lists are read again.
        const bool deleted =
            co_await reportingFailure("Error deleting planning folder: ", serverClient(container).planningFolder.deleteFolder(folder.id));
        invalidatePlanningLists(container, projectId);
        co_return deleted;
    }
    // The whole subtree leaves the cache at once, and each item filed anywhere in it, so that
    // nothing stays behind that names a folder no list shows. Only the folder itself is
    // queued: the server takes the rest with it.
    const std::set<QString> subtree = subtreeIds(container, projectId, folder.id);
    FolderListEdit change;
    change.removeIds = subtree;
    patchFolderList(container, projectId, change);
    purgeItemsInFolders(container, projectId, subtree);
    const ItemPayload payload = deletePayload(folder);
    co_await queueWrite<OpType::deletePlanningFolder>(container, QStringLiteral("delete_planning_folder"), payload);
    invalidatePlanningLists(container, projectId);
    co_return true;
}

std::set<QString> PlanningFolderActions::subtreeIds(ProviderContainer &container, const Uuid &projectId, const Uuid &folderId)
{
    const RecordList<PlanningFolder> folders = cachedFolders(*container.read(cacheStoreProvider), projectId);
    std::map<QString, std::vector<QString>> children;
    for (const PlanningFolder &folder : folders)
        if (folder.parentId)
            children[folder.parentId->toString()].push_back(folder.id.toString());
    std::set<QString> subtree{folderId.toString()};
    std::vector<QString> stack{folderId.toString()};
    while (!stack.empty()) {
        const QString id = stack.back();
        stack.pop_back();
        const auto below = children.find(id);
        if (below == children.end())
            continue;
        for (const QString &child : below->second)
            if (subtree.insert(child).second)
                stack.push_back(child);
    }
    return subtree;
}

void PlanningFolderActions::purgeItemsInFolders(ProviderContainer &container, const Uuid &projectId, const std::set<QString> &folderIds)
{
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    // The items stay plain JSON: a purge must not depend on every kind's decoder.
    const std::array keys{CK::mindMaps(projectId), CK::researchBoards(projectId), CK::timelines(projectId), CK::plots(projectId),
                          CK::notes(projectId)};
    for (const QString &key : keys) {
        const std::optional<QString> text = store->get(key);
        if (!text)
            continue;
        Json items = common::parseJson(text->toStdString());
        if (!items.is_array())
            throw TypeError(QStringLiteral("the cached list %1 holds no list").arg(key));
        Json kept = Json::array();
        for (Json &item : items) {
            if (!item.is_object())
                throw TypeError(QStringLiteral("the cached list %1 holds an item that is no object").arg(key));
            const auto folder = item.find("folderId");
            if (folder != item.end() && !folder->is_null() && folderIds.contains(folderIdText(*folder)))
                continue;
            kept.push_back(std::move(item));
        }
        store->put(key, QString::fromStdString(common::writeJson(kept)));
    }
}

} // namespace brevadine::app
