// app/state/author_profile_state.cpp
#include "app/state/author_profile_state.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/write_queue.h"
#include "app/state/action_support.h"
#include "app/state/app_context.h"
#include "app/state/auto_save_delay.h"
#include "app/state/book_formats.h"
#include "app/state/community_state.h"
#include "app/state/discussion_state.h"
#include "app/state/matter_pages.h"
#include "app/state/notification_state.h"
#include "app/state/planning_folders.h"
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/state/quest_state.h"
#include "app/state/scene_annotations.h"
#include "app/state/scene_revisions.h"
#include "app/state/screenplay_state.h"
#include "app/state/task_state.h"
#include "app/state/session_state.h"
#include "app/state/team_state.h"
#include "app/state/timeline_state.h"
#include "app/state/visual_books.h"
#include "app/state/world_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/custom_color_schemes.h"
#include "common/json_text.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace brevadine::app {
namespace {

// Loads the profile of the author in use and clears what was loaded for the last one. The load
// tries the impersonated profile, then the server, then the cache, and whichever answers is also
// put into the app context, where other code reads it without waiting. A profile from the server
// or the cache passes its preferences on to the appearance and auto-save notifiers as well.
// installAuthorProfileLoad has to connect the load to authorProfileProvider, and
// invalidateAllProviders forgets the result when the author changes.
Q_LOGGING_CATEGORY(lcProfile, "brevadine.profile")

using protocol::AuthorProfile;

// Read, not watched: a change of preference must not reload the profile.
void pushPreferences(ProviderContainer &container, const AuthorProfile &profile)
{
    // Without an accent colour in the profile the one in use stays. The cast keeps the low 32
    // bits, so a colour stored as -1 becomes 0xFFFFFFFF.
    if (profile.accentColor)
        accentColorProvider.notifier(container).syncFromProfile(Argb(quint32(*profile.accentColor)));
    themePaletteProvider.notifier(container).syncFromProfile(profile.themePalette);
    customColorSchemesProvider.notifier(container).load();
    autoSaveDelayProvider.notifier(container).syncFromProfile(profile.autoSaveDelaySeconds);
}

// Takes a parameter pack because the providers differ in type; they are reset in the order given.
template<typename... P>
void resetAll(ProviderContainer &container, const P &...providers)
{
    (container.reset(providers), ...);
}

// Private to this file: others read authorProfileProvider, which is overridden with this one.
const FutureProvider<std::optional<AuthorProfile>> authorProfileLoad(QStringLiteral("authorProfileLoad"), loadAuthorProfile);

} // namespace

// There is no default to fall back on: the container needs its override before the first load
// without an impersonated profile, or that load throws here.
const Provider<protocol::SessionManager *> sessionManagerProvider(
    QStringLiteral("sessionManagerProvider"),
    [](Ref &) -> protocol::SessionManager * { throw std::logic_error("sessionManagerProvider must be overridden"); });

const NotifierProvider<ImpersonatedProfileNotifier> impersonatedProfileProvider(QStringLiteral("impersonatedProfileProvider"));

QCoro::Task<std::optional<AuthorProfile>> loadAuthorProfile(Ref ref)
{
    // Watched, so that starting or ending an impersonation runs the load again. This path needs no
    // session, and it neither writes the cache nor pushes preferences, so the look and the save
    // delay in use stay as they are.
    if (std::optional<AuthorProfile> impersonated = ref.watch(impersonatedProfileProvider)) {
        appContext(ref.container()).authorProfile = impersonated;
        co_return impersonated;
    }
    protocol::SessionManager *sessions = ref.read(sessionManagerProvider);
    // Thrown before the try block, so a missing session never falls back to a cached profile.
    if (!sessions || !sessions->session())
        throw StateError("Cannot load author profile: not authenticated");
    // Copied before the wait: the session could change while the call runs, and the cache key and
    // a newly made profile must both belong to the account the call was made for.
    const protocol::Uuid authUserId = sessions->session()->authUserId;
    protocol::Client *client = ref.read(clientProvider);
    const std::shared_ptr<CacheStore> cache = ref.read(cacheStoreProvider);
    ProviderContainer &container = ref.container();
    // A load that ends after its container went (a window closed while the call ran) touches nothing.
    const common::LifetimeToken alive = ref.alive();
    const QString key = CK::profile(authUserId);

    std::exception_ptr serverFailure;
    try {
        std::optional<AuthorProfile> fetched = co_await client->author.getAuthorProfile(authUserId);
        // Tested straight after the wait, before the context, the cache or a notifier is used.
        if (alive.expired())
            co_return std::nullopt;
        // A user the server keeps no profile for still needs one to work with.
        AuthorProfile profile = fetched ? std::move(*fetched) : AuthorProfile{.authUserId = authUserId};
        appContext(container).authorProfile = profile;
        // Stored under the signed-in user's id, so the fallback below finds only a profile of the
        // same account. A profile made here for want of one on the server is cached too.
        cache->put(key, QString::fromStdString(common::writeJson(profile.toJson())));
        pushPreferences(container, profile);
        bookFormatsProvider.notifier(container).load();   // the server's profile only: a cached one is offline
        co_return profile;
    } catch (const std::exception &error) {
        qCInfo(lcProfile) << "Profile not loaded from the server:" << error.what();
        // Kept so that the fallback can run outside the handler and still pass on the first error.
        // The try block also covers the steps after the answer, so an exception from the cache
        // write or the preferences leads here as well.
        serverFailure = std::current_exception();
    }
    // The call may also have failed because the window closed, so the token is tested again before
    // the cache is read.
    if (alive.expired())
        co_return std::nullopt;
    const std::optional<QString> cached = cache->get(key);
    // With nothing cached the caller gets the server's error, which tells more than an empty cache
    // would.
    if (!cached)
        std::rethrow_exception(serverFailure);
    AuthorProfile profile = AuthorProfile::fromJson(common::parseJson(cached->toUtf8()));
    appContext(container).authorProfile = profile;
    // A start without the server thus still gets the author's colours and save delay, as they were
    // at the last successful load.
    pushPreferences(container, profile);
    co_return profile;
}

void installAuthorProfileLoad(ProviderContainer &container)
{
    // Without this call nothing reaches loadAuthorProfile through authorProfileProvider.
    container.overrideWith(authorProfileProvider, authorProfileLoad);
}

const FutureProvider<protocol::RecordList<protocol::ActivityLog>> authorActivityLogProvider(
    QStringLiteral("authorActivityLogProvider"), [](Ref ref) -> QCoro::Task<protocol::RecordList<protocol::ActivityLog>> {
        // Waits for the profile and watches it, so another author's profile brings that author's
        // log; without a profile the list is empty and no call is made.
        const std::optional<AuthorProfile> profile = co_await watchFuture(ref, authorProfileProvider);
        if (!profile)
            co_return {};
        co_return co_await ref.read(clientProvider)->activityLog.getActivitiesForAuthor(profile->id);
    });

const FutureProvider<QString> appVersionProvider(QStringLiteral("appVersionProvider"), [](Ref) -> QCoro::Task<QString> {
    co_return QCoreApplication::applicationVersion();
});

const FutureProvider<bool> isAdminProvider(QStringLiteral("isAdminProvider"), [](Ref ref) -> QCoro::Task<bool> {
    // A ping that fails for whatever reason, a lost connection included, counts as not being an
    // admin, so whoever reads this sees false and no error.
    try {
        co_return co_await ref.read(clientProvider)->admin.ping();
    } catch (const std::exception &) {
        co_return false;
    }
});

// Run when the author changes. A new provider that holds an author's data has to be added to one
// of the lists here, or its value outlives the change; reset drops the old value, while invalidate
// serves the few that are to be built anew.
void invalidateAllProviders(ProviderContainer &container)
{
    // The author's data, each forgotten rather than reloaded over: a view
    // must not show the last author's value while the next author's loads, nor keep it when
    // that load is refused. A family goes with all its members, whoever they were loaded for.
    // The write queue follows its owner, the signed-in account.
    container.reset(authorProfileProvider);
    container.invalidate(writeQueueOwnerProvider);
    container.invalidate(writeQueueProvider);
    resetAll(container, authorActivityLogProvider, initialLoadProvider, projectListProvider, projectFullListProvider,
             pinnedProjectsProvider, projectWordCountProvider, projectBooksProvider, bookDraftsProvider,
             draftChaptersAndScenesProvider, sceneContentProvider, sceneLastUpdatedProvider, linkedWorldNodesProvider,
             mindMapsProvider, allScenesProvider, publicAuthorsProvider, myFavoritesProvider, mySharedBooksProvider,
             sharedWithMeProvider, tasksProvider, researchBoardsProvider, sceneCommentsProvider, frontMatterPagesProvider);
    resetAll(container, worldNodesProvider, worldNodesByTypeProvider, characterNodesProvider, locationNodesProvider,
             searchWorldNodesProvider, plotsProvider, plotsForBookProvider, plotProvider, collaboratorsProvider,
             teamsIOwnProvider, myTeamMembershipsProvider, teamProjectsProvider, myOwnedProjectsProvider,
             teamSharedProjectsProvider, timelinesProvider, sceneTimelineEventsProvider);
    resetAll(container, discussionFeedProvider, myPostsProvider, myVotesProvider, pendingPostsProvider,
             pendingCommentsProvider, projectTagsProvider, sceneTagsProvider, comicBookDocumentsProvider,
             comicBookDocumentProvider, comicBookSpreadsProvider, comicBookAssetsProvider);
    // The rest of what an author loads, so nothing of the last one stays behind a key the next
    // one could ask for again.
    resetAll(container, notificationsProvider, authorDailyWordGoalProvider, authorWordGoalHistoryProvider,
             sceneWordCountOverridesProvider, sceneRevisionsProvider, notesProvider, planningFoldersProvider,
             plotThreadsProvider, plotThreadCellsProvider, teamTasksProvider, teamMemberProfilesProvider,
             postCommentsProvider, myBlogProvider, myBlogPostsProvider);
    resetAll(container, pictureBookDocumentsProvider, pictureBookDocumentProvider, pictureBookSpreadsProvider,
             pictureBookAssetsProvider, styleBiblesProvider, characterSheetsProvider, illustrationDraftsProvider,
             screenplayDocumentProvider, screenplaySeasonsProvider, seasonBoardProvider,
             screenplayBibleEntriesProvider);
    resetAll(container, questBoardProvider, questLeaderboardProvider, questHistoryProvider);
    container.invalidate(bookFormatsProvider);   // empty again until the next author's profile loads
}

} // namespace brevadine::app
