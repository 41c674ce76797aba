// app/state/workspace_tabs.h: what the live updates see of the workspace: which tabs are open,
// whether the editor in a tab holds unsaved edits, and each tab's reload counter, whose rise
// makes the tab read its data anew. Tab ids are a kind, ":" and an id ("scene:<uuid>"). The
// workspace controller (app/workspace/) keeps the registry in step with its tabs.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QCoroTask>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QString>

#include <memory>

namespace brevadine::app {

[[nodiscard]] QString tabIdFor(const QString &kind, const protocol::Uuid &id);

// An editor shown in a tab that can tell whether it holds edits not yet saved.
class WorkspaceDirtyAware
{
public:
    virtual ~WorkspaceDirtyAware() = default;
    [[nodiscard]] virtual bool hasUnsavedChanges() const = 0;
    // Cancels any pending save delay and starts saving at once; does not wait for the save.
    virtual void flushPendingSaves() = 0;
    // Done once the saves started so far have landed; holds nothing of the editor, which may go
    // meanwhile. An editor whose saves end with its commands has none to wait for.
    [[nodiscard]] virtual QCoro::Task<> savesLanded() { co_return; }
    // An editor that stores only when the author says so: closing its tab with unsaved edits
    // asks the author to save, discard or cancel first.
    [[nodiscard]] virtual bool savesOnRequestOnly() const { return false; }
    // The author chose to close without saving: the edits go with the editor.
    virtual void discardUnsavedChanges() {}
    // Asked first when the author closes the tab, while it is still shown: an editor whose
    // edits wait on the author's answer (a save conflict) asks here. False keeps the tab open.
    [[nodiscard]] virtual QCoro::Task<bool> settleBeforeClose() { co_return true; }
    // An editor of several scenes (a chapter's) tells them apart: whether this one holds unsaved
    // edits, and reading this one anew while the others keep theirs. One that cannot answers for
    // all it holds, and a tab of it is read anew as a whole.
    [[nodiscard]] virtual bool hasUnsavedChangesIn(const protocol::Uuid &) const { return hasUnsavedChanges(); }
    [[nodiscard]] virtual bool reloadsScenes() const { return false; }
    // Whether its text of the scene is the newest this device has, words of other tabs included.
    [[nodiscard]] virtual bool holdsNewestTextOf(const protocol::Uuid &) const { return false; }
    // Done: true once the scene shows its stored text. Its unsaved edits stay, and so does the
    // scene, unless the author asked to discard them.
    virtual QCoro::Task<bool> reloadScene(protocol::Uuid, bool /*discardEdits*/) { co_return false; }
};

// The open tabs and the editors registered for them. Editors register themselves while they
// live and unregister before they go; nothing here owns them.
class WorkspaceTabRegistry
{
public:
    void openTab(const QString &tabId) { m_open.insert(tabId, {}); }
    void closeTab(const QString &tabId) { m_open.remove(tabId); }
    void clear() { m_open.clear(); }
    [[nodiscard]] bool isOpen(const QString &tabId) const { return m_open.contains(tabId); }
    [[nodiscard]] QStringList openTabs() const { return m_open.keys(); }

    // The manuscript editor of a tab: dirty while any of its scenes is. Registering replaces
    // the one before; unregistering removes only the editor given, so an old editor that goes
    // after its replacement came leaves the replacement in place.
    void registerEditorState(const QString &tabId, WorkspaceDirtyAware *editor);
    void unregisterEditorState(const QString &tabId, const WorkspaceDirtyAware *editor);
    [[nodiscard]] WorkspaceDirtyAware *editorStateFor(const QString &tabId) const;
    // Any other editor that knows of unsaved edits; the same rules.
    void registerDirtyAware(const QString &tabId, WorkspaceDirtyAware *editor);
    void unregisterDirtyAware(const QString &tabId, const WorkspaceDirtyAware *editor);
    [[nodiscard]] WorkspaceDirtyAware *dirtyAwareFor(const QString &tabId) const;

    // The manuscript editor's answer, else the other editor's, else none.
    [[nodiscard]] bool hasUnsavedChanges(const QString &tabId) const;

private:
    struct Registered
    {
        WorkspaceDirtyAware *editorState = nullptr;
        WorkspaceDirtyAware *dirtyAware = nullptr;
    };
    QMap<QString, Registered> m_open;
};

extern const Provider<std::shared_ptr<WorkspaceTabRegistry>> workspaceTabRegistryProvider;

using TabReloadNonces = QHash<QString, int>;

class TabReloadNonceNotifier final : public Notifier<TabReloadNonces>
{
public:
    TabReloadNonces build() override { return {}; }
    // A new map with the tab's counter one higher (from 0 when it had none).
    void bump(const QString &tabId);
};
extern const NotifierProvider<TabReloadNonceNotifier> tabReloadNonceProvider;

} // namespace brevadine::app
