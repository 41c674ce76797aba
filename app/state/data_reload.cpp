// app/state/data_reload.cpp
#include "app/state/data_reload.h"

#include "app/state/action_support.h"
#include "app/state/author_profile_state.h"
#include "app/state/community_state.h"
#include "app/state/discussion_state.h"
#include "app/state/matter_pages.h"
#include "app/state/notification_state.h"
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/state/quest_state.h"
#include "app/state/scene_annotations.h"
#include "app/state/scene_revisions.h"
#include "app/state/session_state.h"
#include "app/state/task_state.h"
#include "app/state/team_state.h"
#include "app/state/timeline_state.h"
#include "app/state/workspace_tabs.h"
#include "app/state/world_state.h"

namespace brevadine::app {
namespace {

// Marks cached server data as stale in three scopes, so that it is loaded again. The full reload
// invalidates its containers first, then bumps the reload nonce of the open tabs without unsaved
// changes, and last waits for the profile and the project list through a helper that treats a
// failed load as finished. The two smaller reloads only invalidate and return at once, without
// waiting for a load or touching a tab.
template<typename T>
QCoro::Task<> settled(ProviderContainer &container, const FutureProvider<T> &provider)
{
    try {
        // Both arguments are held by reference across this wait, so the container must outlive it.
        co_await futureOf(container, provider);
    } catch (const std::exception &) {
        // A failed load ends the wait as well; the container shows its own error.
    }
}

} // namespace

// Invalidation and tab bumps run before the first wait. Tabs have to come after the invalidation,
// or they could rebuild from the data being discarded.
QCoro::Task<> reloadAllData(ProviderContainer &container)
{
    // The author's containers, in the refresh's order.
    invalidateAll(container, authorProfileProvider, authorActivityLogProvider, initialLoadProvider, projectListProvider,
                  projectFullListProvider, pinnedProjectsProvider, projectWordCountProvider, authorDailyWordGoalProvider,
                  projectBooksProvider, bookDraftsProvider, mySharedBooksProvider, sharedWithMeProvider, teamsIOwnProvider,
                  myTeamMembershipsProvider, teamProjectsProvider, myOwnedProjectsProvider, teamSharedProjectsProvider);
    invalidateAll(container, publicAuthorsProvider, myFavoritesProvider, discussionFeedProvider, myPostsProvider,
                  myVotesProvider, pendingPostsProvider, pendingCommentsProvider, notificationsProvider, tasksProvider,
                  mindMapsProvider, timelinesProvider, researchBoardsProvider, plotsProvider, plotsForBookProvider,
                  plotProvider, worldNodesProvider, collaboratorsProvider, frontMatterPagesProvider);
    invalidateAll(container, sceneCommentsProvider, sceneRevisionsProvider, projectTagsProvider, sceneTagsProvider,
                  draftChaptersAndScenesProvider, teamMemberProfilesProvider, questBoardProvider, questLeaderboardProvider,
                  questHistoryProvider);

    // Open tabs rebuild from fresh data, unless they hold work the author has not saved.
    const std::shared_ptr<WorkspaceTabRegistry> workspace = container.read(workspaceTabRegistryProvider);
    for (const QString &tabId : workspace->openTabs()) {
        // A tab with unsaved work keeps its nonce, although the containers behind it were
        // invalidated like the rest.
        if (!workspace->hasUnsavedChanges(tabId))
            tabReloadNonceProvider.notifier(container).bump(tabId);
    }
    // The two waits run one after the other, and a failed profile load does not skip the wait for
    // the projects. Other containers may still be loading when this returns.
    co_await settled(container, authorProfileProvider);
    co_await settled(container, projectListProvider);
}

void reloadProfileAndProjects(ProviderContainer &container)
{
    // Unlike the full reload, this gives the caller nothing to await: the loads may still be
    // running, or fail, after it returns.
    container.invalidate(authorProfileProvider);
    container.invalidate(initialLoadProvider);
    container.invalidate(projectListProvider);
}

void reloadAfterReplay(ProviderContainer &container)
{
    // A narrower set than the full reload: the profile, tasks and notifications, for instance,
    // keep what they hold, and open tabs are not told to rebuild.
    container.invalidate(initialLoadProvider);
    container.invalidate(projectListProvider);
    container.invalidate(authorDailyWordGoalProvider);
    container.invalidate(projectWordCountProvider);
    container.invalidate(worldNodesProvider);
    container.invalidate(mindMapsProvider);
    container.invalidate(researchBoardsProvider);
    container.invalidate(plotsProvider);
    container.invalidate(plotProvider);
    container.invalidate(timelinesProvider);
}

} // namespace brevadine::app
