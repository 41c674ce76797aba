// server/backup/backup_runner.h: runs backups: the files made, written into the schedule's folder,
// the oldest backups beyond the retention count deleted, and each run recorded as a `BackupRun`
// with the schedule's last-run fields. Its own timer, on the server's clock, starts the active
// schedules that are due; a schedule never runs twice at once.
#pragma once

#include "protocol/clock.h"
#include "protocol/records.h"
#include "server/backup/backup_files.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <set>

namespace brevadine::server {

class CloudConnections;
class Database;
class RecordStore;
class ServerLog;

class BackupRunner
{
public:
    BackupRunner(Database &database, RecordStore &records, CloudConnections &connections, protocol::Clock &clock,
                 ServerLog &log, QString fontFolder, QString dataDir);
    ~BackupRunner();

    // The run as recorded; a run that cannot start (already running, gone) is a failed one.
    // `material`: what it backs up, read already (off the event loop); else read here.
    QCoro::Task<protocol::BackupRun> run(protocol::Uuid scheduleId, bool manually,
                                         std::optional<BackupMaterial> material = std::nullopt);
    // Sets the timer for the next due schedule (at most an hour ahead); after every change.
    void reschedule();

private:
    void onTimer();
    void record(const protocol::BackupRun &run, const std::optional<protocol::Timestamp> &nextRunAt);

    Database &m_database;
    RecordStore &m_records;
    CloudConnections &m_connections;
    protocol::Clock &m_clock;
    ServerLog &m_log;
    BackupFileMaker m_files;
    std::set<protocol::Uuid> m_running;
    std::unique_ptr<protocol::ClockTimer> m_timer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // runs outlive the runner
};

} // namespace brevadine::server
