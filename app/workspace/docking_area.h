// app/workspace/docking_area.h: the docking view of the workspace controller's layout: tab groups
// (a strip of tabs over the shown tab's view) laid out in rows and columns with resizable
// splits. Qt's own docking is for tool windows around a main window, not for documents tiled
// in any arrangement, so the area is built from QSplitter and QTabBar. Each tab's view is made
// once and kept while the tab is open, whichever group it is drawn in; a closed tab's view stays
// (hidden) until its editors have saved.
#pragma once

#include "app/components/manuscript/editor_place.h"
#include "app/providers/providers.h"
#include "app/workspace/dock_layout.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

#include <vector>

class QSplitter;
class QStackedWidget;
class QTabBar;

namespace brevadine::app {

class DockTabGroup;
class WorkspaceController;
class WorkspaceTabContent;

class DockingArea : public QWidget
{
    Q_OBJECT
public:
    DockingArea(ProviderContainer &container, WorkspaceController &controller, QWidget *parent = nullptr);
    ~DockingArea() override;

    // The tab groups shown, in layout order.
    [[nodiscard]] std::vector<DockTabGroup *> groups() const;
    [[nodiscard]] WorkspaceTabContent *content(const QString &tabId) const { return m_contents.value(tabId); }
    [[nodiscard]] int retainedCount() const { return int(m_retired.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    QWidget *build(const DockArea &area, const DockPath &path, QWidget *parent);
    WorkspaceTabContent *contentFor(const QString &tabId);
    void onFlushed(const QString &tabId);
    void onReinstated(const QString &tabId);
    void onMoved(const QString &fromTabId, const QString &toTabId);
    QCoro::Task<> retire(WorkspaceTabContent *content);

    ProviderContainer &m_container;
    WorkspaceController &m_controller;
    QWidget *m_root = nullptr;
    std::optional<DockArea> m_shape;   // what m_root shows, tabs in front aside
    std::vector<QPointer<DockTabGroup>> m_groups;
    QHash<QString, WorkspaceTabContent *> m_contents;
    std::vector<std::pair<QString, QPointer<QWidget>>> m_retired;   // closed, still saving
    QHash<QString, EditorPlace> m_movedPlaces;   // by the new tab id, until its view is built
};

// One group of tabs: the strip and the view of the tab in front. A tab dragged from a strip and
// dropped on a group joins it (dropped on its strip or middle) or takes a split of its own on that
// side of it (dropped near an edge).
class DockTabGroup : public QWidget
{
    Q_OBJECT
public:
    // The narrowest a tab's title gets: past it the strip shows fewer tabs.
    static constexpr int kTabWidth = 170;
    // The drag's payload: the dragged tab's id.
    static constexpr const char *kTabMimeType = "application/x-brevadine-workspace-tab";

    DockTabGroup(ProviderContainer &container, WorkspaceController &controller, DockPath path, QWidget *parent);

    [[nodiscard]] QTabBar *tabBar() const { return m_bar; }
    [[nodiscard]] QStringList tabIds() const { return m_ids; }
    [[nodiscard]] const DockPath &path() const { return m_path; }
    // `icon` is a Material icon name; empty for a tab without one.
    void addTab(const QString &tabId, const QString &title, const QString &icon, QWidget *content);
    void setCurrent(int index);
    void setTitle(const QString &tabId, const QString &title);

    // Where a drop at `pos` (the group's coordinates) puts the tab: none for into the group.
    [[nodiscard]] std::optional<DockSide> dropSideAt(const QPoint &pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showMenu(int index, const QPoint &at);
    void paintIcons();   // the selected tab's icon in the primary colour, the others muted
    void startDrag(int index);
    void showDropZone(const QPoint &pos);

    WorkspaceController &m_controller;
    QWidget *m_dropZone;
    QPoint m_pressAt;
    QString m_pressed;   // the id of the tab pressed, until the drag starts or the button is let go
    QTabBar *m_bar;
    QStackedWidget *m_stack;
    QStringList m_ids;
    QStringList m_icons;
    QColor m_selectedInk;
    QColor m_mutedInk;
    DockPath m_path;
    bool m_building = true;
};

} // namespace brevadine::app
