// app/state/presence.h: the author's own presence (active, idle) told to the server, and the
// latest presence of every other author the server reports. Ten minutes without a key press or
// pointer movement make the author idle; the next one makes them active again.
#pragma once

#include "app/local/stream_connection.h"
#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QHash>

#include <chrono>
#include <memory>

namespace brevadine::app {

struct PresenceState
{
    QHash<QString, protocol::AuthorPresence> presences;   // by author id text; "offline" has none
    QString ownStatus = QStringLiteral("offline");        // "offline", "active" or "idle"
};

class PresenceNotifier final : public Notifier<PresenceState>
{
public:
    static constexpr std::chrono::seconds kIdleAfter{600};

    PresenceState build() override;
    // Every key press or repeat and every pointer press or movement; cheap unless idle.
    void reportActivity();

    [[nodiscard]] const StreamConnection<protocol::PresenceMessage, protocol::AuthorPresence> &connection() const
    {
        return *m_connection;
    }

private:
    void connect();
    void opened();
    void store(const protocol::AuthorPresence &presence);
    void resetIdleTimer();
    void goIdle();
    void publishOwn(const QString &status);

    protocol::Clock *m_clock = nullptr;
    std::unique_ptr<StreamConnection<protocol::PresenceMessage, protocol::AuthorPresence>> m_connection;
    std::unique_ptr<protocol::ClockTimer> m_idleTimer;
    bool m_idle = false;
    Subscription m_profileWatch;
    common::LifetimeGuard m_alive;
};
extern const NotifierProvider<PresenceNotifier> presenceProvider;

} // namespace brevadine::app
