// app/workspace/tree/tree_drop_rules.h: the rules of filing planning items and folders by drag
// and drop, and of moving a part of a draft up or down. Pure: they take the records as they stand
// and say what to write, if anything.
#pragma once

#include "app/workspace/tree/ws_node.h"

#include <optional>
#include <vector>

namespace brevadine::app {

[[nodiscard]] bool isPlanningDraggable(const WSNode &node);
// Items and folders stay within their category; a folder never goes into itself or below itself.
[[nodiscard]] bool canDropOn(const WSNode &dragged, const WSNode &target, const protocol::RecordList<protocol::PlanningFolder> &folders);
// Whether `folderId` is `ancestorId` or lies inside it. Stored parent links that loop end the
// walk with no, as does a parent missing from the list.
[[nodiscard]] bool isDescendantFolder(const protocol::Uuid &folderId, const protocol::Uuid &ancestorId,
                                      const protocol::RecordList<protocol::PlanningFolder> &folders);
// The folder a drop on the target files into: the folder's id, or none for a category heading.
[[nodiscard]] std::optional<protocol::Uuid> dropFolderOf(const WSNode &target);
// The folder under its new parent, or none when there is nothing to write: not found, already
// there, or a parent inside the folder itself.
[[nodiscard]] std::optional<protocol::PlanningFolder> movedFolder(const protocol::RecordList<protocol::PlanningFolder> &folders,
                                                                  const protocol::Uuid &folderId, std::optional<protocol::Uuid> newParent);
// The draft's part ids in their order after the part swaps places with its neighbour; none when
// the part is not there or has no neighbour that way.
[[nodiscard]] std::optional<std::vector<protocol::Uuid>> partOrderAfterMove(const protocol::RecordList<protocol::BookPart> &parts,
                                                                            const protocol::Uuid &partId, bool up);

} // namespace brevadine::app
