// app/workspace/workspace_controller.h: the one owner of the current project's docking area:
// which tabs are open, how they are arranged, which one is active, and the editors shown in them.
// It restores the project's stored workspace whenever the current project changes and writes it
// back whenever a tab is opened, closed or renamed. A tab on an item made offline follows the
// item to the id the server gave it. Everything that opens, closes or renames a
// tab goes through it. UI thread only.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/local/swapped_ids.h"
#include "app/providers/providers.h"
#include "app/state/tab_host.h"
#include "app/state/workspace_tab.h"
#include "app/state/workspace_tabs.h"
#include "app/workspace/dock_layout.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

class PictureBookPageSelection;
class QueuedEntries;
class WorkspaceController;

struct WorkspaceUiState
{
    std::optional<QString> activeTabId;
    friend bool operator==(const WorkspaceUiState &, const WorkspaceUiState &) = default;
};

// What the writing panels hold of a manuscript tab: it looks the editor up at every use, so it
// follows the editor through reloads and is none while no editor is registered.
class WorkspaceEditorRef final : public DocumentEditorRef
{
public:
    WorkspaceEditorRef(const WorkspaceController *controller, QString tabId) : m_controller(controller), m_tabId(std::move(tabId)) {}
    [[nodiscard]] DocumentEditorState *currentState() const override;
    [[nodiscard]] bool isSameAs(const DocumentEditorRef &other) const override
    {
        const auto *same = dynamic_cast<const WorkspaceEditorRef *>(&other);
        return same && *this == *same;
    }
    friend bool operator==(const WorkspaceEditorRef &a, const WorkspaceEditorRef &b)
    {
        return a.m_controller == b.m_controller && a.m_tabId == b.m_tabId;
    }
    friend size_t qHash(const WorkspaceEditorRef &ref, size_t seed = 0) { return qHashMulti(seed, ref.m_controller.data(), ref.m_tabId); }

private:
    QPointer<const WorkspaceController> m_controller;
    QString m_tabId;
};

class WorkspaceController : public TabHost
{
    Q_OBJECT
public:
    explicit WorkspaceController(ProviderContainer &container, QObject *parent = nullptr);
    ~WorkspaceController() override;
    // Ends the watches of the current project and of the swapped ids (the container's last act
    // before it goes).
    void stopFollowing();

    [[nodiscard]] const WorkspaceUiState &state() const { return m_state; }
    [[nodiscard]] const DockLayout &layout() const { return m_layout; }
    // Open tabs in the order they were registered.
    [[nodiscard]] std::vector<WorkspaceTab> tabs() const;
    [[nodiscard]] std::optional<WorkspaceTab> tab(const QString &tabId) const override;
    [[nodiscard]] std::optional<QString> activeTabId() const override { return m_state.activeTabId; }
    // The text on an item's tab: its tab's title, "Unknown" for an item whose id names no tab.
    [[nodiscard]] QString titleFor(const QString &itemId) const;
    [[nodiscard]] const std::optional<QString> &projectId() const { return m_projectId; }
    [[nodiscard]] bool isRestoring() const { return m_restoring; }

    // Activates the tab when one with its id is open (keeping its title); else opens it beside
    // the active tab and writes the layout.
    void openTab(const WorkspaceTab &tab) override;
    // As openTab, but a new tab takes a split of its own on that side of the active tab's group.
    void openTabInSplit(const WorkspaceTab &tab, DockSide side);
    // Starts the tab's editors saving, removes the tab and writes the layout at once; completes
    // once those saves have landed and the tab's scenes are read afresh by the next tab on them.
    // A save the server refuses brings the tab back, its words in it (tabReinstated); closing it
    // again asks the author first (the refused-close question) and queues the words offline.
    // An editor that saves only when told, holding unsaved edits, is first asked about through
    // the unsaved-close question (discardEdits: its edits go unasked, as for a deleted item); a
    // cancel, or a save that fails, leaves the tab open with the edits in it.
    enum class TabClose { askFirst, discardEdits };
    QCoro::Task<> closeTab(QString tabId, TabClose how = TabClose::askFirst);
    void discardTab(const QString &tabId) override { closeTab(tabId, TabClose::discardEdits); }
    // Asked before a tab whose save was refused closes, with the tab's title and the server's
    // reason: true to close, the words kept in the offline queue. Without one the tab closes so.
    using RefusedCloseQuestion = std::function<QCoro::Task<bool>(QString title, QString reason)>;
    void setRefusedCloseQuestion(RefusedCloseQuestion question) { m_refusedCloseQuestion = std::move(question); }
    // Asked with the tab's title; without one the edits are saved.
    enum class UnsavedCloseAnswer { save, discard, cancel };
    using UnsavedCloseQuestion = std::function<QCoro::Task<UnsavedCloseAnswer>(QString title)>;
    void setUnsavedCloseQuestion(UnsavedCloseQuestion question) { m_unsavedCloseQuestion = std::move(question); }
    void updateTabTitle(const QString &tabId, const QString &title) override;
    // The author opened the tab to write in it (from the tree): its editor takes the keyboard,
    // now if it is built, else once it is. A later request for another tab replaces this one.
    void requestKeyboard(const QString &tabId);
    [[nodiscard]] bool takeKeyboardRequest(const QString &tabId);
    void activate(const QString &tabId);   // the docking view, when the author picks a tab
    void cycle(int step);
    void jumpTo(int index);
    // Arrangements made in the docking view; they reach the store with the next write.
    void setWeights(const DockPath &parent, const std::vector<double> &weights);
    void toggleMaximised(const DockPath &path);
    // Moves an open tab out of its group into a split of its own, and writes the layout.
    void splitTab(const QString &tabId, DockSide side);
    // A tab dragged onto another tab's group (no side) or onto one of its edges; written at once.
    void moveTab(const QString &tabId, const QString &anchorTabId, std::optional<DockSide> side);
    // The tab follows its item's words to another item, as it follows an item made offline to
    // its server id: the view, the keyboard and the caret go along (tabMoved).
    void followToItem(const QString &tabId, const QString &itemId);

    // Manuscript editors of scene and chapter tabs; unregistering removes only the editor given.
    void registerEditor(const QString &tabId, DocumentEditorState *state);
    void unregisterEditor(const QString &tabId, const DocumentEditorState *state);
    [[nodiscard]] DocumentEditorState *editorStateFor(const QString &tabId) const;
    [[nodiscard]] WorkspaceEditorRef editorRefFor(const QString &tabId) const { return WorkspaceEditorRef(this, tabId); }
    void registerDirtyAware(const QString &tabId, WorkspaceDirtyAware *editor) override;
    void unregisterDirtyAware(const QString &tabId, const WorkspaceDirtyAware *editor) override;
    [[nodiscard]] bool hasUnsavedChanges(const QString &tabId) const;

    // The page shared by the tree and the studio of one picture book: made on first use and kept,
    // so that a studio opened later starts on the page the tree picked.
    [[nodiscard]] PictureBookPageSelection *pictureBookPageSelectionFor(const protocol::Uuid &documentId);
    void selectPictureBookPage(const protocol::Uuid &documentId, const std::optional<protocol::Uuid> &pageId);

    // A closed tab whose editors still save: the docking view keeps its content until tabFlushed.
    [[nodiscard]] bool isFlushing(const QString &tabId) const { return m_flushing.contains(tabId); }

Q_SIGNALS:
    void layoutChanged();
    void stateChanged();
    void tabTitleChanged(const QString &tabId);
    void tabFlushed(const QString &tabId);
    // A closed tab is open again with the view it had (its save was refused): the docking view
    // takes that view back before the layout change that shows it.
    void tabReinstated(const QString &tabId);
    // A tab follows its item to the id the server gave it: sent before the layout change that
    // shows it under the new id, so the docking view can hand the author's place over.
    void tabMoved(const QString &fromTabId, const QString &toTabId);
    void keyboardRequested(const QString &tabId);
    // A picture book's shared page changed (from the tree or from its studio).
    void pictureBookPageChanged(const brevadine::protocol::Uuid &documentId, const std::optional<brevadine::protocol::Uuid> &pageId);

private:
    class ManuscriptDirtyAware;

    void onProject(const std::optional<protocol::Project> &project);
    QCoro::Task<> changeProject(QString projectId);
    void registerTab(const WorkspaceTab &tab);
    void forget(const QString &tabId);
    void setActive(std::optional<QString> tabId);
    // Sets the tab in front without storing it; false when it already was.
    bool showActive(std::optional<QString> tabId);
    void persist();
    void invalidateScenesOf(const WorkspaceTab &tab);
    void reinstate(const WorkspaceTab &tab, DocumentEditorState *editor);
    // Tabs on items made offline take the ids the server gave them; true when any did.
    bool followSwappedIds(const SwappedIds &swapped);
    // While restoring: the tabs of scenes and chapters the current project no longer holds are
    // left out (tabs_of_deleted_items.h); true when any were.
    bool dropTabsOfDeletedItems();
    // Once the tree shows a scene or chapter this device deleted gone, its tab closes, as at the
    // next restore. One whose editor holds words not saved yet (or saved only in the offline
    // queue) stays with them: closed by the author, they go the offline way (closeTab).
    void lookForTabsDeletedHere();   // on the next turn of the event loop: not inside a watch
    void notePlaces(const protocol::Project &project);
    void closeTabsDeletedHere();
    [[nodiscard]] bool holdsWordsKeptNowhereElse(const QString &tabId, const QueuedEntries &queued) const;
    void onEditorChanged();
    QCoro::Task<> retireSaving(QString tabId, QPointer<DocumentEditorState> editor);
    // False when the tab is to stay open: cancelled, or its save failed.
    QCoro::Task<bool> settleUnsavedEdits(QString tabId, QString title, TabClose how);

    ProviderContainer &m_container;
    std::shared_ptr<WorkspaceTabRegistry> m_registry;   // what live reload sees of the tabs
    WorkspaceUiState m_state;
    DockLayout m_layout;
    std::vector<WorkspaceTab> m_tabs;
    QHash<QString, QPointer<DocumentEditorState>> m_editors;
    QHash<QString, std::shared_ptr<ManuscriptDirtyAware>> m_editorAdapters;
    QHash<QString, WorkspaceDirtyAware *> m_dirtyAware;
    QHash<QString, int> m_flushing;   // tab id to the closes of it still saving
    QHash<protocol::Uuid, PictureBookPageSelection *> m_pageSelections;   // children of the controller
    std::optional<QString> m_projectId;
    bool m_restoring = false;
    std::optional<QString> m_keyboardFor;   // the tab whose editor takes the keyboard once built
    quint64 m_restoreGeneration = 0;
    bool m_deletedHereLookDue = false;
    bool m_wordsHoldTabs = false;   // a tab deleted here stays for its words: each editor change looks again
    QHash<QString, std::vector<protocol::Uuid>> m_places;   // of scene and chapter tabs (tabs_of_deleted_items.h)
    Subscription m_projectWatch;
    Subscription m_swapWatch;
    RefusedCloseQuestion m_refusedCloseQuestion;
    UnsavedCloseQuestion m_unsavedCloseQuestion;
};

extern const Provider<std::shared_ptr<WorkspaceController>> workspaceControllerProvider;

} // namespace brevadine::app
