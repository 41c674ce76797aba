// app/settings/backup_state.h: the author's cloud-storage accounts and backup schedules, both kept
// on the server; online only. Each write calls the server, then reloads its list, then returns
// what the server answered; a failure reaches the caller and leaves the list as it was.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QPointer>

namespace brevadine::app {

// The storage providers a backup can go to, in the order the settings card shows them.
inline constexpr protocol::CloudStorageProvider kBackupProviders[] = {
    protocol::CloudStorageProvider::googleDrive, protocol::CloudStorageProvider::dropbox, protocol::CloudStorageProvider::oneDrive};

class RedirectListener;

using CloudConnectionList = protocol::RecordList<protocol::CloudStorageConnectionStatus>;
using BackupScheduleList = protocol::RecordList<protocol::BackupSchedule>;

// The storage providers the signed-in author's server has set up, in the enumeration's order:
// the card offers only these.
extern const FutureProvider<std::vector<protocol::CloudStorageProvider>> offeredCloudProvidersProvider;

class CloudStorageConnectionsNotifier final : public Notifier<AsyncValue<CloudConnectionList>>
{
public:
    State build() override;
    // The browser sign-in (CloudBackupOAuth), then the list again; the new account's status.
    QCoro::Task<protocol::CloudStorageConnectionStatus> connect(protocol::CloudStorageProvider provider);
    // Also discards the schedules, whose schedules of this account went with it.
    QCoro::Task<> disconnect(protocol::Uuid connectionId);
    // Ends a sign-in that waits for the browser, as when its window closed.
    void cancelConnect();

private:
    QCoro::Task<> load(common::LifetimeToken alive);
    QPointer<RedirectListener> m_listening;
};
extern const NotifierProvider<CloudStorageConnectionsNotifier> cloudStorageConnectionsProvider;

class BackupSchedulesNotifier final : public Notifier<AsyncValue<BackupScheduleList>>
{
public:
    State build() override;
    QCoro::Task<protocol::BackupSchedule> create(protocol::BackupSchedule schedule);
    QCoro::Task<protocol::BackupSchedule> updateSchedule(protocol::BackupSchedule schedule);
    QCoro::Task<> remove(protocol::Uuid scheduleId);   // `delete` is a keyword
    QCoro::Task<protocol::BackupRun> runNow(protocol::Uuid scheduleId);

private:
    QCoro::Task<> load(common::LifetimeToken alive);
};
extern const NotifierProvider<BackupSchedulesNotifier> backupSchedulesProvider;

} // namespace brevadine::app
