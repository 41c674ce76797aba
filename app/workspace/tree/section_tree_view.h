// app/workspace/tree/section_tree_view.h: the view of one section's tree. Rows show a chevron,
// the node's badge and its text; the view only reports taps, context-menu requests and drops,
// leaving selection, opening, expansion and what a drop means to the sidebar, which also owns the
// keyboard (the view never takes the focus).
#pragma once

#include "app/components/view_helpers.h"
#include "app/theme/brevadine_colors.h"
#include "app/workspace/tree/project_tree_model.h"

#include <QTreeView>

#include <functional>
#include <optional>

namespace brevadine::app {

class TreeImages;

struct RowLook
{
    BrevadineColors colors;
    QColor primary;                        // the selected row's text
    std::optional<protocol::Uuid> selectedId;
    const TreeImages *images = nullptr;   // thumbnails and covers shown instead of the badge
    CoverImageSources coverSources;       // where covers are fetched from
};

class SectionTreeView final : public QTreeView
{
    Q_OBJECT
public:
    explicit SectionTreeView(QWidget *parent = nullptr);

    void setProjectModel(ProjectTreeModel *model);
    [[nodiscard]] ProjectTreeModel *projectModel() const { return m_model; }
    void setRowLook(RowLook look);
    [[nodiscard]] const RowLook &rowLook() const { return m_look; }
    // The chevron's strip at the row's left, where a tap toggles the row.
    [[nodiscard]] QRect chevronRect(const QModelIndex &index) const;

    // Which rows may be dragged, and which rows accept a dragged one; without them nothing drags.
    using DragRule = std::function<bool(const QModelIndex &)>;
    using DropRule = std::function<bool(const QModelIndex &dragged, const QModelIndex &target)>;
    void setDragRules(DragRule canDrag, DropRule canDrop);
    // The picture that follows the pointer: the row's icon and label on a chip.
    [[nodiscard]] QPixmap dragChip(const QModelIndex &index) const;
    // The keys of the row being dragged (drawn faded) and of the target it hovers (highlighted).
    [[nodiscard]] const std::optional<QString> &draggedKey() const { return m_draggedKey; }
    [[nodiscard]] const std::optional<QString> &dropTargetKey() const { return m_dropTargetKey; }
    static constexpr const char *kDragFormat = "application/x-brevadine-tree-row";

signals:
    void rowTapped(const QModelIndex &index);
    void rowDoubleTapped(const QModelIndex &index);
    void chevronTapped(const QModelIndex &index);
    void contextMenuRequested(const QModelIndex &index, const QPoint &globalPosition);
    void dropRequested(const QModelIndex &dragged, const QModelIndex &target);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}   // the row draws its chevron

private:
    [[nodiscard]] QModelIndex draggedIndex(const QMimeData *data) const;
    void setDropTarget(std::optional<QString> key);
    void startDrag(const QModelIndex &index, const QPoint &grabbedAt);

    ProjectTreeModel *m_model = nullptr;
    RowLook m_look;
    DragRule m_canDrag;
    DropRule m_canDrop;
    QPersistentModelIndex m_pressed;
    QPoint m_pressedAt;
    std::optional<QString> m_draggedKey;
    std::optional<QString> m_dropTargetKey;
};

} // namespace brevadine::app
