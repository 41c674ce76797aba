// app/workspace/tree/project_tree_model.cpp
#include "app/workspace/tree/project_tree_model.h"

#include <QSet>

#include <algorithm>

namespace brevadine::app {

// Keeps a tree of owned items under a root that has no row of its own, and hands out indexes that
// carry the item's address. setRoot either builds a new tree within a model reset or lets update
// walk the old and new trees side by side, announcing each change to the views. An item must
// therefore keep its address as long as its row lives; the children are held by pointer, so a
// growing vector does not move them.
struct ProjectTreeModel::Item
{
    QString key;
    std::optional<WSNode> payload;
    Item *parent = nullptr;
    std::vector<std::unique_ptr<Item>> children;

    static std::unique_ptr<Item> from(const TreeNode &node, Item *parent)
    {
        auto item = std::make_unique<Item>();
        item->key = node.key;
        item->payload = node.payload;
        item->parent = parent;
        // The raw parent pointer stays good after the return, since moving the owning pointer does
        // not move the item.
        for (const TreeNode &child : node.children)
            item->children.push_back(from(child, item.get()));
        return item;
    }
    // Searches the parent's children instead of storing a number, so removals need no renumbering;
    // the cost grows with the number of siblings.
    [[nodiscard]] int row() const
    {
        if (!parent)
            return 0;
        const auto it = std::find_if(parent->children.begin(), parent->children.end(),
                                     [this](const std::unique_ptr<Item> &child) { return child.get() == this; });
        return static_cast<int>(it - parent->children.begin());
    }
};

// Starts with a root in place, because itemAt answers an invalid index with it.
ProjectTreeModel::ProjectTreeModel(QObject *parent) : QAbstractItemModel(parent), m_root(Item::from(TreeNode::root(), nullptr)) {}

// Defined here, where Item is complete, as the unique_ptr needs the full type to delete it.
ProjectTreeModel::~ProjectTreeModel() = default;

bool ProjectTreeModel::setRoot(const TreeNode &root, bool inPlace)
{
    // A failed update may already have removed rows or changed payloads. The reset below replaces
    // the whole tree, so nothing half done remains.
    if (inPlace && update(*m_root, root))
        return false;
    beginResetModel();
    m_root = Item::from(root, nullptr);
    endResetModel();
    return true;
}

// The rule that chose "in place" promises removals and appends only; anything else is answered
// with false, and the caller replaces the rows.
bool ProjectTreeModel::update(Item &item, const TreeNode &node)
{
    const QModelIndex parentIndex = indexOf(&item);
    QSet<QString> kept;
    for (const TreeNode &child : node.children)
        kept.insert(child.key);
    // Goes from the last row up, so erasing one does not shift those still to be checked: of A B C
    // D with B and D gone, row 3 is removed and then row 1.
    for (int row = static_cast<int>(item.children.size()) - 1; row >= 0; --row) {
        if (kept.contains(item.children[row]->key))
            continue;
        beginRemoveRows(parentIndex, row, row);
        item.children.erase(item.children.begin() + row);
        endRemoveRows();
    }
    const size_t staying = item.children.size();
    // Each row left has a key among the new ones, so this takes a repeated key, such as A A
    // against a single A. It also keeps the loop below within the new children.
    if (staying > node.children.size())
        return false;
    for (size_t row = 0; row < staying; ++row) {
        Item &child = *item.children[row];
        // Catches moves and insertions before the end: A B against A X B removes nothing and stops
        // at row 1.
        if (child.key != node.children[row].key)
            return false;
        child.payload = node.children[row].payload;
        if (!update(child, node.children[row]))
            return false;
    }
    // One signal covers the rows that stayed on this level; the recursion has already reported the
    // levels below.
    if (staying > 0)
        emit dataChanged(index(0, 0, parentIndex), index(static_cast<int>(staying) - 1, 0, parentIndex));
    if (staying < node.children.size()) {
        // The last row is inclusive: 2 rows staying of 5 new ones announce rows 2 to 4.
        beginInsertRows(parentIndex, static_cast<int>(staying), static_cast<int>(node.children.size()) - 1);
        for (size_t row = staying; row < node.children.size(); ++row)
            item.children.push_back(Item::from(node.children[row], &item));
        endInsertRows();
    }
    return true;
}

ProjectTreeModel::Item *ProjectTreeModel::itemAt(const QModelIndex &index) const
{
    // An invalid index stands for the root, which makes the root's children the top-level rows.
    return index.isValid() ? static_cast<Item *>(index.internalPointer()) : m_root.get();
}

QModelIndex ProjectTreeModel::indexOf(const Item *item) const
{
    if (!item || item == m_root.get())
        return {};
    return createIndex(item->row(), 0, const_cast<Item *>(item));
}

// The pointer leads into the item, so it must not be kept across a setRoot, which may delete the
// item or overwrite its payload.
const WSNode *ProjectTreeModel::nodeAt(const QModelIndex &index) const
{
    const Item *item = itemAt(index);
    return index.isValid() && item->payload ? &*item->payload : nullptr;
}

QString ProjectTreeModel::keyAt(const QModelIndex &index) const { return itemAt(index)->key; }

QModelIndex ProjectTreeModel::indexOfKey(const QString &key) const
{
    // An explicit stack replaces recursion. The root's own key does not count as a match, since
    // the root has no index to return.
    std::vector<const Item *> pending{m_root.get()};
    while (!pending.empty()) {
        const Item *item = pending.back();
        pending.pop_back();
        if (item != m_root.get() && item->key == key)
            return indexOf(item);
        for (const auto &child : item->children)
            pending.push_back(child.get());
    }
    return {};
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const Item *item = itemAt(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(item->children.size()))
        return {};
    return createIndex(row, 0, item->children[row].get());
}

QModelIndex ProjectTreeModel::parent(const QModelIndex &child) const
{
    return child.isValid() ? indexOf(itemAt(child)->parent) : QModelIndex();
}

int ProjectTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention children hang under column 0 alone.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(itemAt(parent)->children.size());
}

int ProjectTreeModel::columnCount(const QModelIndex &) const { return 1; }

QVariant ProjectTreeModel::data(const QModelIndex &index, int role) const
{
    const WSNode *node = nodeAt(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return rowText(*node);
    return {};
}

QString rowText(const WSNode &node)
{
    QString text = node.displayLabel.value_or(node.label);
    if (node.kind == WSKind::draft && node.isActive)
        text += QStringLiteral(" (Active)");
    return text;
}

} // namespace brevadine::app
