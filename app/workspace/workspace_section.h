// app/workspace/workspace_section.h: the Workspace section: the project tree (320 pixels at first,
// resizable between 220 and 520, or a narrow bar while collapsed or on a narrow screen), the
// docking area of the current project's tabs, and the context toolbar at the right. It owns the
// requests that its shortcuts send to the writing toolbar. A book shared with the author, once
// chosen, takes the whole section.
#pragma once

#include "app/providers/providers.h"
#include "app/workspace/context_toolbar.h"
#include "app/components/bottom_sheet.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QSplitter;
class QToolButton;

namespace brevadine::app {

class DockingArea;
class DeletedSceneCopyNotice;
class LiveReloadNotice;
class LiveReloadNotices;
struct LiveReloadEvent;
class SharedBookView;
class WorkspaceController;
class WorkspaceRequests;
class WorkspaceShortcuts;

class WorkspaceSection : public QWidget
{
    Q_OBJECT
public:
    // On a narrow window the tree opens in a sheet at 85 % of the window's height, dragged
    // between 40 % and 95 %.
    static constexpr BottomSheet::Shares kTreeSheetShares{.open = 0.85, .min = 0.40, .max = 0.95};

    explicit WorkspaceSection(ProviderContainer &container, QWidget *parent = nullptr);
    ~WorkspaceSection() override;

    [[nodiscard]] WorkspaceController &controller() const { return *m_controller; }
    [[nodiscard]] WorkspaceRequests &requests() const { return *m_requests; }
    [[nodiscard]] DockingArea *dockingArea() const { return m_docking; }
    [[nodiscard]] QWidget *treeArea() const { return m_tree; }
    // None on a narrow screen while no scene or chapter tab is active.
    [[nodiscard]] ContextToolbar *contextToolbar() const { return m_context; }
    [[nodiscard]] QWidget *collapsedTreeBar() const { return m_collapsedBar; }
    [[nodiscard]] LiveReloadNotices *liveReloadNotices() const { return m_notices; }
    [[nodiscard]] DeletedSceneCopyNotice *deletedSceneCopyNotice() const { return m_copyNotice; }
    [[nodiscard]] BottomSheet *treeSheet() const { return m_sheet; }   // while open
    [[nodiscard]] WorkspaceShortcuts &shortcuts() const { return *m_shortcuts; }
    [[nodiscard]] SharedBookView *sharedBookView() const;   // while a shared book is chosen

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();
    void placeWritingPanel();
    void placeContextToolbar();
    void dropContextToolbar();
    // A question stays while its scene holds edits the other device's text would discard.
    void followConflict(LiveReloadNotice &question);
    void present(LiveReloadEvent event);
    // "Sync Conflict" asks about the scene in the tab (none: any of its scenes): about its
    // refused save, or the offline queue's. Its answers keep the words a Reload would offer to
    // discard, so no notice asks beside it.
    [[nodiscard]] bool dialogAsksAbout(const QString &tabId, const std::optional<protocol::Uuid> &sceneId) const;
    void openTreeSheet();
    void takeTreeBack();
    void followSharedBook();
    [[nodiscard]] bool isNarrow() const;
    // Whether the tree fits beside the tabs and the widest writing toolbar with the tabs keeping
    // room to write in; when it does not, it opens as a sheet over them.
    [[nodiscard]] bool treeHasRoom() const;
    [[nodiscard]] bool activeIsManuscript() const;

    ProviderContainer &m_container;
    std::shared_ptr<WorkspaceController> m_controller;
    WorkspaceRequests *m_requests;
    QHBoxLayout *m_row;
    QSplitter *m_split;
    QWidget *m_tree;
    DockingArea *m_docking;
    QWidget *m_collapsedBar;
    QToolButton *m_collapsedButton;
    QPointer<ContextToolbar> m_context;
    LiveReloadNotices *m_notices;
    DeletedSceneCopyNotice *m_copyNotice;
    QPointer<BottomSheet> m_sheet;
    QPointer<SharedBookView> m_sharedBook;
    std::optional<protocol::Uuid> m_sharedCollaborationId;
    WorkspaceShortcuts *m_shortcuts;
    bool m_narrow = false;
    bool m_treeInSheet = false;   // narrow, or no room for the tree beside the tabs
    bool m_followsLiveReload = false;
    Subscription m_collapsedWatch;
    Subscription m_distractionWatch;
    Subscription m_liveReloadWatch;
    Subscription m_tabReloadWatch;             // a tab read anew settles the question about it
    Subscription m_queueWatch;                 // the queue's conflict dialog takes over the question
    Subscription m_treeWatch;                  // a scene deleted takes the snapshots notices name
    Subscription m_worldNodeWatch;
    Subscription m_sharedBookWatch;
};

} // namespace brevadine::app
