// app/workspace/tree_actions/tree_action_runner.cpp: the shared steps and the flows of books,
// drafts, parts, chapters and scenes.
#include "app/workspace/tree_actions/tree_action_runner.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/move_to_part_dialog.h"
#include "app/dialogs/new_draft_dialog.h"
#include "app/dialogs/new_draft_item_dialogs.h"
#include "app/dialogs/rename_dialogs.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/workspace/tree/tree_drop_rules.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_controller.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

namespace brevadine::app {
namespace {

// Turns a request from the tree into one flow: run sorts it into manuscript, planning or book
// work, and runManuscript then opens a dialog or a tab, or starts a write. Deletes here go through
// confirmDelete, which asks first and then hands the write to attempt; writes that need no
// question go to attempt directly. attempt is where an exception becomes a notice. Callers do not
// wait for these tasks, so the coroutines take their arguments by value, and the writes capture
// the container and copied values instead of the runner.
QString quoted(const QString &label) { return QStringLiteral("\"") + label + QStringLiteral("\""); }

// The result points into the project passed in, so the caller must keep that project alive while
// using it. Books and drafts are optional lists; a missing one counts as holding no match, and the
// answer is then null.
const protocol::Draft *draftIn(const protocol::Project &project, const protocol::Uuid &draftId)
{
    if (!project.books)
        return nullptr;
    for (const protocol::Book &book : *project.books)
        if (book.drafts)
            for (const protocol::Draft &draft : *book.drafts)
                if (draft.id == draftId)
                    return &draft;
    return nullptr;
}

} // namespace

TreeActionRunner::TreeActionRunner(ProviderContainer &container, WorkspaceController &controller, WorkspaceTree *tree, QObject *parent)
    : QObject(parent), m_container(container), m_controller(controller), m_tree(tree)
{
    // Naming this as the receiver lets Qt drop the connection when either the tree or the runner
    // is destroyed.
    connect(tree, &WorkspaceTree::actionRequested, this, &TreeActionRunner::run);
}

// Null once the tree is gone, because m_tree is a QPointer that clears itself.
QWidget *TreeActionRunner::host() const { return m_tree ? m_tree->window() : nullptr; }

std::optional<protocol::Project> TreeActionRunner::currentProject() const
{
    const AsyncValue<std::optional<protocol::Project>> value = m_container.read(initialLoadProvider);
    // There are two ways to have no project: the provider has no value, or its value is an empty
    // optional. Both come out as none. Otherwise the caller gets its own copy, which later reloads
    // do not change.
    return value.valueOrNull() ? *value.valueOrNull() : std::nullopt;
}

void TreeActionRunner::notice(const QString &text, std::chrono::milliseconds duration)
{
    // A late failure may arrive after the tree was destroyed; its text is then dropped, as there
    // is no widget to show it on.
    if (m_tree)
        SnackBar::show(m_tree, text, 0xFF30344B, duration);
}

void TreeActionRunner::openTab(WorkspaceTabKind kind, const protocol::Uuid &id, const QString &title)
{
    m_controller.openTab(WorkspaceTab(kind, id.toString(), title));
}

// Closing flushes the tab's pending saves; the delete that follows is not held up by them.
void TreeActionRunner::closeTab(WorkspaceTabKind kind, const protocol::Uuid &id, const QString &title)
{
    // The tab object is built only to obtain its id, which is what the controller closes by.
    m_controller.closeTab(WorkspaceTab(kind, id.toString(), title).id());
}

QCoro::Task<> TreeActionRunner::confirmDelete(QString title, QString message, Write write)
{
    // The dialog can outlive the runner. A QPointer held in the coroutine's frame can still be
    // tested after the wait, when this may no longer be valid.
    QPointer self(this);
    if (m_tree)
        if (SnackBar *shown = SnackBar::current(m_tree))
            shown->hide();   // the dialog takes the notice area
    QCoro::Task<bool> asked = ConfirmDeleteDialog::show(m_container, host(), std::move(title), std::move(message));
    const bool confirmed = co_await std::move(asked);
    // self has to be tested first, since treeShown reads a member of the runner. Without a yes, or
    // without the tree, the write is never started.
    if (!self || !confirmed || !treeShown())
        co_return;
    // Named: g++ 12 destroys twice a temporary that lives across a co_await.
    QCoro::Task<> attempted = attempt(std::move(write));
    co_await std::move(attempted);
}

// The write is held by value, so the callable and its captures stay alive in the coroutine's frame
// until the write ends, long after the caller has returned.
QCoro::Task<> TreeActionRunner::attempt(Write write, QString prefix)
{
    QPointer self(this);
    try {
        // Calling the write inside the try also catches what it throws before its first wait, not
        // only what its task reports later.
        co_await write();
    } catch (...) {
        // The write may finish after the runner is destroyed; only the notice needs the runner, so
        // only the notice is guarded.
        if (self)
            notice(prefix + protocol::noticeText(std::current_exception()));
    }
}

void TreeActionRunner::run(const TreeActionRequest &request)
{
    // Dialogs need a window to open on, so a request that comes without a tree is dropped here,
    // ahead of all the flows.
    if (!m_tree || !host())
        return;
    switch (request.action) {
    case TreeAction::open:
        if (request.node)
            m_tree->openTab(*request.node);
        return;
    case TreeAction::setDraftActive:
    case TreeAction::newChapterInDraft:
    case TreeAction::newPart:
    case TreeAction::openCorkboard:
    case TreeAction::openPlotGrid:
    case TreeAction::renameDraft:
    case TreeAction::deleteDraft:
    case TreeAction::newChapterInPart:
    case TreeAction::movePartUp:
    case TreeAction::movePartDown:
    case TreeAction::renamePart:
    case TreeAction::deletePart:
    case TreeAction::newScene:
    case TreeAction::renameChapter:
    case TreeAction::moveChapterToPart:
    case TreeAction::deleteChapter:
    case TreeAction::renameScene:
    case TreeAction::deleteScene:
    case TreeAction::newDraft:
    case TreeAction::renameBook:
    case TreeAction::deleteBook: runManuscript(request); return;
    case TreeAction::addWorldFolder:
    case TreeAction::addWorldNode:
    case TreeAction::renameWorldFolder:
    case TreeAction::deleteWorldNode:
    case TreeAction::manageWorldTemplates:
    case TreeAction::addPlanningFolder:
    case TreeAction::createPlanningItem:
    case TreeAction::renamePlanningFolder:
    case TreeAction::deletePlanningFolder:
    case TreeAction::renamePlanningItem:
    case TreeAction::deletePlanningItem:
    case TreeAction::dropOnPlanningTarget: runPlanning(request); return;
    // Every action not listed above lands here, so a new manuscript or planning action must be
    // added to its group to reach the right function.
    default: runBooks(request); return;
    }
}

void TreeActionRunner::runManuscript(const TreeActionRequest &request)
{
    // All manuscript flows work on a stored record. Rows without an id, such as front and back
    // matter groups, end here, and the code below can use the id unchecked.
    if (!request.node || !request.node->id)
        return;
    // The request is only borrowed from the signal, while the dialogs and writes started below can
    // outlast this call; they work from copies.
    const WSNode node = *request.node;
    const protocol::Uuid id = *node.id;
    const QString label = node.label;
    // Capturing c by reference binds the container itself, not this local name, so the lambdas
    // stay valid after the function returns and need no this.
    ProviderContainer &c = m_container;
    switch (request.action) {
    case TreeAction::newDraft: NewDraftDialog::show(c, host(), id); return;
    case TreeAction::renameBook: RenameBookDialog::show(c, host(), id, label); return;
    case TreeAction::deleteBook: {
        // The project's name and id are read before the question is asked, so the delete uses the
        // project shown at that moment even if another is loaded while the dialog is open. With no
        // project the name is empty and the id none.
        const std::optional<protocol::Project> project = currentProject();
        const QString projectName = project ? project->name : QString();
        const std::optional<protocol::Uuid> projectId = project ? std::optional(project->id) : std::nullopt;
        // For a book labelled Dawn the question begins: Delete "Dawn" and all its drafts.
        confirmDelete(QStringLiteral("Delete Book"),
                      QStringLiteral("Delete %1 and all its drafts, chapters, and scenes? This cannot be undone.").arg(quoted(label)),
                      [&c, id, label, projectName, projectId] { return ProjectActions::deleteBook(c, id, label, projectName, projectId); });
        return;
    }
    // Runs at once, with no question.
    case TreeAction::setDraftActive: attempt([&c, id] { return ProjectActions::setDraftActive(c, id); }); return;
    case TreeAction::newChapterInDraft: NewChapterDialog::show(c, host(), id); return;
    case TreeAction::newPart: NewPartDialog::show(c, host(), id); return;
    // The draft's id is the target for the corkboard and the plot grid alike; the tab kind is what
    // tells the two apart.
    case TreeAction::openCorkboard: openTab(WorkspaceTabKind::corkboard, id, QStringLiteral("Corkboard — ") + label); return;
    case TreeAction::openPlotGrid: openTab(WorkspaceTabKind::plotGrid, id, QStringLiteral("Plot Grid — ") + label); return;
    case TreeAction::renameDraft: RenameDraftDialog::show(c, host(), id, label); return;
    case TreeAction::deleteDraft:
        confirmDelete(QStringLiteral("Delete Draft"),
                      QStringLiteral("Delete %1 and all its chapters and scenes? This cannot be undone.").arg(quoted(label)),
                      [&c, id, label] { return ProjectActions::deleteDraft(c, id, label); });
        return;
    case TreeAction::newChapterInPart:
        // A part's own id is not enough to create a chapter in it; a node without a draft id is
        // passed over silently. The lambda copies the optional after this test, so dereferencing
        // it later is valid.
        if (const std::optional<protocol::Uuid> draftId = node.draftId)
            attempt([&c, draftId, id] { return ProjectActions::createChapterInPart(c, *draftId, id); });
        return;
    case TreeAction::movePartUp:
    // Both directions share one path: movePartUp passes true, movePartDown false.
    case TreeAction::movePartDown: movePart(node, request.action == TreeAction::movePartUp); return;
    case TreeAction::renamePart: renamePart(node); return;
    case TreeAction::deletePart:
        confirmDelete(QStringLiteral("Delete Part"),
                      QStringLiteral("Delete %1? Its chapters move out of the part (they are not deleted).").arg(quoted(label)),
                      [&c, id] { return ProjectActions::deletePart(c, id); });
        return;
    case TreeAction::newScene: NewSceneDialog::show(c, host(), id); return;
    case TreeAction::renameChapter: RenameChapterDialog::show(c, host(), id, label); return;
    case TreeAction::moveChapterToPart:
        // The dialog needs the draft as well as the chapter, so without a draft id nothing opens.
        if (node.draftId)
            MoveToPartDialog::show(c, host(), id, *node.draftId);
        return;
    case TreeAction::deleteChapter:
        confirmDelete(QStringLiteral("Delete Chapter"),
                      QStringLiteral("Delete %1 and all its scenes? This cannot be undone.").arg(quoted(label)),
                      [&c, id, label] { return ProjectActions::deleteChapter(c, id, label); });
        return;
    case TreeAction::renameScene: RenameSceneDialog::show(c, host(), id, label); return;
    case TreeAction::deleteScene:
        confirmDelete(QStringLiteral("Delete Scene"), QStringLiteral("Delete %1? This cannot be undone.").arg(quoted(label)),
                      [&c, id, label] { return ProjectActions::deleteScene(c, id, label); });
        return;
    default: return;
    }
}

void TreeActionRunner::movePart(const WSNode &node, bool up)
{
    const std::optional<protocol::Project> project = currentProject();
    if (!node.id || !node.draftId || !project)
        return;
    // draft points into the local project copy, which lives until this function returns; the write
    // below must not capture the pointer.
    const protocol::Draft *draft = draftIn(*project, *node.draftId);
    if (!draft || !draft->parts)
        return;
    std::optional<std::vector<protocol::Uuid>> order = partOrderAfterMove(*draft->parts, *node.id, up);
    if (!order)
        return;   // the first part goes no higher, the last no lower
    ProviderContainer &c = m_container;
    // The ids are moved into the lambda, as order itself ends with this call.
    attempt([&c, ids = std::move(*order)] { return ProjectActions::reorderParts(c, ids); });
}

// Relies on runManuscript having checked the id, which is dereferenced below without a test. The
// node is taken by value because the coroutine waits on the dialog after its caller has returned.
QCoro::Task<> TreeActionRunner::renamePart(WSNode node)
{
    std::optional<QString> subtitle;
    // A tree node carries no subtitle, so it is looked up in the loaded project. If the project,
    // draft or part is not found, the subtitle stays empty and the dialog opens all the same.
    if (const std::optional<protocol::Project> project = currentProject(); project && node.draftId)
        if (const protocol::Draft *draft = draftIn(*project, *node.draftId); draft && draft->parts)
            for (const protocol::BookPart &part : *draft->parts)
                if (part.id == node.id)
                    subtitle = part.subtitle;
    QCoro::Task<BrevadineDialog::Result> shown = RenamePartDialog::show(m_container, host(), *node.id, node.label, subtitle);
    // The result is not read and no member is touched after the wait, so no check of the runner is
    // needed here.
    co_await std::move(shown);
}

} // namespace brevadine::app
