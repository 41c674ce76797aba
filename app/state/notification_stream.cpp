// app/state/notification_stream.cpp
#include "app/state/notification_stream.h"

#include "app/local/clock_provider.h"
#include "app/local/live_stream_endpoints.h"
#include "app/state/notification_state.h"
#include "app/state/session_state.h"
#include "app/state/team_state.h"
#include "app/state/update_state.h"
#include "protocol/client/streaming_endpoints.h"

namespace brevadine::app {

using protocol::AppNotification;
using protocol::ReleaseUpdate;

// Holds two live connections and passes what they receive to other providers. The notification
// stream belongs to one author: a watch on the profile opens it when a new author appears, its
// items go to the notification list, and once it is live that list is read again. The release
// stream needs no author and opens as soon as it is built. In both, the callbacks are set before
// anything can open the connection.
const NotifierProvider<NotificationStreamNotifier> notificationStreamProvider(QStringLiteral("notificationStreamProvider"));

NoStreamState NotificationStreamNotifier::build()
{
    ProviderContainer &container = ref().container();
    m_connection = std::make_unique<StreamConnection<QString, AppNotification>>(
        *ref().read(clockProvider), QStringLiteral("NotificationStreamNotifier"),
        protocol::EndpointNotificationUpdates::keepAliveItem());
    // Reads m_key without a check. That holds because connectFor sets it before opening, and the
    // refusal set below turns down a reconnect while it is empty.
    m_connection->setConnect([this, &container](protocol::Stream<QString> out) {
        return container.read(liveStreamEndpointsProvider).notificationUpdates(std::move(out), *m_key);
    });
    m_connection->setOnItem([&container](const AppNotification &notification) {
        notificationsProvider.notifier(container).addPushed(notification);
        // An invitation, or someone's answer to one: the lists of teams and shared books changed.
        if (notification.component == protocol::EventComponent::collaboration)
            reloadCollaborationLists(container);
        // The account as the server now holds it: a role given or taken meanwhile reloads the
        // profile, which the menus and commands follow.
        const std::optional<protocol::AuthorProfile> current = currentProfile(container.read(authorProfileProvider));
        // Compares the role so that not every notification reloads the profile: if the pushed
        // author is a moderator and the current one is not, it reloads once, and after that the
        // two agree.
        if (notification.author && current && notification.author->id == current->id
            && notification.author->isModerator != current->isModerator)
            container.invalidate(authorProfileProvider);
    });
    // Together with addPushed this closes the gap before the stream was live. A notification that
    // comes both ways is listed once, by its id.
    m_connection->setOnLive([&container] { notificationsProvider.notifier(container).catchUp(); });
    m_connection->setRefuseReconnect([this] { return !m_key; });
    // The callbacks and the watch hold `this`, so both are shut down when the provider is
    // disposed.
    ref().onDispose([this] {
        m_connection->dispose();
        m_profileWatch.close();
    });
    m_profileWatch = container.listen(
        authorProfileProvider,
        [this](const auto *, const AsyncValue<std::optional<protocol::AuthorProfile>> &profile) {
            // An empty m_key differs from every id, so the first author opens the stream. A
            // profile reloaded for the same author, as after a role change, leaves the open stream
            // alone.
            if (const std::optional<protocol::AuthorProfile> current = currentProfile(profile); current && current->id != m_key)
                connectFor(current->id);
        },
        true);
    return {};
}

void NotificationStreamNotifier::connectFor(const protocol::Uuid &profileId)
{
    // Set before open, since the connect callback sends this id.
    m_key = profileId;
    m_connection->resetAttempts();
    m_connection->open();
}

const Provider<std::function<void()>> releaseCheckProvider(QStringLiteral("releaseCheckProvider"), [](Ref &ref) {
    // The function handed out outlives this builder's run, so it keeps the container and looks the
    // update notifier up at each call.
    ProviderContainer *container = &ref.container();
    return std::function<void()>([container] { updateProvider.notifier(*container).checkForUpdate(); });
});

const NotifierProvider<ReleaseUpdateStreamNotifier> releaseUpdateStreamProvider(QStringLiteral("releaseUpdateStreamProvider"));

NoStreamState ReleaseUpdateStreamNotifier::build()
{
    ProviderContainer &container = ref().container();
    m_connection = std::make_unique<StreamConnection<QString, ReleaseUpdate>>(
        *ref().read(clockProvider), QStringLiteral("ReleaseUpdateStreamNotifier"),
        protocol::EndpointReleaseUpdates::keepAliveItem());
    m_connection->setConnect([&container](protocol::Stream<QString> out) {
        return container.read(liveStreamEndpointsProvider).releaseUpdates(std::move(out));
    });
    // Whatever version the notice names, the check asks the server for the latest one.
    m_connection->setOnItem([&container](const ReleaseUpdate &) { container.read(releaseCheckProvider)(); });
    ref().onDispose([this] { m_connection->dispose(); });
    m_connection->open();
    return {};
}

} // namespace brevadine::app
