// app/workspace/tree/section_tree_view.h: the view of one section's tree. Rows show a chevron,
// the node's badge and its text; the view only reports taps, leaving selection, opening and
// expansion to the sidebar, which also owns the keyboard (the view never takes the focus).
#pragma once

#include "app/theme/brevadine_colors.h"
#include "app/workspace/tree/project_tree_model.h"

#include <QTreeView>

#include <optional>

namespace brevadine::app {

class TreeImages;

struct RowLook
{
    BrevadineColors colors;
    QColor primary;                        // the selected row's text
    std::optional<protocol::Uuid> selectedId;
    const TreeImages *images = nullptr;   // thumbnails and covers shown instead of the badge
    QString coverBase;                    // where uploaded covers are served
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

signals:
    void rowTapped(const QModelIndex &index);
    void rowDoubleTapped(const QModelIndex &index);
    void chevronTapped(const QModelIndex &index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}   // the row draws its chevron

private:
    ProjectTreeModel *m_model = nullptr;
    RowLook m_look;
};

} // namespace brevadine::app
