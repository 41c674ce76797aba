// app/workspace/held_edits_at_quit.cpp
#include "app/workspace/held_edits_at_quit.h"

#include "app/providers/provider_container.h"
#include "app/state/navigation_state.h"
#include "app/state/workspace_tabs.h"
#include "app/workspace/unsaved_close_question.h"
#include "app/workspace/workspace_controller.h"

namespace brevadine::app {
namespace {

bool holdsEditsOnlyTheAuthorCanSettle(const WorkspaceDirtyAware *editor)
{
    return editor && editor->savesOnRequestOnly() && editor->hasUnsavedChanges();
}

// The tab in view, so that the question is about what the author sees and its editor's own
// notices (a conflict's, a failure's) are in sight.
void showTab(ProviderContainer &container, const QString &tabId)
{
    requestedSectionProvider.notifier(container).set(BrevadineSection::workspace);
    container.read(workspaceControllerProvider)->activate(tabId);
}

} // namespace

QCoro::Task<bool> settleHeldEditsBeforeQuit(ProviderContainer &container, QPointer<QWidget> window)
{
    using Answer = WorkspaceController::UnsavedCloseAnswer;
    const std::shared_ptr<WorkspaceTabRegistry> tabs = container.read(workspaceTabRegistryProvider);
    const QStringList open = tabs->openTabs();
    for (const QString &tabId : open) {
        if (!holdsEditsOnlyTheAuthorCanSettle(tabs->dirtyAwareFor(tabId)))
            continue;
        showTab(container, tabId);
        const std::optional<WorkspaceTab> tab = container.read(workspaceControllerProvider)->tab(tabId);
        const QString title = tab ? tab->title() : QString();   // named: no temporary may span the co_await
        const Answer answer = co_await askToCloseUnsavedTab(container, window, title);
        if (!window || answer == Answer::cancel)
            co_return false;
        // Looked up again after every wait: the editor may have gone meanwhile.
        WorkspaceDirtyAware *editor = tabs->dirtyAwareFor(tabId);
        if (!holdsEditsOnlyTheAuthorCanSettle(editor))
            continue;
        if (answer == Answer::discard) {
            editor->discardUnsavedChanges();
            continue;
        }
        // A refused save first asks which version stays; then what waits is sent.
        QCoro::Task<bool> settling = editor->settleBeforeClose();
        const bool settled = co_await std::move(settling);
        if (!window || !settled)
            co_return false;
        editor = tabs->dirtyAwareFor(tabId);
        if (!holdsEditsOnlyTheAuthorCanSettle(editor))
            continue;
        editor->flushPendingSaves();
        QCoro::Task<> landing = editor->savesLanded();
        co_await std::move(landing);
        if (!window)
            co_return false;
        if (holdsEditsOnlyTheAuthorCanSettle(tabs->dirtyAwareFor(tabId)))
            co_return false;   // failed again: the tab shown says why, the edits in it
    }
    co_return true;
}

} // namespace brevadine::app
