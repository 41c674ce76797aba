// app/workspace/dock_layout.h: the arrangement of the docking area as a value: a tree of areas
// whose leaves are items (one tab each, named by the tab's id), grouped into tab groups and laid
// side by side in rows or stacked in columns. The operations keep the tree's rules: rows,
// columns and groups have children, only items stand in a group, and a parent left with one
// child gives its place to that child. No widgets here: the docking view draws this.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brevadine::app {

enum class DockAreaKind { item, tabGroup, row, column };

struct DockArea
{
    DockAreaKind kind = DockAreaKind::item;
    QString id;                     // items only: the tab's id
    std::optional<double> weight;   // the share of its parent row or column
    bool maximised = false;         // items and tab groups
    int selected = 0;               // tab groups: the tab in front (never stored)
    std::vector<DockArea> children;

    [[nodiscard]] static DockArea item(QString id) { return DockArea{.kind = DockAreaKind::item, .id = std::move(id)}; }
    friend bool operator==(const DockArea &, const DockArea &) = default;
};

// Where a split puts the new area beside the old one.
enum class DockSide { left, right, top, bottom };

// The indices from the root down to an area.
using DockPath = std::vector<int>;

class DockLayout
{
public:
    DockLayout() = default;
    explicit DockLayout(std::optional<DockArea> root) : m_root(std::move(root)) {}

    [[nodiscard]] bool isEmpty() const { return !m_root; }
    [[nodiscard]] const std::optional<DockArea> &root() const { return m_root; }
    void clear() { m_root.reset(); }

    // Item ids in layout order: the root first, then each child's subtree in child order.
    [[nodiscard]] QStringList itemIds() const;
    [[nodiscard]] bool contains(const QString &id) const { return path(id).has_value(); }
    [[nodiscard]] std::optional<DockPath> path(const QString &id) const;
    [[nodiscard]] const DockArea *at(const DockPath &path) const;

    // Opens an item beside the anchor: at the end of the anchor's group, or, for an anchor that
    // stands alone, as a group of the anchor and the item in the anchor's place. Without an
    // anchor in the layout the first item serves; an empty layout becomes the item alone.
    void add(DockArea item, const QString &anchorId);
    // Puts the item on the given side of the anchor's group (or of the anchor when it stands
    // alone), sharing that area's place; false when the anchor is not in the layout.
    bool split(DockArea item, const QString &anchorId, DockSide side);
    // Takes the item out of its group into a split of its own on that side of the group; false
    // when the item does not share a group.
    bool splitOff(const QString &id, DockSide side);
    // Moves an item to the anchor: into the anchor's group without a side, or into a split of its
    // own on that side of the anchor's group. In front of its group afterwards; false when nothing
    // changed (either is missing, or the item is dropped on its own group without a side or
    // alone in it).
    bool move(const QString &id, const QString &anchorId, std::optional<DockSide> side);
    // Removes the item; false when it is not there.
    bool remove(const QString &id);
    // Brings the item to the front of its group; false when it is not there.
    bool focus(const QString &id);
    // The item keeps its place under another id; false when it is not there or the id is taken.
    bool rename(const QString &id, const QString &newId);
    void setWeight(const DockPath &path, double weight);
    // At most one area is maximised: this one, or none when it already was.
    void toggleMaximised(const DockPath &path);

    // The text form "V1:<count>:<areas>"; empty for an empty layout.
    [[nodiscard]] QString toText() const;
    // None for anything but a whole, well-formed text of a sound tree.
    [[nodiscard]] static std::optional<DockLayout> fromText(QStringView text);

    friend bool operator==(const DockLayout &, const DockLayout &) = default;

private:
    DockArea *mutableAt(const DockPath &path);

    std::optional<DockArea> m_root;
};

} // namespace brevadine::app
