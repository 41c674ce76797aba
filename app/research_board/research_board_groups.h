// app/research_board/research_board_groups.h: the frames of a board's groups, which follow their
// members, and the check that keeps a group from ending up inside itself. Stored boards may
// name groups in a loop; neither helper loops with them.
#pragma once

#include "app/research_board/research_board_content.h"

#include <QHash>
#include <QRectF>

#include <vector>

namespace brevadine::app {

// Each group with at least one member that is no group, nested groups' members included: its
// members' bounds with a margin of 32, a header band of 40, at least 100 by 100. Groups without
// such members are left out, so their stored frames stay.
[[nodiscard]] QHash<QString, QRectF> computeGroupBounds(const std::vector<CanvasElement> &elements);

// Whether putting `element` into `group` would make a group contain itself.
[[nodiscard]] bool boardWouldCreateGroupCycle(const std::vector<CanvasElement> &elements, const CanvasElement &element,
                                              const CanvasElement &group);

} // namespace brevadine::app
