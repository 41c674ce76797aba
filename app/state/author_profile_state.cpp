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
#include "app/state/planning_items.h"
#include "app/state/plot_state.h"
#include "app/state/project_state.h"
#include "app/state/quest_state.h"
#include "app/state/session_state.h"
#include "app/state/team_state.h"
#include "app/state/timeline_state.h"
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

Q_LOGGING_CATEGORY(lcProfile, "brevadine.profile")

using protocol::AuthorProfile;

// Read, not watched: a change of preference must not reload the profile.
void pushPreferences(ProviderContainer &container, const AuthorProfile &profile)
{
    if (profile.accentColor)
        accentColorProvider.notifier(container).syncFromProfile(Argb(quint32(*profile.accentColor)));
    themePaletteProvider.notifier(container).syncFromProfile(profile.themePalette);
    customColorSchemesProvider.notifier(container).load();
    autoSaveDelayProvider.notifier(container).syncFromProfile(profile.autoSaveDelaySeconds);
}

const FutureProvider<std::optional<AuthorProfile>> authorProfileLoad(QStringLiteral("authorProfileLoad"), loadAuthorProfile);

} // namespace

const Provider<protocol::SessionManager *> sessionManagerProvider(
    QStringLiteral("sessionManagerProvider"),
    [](Ref &) -> protocol::SessionManager * { throw std::logic_error("sessionManagerProvider must be overridden"); });

const NotifierProvider<ImpersonatedProfileNotifier> impersonatedProfileProvider(QStringLiteral("impersonatedProfileProvider"));

QCoro::Task<std::optional<AuthorProfile>> loadAuthorProfile(Ref ref)
{
    if (std::optional<AuthorProfile> impersonated = ref.watch(impersonatedProfileProvider)) {
        appContext(ref.container()).authorProfile = impersonated;
        co_return impersonated;
    }
    protocol::SessionManager *sessions = ref.read(sessionManagerProvider);
    if (!sessions || !sessions->session())
        throw StateError("Cannot load author profile: not authenticated");
    const protocol::Uuid authUserId = sessions->session()->authUserId;
    protocol::Client *client = ref.read(clientProvider);
    const std::shared_ptr<CacheStore> cache = ref.read(cacheStoreProvider);
    ProviderContainer &container = ref.container();   // the process's: it outlives every load
    const QString key = CK::profile(authUserId);

    std::exception_ptr serverFailure;
    try {
        std::optional<AuthorProfile> fetched = co_await client->author.getAuthorProfile(authUserId);
        // A user the server keeps no profile for still needs one to work with.
        AuthorProfile profile = fetched ? std::move(*fetched) : AuthorProfile{.authUserId = authUserId};
        appContext(container).authorProfile = profile;
        cache->put(key, QString::fromStdString(common::writeJson(profile.toJson())));
        pushPreferences(container, profile);
        bookFormatsProvider.notifier(container).load();   // the server's profile only: a cached one is offline
        co_return profile;
    } catch (const std::exception &error) {
        qCInfo(lcProfile) << "Profile not loaded from the server:" << error.what();
        serverFailure = std::current_exception();
    }
    const std::optional<QString> cached = cache->get(key);
    if (!cached)
        std::rethrow_exception(serverFailure);
    AuthorProfile profile = AuthorProfile::fromJson(common::parseJson(cached->toUtf8()));
    appContext(container).authorProfile = profile;
    pushPreferences(container, profile);
    co_return profile;
}

void installAuthorProfileLoad(ProviderContainer &container)
{
    container.overrideWith(authorProfileProvider, authorProfileLoad);
}

const FutureProvider<protocol::RecordList<protocol::ActivityLog>> authorActivityLogProvider(
    QStringLiteral("authorActivityLogProvider"), [](Ref ref) -> QCoro::Task<protocol::RecordList<protocol::ActivityLog>> {
        const std::optional<AuthorProfile> profile = co_await watchFuture(ref, authorProfileProvider);
        if (!profile)
            co_return {};
        co_return co_await ref.read(clientProvider)->activityLog.getActivitiesForAuthor(profile->id);
    });

const FutureProvider<QString> appVersionProvider(QStringLiteral("appVersionProvider"), [](Ref) -> QCoro::Task<QString> {
    co_return QCoreApplication::applicationVersion();
});

const FutureProvider<bool> isAdminProvider(QStringLiteral("isAdminProvider"), [](Ref ref) -> QCoro::Task<bool> {
    try {
        co_return co_await ref.read(clientProvider)->admin.ping();
    } catch (const std::exception &) {
        co_return false;
    }
});

void invalidateAllProviders(ProviderContainer &container)
{
    // The author data that exists so far, in the reset's order; the write queue follows its
    // owner, the signed-in account.
    container.invalidate(authorProfileProvider);
    container.invalidate(writeQueueOwnerProvider);
    container.invalidate(writeQueueProvider);
    container.invalidate(authorActivityLogProvider);
    container.invalidate(initialLoadProvider);
    container.invalidate(projectListProvider);
    container.invalidate(projectFullListProvider);
    container.invalidate(pinnedProjectsProvider);
    container.invalidate(projectWordCountProvider);
    container.invalidate(projectBooksProvider);
    container.invalidate(bookDraftsProvider);
    container.invalidate(draftChaptersAndScenesProvider);
    container.invalidate(sceneContentProvider);
    container.invalidate(sceneLastUpdatedProvider);
    container.invalidate(linkedWorldNodesProvider);
    container.invalidate(mindMapsProvider);
    container.invalidate(allScenesProvider);
    container.invalidate(researchBoardsProvider);
    container.invalidate(worldNodesProvider);
    container.invalidate(worldNodesByTypeProvider);
    container.invalidate(characterNodesProvider);
    container.invalidate(locationNodesProvider);
    container.invalidate(searchWorldNodesProvider);
    container.invalidate(plotsProvider);
    container.invalidate(plotsForBookProvider);
    container.invalidate(plotProvider);
    container.invalidate(timelinesProvider);
    container.invalidate(sceneTimelineEventsProvider);
    invalidateAll(container, teamsIOwnProvider, myTeamMembershipsProvider, teamProjectsProvider, teamSharedProjectsProvider,
                  myOwnedProjectsProvider, sharedWithMeProvider, mySharedBooksProvider, collaboratorsProvider);
    invalidateAll(container, discussionFeedProvider, myVotesProvider, myPostsProvider, pendingPostsProvider,
                  pendingCommentsProvider, publicAuthorsProvider, myFavoritesProvider, myBlogProvider);
    invalidateAll(container, questBoardProvider, questLeaderboardProvider, questHistoryProvider);
    container.invalidate(bookFormatsProvider);   // empty again until the next author's profile loads
}

} // namespace brevadine::app
