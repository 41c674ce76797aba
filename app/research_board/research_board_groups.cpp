// app/research_board/research_board_groups.cpp
#include "app/research_board/research_board_groups.h"

#include <QSet>

#include <algorithm>

namespace brevadine::app {

namespace {
// Works out group frames from the elements inside them and tests whether a move would close a loop
// of groups. Both functions follow the ids in groupId, one down from a group to its members, the
// other up from a group to its parents, and each remembers visited ids so that stored loops end.
// Neither changes the elements; the frames are returned by group id.
constexpr double kGroupMargin = 32;
constexpr double kGroupHeader = 40;
constexpr double kGroupMinimumSide = 100;
} // namespace

QHash<QString, QRectF> computeGroupBounds(const std::vector<CanvasElement> &elements)
{
    // Holds pointers into `elements`, valid only during this call. The index saves scanning all
    // elements again for every group on the stack.
    QHash<QString, std::vector<const CanvasElement *>> members;
    for (const CanvasElement &element : elements)
        if (element.groupId)
            members[*element.groupId].push_back(&element);

    QHash<QString, QRectF> bounds;
    for (const CanvasElement &group : elements) {
        if (group.type != ElementType::group)
            continue;
        std::vector<const CanvasElement *> leaves;
        std::vector<QString> stack{group.id};
        QSet<QString> visited{group.id};
        while (!stack.empty()) {
            const QString id = stack.back();
            stack.pop_back();
            for (const CanvasElement *member : members.value(id)) {
                if (member->type != ElementType::group)
                    leaves.push_back(member);
                else if (!visited.contains(member->id)) {
                    visited.insert(member->id);
                    stack.push_back(member->id);
                }
            }
        }
        if (leaves.empty())
            continue;
        double left = leaves.front()->x;
        double top = leaves.front()->y;
        double right = left + leaves.front()->width;
        double bottom = top + leaves.front()->height;
        for (const CanvasElement *leaf : leaves) {
            left = std::min(left, leaf->x);
            top = std::min(top, leaf->y);
            right = std::max(right, leaf->x + leaf->width);
            bottom = std::max(bottom, leaf->y + leaf->height);
        }
        // One 250 by 100 note at (80, 80) gives a frame at (48, 8) of 314 by 204: 32 on each side,
        // plus 40 on top. A note 20 wide gives 84, raised to 100; the corner stays put, so the
        // extra falls on the right.
        const double width = std::clamp(std::max(right - left + 2 * kGroupMargin, kGroupMinimumSide), kMinimumElementSide, kMaximumElementSide);
        const double height = std::clamp(std::max(bottom - top + 2 * kGroupMargin + kGroupHeader, kGroupMinimumSide), kMinimumElementSide,
                                         kMaximumElementSide);
        bounds.insert(group.id, QRectF(left - kGroupMargin, top - kGroupMargin - kGroupHeader, width, height));
    }
    return bounds;
}

bool boardWouldCreateGroupCycle(const std::vector<CanvasElement> &elements, const CanvasElement &element, const CanvasElement &group)
{
    if (element.id == group.id)
        return true;
    QHash<QString, const CanvasElement *> byId;
    // With duplicate ids the first element wins.
    for (const CanvasElement &each : elements)
        if (!byId.contains(each.id))
            byId.insert(each.id, &each);
    QSet<QString> visited{group.id};
    std::optional<QString> parent = group.groupId;
    while (parent) {
        if (*parent == element.id)
            return true;
        // The parents loop among themselves without meeting `element`, so this move adds no new
        // loop. A parent id that names no element ends the climb with the same answer.
        if (visited.contains(*parent))
            return false;
        visited.insert(*parent);
        const CanvasElement *above = byId.value(*parent);
        if (!above)
            return false;
        parent = above->groupId;
    }
    return false;
}

} // namespace brevadine::app
