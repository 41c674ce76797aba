// app/state/notification_stream.h: the two streams that publish no state of their own: the
// notifications pushed to the signed-in author, which go to the top of the notification list,
// and the release notices, each of which asks the shell's update check to look again.
#pragma once

#include "app/local/stream_connection.h"
#include "app/providers/providers.h"
#include "protocol/records.h"

#include <memory>
#include <optional>

namespace brevadine::app {

struct NoStreamState
{
};

class NotificationStreamNotifier final : public Notifier<NoStreamState>
{
public:
    NoStreamState build() override;
    [[nodiscard]] const StreamConnection<QString, protocol::AppNotification> &connection() const { return *m_connection; }

private:
    void connectFor(const protocol::Uuid &profileId);

    std::unique_ptr<StreamConnection<QString, protocol::AppNotification>> m_connection;
    std::optional<protocol::Uuid> m_key;   // the author the stream is open for
    Subscription m_profileWatch;
};
extern const NotifierProvider<NotificationStreamNotifier> notificationStreamProvider;

// What a release notice sets off: the update check (a test may put its own in place).
extern const Provider<std::function<void()>> releaseCheckProvider;

class ReleaseUpdateStreamNotifier final : public Notifier<NoStreamState>
{
public:
    NoStreamState build() override;
    [[nodiscard]] const StreamConnection<QString, protocol::ReleaseUpdate> &connection() const { return *m_connection; }

private:
    std::unique_ptr<StreamConnection<QString, protocol::ReleaseUpdate>> m_connection;
};
extern const NotifierProvider<ReleaseUpdateStreamNotifier> releaseUpdateStreamProvider;

} // namespace brevadine::app
