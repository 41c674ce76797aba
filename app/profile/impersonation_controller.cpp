// app/profile/impersonation_controller.cpp
#include "app/profile/impersonation_controller.h"

#include "app/state/author_profile_state.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

namespace {

// Switches the author whose data the application shows by changing impersonatedProfileProvider and
// then invalidating the author profile and the initial load. start() does so only after the server
// call has returned, while stop() does it at once.
void reloadAuthor(ProviderContainer &container)
{
    container.invalidate(authorProfileProvider);
    container.invalidate(initialLoadProvider);
}

} // namespace

QCoro::Task<> ImpersonationController::start(ProviderContainer &container, protocol::AuthorProfile profile)
{
    protocol::Client *client = container.read(clientProvider);
    if (!client)
        throw StateError("Cannot view as another author: not connected to the server");
    const protocol::Uuid targetId = profile.id;
    co_await client->admin.logImpersonationStart(targetId);
    // The profile must be set before reloadAuthor(), so that whatever reloads already finds the
    // new author. An exception from the call above skips both steps.
    impersonatedProfileProvider.notifier(container).set(std::move(profile));
    reloadAuthor(container);
}

void ImpersonationController::stop(ProviderContainer &container)
{
    impersonatedProfileProvider.notifier(container).set(std::nullopt);
    reloadAuthor(container);
}

bool ImpersonationController::isImpersonating(ProviderContainer &container)
{
    return container.read(impersonatedProfileProvider).has_value();
}

} // namespace brevadine::app
