// app/state/presence.cpp
#include "app/state/presence.h"

#include "app/local/clock_provider.h"
#include "app/local/live_stream_endpoints.h"
#include "app/state/session_state.h"
#include "protocol/client/streaming_endpoints.h"

#include <QTimer>

namespace brevadine::app {

using protocol::AuthorPresence;
using protocol::PresenceMessage;

namespace {
// Keeps one presence stream open for the signed-in author and turns what arrives on it into
// PresenceState. build() wires the connection's callbacks and listens for a profile, whose arrival
// leads to connect(). Once the channel is open, opened() greets the server and starts the idle
// timer, and store() takes in each reported author. goIdle() and reportActivity() then flip m_idle
// between them, telling the server and the state at each change.
const QString kActive = QStringLiteral("active");
const QString kIdle = QStringLiteral("idle");
const QString kOffline = QStringLiteral("offline");
} // namespace

const NotifierProvider<PresenceNotifier> presenceProvider(QStringLiteral("presenceProvider"));

PresenceState PresenceNotifier::build()
{
    ProviderContainer &container = ref().container();
    m_clock = ref().read(clockProvider);
    m_connection = std::make_unique<StreamConnection<PresenceMessage, AuthorPresence>>(
        *m_clock, QStringLiteral("PresenceNotifier"), protocol::EndpointPresence::keepAliveItem());
    // The endpoints are read from the container at each connect, not once in build().
    m_connection->setConnect([&container](protocol::Stream<PresenceMessage> out) {
        return container.read(liveStreamEndpointsProvider).presence(std::move(out));
    });
    m_connection->setOnOpened([this] { opened(); });
    m_connection->setOnItem([this](const AuthorPresence &presence) { store(presence); });
    // The subscription is forgotten first (the stream has ended), so a new profile may connect.
    m_connection->setOnReconnectPending([this] { publishOwn(kOffline); });
    // The guard ends first, so a connect() still waiting on the zero timer finds its token expired
    // and leaves the disposed connection alone.
    ref().onDispose([this] {
        m_alive.end();
        m_connection->dispose();
        m_idleTimer.reset();
        m_idle = false;
        m_profileWatch.close();
    });
    m_profileWatch = container.listen(
        authorProfileProvider,
        [this](const auto *, const AsyncValue<std::optional<protocol::AuthorProfile>> &profile) {
            // A profile still loading or failed starts nothing, and a later profile change does
            // not open a second stream beside a live one.
            if (!profile.hasData() || m_connection->subscribed())
                return;
            // Right after the current work, not inside the profile's own publishing.
            QTimer::singleShot(0, [this, alive = m_alive.token()] {
                if (!alive.expired())
                    connect();
            });
        },
        true);
    return {};
}

void PresenceNotifier::connect()
{
    if (m_connection->subscribed() || m_connection->disposed())
        return;
    m_connection->resetAttempts();
    m_connection->open();
}

void PresenceNotifier::opened()
{
    if (!m_connection->channelOpen())
        return;
    // m_idle outlives a dropped stream, so an author who was idle before a reconnect is announced
    // as idle again, not as active.
    resetIdleTimer();
    const QString status = m_idle ? kIdle : kActive;
    PresenceMessage hello;
    hello.status = status;
    hello.platform = QStringLiteral("windows");
    m_connection->send(hello);
    publishOwn(status);
}

void PresenceNotifier::store(const AuthorPresence &presence)
{
    PresenceState next = state();
    const QString key = presence.authorId.toString();
    // An offline author is removed rather than stored, so a missing key means offline to readers.
    if (presence.status == kOffline)
        next.presences.remove(key);
    else
        next.presences.insert(key, presence);
    setState(std::move(next));
}

void PresenceNotifier::publishOwn(const QString &status)
{
    PresenceState next = state();
    next.ownStatus = status;
    setState(std::move(next));
}

void PresenceNotifier::resetIdleTimer()
{
    m_idleTimer = m_clock->startTimer(kIdleAfter, [this] { goIdle(); });
}

void PresenceNotifier::reportActivity()
{
    if (!m_connection->channelOpen())
        return;
    // The timer restarts before the m_idle check because activity must also put off the deadline
    // of an author who is already active: a key press 590 seconds in moves it to 1190. Only the
    // change from idle sends a message.
    resetIdleTimer();
    if (!m_idle)
        return;
    m_idle = false;
    PresenceMessage active;
    active.status = kActive;
    m_connection->send(active);
    publishOwn(kActive);
}

void PresenceNotifier::goIdle()
{
    if (!m_connection->channelOpen())
        return;
    m_idle = true;
    PresenceMessage idle;
    idle.status = kIdle;
    m_connection->send(idle);
    publishOwn(kIdle);
}

} // namespace brevadine::app
