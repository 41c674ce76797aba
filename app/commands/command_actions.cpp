// app/commands/command_actions.cpp
#include "app/commands/command_actions.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/new_book_dialog.h"
#include "app/dialogs/new_draft_dialog.h"
#include "app/dialogs/new_draft_item_dialogs.h"
#include "app/dialogs/new_mind_map_dialog.h"
#include "app/dialogs/new_note_and_folder_dialogs.h"
#include "app/dialogs/new_plot_dialog.h"
#include "app/dialogs/new_project_dialog.h"
#include "app/dialogs/new_research_board_dialog.h"
#include "app/dialogs/new_task_dialog.h"
#include "app/dialogs/new_timeline_dialog.h"
#include "app/dialogs/screenplay_dialogs.h"
#include "app/dialogs/visual_book_dialogs.h"
#include "app/dialogs/world_node_dialogs.h"
#include "app/state/action_support.h"
#include "app/local/clock_provider.h"
#include "app/state/navigation_state.h"
#include "app/state/plot_actions.h"
#include "app/state/project_state.h"
#include "app/state/tab_host.h"
#include "app/state/timeline_actions.h"
#include "app/state/world_actions.h"
#include "protocol/client/notice_text.h"

#include <QCoreApplication>

namespace brevadine::app {
namespace {

using protocol::Project;
using protocol::Uuid;

// Carries out the commands that create items, switch sections and show messages, with the provider
// container as the state they share. Apart from newProject, a creation command needs a current
// project, and drafts, chapters, parts and scenes also need a parent resolved from that project
// and the active tab. A dialog then opens over the host window. For plots, timelines and world
// nodes the dialog only returns the input; the command stores it and opens a Workspace tab from
// the record the store gives back. The commands are coroutines, so the host can vanish at a
// co_await and is held as a QPointer.
QString tr(const char *text)
{
    // The context is spelled out because a free function has no class to supply one. Translations
    // are filed under this exact string, so changing it makes the lookups miss them.
    return QCoreApplication::translate("brevadine::app::CommandActions", text);
}

// The new item's tab in the Workspace.
void openInWorkspace(ProviderContainer &container, WorkspaceTabKind kind, const Uuid &id, const QString &title,
                     std::optional<protocol::WorldNodeType> worldNodeType = std::nullopt)
{
    CommandActions::goTo(container, BrevadineSection::workspace);
    // worldNodeType stays empty for plots and timelines; only newWorldNode passes one.
    const WorkspaceTab tab(kind, id.toString(), title, worldNodeType);
    container.read(tabHostProvider)->openTab(tab);
}

} // namespace

void CommandActions::message(QWidget *host, const QString &text)
{
    // A QPointer host turns into a null pointer once its window is destroyed, so a message that
    // comes after a wait is dropped instead of shown on a dead widget.
    if (host)
        SnackBar::show(host, text);
}

std::optional<Project> CommandActions::currentProject(ProviderContainer &container)
{
    // Kept in a local so that the pointer taken from it below stays good until the project has
    // been copied out.
    const AsyncValue<std::optional<Project>> project = container.read(initialLoadProvider);
    const std::optional<Project> *value = project.valueOrNull();
    // Two kinds of nothing become one here: a null pointer means there is no loaded value, an
    // empty optional means the load found no project. Callers see nullopt for both.
    return value ? *value : std::nullopt;
}

// Gives nothing in three cases: there is no tab host, no tab is active, or the host has no tab for
// the active id. Otherwise the result holds just the kind and target id, which the resolve
// functions use to pick a parent.
std::optional<ActiveTabTarget> CommandActions::activeTab(ProviderContainer &container)
{
    const std::shared_ptr<TabHost> tabs = container.read(tabHostProvider);
    const std::optional<QString> activeTabId = tabs ? tabs->activeTabId() : std::nullopt;
    if (!activeTabId)
        return std::nullopt;
    const std::optional<WorkspaceTab> tab = tabs->tab(*activeTabId);
    if (!tab)
        return std::nullopt;
    return ActiveTabTarget{tab->kind(), tab->targetId()};
}

void CommandActions::goTo(ProviderContainer &container, BrevadineSection section)
{
    // Only records the request; nothing here waits for the section to change.
    requestedSectionProvider.notifier(container).set(section);
}

void CommandActions::goToSocial(ProviderContainer &container, SocialSubSection tab)
{
    // Set before the section, so that whatever reacts to the section request already finds the
    // chosen tab.
    socialSubSectionProvider.notifier(container).set(tab);
    goTo(container, BrevadineSection::social);
}

// The dialogs below create their item themselves; what they return is not looked at.

QCoro::Task<> CommandActions::newProject(QPointer<QWidget> host, ProviderContainer &container)
{
    if (host)
        co_await NewProjectDialog::show(container, host);
}

QCoro::Task<> CommandActions::newBook(QPointer<QWidget> host, ProviderContainer &container)
{
    // Not const, unlike in the commands that pass on an id, so that the whole project can be moved
    // into the dialog.
    std::optional<Project> project = currentProject(container);
    if (!project)
        message(host, tr("Create a project first."));
    else if (host)
        co_await NewBookDialog::show(container, host, std::move(*project));
}

QCoro::Task<> CommandActions::newDraft(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    // The active tab is read only when there is a project. Without one the resolver gets two empty
    // values, so a missing project and a missing book end in the same message.
    const std::optional<Uuid> book = resolveBookId(project, project ? activeTab(container) : std::nullopt);
    if (!book)
        message(host, tr("Create a book first."));
    else if (host)
        co_await NewDraftDialog::show(container, host, *book);
}

QCoro::Task<> CommandActions::newChapter(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    // Chapters and parts both hang from a draft, so newPart resolves its parent in the same way.
    const std::optional<Uuid> draft = resolveDraftId(project, project ? activeTab(container) : std::nullopt);
    if (!draft)
        message(host, tr("Create a book with a draft first."));
    else if (host)
        co_await NewChapterDialog::show(container, host, *draft);
}

QCoro::Task<> CommandActions::newPart(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    const std::optional<Uuid> draft = resolveDraftId(project, project ? activeTab(container) : std::nullopt);
    if (!draft)
        message(host, tr("Create a book with a draft first."));
    else if (host)
        co_await NewPartDialog::show(container, host, *draft);
}

QCoro::Task<> CommandActions::newScene(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    // A scene needs a chapter, one level deeper than newChapter's draft.
    const std::optional<Uuid> chapter = resolveChapterId(project, project ? activeTab(container) : std::nullopt);
    if (!chapter)
        message(host, tr("Create a chapter first, then add scenes."));
    else if (host)
        co_await NewSceneDialog::show(container, host, *chapter);
}

QCoro::Task<> CommandActions::newPictureBook(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    if (!project)
        message(host, tr("Create a project first."));
    else if (host)
        co_await NewPictureBookDialog::show(container, host, project->id);
}

QCoro::Task<> CommandActions::newComicBook(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    if (!project)
        message(host, tr("Create a project first."));
    else if (host)
        co_await NewComicBookDialog::show(container, host, project->id);
}

QCoro::Task<> CommandActions::newScreenplay(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    if (!project)
        message(host, tr("Create a project first."));
    else if (host)
        co_await NewScreenplayDialog::show(container, host, project->id);
}

QCoro::Task<> CommandActions::newMindMap(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    // Without a project this ends silently, unlike newBook, which shows a message. Research boards
    // and notes behave the same way.
    if (project && host)
        co_await NewMindMapDialog::show(container, host, project->id);
}

QCoro::Task<> CommandActions::newResearchBoard(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    if (project && host)
        co_await NewResearchBoardDialog::show(container, host, project->id);
}

QCoro::Task<> CommandActions::newNote(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    if (project && host)
        co_await NewNoteDialog::show(container, host, project->id);
}

QCoro::Task<> CommandActions::newPlot(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    if (!project || !host)
        co_return;
    // Fixed before the wait, so the plot goes to the project that was current when the dialog
    // opened, even if another one becomes current meanwhile.
    const Uuid projectId = project->id;
    const std::optional<NewPlotDialogResult> result = co_await NewPlotDialog::show(container, host);
    // An empty result ends the command with no message and nothing stored.
    if (!result)
        co_return;
    // The block also covers opening the tab, so a failure there is reported as a creation error
    // although the plot is already stored.
    try {
        const protocol::NewPlotRequest request = NewPlotDialog::toRequest(projectId, *result);
        const protocol::Plot plot = co_await PlotActions::createPlot(container, request);
        // Id and name come from the stored plot, not from the request, so the tab points at the
        // record that exists.
        openInWorkspace(container, WorkspaceTabKind::plot, plot.id, plot.name);
    } catch (const std::exception &) {
        // std::current_exception is only set inside the handler, so the text has to be built here.
        // The host may be gone by now, which message allows for.
        message(host, tr("Error creating plot: ") + protocol::noticeText(std::current_exception()));
    }
}

QCoro::Task<> CommandActions::newTimeline(QPointer<QWidget> host, ProviderContainer &container)
{
    const std::optional<Project> project = currentProject(container);
    if (!project || !host)
        co_return;
    const Uuid projectId = project->id;
    const std::optional<NewTimelineResult> result = co_await NewTimelineDialog::show(container, host);
    if (!result)
        co_return;
    try {
        // Read after the dialog has closed, so the record carries the time of confirming and not
        // of opening.
        const protocol::Timestamp now = container.read(clockProvider)->currentTime();
        const protocol::Timeline made = newTimelineRecord(*result, projectId, std::nullopt, now);
        const protocol::Timeline timeline = co_await TimelineActions::addTimeline(container, projectId, made);
        openInWorkspace(container, WorkspaceTabKind::timeline, timeline.id, timeline.name);
    } catch (const std::exception &) {
        message(host, tr("Error creating timeline: ") + protocol::noticeText(std::current_exception()));
    }
}

QCoro::Task<> CommandActions::newTask(QPointer<QWidget> host, ProviderContainer &container)
{
    if (!host)
        co_return;
    // The project is only tested here and is not handed to the dialog.
    if (!currentProject(container)) {
        message(host, tr("Create a project first."));
        co_return;
    }
    co_await NewTaskDialog::show(container, host);
}

QCoro::Task<> CommandActions::newWorldNode(QPointer<QWidget> host, ProviderContainer &container, protocol::WorldNodeType type)
{
    const std::optional<Project> project = currentProject(container);
    if (!project || !host)
        co_return;
    const Uuid projectId = project->id;
    const std::optional<WorldNodeName> named = co_await NewWorldNodeDialog::show(container, host, type);
    if (!named)
        co_return;
    try {
        protocol::WorldNode node;
        node.name = named->name;
        // Taken from the dialog's result, not from the type parameter, which only sets what the
        // dialog starts with.
        node.type = named->type;
        node.projectId = projectId;
        node.sortOrder = 0;
        node.createdAt = actionTime(container);
        const protocol::WorldNode stored = co_await WorldBuilderActions::createNode(container, std::move(node));
        // Requested here as well because a folder opens no tab and would otherwise leave the user
        // in the old section. For other types openInWorkspace sets the same section again, which
        // changes nothing.
        goTo(container, BrevadineSection::workspace);
        if (stored.type != protocol::WorldNodeType::folder)
            openInWorkspace(container, WorkspaceTabKind::worldNode, stored.id, stored.name, stored.type);
    } catch (const std::exception &) {
        message(host, tr("Error creating node: ") + protocol::noticeText(std::current_exception()));
    }
}

} // namespace brevadine::app
