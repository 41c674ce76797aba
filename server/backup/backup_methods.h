// server/backup/backup_methods.h: the "cloudStorage" endpoint (the author's storage accounts,
// their sign-in and folders) and the "backup" endpoint (the author's schedules and run-now). Every
// call acts on the session author's own accounts and schedules only; the providers are awaited
// between the call's steps.
#pragma once

namespace brevadine::server {

class BackupRunner;
class CloudConnections;
class Dispatcher;
class RecordStore;

void addCloudStorageMethods(Dispatcher &dispatcher, CloudConnections &connections, BackupRunner &runner);
void addBackupMethods(Dispatcher &dispatcher, RecordStore &records, CloudConnections &connections, BackupRunner &runner);

} // namespace brevadine::server
