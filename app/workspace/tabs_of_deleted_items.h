// app/workspace/tabs_of_deleted_items.h: the tabs a restored workspace leaves out: those of the
// scenes, chapters, books and drafts (a book's details, a draft's corkboard or plot grid) the
// project no longer holds, deleted here or on another device while the tab was open or the
// application closed. They could only say that their item was not found; those of this
// device's deletes close as soon as the fresh tree shows the item gone.
// Their unsaved words are kept without them: a queued save of the scene is replayed into a new
// scene, and the workspace offers this device's recovery copy of it.
#pragma once

#include "app/local/queued_entries.h"
#include "app/state/local_deletes.h"
#include "app/state/workspace_tab.h"
#include "protocol/records.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace brevadine::app {

// The ids of those tabs. A tab whose item a queued create or save names stays: made offline, the
// item is missing from the server's tree until the replay gives it its id, and queued words stay
// in reach. A queued delete of the item keeps nothing: it is why the item is missing.
[[nodiscard]] QStringList tabsOfDeletedItems(const std::vector<WorkspaceTab> &tabs, const protocol::Project &project,
                                             const QueuedEntries &queued);

// Where a tab of a scene, chapter, draft or book stands in the project: the item's id and those
// of the chapter, draft and book that hold it, any of whose deletes takes it along; empty when
// the project does not hold it. Kept from a tree that held the item, as the tree after the
// delete no longer tells.
using TabPlaces = QHash<QString, std::vector<protocol::Uuid>>;
[[nodiscard]] std::vector<protocol::Uuid> placeOfTab(const WorkspaceTab &tab, const protocol::Project &project);

// The tabs of the items gone from the project with a delete made on this device, in this run or
// sent by its queue's replay (by their places): as at a restore, they could only say that their item was not found. Deleted
// offline, the item is missing from the cached tree while the queue still names it.
[[nodiscard]] QStringList tabsOfItemsDeletedHere(const std::vector<WorkspaceTab> &tabs, const protocol::Project &project,
                                                 const LocalDeletes &deletedHere, const TabPlaces &places);

// The id a tab's target is; none for a target named otherwise.
[[nodiscard]] std::optional<protocol::Uuid> targetUuidOf(const WorkspaceTab &tab);

// Whether a save of words to one of the scenes waits in the queue.
[[nodiscard]] bool queuesWordsFor(const QueuedEntries &queued, const QStringList &sceneIds);

} // namespace brevadine::app
