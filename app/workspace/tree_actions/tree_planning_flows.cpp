// app/workspace/tree_actions/tree_planning_flows.cpp: the flows of planning items and folders,
// of their drops, and of world entries.
#include "app/workspace/tree_actions/tree_action_runner.h"

#include "app/dialogs/new_mind_map_dialog.h"
#include "app/dialogs/new_note_and_folder_dialogs.h"
#include "app/dialogs/new_plot_dialog.h"
#include "app/dialogs/new_research_board_dialog.h"
#include "app/dialogs/new_timeline_dialog.h"
#include "app/dialogs/rename_dialogs.h"
#include "app/dialogs/timeline_bounds_form.h"
#include "app/dialogs/world_node_dialogs.h"
#include "app/state/action_support.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/plot_actions.h"
#include "app/state/plot_state.h"
#include "app/state/timeline_actions.h"
#include "app/state/timeline_state.h"
#include "app/state/world_actions.h"
#include "app/state/world_state.h"
#include "app/workspace/tree/tree_drop_rules.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/world/world_node_templates.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

#include <algorithm>
#include <array>

namespace brevadine::app {
namespace {

QString treePlanningFlowsQuoted(const QString &label) { return QStringLiteral("\"") + label + QStringLiteral("\""); }

// Takes what the provider holds at this moment, without waiting: a value that is still loading or
// has failed becomes a default T, an empty list for the list providers. Flows that must not
// mistake loading for empty await futureOf instead.
template<typename T>
T loaded(const AsyncValue<T> &value)
{
    return value.valueOrNull() ? *value.valueOrNull() : T{};
}

// The record of that id from the list once it has loaded; none when absent.
template<typename List>
auto entryOf(const List &list, const protocol::Uuid &id) -> std::optional<typename List::value_type>
{
    // Returns a copy of the first match, so the result outlives the list, which is often a
    // temporary at the call.
    for (const auto &entry : list)
        if (entry.id == id)
            return entry;
    return std::nullopt;
}

// The delete of the listed record of that id, bound to the record; none when the list no longer
// holds it.
template<typename List>
std::optional<std::function<QCoro::Task<>()>> listedDelete(ProviderContainer &c, const List &list, const protocol::Uuid &id,
                                                           QCoro::Task<> (*remove)(ProviderContainer &, typename List::value_type))
{
    // List is deduced from the list argument alone, as value_type in the function pointer's
    // signature cannot be deduced. The remove function must therefore take exactly the list's
    // element type, by value.
    std::optional<typename List::value_type> entry = entryOf(list, id);
    if (!entry)
        return std::nullopt;
    // The closure owns the record and passes it by copy at each call, so it can wait behind a
    // confirmation without the list.
    return [&c, remove, item = std::move(*entry)] { return remove(c, item); };
}

// Files the listed record of that id in the folder; nothing when the list no longer holds it.
// Only the folder is written: the listed content may be older than the server's.
template<typename List>
QCoro::Task<> refiled(ProviderContainer &c, List list, protocol::Uuid id, std::optional<protocol::Uuid> folderId,
                      QCoro::Task<typename List::value_type> (*refile)(ProviderContainer &, typename List::value_type,
                                                                       std::optional<protocol::Uuid>))
{
    // The list arrives by value and so lives in this coroutine's frame, whatever the caller does
    // with its own. A missing id ends the task normally, and the caller sees no error.
    std::optional<typename List::value_type> item = entryOf(list, id);
    if (!item)
        co_return;
    co_await refile(c, std::move(*item), folderId);
}

// What a planning item's delete asks, and the tab it closes first.
struct PlanningDelete
{
    WSKind kind;
    const char *title;
    WorkspaceTabKind tab;
};

// One row for each kind deletePlanningItem can handle. A kind without a row is ignored there
// before anything loads, so a new kind needs a row here and a case in that method's switch.
constexpr std::array kPlanningDeletes{
    PlanningDelete{WSKind::mindMap, "Delete Mind Map", WorkspaceTabKind::mindMap},
    PlanningDelete{WSKind::researchBoard, "Delete Research Board", WorkspaceTabKind::researchBoard},
    PlanningDelete{WSKind::note, "Delete Note", WorkspaceTabKind::note},
    PlanningDelete{WSKind::timeline, "Delete Timeline", WorkspaceTabKind::timeline},
    PlanningDelete{WSKind::plot, "Delete Plot", WorkspaceTabKind::plot},
};

// What a planning item's flow works on: the ids of the project and of the item; none without either.
struct PlanningItemIds
{
    protocol::Uuid projectId;
    protocol::Uuid id;
};

// Joins the two preconditions of the item flows into one test. Both ids are copies, so they remain
// usable across awaits even if the open project changes.
std::optional<PlanningItemIds> planningItemIdsOf(const std::optional<protocol::Project> &project, const WSNode &node)
{
    if (!project || !node.id)
        return std::nullopt;
    return PlanningItemIds{project->id, *node.id};
}

// On a folder node, new things go inside that folder. On any other node the answer is none, which
// places them at the top level of the category.
std::optional<protocol::Uuid> folderIdOf(const WSNode &node)
{
    return node.kind == WSKind::planningFolder ? node.id : std::nullopt;
}

} // namespace

// Puts the folder into the record before the one create call, which is why the timelines row below
// has filedByCreate set. The write itself comes in as a function, so this step depends on neither
// the runner nor the container.
QCoro::Task<protocol::Timeline> createWorkspaceTimeline(std::function<QCoro::Task<protocol::Timeline>(protocol::Timeline)> create,
                                                        std::optional<protocol::Uuid> folderId, protocol::Uuid projectId,
                                                        NewTimelineResult result)
{
    protocol::Timeline timeline = newTimelineRecord(result, projectId, folderId, protocol::Timestamp::now());
    co_return co_await create(std::move(timeline));
}

// Two passes again: world entries can be added at the root, and templates managed, without a node,
// so these come before the node check. Every action in the second switch dereferences the node.
void TreeActionRunner::runPlanning(const TreeActionRequest &request)
{
    const std::optional<WSNode> node = request.node;
    switch (request.action) {
    case TreeAction::addWorldFolder: addWorldFolder(node, request.childCount); return;
    case TreeAction::manageWorldTemplates:
        if (const std::optional<protocol::Project> project = currentProject())
            WorldNodeTemplateManager::show(m_container, host(), project->id);   // every type's; runs on by itself
        return;
    case TreeAction::addWorldNode:
        // A request without a world type is dropped here, because the dialog has to be told which
        // type it is for.
        if (request.worldType)
            promptAddWorldNode(node, request.childCount, *request.worldType);
        return;
    default: break;
    }
    if (!node)
        return;
    switch (request.action) {
    case TreeAction::renameWorldFolder: renameWorldFolder(*node); return;
    case TreeAction::deleteWorldNode: deleteWorldNode(*node); return;
    case TreeAction::addPlanningFolder:
        // The category comes from the node, and folderIdOf tells whether the new folder becomes a
        // subfolder. On a folder node its own id becomes the parent; on another node of the
        // category the parent is none.
        if (node->planningCat)
            addPlanningFolder(*node->planningCat, folderIdOf(*node));
        return;
    case TreeAction::createPlanningItem:
        if (node->planningCat)
            createPlanningItem(*node->planningCat, folderIdOf(*node));
        return;
    case TreeAction::renamePlanningFolder: renamePlanningFolder(*node); return;
    case TreeAction::deletePlanningFolder: deletePlanningFolder(*node); return;
    case TreeAction::renamePlanningItem: renamePlanningItem(*node); return;
    case TreeAction::deletePlanningItem: deletePlanningItem(*node); return;
    case TreeAction::dropOnPlanningTarget:
        // A drop needs two nodes: request.node is the dragged one and request.target the one it
        // landed on.
        if (request.target)
            dropOn(*node, *request.target);
        return;
    default: return;
    }
}

// ---- creating planning items

namespace {

// How one kind of planning item is made and filed, and what its failure is told as.
struct PlanningCreate
{
    WSPlanningCat category;
    WSKind kind;
    WorkspaceTabKind tab;
    const char *errorPrefix;
    bool filedByCreate;   // the create write carries the folder: no second write
};

// createPlanningItem looks its row up by category and dereferences the result directly, so each
// category that can reach it needs a row. The last column must match the create path: true only if
// createdPlanningItem stores the folder itself, otherwise the item would stay outside its folder.
constexpr std::array kPlanningCreates{
    PlanningCreate{WSPlanningCat::notes, WSKind::note, WorkspaceTabKind::note, "Error: ", false},
    PlanningCreate{WSPlanningCat::mindMaps, WSKind::mindMap, WorkspaceTabKind::mindMap, "Error: ", false},
    PlanningCreate{WSPlanningCat::researchBoards, WSKind::researchBoard, WorkspaceTabKind::researchBoard, "Error: ", false},
    PlanningCreate{WSPlanningCat::plots, WSKind::plot, WorkspaceTabKind::plot, "Error creating plot: ", false},
    PlanningCreate{WSPlanningCat::timelines, WSKind::timeline, WorkspaceTabKind::timeline, "Error creating timeline: ", true},
};

} // namespace

// Awaits a dialog and returns its answer only while the runner and its tree are still there. An
// empty result can thus mean no answer or a destroyed runner, so callers must return on it before
// they touch a member.
template<typename T>
QCoro::Task<std::optional<T>> TreeActionRunner::answerInTree(QCoro::Task<std::optional<T>> shown)
{
    QPointer self(this);
    std::optional<T> answer = co_await std::move(shown);
    if (!self || !treeShown())
        co_return std::nullopt;
    co_return answer;
}

// Runs in up to three steps: create the item, file it with a second write when the create did not,
// then open its tab. The try block spans them all, so a failure in any step is told with the
// prefix of the category.
QCoro::Task<> TreeActionRunner::createPlanningItem(WSPlanningCat category, std::optional<protocol::Uuid> folderId)
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        co_return;
    QPointer self(this);
    const PlanningCreate &row = *std::ranges::find(kPlanningCreates, category, &PlanningCreate::category);
    try {
        QCoro::Task<std::optional<CreatedItem>> creating = createdPlanningItem(category, project->id, folderId);
        const std::optional<CreatedItem> item = co_await std::move(creating);
        // After the await self is tested before the item is used, because both filing and opening
        // go through the runner.
        if (!self || !item)
            co_return;
        // A note created on a folder gets a second write, a timeline does not, and without a
        // folder neither does.
        if (folderId && !row.filedByCreate)
            co_await moveItemToFolder(row.kind, item->id, folderId);   // a second write files the new item
        // Tested once more, since the filing above may have suspended and the runner may have gone
        // during it.
        if (self)
            openTab(row.tab, item->id, item->name);
    } catch (...) {
        // A failed filing leaves the item outside the folder, and not opened.
        if (self)
            notice(QString::fromLatin1(row.errorPrefix) + protocol::noticeText(std::current_exception()));
    }
}

// Returns just the id and name, which is all that filing and opening need. Notes, mind maps and
// boards are written by their dialogs, while plots and timelines are written here from the
// dialog's answer, so their failures are thrown to createPlanningItem. An empty result ends that
// flow without a notice.
QCoro::Task<std::optional<TreeActionRunner::CreatedItem>> TreeActionRunner::createdPlanningItem(WSPlanningCat category, protocol::Uuid projectId,
                                                                                              std::optional<protocol::Uuid> folderId)
{
    // Generic over the three record types below, which share an id and a name. It captures nothing
    // and does not suspend, so it can be called after the awaits even if the runner has gone.
    const auto createdOf = [](const auto &record) -> std::optional<CreatedItem> {
        if (!record)
            return std::nullopt;
        return CreatedItem{record->id, record->name};
    };
    switch (category) {
    // These dialogs create the item and tell their own failures.
    case WSPlanningCat::notes: {
        QCoro::Task<std::optional<protocol::Note>> shown = NewNoteDialog::show(m_container, host(), projectId);
        const std::optional<protocol::Note> note = co_await std::move(shown);
        co_return createdOf(note);
    }
    case WSPlanningCat::mindMaps: {
        QCoro::Task<std::optional<protocol::MindMap>> shown = NewMindMapDialog::show(m_container, host(), projectId);
        const std::optional<protocol::MindMap> map = co_await std::move(shown);
        co_return createdOf(map);
    }
    case WSPlanningCat::researchBoards: {
        QCoro::Task<std::optional<protocol::ResearchBoard>> shown = NewResearchBoardDialog::show(m_container, host(), projectId);
        const std::optional<protocol::ResearchBoard> board = co_await std::move(shown);
        co_return createdOf(board);
    }
    case WSPlanningCat::plots: {
        QCoro::Task<std::optional<NewPlotDialogResult>> shown = answerInTree(NewPlotDialog::show(m_container, host()));
        const std::optional<NewPlotDialogResult> result = co_await std::move(shown);
        // Has to come before the create call: after an empty answer the runner, and m_container
        // with it, may no longer exist.
        if (!result)
            co_return std::nullopt;
        const protocol::NewPlotRequest request = NewPlotDialog::toRequest(projectId, *result);
        const protocol::Plot plot = co_await PlotActions::createPlot(m_container, request);
        co_return CreatedItem{plot.id, plot.name};
    }
    case WSPlanningCat::timelines: {
        QCoro::Task<std::optional<NewTimelineResult>> shown = answerInTree(NewTimelineDialog::show(m_container, host()));
        const std::optional<NewTimelineResult> result = co_await std::move(shown);
        if (!result)
            co_return std::nullopt;
        // A local reference, so that the closure below captures the container and not the runner,
        // and needs no member when it is called.
        ProviderContainer &c = m_container;
        std::function<QCoro::Task<protocol::Timeline>(protocol::Timeline)> create = [&c, projectId](protocol::Timeline timeline) {
            return TimelineActions::addTimeline(c, projectId, std::move(timeline));
        };
        QCoro::Task<protocol::Timeline> created = createWorkspaceTimeline(std::move(create), folderId, projectId, *result);
        const protocol::Timeline timeline = co_await std::move(created);
        co_return CreatedItem{timeline.id, timeline.name};
    }
    }
    // Reached only by a category value that has no case above; the caller treats it like a dialog
    // without an answer.
    co_return std::nullopt;
}

QCoro::Task<> TreeActionRunner::addPlanningFolder(WSPlanningCat category, std::optional<protocol::Uuid> parentId)
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        co_return;
    const protocol::Uuid projectId = project->id;
    // answerInTree has checked the runner and the tree by the time a name comes back, so the
    // members used below need no further test.
    QCoro::Task<std::optional<QString>> shown = answerInTree(NewPlanningFolderDialog::show(m_container, host()));
    const std::optional<QString> name = co_await std::move(shown);
    if (!name)
        co_return;
    protocol::PlanningFolder folder;
    folder.category = folderCategoryOf(category);
    folder.name = *name;
    // None makes it a top-level folder of its category, as folderIdOf decided in runPlanning.
    folder.parentId = parentId;
    folder.projectId = projectId;
    folder.createdAt = actionTime(m_container);
    ProviderContainer &c = m_container;
    // The write has to be a task without a value, so ignoringResult drops the created folder. The
    // closure holds its own copy of the record, and the text is the prefix for a failure.
    QCoro::Task<> created = attempt([&c, folder] { return ignoringResult(PlanningFolderActions::createFolder(c, folder)); },
                                    QStringLiteral("Error creating folder: "));
    co_await std::move(created);
}

// ---- renaming and deleting planning items and folders

QCoro::Task<std::optional<protocol::PlanningFolder>> TreeActionRunner::loadedFolder(WSNode node)
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project || !node.id)
        co_return std::nullopt;
    QPointer self(this);
    // Waits for the folder list instead of taking what is there, so a folder picked while the list
    // is loading is still found. That wait is a suspension, hence the guard after it.
    const protocol::RecordList<protocol::PlanningFolder> folders = co_await futureOf(m_container, planningFoldersProvider(project->id));
    if (!self || !treeShown())
        co_return std::nullopt;
    co_return entryOf(folders, *node.id);
}

QCoro::Task<> TreeActionRunner::renamePlanningFolder(WSNode node)
{
    QCoro::Task<std::optional<protocol::PlanningFolder>> loading = loadedFolder(node);
    std::optional<protocol::PlanningFolder> folder = co_await std::move(loading);
    // Covers every reason for stopping at once: no project, no id, a tree that has gone, or a
    // folder that is no longer listed.
    if (!folder)
        co_return;
    QCoro::Task<BrevadineDialog::Result> shown = RenamePlanningFolderDialog::show(m_container, host(), *folder);
    co_await std::move(shown);   // the folder lives in this frame until the dialog closes
}

// Decides only how deletePlanningFolder words its question; nothing is blocked by the answer.
// Looking at direct children is enough, because anything nested deeper sits in a subfolder, which
// already counts.
bool TreeActionRunner::planningFolderHasContents(const protocol::PlanningFolder &folder) const
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        return false;
    const protocol::Uuid id = project->id;
    // The loop runs over the copy that loaded() returns, which the range-for keeps alive until it
    // ends.
    for (const protocol::PlanningFolder &other : loaded(m_container.read(planningFoldersProvider(id))))
        if (other.parentId == folder.id)
            return true;
    // One test for five record types: it compiles for any list whose elements have a folderId. An
    // item outside every folder has none there and so does not match.
    const auto filed = [&](const auto &list) {
        return std::any_of(list.begin(), list.end(), [&](const auto &item) { return item.folderId == folder.id; });
    };
    // Only the list of the folder's own category is read, as a folder of notes is taken to hold
    // notes and no other items.
    switch (folder.category) {
    case protocol::PlanningCategory::note: return filed(loaded(m_container.read(notesProvider(id))));
    case protocol::PlanningCategory::plot: return filed(loaded(m_container.read(plotsProvider(id))));
    case protocol::PlanningCategory::timeline: return filed(loaded(m_container.read(timelinesProvider(id))));
    case protocol::PlanningCategory::researchBoard: return filed(loaded(m_container.read(researchBoardsProvider(id))));
    case protocol::PlanningCategory::mindMap: return filed(loaded(m_container.read(mindMapsProvider(id))));
    }
    return false;
}

QCoro::Task<> TreeActionRunner::deletePlanningFolder(WSNode node)
{
    QCoro::Task<std::optional<protocol::PlanningFolder>> loading = loadedFolder(node);
    const std::optional<protocol::PlanningFolder> folder = co_await std::move(loading);
    if (!folder)
        co_return;
    // A folder with one note asks about "everything inside it"; an empty one asks the shorter
    // question. The label comes from the node, as the user sees it in the tree.
    const QString message = planningFolderHasContents(*folder)
                                ? QStringLiteral("Delete %1 and everything inside it? This cannot be undone.").arg(treePlanningFlowsQuoted(node.label))
                                : QStringLiteral("Delete %1? This cannot be undone.").arg(treePlanningFlowsQuoted(node.label));
    ProviderContainer &c = m_container;
    const protocol::PlanningFolder doomed = *folder;
    // The folder goes through a parameter into the inner coroutine's frame, so the delete does not
    // depend on how long this closure lives.
    Write remove = [&c, doomed] {
        return [](ProviderContainer &c, protocol::PlanningFolder f) -> QCoro::Task<> { co_await PlanningFolderActions::deleteFolder(c, f); }(c, doomed);
    };
    QCoro::Task<> asked = confirmDelete(QStringLiteral("Delete Folder"), message, std::move(remove));
    co_await std::move(asked);
}

QCoro::Task<> TreeActionRunner::renamePlanningItem(WSNode node)
{
    const std::optional<PlanningItemIds> ids = planningItemIdsOf(currentProject(), node);
    if (!ids)
        co_return;
    QPointer self(this);
    // The dialog is made only once the record has loaded and the tree is still there; the record
    // lives in `rename` until the dialog closes.
    std::function<QCoro::Task<BrevadineDialog::Result>()> rename;
    ProviderContainer &c = m_container;
    // Each case waits for its data and, on a match, stores a closure without calling it. Storing
    // this in the closure before self is tested does no harm, since it is first dereferenced when
    // the closure runs.
    switch (node.kind) {
    case WSKind::mindMap:
        if (std::optional<protocol::MindMap> map = entryOf(co_await futureOf(c, mindMapsProvider(ids->projectId)), ids->id))
            rename = [this, map = *map]() mutable { return RenameMindMapDialog::show(m_container, host(), map); };
        break;
    case WSKind::researchBoard:
        if (std::optional<protocol::ResearchBoard> board = entryOf(co_await futureOf(c, researchBoardsProvider(ids->projectId)), ids->id))
            rename = [this, board = *board]() mutable { return RenameResearchBoardDialog::show(m_container, host(), board); };
        break;
    // Plots come from a provider of their own, keyed by the plot's id, which already yields an
    // optional; no list is searched. The dialog also gets the project id.
    case WSKind::plot:
        if (std::optional<protocol::Plot> plot = co_await futureOf(c, plotProvider(ids->id)))
            rename = [this, plot = *plot, projectId = ids->projectId] { return RenamePlotDialog::show(m_container, host(), plot, projectId); };
        break;
    case WSKind::note:
        if (std::optional<protocol::Note> note = entryOf(co_await futureOf(c, notesProvider(ids->projectId)), ids->id))
            rename = [this, note = *note]() mutable { return RenameNoteDialog::show(m_container, host(), note); };
        break;
    default: break;
    }
    // Ends the flow for a kind without a case, a record that was not found, or a runner or tree
    // that disappeared during loading. self comes first because treeShown() is a member call.
    if (!self || !rename || !treeShown())
        co_return;
    QCoro::Task<BrevadineDialog::Result> shown = rename();
    co_await std::move(shown);
}

// Every planning item is deleted only after a confirmation, mind maps and boards too: a slip of
// the Delete key must not lose a map's work.
QCoro::Task<> TreeActionRunner::deletePlanningItem(WSNode node)
{
    const std::optional<PlanningItemIds> ids = planningItemIdsOf(currentProject(), node);
    if (!ids)
        co_return;
    QPointer self(this);
    const QString label = node.label;
    const QString message = QStringLiteral("Delete %1? This cannot be undone.").arg(treePlanningFlowsQuoted(label));
    ProviderContainer &c = m_container;
    // Looked up before any loading, so a kind that cannot be deleted here costs no request. The
    // row gives the dialog title and the kind of tab to close.
    const auto row = std::ranges::find(kPlanningDeletes, node.kind, &PlanningDelete::kind);
    if (row == kPlanningDeletes.end())
        co_return;
    const QString title = QString::fromLatin1(row->title);
    const WorkspaceTabKind tab = row->tab;
    // Stays empty when the record is no longer in its list, and the flow then stops without asking
    // about something that is already gone.
    std::optional<Write> remove;
    switch (node.kind) {
    case WSKind::mindMap:
        // Mind maps, boards and notes are deleted by record, so their list must have loaded first;
        // the resulting closure carries the record.
        remove = listedDelete(c, co_await futureOf(m_container, mindMapsProvider(ids->projectId)), ids->id, &MindMapActions::deleteMindMap);
        break;
    case WSKind::researchBoard:
        remove = listedDelete(c, co_await futureOf(m_container, researchBoardsProvider(ids->projectId)), ids->id,
                              &ResearchBoardActions::deleteResearchBoard);
        break;
    case WSKind::note:
        remove = listedDelete(c, co_await futureOf(m_container, notesProvider(ids->projectId)), ids->id, &NoteActions::deleteNote);
        break;
    // Timelines and plots are deleted by id alone. No list is awaited for them, and their question
    // appears even if the item has vanished meanwhile.
    case WSKind::timeline: remove = Write([&c, projectId = ids->projectId, id = ids->id] { return TimelineActions::deleteTimeline(c, projectId, id); }); break;
    case WSKind::plot: remove = Write([&c, projectId = ids->projectId, id = ids->id] { return PlotActions::deletePlot(c, projectId, id); }); break;
    default: break;
    }
    if (!remove)
        co_return;
    // The lists above may have suspended this flow, so the runner is tested before its members are
    // used for the question.
    if (!self || !treeShown())
        co_return;
    // Closing and deleting form one write, so a declined question leaves the tab open. The id and
    // label are copied because closeTab needs them when the write runs.
    Write closeAndRemove = [this, tab, id = ids->id, label, remove = *remove] {
        closeTab(tab, id, label);   // first: its editor's pending saves go out before the delete
        return remove();
    };
    QCoro::Task<> asked = confirmDelete(title, message, std::move(closeAndRemove));
    co_await std::move(asked);
}

// ---- drops

QCoro::Task<> TreeActionRunner::moveItemToFolder(WSKind kind, protocol::Uuid itemId, std::optional<protocol::Uuid> folderId)
{
    // Used by dropOn and by createPlanningItem. A folderId of none takes the item out of its
    // folder, and an id that is not found is a quiet no-op. Failures are not caught here: they
    // travel to the caller, which tells them.
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        co_return;
    const protocol::Uuid projectId = project->id;
    ProviderContainer &c = m_container;
    // A save even when the folder stays the same.
    switch (kind) {
    case WSKind::plot:
        // Only the folder goes onto the plot: the listed one may be older than the server's.
        if (const std::optional<protocol::Plot> plot = co_await futureOf(c, plotProvider(itemId))) {
            // Two versions are handed on, the plot as loaded and a copy that differs from it in
            // folderId alone. Change nothing else on the copy, or that field would count as edited
            // too.
            protocol::Plot moved = *plot;
            moved.folderId = folderId;
            co_await PlotActions::savePlotFields(c, projectId, *plot, std::move(moved));
        }
        co_return;
    case WSKind::note: {
        protocol::RecordList<protocol::Note> notes = co_await futureOf(c, notesProvider(projectId));
        // Only the folder is written: the listed words may be older than the server's.
        if (std::optional<protocol::Note> note = entryOf(notes, itemId))
            co_await NoteActions::refileNote(c, std::move(*note), folderId);
        co_return;
    }
    case WSKind::researchBoard: {
        protocol::RecordList<protocol::ResearchBoard> boards = co_await futureOf(c, researchBoardsProvider(projectId));
        // The list is moved into refiled, which finds the record and calls the given function;
        // mind maps take the same path with their own function.
        co_await refiled(c, std::move(boards), itemId, folderId, &ResearchBoardActions::refileResearchBoard);
        co_return;
    }
    case WSKind::mindMap: {
        protocol::RecordList<protocol::MindMap> maps = co_await futureOf(c, mindMapsProvider(projectId));
        co_await refiled(c, std::move(maps), itemId, folderId, &MindMapActions::refileMindMap);
        co_return;
    }
    // Read without waiting, unlike the other kinds: the timeline has to be in the list as it is
    // held now. A timeline that is not in it is left where it is.
    case WSKind::timeline:
        // Only the folder goes onto the timeline: the listed one may be older than the server's.
        if (const std::optional<protocol::Timeline> timeline = entryOf(loaded(c.read(timelinesProvider(projectId))), itemId)) {
            protocol::Timeline moved = *timeline;
            moved.folderId = folderId;
            co_await TimelineActions::saveTimelineFields(c, projectId, *timeline, std::move(moved));
        }
        co_return;
    default: co_return;
    }
}

QCoro::Task<> TreeActionRunner::dropOn(WSNode dragged, WSNode target)
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project || !dragged.id)
        co_return;
    // Worked out once for both branches. None is a valid answer and means the top level, so it
    // must not be treated as a failed drop.
    const std::optional<protocol::Uuid> folderId = dropFolderOf(target);
    ProviderContainer &c = m_container;
    if (dragged.kind == WSKind::planningFolder) {
        // Folders take their own path, since moving one changes the folder's record and not an
        // item's folderId. movedFolder gets the whole list, the dragged id and the new parent, and
        // returns the record to save, or nothing when there is nothing to save.
        const std::optional<protocol::PlanningFolder> moved =
            movedFolder(loaded(c.read(planningFoldersProvider(project->id))), *dragged.id, folderId);
        if (!moved)
            co_return;
        Write save = [&c, folder = *moved] {
            return [](ProviderContainer &c, protocol::PlanningFolder f) -> QCoro::Task<> { co_await PlanningFolderActions::updateFolder(c, f); }(c, folder);
        };
        QCoro::Task<> saved = attempt(std::move(save));
        co_await std::move(saved);
        co_return;
    }
    // The closure calls a member through this and copies the kind, id and folder from the node.
    // Running it under attempt gives the errors that moveItemToFolder lets through a place to be
    // handled.
    Write move = [this, kind = dragged.kind, id = *dragged.id, folderId] { return moveItemToFolder(kind, id, folderId); };
    QCoro::Task<> moved = attempt(std::move(move));
    co_await std::move(moved);
}

// ---- world entries

std::optional<protocol::WorldNode> TreeActionRunner::loadedWorldNode(const WSNode &node) const
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project || !node.id)
        return std::nullopt;
    // Looks only at the nodes already held and does not wait, so it can be a plain function. World
    // flows that need a record stop when it returns none.
    return entryOf(loaded(m_container.read(worldNodesProvider(project->id))), *node.id);
}

QCoro::Task<> TreeActionRunner::promptAddWorldNode(std::optional<WSNode> parent, qint64 childCount, protocol::WorldNodeType type)
{
    QPointer self(this);
    QCoro::Task<std::optional<WorldNodeName>> shown = NewWorldNodeDialog::show(m_container, host(), type);
    const std::optional<WorldNodeName> named = co_await std::move(shown);
    if (!self || !named || !treeShown())
        co_return;
    // The type is taken from the dialog's answer and not from the parameter, which merely told the
    // dialog where to start; the answer may carry a different one.
    co_await addWorldNode(parent, childCount, named->type, named->name);
}

QCoro::Task<> TreeActionRunner::addWorldFolder(std::optional<WSNode> parent, qint64 childCount)
{
    QPointer self(this);
    QCoro::Task<std::optional<QString>> shown = NewWorldFolderDialog::show(m_container, host());
    const std::optional<QString> name = co_await std::move(shown);
    if (!self || !name || !treeShown())
        co_return;
    // A folder is an ordinary world node with the type folder, so it shares the create path, the
    // sort order and the error text with the other entries.
    co_await addWorldNode(parent, childCount, protocol::WorldNodeType::folder, *name);
}

// The common end of both add flows, called once they have checked the runner and the tree. Up to
// its own await it can therefore use members freely.
QCoro::Task<> TreeActionRunner::addWorldNode(std::optional<WSNode> parent, qint64 childCount, protocol::WorldNodeType type, QString name)
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        co_return;
    protocol::WorldNode node;
    node.name = std::move(name);
    node.type = type;
    node.projectId = project->id;
    // Without a parent, or with a parent node that has no id, the entry goes to the root.
    node.parentId = parent ? parent->id : std::nullopt;
    // Under a parent the entry goes after the existing children: with 4 of them it gets 4,
    // provided the request's childCount belongs to that parent. Without a parent it gets 0.
    node.sortOrder = parent ? childCount : 0;
    node.createdAt = actionTime(m_container);
    ProviderContainer &c = m_container;
    QCoro::Task<> created = attempt([&c, node] { return ignoringResult(WorldBuilderActions::createNode(c, node)); },
                                    QStringLiteral("Error creating node: "));
    co_await std::move(created);
}

QCoro::Task<> TreeActionRunner::renameWorldFolder(WSNode node)
{
    // The record is copied into this frame and stays there until the dialog has closed, so the
    // dialog can work from it throughout.
    const std::optional<protocol::WorldNode> folder = loadedWorldNode(node);
    if (!folder)
        co_return;
    QCoro::Task<bool> shown = RenameWorldFolderDialog::show(m_container, host(), *folder);
    co_await std::move(shown);
}

QCoro::Task<> TreeActionRunner::deleteWorldNode(WSNode node)
{
    const std::optional<protocol::WorldNode> found = loadedWorldNode(node);
    if (!found)
        co_return;
    ProviderContainer &c = m_container;
    // The write keeps its own copy of the record as it was when the question was asked, and passes
    // on the whole node, not just its id.
    const protocol::WorldNode doomed = *found;
    Write remove = [&c, doomed] {
        return [](ProviderContainer &c, protocol::WorldNode n) -> QCoro::Task<> { co_await WorldBuilderActions::deleteNode(c, n); }(c, doomed);
    };
    QCoro::Task<> asked = confirmDelete(QStringLiteral("Delete Node"), QStringLiteral("Delete %1? This cannot be undone.").arg(treePlanningFlowsQuoted(node.label)),
                                        std::move(remove));
    co_await std::move(asked);
}

} // namespace brevadine::app
