// app/state/author_actions.cpp
#include "app/state/author_actions.h"

#include "app/events/state_events.h"
#include "app/state/action_support.h"
#include "app/state/auto_save_delay.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

// Sends the author's settings to the server and then invalidates the providers whose values the
// call changed. Every action but logActivity first takes a copy of the current profile and ends
// without a call when there is none. The invalidation stands after the co_await, so a failed call
// throws past it; setActiveProject alone also invalidates on failure. setAutoSaveDelay leaves the
// work to its notifier.
QCoro::Task<> AuthorActions::setActiveProject(ProviderContainer &container, Project project)
{
    const std::optional<AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        co_return;
    co_await invalidatingOnFailure(refreshing(container, authorProfileProvider, initialLoadProvider), "Error setting current project: ",
                                   serverClient(container).projects.setAuthorCurrentProject(*profile, project.id));
    // Reached only when the server accepted the change. The event carries the profile as read
    // before the call and goes out before the providers are invalidated.
    AppEvent::fire<CurrentProjectChangedEvent>(container, *profile, project);
    invalidateAll(container, authorProfileProvider, initialLoadProvider);
}

QCoro::Task<> AuthorActions::setSetupStep(ProviderContainer &container, qint64 step)
{
    const std::optional<AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        co_return;
    // A failure goes to the caller as it is, with no line on the debug output.
    co_await serverClient(container).author.setSetupStep(profile->id, step);
    container.invalidate(authorProfileProvider);
}

QCoro::Task<> AuthorActions::updateDailyWordGoal(ProviderContainer &container, qint64 goal)
{
    const std::optional<AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        co_return;
    co_await reportingFailure("Error updating daily word goal: ", serverClient(container).author.updateDailyWordGoal(profile->id, goal));
    // The goal has a provider of its own, so the profile need not load again.
    container.invalidate(authorDailyWordGoalProvider);
}

QCoro::Task<> AuthorActions::setAiEnabled(ProviderContainer &container, bool enabled)
{
    const std::optional<AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        co_return;
    co_await serverClient(container).author.setAiEnabled(profile->id, enabled);
    container.invalidate(authorProfileProvider);
}

QCoro::Task<> AuthorActions::setAutoSaveDelay(ProviderContainer &container, qint64 seconds)
{
    const std::optional<AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        co_return;
    co_await autoSaveDelayProvider.notifier(container).setDelay(seconds);   // sends it to the profile too
}

QCoro::Task<> AuthorActions::updateProfile(ProviderContainer &container, QString penName, std::optional<QString> avatarUrl,
                                           std::optional<QString> bio, std::optional<QString> websiteUrl, bool isPublic)
{
    const std::optional<AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        co_return;
    // All five values go out with each call, changed or not. They are parameters taken by value,
    // so they live in the coroutine for as long as the call runs.
    co_await serverClient(container).author.updateProfile(profile->id, penName, avatarUrl, bio, websiteUrl, isPublic);
    container.invalidate(authorProfileProvider);
}

QCoro::Task<> AuthorActions::logActivity(Client &client, ActivityLog log)
{
    // Takes the client itself instead of the container, so no profile is looked up and nothing is
    // invalidated.
    co_await client.activityLog.logActivity(log);
}

} // namespace brevadine::app
