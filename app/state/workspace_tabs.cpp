// app/state/workspace_tabs.cpp
#include "app/state/workspace_tabs.h"

namespace brevadine::app {

// Holds, for each open tab, plain pointers to the editors registered for it, and a separate map of
// reload counters by tab id. A tab has to be opened before an editor can register, and closing it
// drops both pointers. Asking for unsaved changes goes through the same lookups, the manuscript
// editor first.
QString tabIdFor(const QString &kind, const protocol::Uuid &id)
{
    return kind + u':' + id.toString();
}

void WorkspaceTabRegistry::registerEditorState(const QString &tabId, WorkspaceDirtyAware *editor)
{
    // Looked up with find, since operator[] would add an entry and so make a closed tab count as
    // open.
    if (const auto it = m_open.find(tabId); it != m_open.end())
        it->editorState = editor;
}

void WorkspaceTabRegistry::unregisterEditorState(const QString &tabId, const WorkspaceDirtyAware *editor)
{
    if (const auto it = m_open.find(tabId); it != m_open.end() && it->editorState == editor)
        it->editorState = nullptr;
}

WorkspaceDirtyAware *WorkspaceTabRegistry::editorStateFor(const QString &tabId) const
{
    const auto it = m_open.constFind(tabId);
    return it == m_open.cend() ? nullptr : it->editorState;
}

void WorkspaceTabRegistry::registerDirtyAware(const QString &tabId, WorkspaceDirtyAware *editor)
{
    if (const auto it = m_open.find(tabId); it != m_open.end())
        it->dirtyAware = editor;
}

void WorkspaceTabRegistry::unregisterDirtyAware(const QString &tabId, const WorkspaceDirtyAware *editor)
{
    if (const auto it = m_open.find(tabId); it != m_open.end() && it->dirtyAware == editor)
        it->dirtyAware = nullptr;
}

WorkspaceDirtyAware *WorkspaceTabRegistry::dirtyAwareFor(const QString &tabId) const
{
    const auto it = m_open.constFind(tabId);
    return it == m_open.cend() ? nullptr : it->dirtyAware;
}

bool WorkspaceTabRegistry::hasUnsavedChanges(const QString &tabId) const
{
    // The first editor found decides: when the manuscript editor says no, the other one is not
    // asked.
    if (const WorkspaceDirtyAware *editor = editorStateFor(tabId))
        return editor->hasUnsavedChanges();
    if (const WorkspaceDirtyAware *editor = dirtyAwareFor(tabId))
        return editor->hasUnsavedChanges();
    return false;
}

const Provider<std::shared_ptr<WorkspaceTabRegistry>> workspaceTabRegistryProvider(
    QStringLiteral("workspaceTabRegistryProvider"), [](Ref &) { return std::make_shared<WorkspaceTabRegistry>(); });

void TabReloadNonceNotifier::bump(const QString &tabId)
{
    TabReloadNonces next = state();
    // Changes a copy, so holders of the earlier map keep their numbers. A tab's first bump gives
    // 1, its second 2.
    next[tabId] = next.value(tabId, 0) + 1;
    setState(std::move(next));
}

const NotifierProvider<TabReloadNonceNotifier> tabReloadNonceProvider(QStringLiteral("tabReloadNonceProvider"));

} // namespace brevadine::app
