// app/state/workspace_tabs.cpp
#include "app/state/workspace_tabs.h"

namespace brevadine::app {

QString tabIdFor(const QString &kind, const protocol::Uuid &id)
{
    return kind + u':' + id.toString();
}

void WorkspaceController::registerEditorState(const QString &tabId, const WorkspaceDirtyAware *editor)
{
    if (const auto it = m_open.find(tabId); it != m_open.end())
        it->editorState = editor;
}

const WorkspaceDirtyAware *WorkspaceController::editorStateFor(const QString &tabId) const
{
    const auto it = m_open.constFind(tabId);
    return it == m_open.cend() ? nullptr : it->editorState;
}

void WorkspaceController::registerDirtyAware(const QString &tabId, const WorkspaceDirtyAware *editor)
{
    if (const auto it = m_open.find(tabId); it != m_open.end())
        it->dirtyAware = editor;
}

const WorkspaceDirtyAware *WorkspaceController::dirtyAwareFor(const QString &tabId) const
{
    const auto it = m_open.constFind(tabId);
    return it == m_open.cend() ? nullptr : it->dirtyAware;
}

bool WorkspaceController::hasUnsavedChanges(const QString &tabId) const
{
    if (const WorkspaceDirtyAware *editor = editorStateFor(tabId))
        return editor->hasUnsavedChanges();
    if (const WorkspaceDirtyAware *editor = dirtyAwareFor(tabId))
        return editor->hasUnsavedChanges();
    return false;
}

const Provider<std::shared_ptr<WorkspaceController>> workspaceControllerProvider(
    QStringLiteral("workspaceControllerProvider"), [](Ref &) { return std::make_shared<WorkspaceController>(); });

void TabReloadNonceNotifier::bump(const QString &tabId)
{
    TabReloadNonces next = state();
    next[tabId] = next.value(tabId, 0) + 1;
    setState(std::move(next));
}

const NotifierProvider<TabReloadNonceNotifier> tabReloadNonceProvider(QStringLiteral("tabReloadNonceProvider"));

} // namespace brevadine::app
