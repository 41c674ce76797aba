// app/settings/backup_state.cpp
#include "app/settings/backup_state.h"

#include "app/settings/cloud_backup_oauth.h"
#include "app/settings/redirect_listener.h"
#include "app/state/author_profile_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Looks the client up afresh on each call, and no method here keeps the reference in a variable
// across a wait. The pointer is dereferenced unchecked, so clientProvider must hold a client by
// then.
Client &client(ProviderContainer &container) { return *container.read(clientProvider); }

} // namespace

const NotifierProvider<CloudStorageConnectionsNotifier> cloudStorageConnectionsProvider(QStringLiteral("cloudStorageConnectionsProvider"));
const NotifierProvider<BackupSchedulesNotifier> backupSchedulesProvider(QStringLiteral("backupSchedulesProvider"));

// Asks about the providers one after another, so the result keeps the order of kBackupProviders.
// Without a profile the list is empty and no question is sent. An exception from isOffered ends
// the whole future, not just that provider's turn.
const FutureProvider<std::vector<CloudStorageProvider>> offeredCloudProvidersProvider(
    QStringLiteral("offeredCloudProvidersProvider"), [](Ref ref) -> QCoro::Task<std::vector<CloudStorageProvider>> {
        const std::optional<AuthorProfile> profile = co_await watchFuture(ref, authorProfileProvider);
        std::vector<CloudStorageProvider> offered;
        if (!profile)
            co_return offered;
        const common::LifetimeToken alive = ref.alive();
        for (const CloudStorageProvider provider : kBackupProviders) {
            // Read again after each answer: the value (and its client) may have gone meanwhile.
            if (alive.expired())
                co_return offered;
            // If the value goes while the first answer is awaited, the next turn returns a list of
            // at most one provider.
            if (co_await CloudBackupOAuth::isOffered(*ref.read(clientProvider), provider))
                offered.push_back(provider);
        }
        co_return offered;
    });

CloudStorageConnectionsNotifier::State CloudStorageConnectionsNotifier::build()
{
    // Watching the profile makes this build run again when it changes. Without a current profile
    // the state is an empty list, as data rather than an error, and no request is made.
    if (!currentProfile(ref().watch(authorProfileProvider)))
        return State::data({});
    // The task is not awaited: build returns a default State, and load replaces it through
    // setState once the answer is in.
    load(ref().alive());
    return {};
}

QCoro::Task<> CloudStorageConnectionsNotifier::load(common::LifetimeToken alive)
{
    State outcome;
    try {
        outcome = State::data(co_await client(ref().container()).cloudStorage.listConnections());
    } catch (...) {
        // Nobody awaits load, so a failure must become the error state here or it would go unseen.
        outcome = State::error(std::current_exception());
    }
    // The token comes from the build that started this load. Once it has expired the notifier may
    // be gone, so no member may be touched before this check.
    if (!alive.expired())
        setState(std::move(outcome));
}

QCoro::Task<CloudStorageConnectionStatus> CloudStorageConnectionsNotifier::connect(CloudStorageProvider provider)
{
    ProviderContainer &container = ref().container();   // before the wait: this notifier may go meanwhile
    const common::LifetimeToken alive = ref().alive();
    // The callback captures this and may run late, hence the token check before it writes the
    // member that cancelConnect reads.
    const std::function<void(RedirectListener *)> listening = [this, alive](RedirectListener *listener) {
        if (!alive.expired())
            m_listening = listener;
    };
    const CloudStorageConnectionStatus status = co_await CloudBackupOAuth::connect(container, provider, listening);
    // Reached only if connect did not throw. It goes through the local container because this may
    // no longer be valid.
    container.invalidate(cloudStorageConnectionsProvider);
    co_return status;
}

void CloudStorageConnectionsNotifier::cancelConnect()
{
    if (m_listening)
        m_listening->close();
}

QCoro::Task<> CloudStorageConnectionsNotifier::disconnect(Uuid connectionId)
{
    ProviderContainer &container = ref().container();
    co_await client(container).cloudStorage.disconnect(connectionId);
    container.invalidate(cloudStorageConnectionsProvider);
    // Schedules are read again as well, since removing an account can affect those that use it.
    container.invalidate(backupSchedulesProvider);
}

BackupSchedulesNotifier::State BackupSchedulesNotifier::build()
{
    if (!currentProfile(ref().watch(authorProfileProvider)))
        return State::data({});
    load(ref().alive());
    return {};
}

QCoro::Task<> BackupSchedulesNotifier::load(common::LifetimeToken alive)
{
    State outcome;
    try {
        outcome = State::data(co_await client(ref().container()).backup.listSchedules());
    } catch (...) {
        outcome = State::error(std::current_exception());
    }
    // As with the connections, an answer to an outdated build is dropped.
    if (!alive.expired())
        setState(std::move(outcome));
}

QCoro::Task<BackupSchedule> BackupSchedulesNotifier::create(BackupSchedule schedule)
{
    ProviderContainer &container = ref().container();
    // The caller gets the record the server returned, not the argument it passed in. If the call
    // throws, the list is not invalidated and the exception reaches the awaiting caller.
    const BackupSchedule stored = co_await client(container).backup.createSchedule(schedule);
    container.invalidate(backupSchedulesProvider);
    co_return stored;
}

QCoro::Task<BackupSchedule> BackupSchedulesNotifier::updateSchedule(BackupSchedule schedule)
{
    ProviderContainer &container = ref().container();
    const BackupSchedule stored = co_await client(container).backup.updateSchedule(schedule);
    container.invalidate(backupSchedulesProvider);
    co_return stored;
}

QCoro::Task<> BackupSchedulesNotifier::remove(Uuid scheduleId)
{
    ProviderContainer &container = ref().container();
    co_await client(container).backup.deleteSchedule(scheduleId);
    container.invalidate(backupSchedulesProvider);
}

QCoro::Task<BackupRun> BackupSchedulesNotifier::runNow(Uuid scheduleId)
{
    ProviderContainer &container = ref().container();
    const BackupRun run = co_await client(container).backup.runNow(scheduleId);
    // Invalidating makes the schedules load again, so they reflect the run just requested.
    container.invalidate(backupSchedulesProvider);
    container.invalidate(authorActivityLogProvider);   // the server logged the run
    co_return run;
}

} // namespace brevadine::app
