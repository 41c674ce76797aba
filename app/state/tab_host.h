// app/state/tab_host.h: the tabs as the editors in them see them. An editor opens other tabs (a
// linked item, a scene from its card), renames its own, and registers itself while it lives so
// that its unsaved edits are saved or asked about before its tab closes. The workspace's
// controller hosts the tabs; an editor knows it only through this, and a section or the command
// bar through tabHostProvider.
#pragma once

#include "app/providers/providers.h"
#include "app/state/workspace_tab.h"
#include "app/state/workspace_tabs.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace brevadine::app {

// A QObject, so that an editor that may outlive its host holds it by QPointer.
class TabHost : public QObject
{
public:
    using QObject::QObject;

    // Activates the tab when one with its id is open (keeping its title); else opens it.
    virtual void openTab(const WorkspaceTab &tab) = 0;
    [[nodiscard]] virtual std::optional<WorkspaceTab> tab(const QString &tabId) const = 0;
    [[nodiscard]] virtual std::optional<QString> activeTabId() const = 0;
    virtual void updateTabTitle(const QString &tabId, const QString &title) = 0;
    // Unregistering removes only the editor given.
    virtual void registerDirtyAware(const QString &tabId, WorkspaceDirtyAware *editor) = 0;
    virtual void unregisterDirtyAware(const QString &tabId, const WorkspaceDirtyAware *editor) = 0;
    // Closes the tab without asking about unsaved edits: what they would be saved to is gone.
    virtual void discardTab(const QString &tabId) = 0;
};

// The workspace's controller, as a TabHost (defined beside it, in app/workspace/).
extern const Provider<std::shared_ptr<TabHost>> tabHostProvider;

} // namespace brevadine::app
