// app/workspace/dock_layout.cpp
#include "app/workspace/dock_layout.h"

namespace brevadine::app {
namespace {

void collectItems(const DockArea &area, QStringList &ids)
{
    if (area.kind == DockAreaKind::item)
        ids.push_back(area.id);
    for (const DockArea &child : area.children)
        collectItems(child, ids);
}

// Depth-first search. On success, path holds the child indices down to the item: in a row of item
// a and a group of b and c, finding c leaves {1, 1}. On failure path is as it was passed in,
// because each push is undone.
bool findItem(const DockArea &area, const QString &id, DockPath &path)
{
    if (area.kind == DockAreaKind::item)
        return area.id == id;
    for (size_t i = 0; i < area.children.size(); ++i) {
        path.push_back(int(i));
        if (findItem(area.children[i], id, path))
            return true;
        path.pop_back();
    }
    return false;
}

void clearMaximised(DockArea &area)
{
    area.maximised = false;
    for (DockArea &child : area.children)
        clearMaximised(child);
}

} // namespace

QStringList DockLayout::itemIds() const
{
    QStringList ids;
    if (m_root)
        collectItems(*m_root, ids);
    return ids;
}

// An empty path is a hit, not a miss: the root itself is the item. Callers test for that before
// they cut off the last index to reach the parent.
std::optional<DockPath> DockLayout::path(const QString &id) const
{
    DockPath found;
    if (m_root && findItem(*m_root, id, found))
        return found;
    return std::nullopt;
}

// Shares the walk in mutableAt, which changes nothing itself; the const_cast ends here because the
// result is const again.
const DockArea *DockLayout::at(const DockPath &path) const
{
    return const_cast<DockLayout *>(this)->mutableAt(path);
}

// An empty path gives the root, and an index outside its area's children gives null. The pointer
// leads into the nested children vectors, so adding or removing areas can leave it dangling.
DockArea *DockLayout::mutableAt(const DockPath &path)
{
    if (!m_root)
        return nullptr;
    DockArea *area = &*m_root;
    for (int index : path) {
        // The negative test comes first, as the cast would turn -1 into a huge index.
        if (index < 0 || size_t(index) >= area->children.size())
            return nullptr;
        area = &area->children[size_t(index)];
    }
    return area;
}

void DockLayout::add(DockArea item, const QString &anchorId)
{
    if (!m_root) {
        m_root = std::move(item);
        return;
    }
    std::optional<DockPath> anchor = path(anchorId);
    if (!anchor) {
        const QStringList ids = itemIds();
        if (!ids.isEmpty())
            anchor = path(ids.front());
    }
    if (!anchor) {   // no item at all: the root takes it
        m_root->children.push_back(std::move(item));
        return;
    }
    if (!anchor->empty()) {
        DockPath parentPath(anchor->begin(), anchor->end() - 1);
        DockArea *parent = mutableAt(parentPath);
        if (parent->kind == DockAreaKind::tabGroup) {
            parent->children.push_back(std::move(item));
            return;
        }
    }
    DockArea *lone = mutableAt(*anchor);
    // The group takes over the anchor's weight and maximised flag, so the surrounding line keeps
    // its proportions. Its selected stays 0, which leaves the anchor in front until focus is
    // called.
    DockArea group{.kind = DockAreaKind::tabGroup, .weight = lone->weight, .maximised = lone->maximised};
    lone->weight.reset();
    lone->maximised = false;
    group.children.push_back(std::move(*lone));
    group.children.push_back(std::move(item));
    *lone = std::move(group);
}

bool DockLayout::split(DockArea item, const QString &anchorId, DockSide side)
{
    std::optional<DockPath> target = path(anchorId);
    if (!target)
        return false;
    if (!target->empty() && mutableAt(DockPath(target->begin(), target->end() - 1))->kind == DockAreaKind::tabGroup)
        target->pop_back();   // the group beside which the new area stands
    const DockAreaKind line = side == DockSide::left || side == DockSide::right ? DockAreaKind::row : DockAreaKind::column;
    const bool before = side == DockSide::left || side == DockSide::top;
    DockArea *area = mutableAt(*target);
    // The area and the newcomer each get half of the old weight: 0.6 becomes 0.3 and 0.3, and an
    // area without a weight counts as 1.0 and gives 0.5 each.
    const double share = area->weight.value_or(1.0) / 2;
    item.weight = share;
    if (!target->empty()) {
        DockArea *parent = mutableAt(DockPath(target->begin(), target->end() - 1));
        if (parent->kind == line) {   // the line already runs that way: the item joins it
            const int index = target->back();
            parent->children[size_t(index)].weight = share;
            // With index 1, left or top inserts at 1 and right or bottom at 2. The insertion may
            // move the siblings, so area must not be used after it.
            parent->children.insert(parent->children.begin() + index + (before ? 0 : 1), std::move(item));
            return true;
        }
    }
    // No line in this direction to join, so a new one takes the area's place with its full former
    // weight; the halves count only inside it.
    DockArea wrapper{.kind = line, .weight = area->weight};
    area->weight = share;
    wrapper.children.push_back(std::move(*area));
    wrapper.children.insert(before ? wrapper.children.begin() : wrapper.children.end(), std::move(item));
    *area = std::move(wrapper);
    return true;
}

bool DockLayout::splitOff(const QString &id, DockSide side)
{
    const std::optional<DockPath> found = path(id);
    if (!found || found->empty())
        return false;
    const DockArea *group = at(DockPath(found->begin(), found->end() - 1));
    if (group->kind != DockAreaKind::tabGroup)
        return false;
    const QString sibling = group->children[found->back() == 0 ? 1 : 0].id;
    // Copied before remove erases it. The sibling is held by id because removal can shift paths or
    // replace the group with its last child.
    DockArea item = group->children[size_t(found->back())];
    item.maximised = false;
    remove(id);
    return split(std::move(item), sibling, side);
}

bool DockLayout::move(const QString &id, const QString &anchorId, std::optional<DockSide> side)
{
    const std::optional<DockPath> from = path(id);
    const std::optional<DockPath> to = path(anchorId);
    if (!from || !to)
        return false;
    const auto groupOf = [this](const DockPath &item) -> std::optional<DockPath> {
        if (item.empty())
            return std::nullopt;
        DockPath parent(item.begin(), item.end() - 1);
        return at(parent)->kind == DockAreaKind::tabGroup ? std::optional(parent) : std::nullopt;
    };
    const std::optional<DockPath> fromGroup = groupOf(*from);
    // Without the fromGroup test, two items that both stand alone would compare equal as nullopt
    // and pass for one group.
    if (id == anchorId || (fromGroup && fromGroup == groupOf(*to))) {   // onto its own group
        if (!side || !splitOff(id, *side))
            return false;
        focus(id);
        return true;
    }
    DockArea item = *at(*from);
    // The old weight was a share of the line the item leaves; split assigns a new one.
    item.weight.reset();
    item.maximised = false;
    // Removal can shift the anchor: in a row of a, b and c, taking a out moves c from {2} to {1}.
    // Hence the anchor is looked up again by id, and the earlier path is not reused.
    remove(id);
    if (side)
        split(std::move(item), anchorId, *side);
    else
        add(std::move(item), anchorId);
    // Neither add nor split changes which tab a group has in front.
    focus(id);
    return true;
}

bool DockLayout::remove(const QString &id)
{
    const std::optional<DockPath> found = path(id);
    if (!found)
        return false;
    if (found->empty()) {
        m_root.reset();
        return true;
    }
    const DockPath parentPath(found->begin(), found->end() - 1);
    DockArea *parent = mutableAt(parentPath);
    const int index = found->back();
    parent->children.erase(parent->children.begin() + index);
    // Keeps the same tab in front when an earlier one goes: selected 2 with index 1 removed
    // becomes 1. If the front tab itself goes, its left neighbour follows, or the next tab when it
    // was the first.
    if (parent->kind == DockAreaKind::tabGroup && parent->selected >= index && parent->selected > 0)
        --parent->selected;
    if (parent->children.size() == 1) {   // a parent of one gives its place to the child
        // The child lives inside the parent it replaces, so it is moved out before the assignment
        // discards the parent's old children.
        DockArea child = std::move(parent->children.front());
        child.weight = parent->weight;
        child.maximised = child.maximised || parent->maximised;
        *parent = std::move(child);
    }
    return true;
}

bool DockLayout::focus(const QString &id)
{
    const std::optional<DockPath> found = path(id);
    if (!found)
        return false;
    if (!found->empty()) {
        DockArea *parent = mutableAt(DockPath(found->begin(), found->end() - 1));
        // Only a group has a front tab; an item standing alone still counts as focused.
        if (parent->kind == DockAreaKind::tabGroup)
            parent->selected = found->back();
    }
    return true;
}

bool DockLayout::rename(const QString &id, const QString &newId)
{
    const std::optional<DockPath> found = path(id);
    // An item's own current id counts as taken too, so renaming it to the same id returns false.
    if (!found || contains(newId))
        return false;
    mutableAt(*found)->id = newId;
    return true;
}

void DockLayout::setWeight(const DockPath &path, double weight)
{
    if (DockArea *area = mutableAt(path))
        area->weight = weight;
}

void DockLayout::toggleMaximised(const DockPath &path)
{
    DockArea *area = mutableAt(path);
    if (!area || area->kind == DockAreaKind::row || area->kind == DockAreaKind::column)
        return;
    // Read before the clearing, which resets this area's flag as well.
    const bool was = area->maximised;
    clearMaximised(*m_root);
    area->maximised = !was;
}

} // namespace brevadine::app
