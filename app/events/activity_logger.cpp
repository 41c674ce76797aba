// app/events/activity_logger.cpp
#include "app/events/activity_logger.h"

#include "app/providers/providers.h"
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QLoggingCategory>

namespace brevadine::app {
namespace {

// Sends app events to the author's activity log without making the sender wait. listen()
// subscribes to the event bus, createActivityLog() builds an entry for the current profile, and
// store() sends it and then invalidates the log provider so that its readers load the new entry.
Q_LOGGING_CATEGORY(lcActivity, "brevadine.activity")

const Provider<std::shared_ptr<ActivityLogger>> activityLoggerProvider(QStringLiteral("activityLoggerProvider"),
    [](Ref &ref) { return std::make_shared<ActivityLogger>(ref.container()); });

// Nobody awaits this task, so exceptions are caught and logged here. The entry is taken by value,
// because the event handler returns before the call ends.
QCoro::Task<> store(ProviderContainer *container, protocol::ActivityLog entry)
{
    try {
        co_await container->read(clientProvider)->activityLog.logActivity(entry);
        container->invalidate(authorActivityLogProvider);
    } catch (const std::exception &error) {
        qCInfo(lcActivity) << "Activity not logged:" << error.what();
    }
}

} // namespace

std::optional<protocol::ActivityLog> ActivityLogger::createActivityLog(const AppEvent &event,
                                                                      const std::optional<protocol::AuthorProfile> &profile)
{
    if (!profile)
        return std::nullopt;
    protocol::ActivityLog entry;
    entry.id = protocol::Uuid::random();
    entry.authorId = profile->id;
    entry.component = event.component();
    entry.description = event.toString();
    // Only a null string means there is no second line; an empty but non-null one is stored.
    if (const QString second = event.subDescription(); !second.isNull())
        entry.subDescription = second;
    entry.timestamp = event.timestamp();
    return entry;
}

void ActivityLogger::listen()
{
    // A second subscription would log each event twice.
    if (m_subscription)
        return;
    m_subscription = appEventBus(m_container).listen([this](const std::shared_ptr<const AppEvent> &event) {
        // The profile is read for each event, so a change of profile applies from the next event
        // on.
        if (std::optional<protocol::ActivityLog> entry = createActivityLog(*event, appContext(m_container).authorProfile))
            store(&m_container, std::move(*entry));   // runs on by itself and catches inside
    });
}

ActivityLogger &activityLogger(ProviderContainer &container)
{
    return *container.read(activityLoggerProvider);
}

} // namespace brevadine::app
