// app/workspace/tree/project_tree_model.h: one section's tree as the item model of its view.
// A new tree either replaces the rows at once (the view starts afresh, all rows closed) or is
// taken in place: rows whose keys are gone are removed, new last children appended, and the
// others keep their rows and so their expansion, showing their new payload.
#pragma once

#include "app/workspace/tree/tree_node.h"

#include <QAbstractItemModel>

#include <memory>

namespace brevadine::app {

class ProjectTreeModel final : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ProjectTreeModel(QObject *parent = nullptr);
    ~ProjectTreeModel() override;

    // True when the rows were replaced: also when an in-place update met a change it cannot
    // make by removing and appending.
    bool setRoot(const TreeNode &root, bool inPlace);

    [[nodiscard]] const WSNode *nodeAt(const QModelIndex &index) const;
    [[nodiscard]] QString keyAt(const QModelIndex &index) const;
    [[nodiscard]] QModelIndex indexOfKey(const QString &key) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Item;
    [[nodiscard]] Item *itemAt(const QModelIndex &index) const;
    [[nodiscard]] QModelIndex indexOf(const Item *item) const;
    bool update(Item &item, const TreeNode &node);

    std::unique_ptr<Item> m_root;
};

// The row's text: the display label, else the label; an active draft says so.
[[nodiscard]] QString rowText(const WSNode &node);

} // namespace brevadine::app
