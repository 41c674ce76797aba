// app/state/planning_folders.h: a project's planning folders (one tree per category, held as a
// flat list that names parents by id), read through the cache, and the actions that create,
// save and delete them online and offline. Deleting a folder deletes its whole subtree and the
// items filed in it; offline the cache is purged the same way at once.
#pragma once

#include "app/providers/providers.h"
#include "app/state/cached_lists.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <set>

namespace brevadine::app {

class ProviderContainer;

// The server's list, written to the cache; the cached list when the server cannot be read
// (empty when none is cached).
extern const Family<FutureProvider<protocol::RecordList<protocol::PlanningFolder>>, protocol::Uuid> planningFoldersProvider;

class PlanningFolderActions
{
public:
    // The stored folder, or offline the local copy under a temporary id.
    static QCoro::Task<protocol::PlanningFolder> createFolder(ProviderContainer &container, protocol::PlanningFolder folder);
    // A new name or a new parent: the server's folder, or offline the caller's.
    static QCoro::Task<protocol::PlanningFolder> updateFolder(ProviderContainer &container, protocol::PlanningFolder folder);
    // The server's answer online; true offline.
    static QCoro::Task<bool> deleteFolder(ProviderContainer &container, protocol::PlanningFolder folder);

    // The folder's id and those of every folder below it in the cached list, as id texts. An id
    // met twice is visited once, so parent links that run in a circle still end.
    [[nodiscard]] static std::set<QString> subtreeIds(ProviderContainer &container, const protocol::Uuid &projectId,
                                                      const protocol::Uuid &folderId);
    // Drops the cached mind maps, research boards, timelines, plots and notes filed in any of
    // the folders.
    static void purgeItemsInFolders(ProviderContainer &container, const protocol::Uuid &projectId, const std::set<QString> &folderIds);
};

} // namespace brevadine::app
