// app/events/activity_logger.h: turns each app event into an entry of the author's activity log
// on the server. Failures are dropped: the log is a record, not a queue.
#pragma once

#include "app/events/app_event.h"
#include "protocol/records.h"

#include <memory>
#include <optional>

namespace brevadine::app {

class ActivityLogger
{
public:
    explicit ActivityLogger(ProviderContainer &container) : m_container(container) {}
    // Subscribes to the container's events once, so each event makes one entry.
    void listen();
    [[nodiscard]] bool isListening() const { return m_subscription != nullptr; }

    // None without a profile in use.
    [[nodiscard]] static std::optional<protocol::ActivityLog> createActivityLog(const AppEvent &event,
                                                                               const std::optional<protocol::AuthorProfile> &profile);

private:
    ProviderContainer &m_container;
    std::shared_ptr<void> m_subscription;
};

ActivityLogger &activityLogger(ProviderContainer &container);   // the container's one logger

} // namespace brevadine::app
