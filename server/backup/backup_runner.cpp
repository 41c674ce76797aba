// server/backup/backup_runner.cpp
#include "server/backup/backup_runner.h"

#include "server/account/activity_log.h"
#include "server/backup/backup_schedules.h"
#include "server/backup/cloud_connections.h"
#include "server/server_log.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;

namespace {

// A schedule due in three hours gets a timer of one hour; onTimer then finds nothing due and sets
// the next one, measured on the clock as it stands by then.
constexpr std::chrono::milliseconds kLongestWait = std::chrono::hours(1);   // the wall clock may jump meanwhile

// The stamps of the schedule's backups in the folder, newest first, and the files of each.
std::map<QString, std::vector<StoredFile>, std::greater<>> backupsIn(const std::vector<StoredFile> &files, const QString &tag)
{
    // The descending order is what the retention loop in run() relies on: it counts from the front
    // and deletes the rest.
    std::map<QString, std::vector<StoredFile>, std::greater<>> backups;
    // A file without this schedule's stamp is left out here, so retention does not delete the
    // author's other files or another schedule's backups in the same folder.
    for (const StoredFile &file : files)
        if (const QString stamp = stampOfBackupFile(file.name, tag); !stamp.isEmpty())
            backups[stamp].push_back(file);
    return backups;
}

// The entry the author's activity log shows for a finished run: the log's "Backup" filter finds
// runs only this way, since no act of the application's stands for them.
ActivityLog activityOf(const BackupRun &run, const BackupSchedule &schedule, const std::optional<CloudStorageConnection> &connection)
{
    // The connection may have been removed since the run began, hence the general wording.
    const QString where = connection ? cloudProviderName(connection->provider) : QStringLiteral("cloud storage");
    const QString what = (schedule.projectId ? QStringLiteral("One project") : QStringLiteral("All projects")) + QStringLiteral(" → ")
                         + schedule.destinationFolderPath.value_or(QStringLiteral("chosen folder"));
    const int files = run.fileCount.value_or(0);
    ActivityLog entry{.component = EventComponent::backup, .timestamp = run.finishedAt, .authorId = run.authorId};
    if (run.status == BackupRunStatus::success) {
        const QString noun = files == 1 ? QStringLiteral("file") : QStringLiteral("files");
        entry.description = QStringLiteral("Backed up %1 %2 to %3").arg(QString::number(files), noun, where);
        entry.subDescription = what;
    } else {
        entry.description = QStringLiteral("Backup to %1 failed").arg(where);
        // The reason of the failure takes the place of the project and folder line, which is shown
        // only when no reason is known.
        entry.subDescription = run.errorMessage.value_or(what);
    }
    return entry;
}

} // namespace

BackupRunner::BackupRunner(Database &database, RecordStore &records, CloudConnections &connections, Clock &clock, ServerLog &log,
                           QString fontFolder, QString dataDir)
    : m_database(database), m_records(records), m_connections(connections), m_clock(clock), m_log(log),
      m_files(std::move(fontFolder), std::move(dataDir))
{
}

BackupRunner::~BackupRunner()
{
    // The timer's callback holds `this`. Runs still waiting are not stopped here; they see m_alive
    // expire and end at their next check.
    m_timer.reset();
}

QCoro::Task<BackupRun> BackupRunner::run(Uuid scheduleId, bool manually, std::optional<BackupMaterial> material)
{
    // A copy in the coroutine's own frame, so it can be asked after the runner is gone. After each
    // co_await below it must be checked before any member is touched.
    const std::weak_ptr<bool> alive = m_alive;
    const Timestamp startedAt = m_clock.currentTime();
    const std::optional<BackupSchedule> schedule = m_records.find<BackupSchedule>(scheduleId);
    BackupRun run{.scheduleId = scheduleId, .authorId = schedule ? schedule->authorId : Uuid(), .startedAt = startedAt,
                  .status = BackupRunStatus::running, .triggeredManually = manually, .createdAt = startedAt};
    // Such a run is returned but not recorded: the last-run fields belong to the run under way, or
    // to a schedule that is gone. m_running stays as it is, since the entry is the other run's.
    if (!schedule || m_running.contains(scheduleId)) {
        run.status = BackupRunStatus::failed;
        run.finishedAt = startedAt;
        run.errorMessage = schedule ? QStringLiteral("A backup of this schedule is already running.")
                                    : QStringLiteral("The schedule no longer exists.");
        co_return run;
    }
    // Entered before the first co_await, so a second call for the same schedule meets the check
    // above however early it comes.
    m_running.insert(scheduleId);
    // No next time is given, so nextRunAt keeps its value until the run ends. A timed run cut off
    // by the server's end thus leaves its schedule due.
    record(run, std::nullopt);
    if (!material)
        material = readBackupMaterial(m_records, *schedule);
    const BackupFiles files = co_await m_files.make(std::move(*material), *schedule, startedAt);
    if (alive.expired())
        co_return run;

    // Every failure is gathered here instead of ending the run at once. One entry is enough to
    // make the run a failed one and to spare the older backups.
    QStringList problems;
    for (const BackupFileFailure &failure : files.failed)
        problems << failure.name + QStringLiteral(" could not be made: ") + failure.reason;
    int uploaded = 0;
    qint64 bytes = 0;
    try {
        // Looked up after the files are made, which may take long enough for the author to remove
        // the account.
        const std::optional<CloudStorageConnection> connection = m_records.find<CloudStorageConnection>(schedule->connectionId);
        if (!connection)
            throw CloudFailure(QStringLiteral("The storage account is no longer connected"));
        CloudStore &store = m_connections.storeFor(connection->provider);
        // Fetched once for the whole run, and used for the uploads, the listing and the deletions.
        const QString token = co_await m_connections.accessToken(schedule->connectionId);
        if (alive.expired())
            co_return run;
        const QString folder = schedule->destinationFolderId;
        for (const BackupFile &file : files.made) {
            // Each file has its own try, so one refused upload does not keep the others from being
            // written.
            try {
                (void)co_await store.upload(token, folder, file.name, file.bytes);
                ++uploaded;
                bytes += file.bytes.size();
            } catch (const CloudFailure &failure) {
                problems << file.name + QStringLiteral(" could not be written: ") + failure.text();
            }
            // Placed after the catch because the wait can end in a failure as well, and the runner
            // may be gone in both cases.
            if (alive.expired())
                co_return run;
        }
        // Older backups go only once this one is whole: a failed run never costs a good backup.
        if (problems.isEmpty() && uploaded > 0) {
            // Listed after the uploads, so that this run's backup can be counted among those kept.
            const std::vector<StoredFile> present = co_await store.listFiles(token, folder);
            if (alive.expired())
                co_return run;
            int kept = 0;
            // With a retention count of 2 and backups C, B and A, newest first, kept reaches 1 for
            // C and 2 for B, which stay; at A it is 3 and all files of A are removed. What is
            // counted is backups, not files.
            for (const auto &[stamp, backup] : backupsIn(present, backupTag(*schedule))) {
                if (++kept <= schedule->retentionCount)
                    continue;
                for (const StoredFile &old : backup) {
                    co_await store.remove(token, old.id);
                    if (alive.expired())
                        co_return run;
                }
            }
        }
    } catch (const CloudFailure &failure) {
        // A failure to get the token, to list or to delete lands here too, so a run whose files
        // were all written can still be recorded as failed.
        problems << failure.text();
    } catch (const std::exception &failure) {
        problems << QString::fromUtf8(failure.what());
    }
    if (alive.expired())
        co_return run;

    const Timestamp finishedAt = m_clock.currentTime();
    run.finishedAt = finishedAt;
    run.fileCount = uploaded;
    run.totalBytes = bytes;
    // A run that had nothing to make has no problems and counts as a success with 0 files; its
    // retention step was skipped because nothing was uploaded.
    run.status = problems.isEmpty() ? BackupRunStatus::success : BackupRunStatus::failed;
    if (!problems.isEmpty()) {
        // Files that could not be made count in the total. With 5 made, 1 not made and 1 upload
        // refused, the message begins "4 of 6 files backed up. ".
        const qsizetype total = qsizetype(files.made.size() + files.failed.size());
        const QString counted = total > 0 ? QStringLiteral("%1 of %2 files backed up. ").arg(uploaded).arg(total) : QString();
        // Many failed files can make a long text, so the stored message is cut at 2000 characters.
        run.errorMessage = (counted + problems.join(QStringLiteral("; "))).left(2000);
    }
    // The schedule must leave m_running, and its new nextRunAt must be stored, before reschedule()
    // below, which passes over running schedules and reads the times from the records.
    m_running.erase(scheduleId);
    record(run, nextRunAfter(*schedule, finishedAt));
    m_log.info(QStringLiteral("Backup of schedule %1: %2, %3 files").arg(scheduleId.toString(),
                                                                          run.status == BackupRunStatus::success ? QStringLiteral("done")
                                                                                                                  : QStringLiteral("failed"))
                   .arg(uploaded));
    reschedule();
    co_return run;
}

void BackupRunner::record(const BackupRun &run, const std::optional<Timestamp> &nextRunAt)
{
    // A run that cannot be written down is logged and goes on: the backup itself matters more than
    // its entry.
    try {
        // The run, the schedule's last-run fields and the activity entry are stored together or
        // not at all. run() comes here twice with the same run, first as running and then as
        // finished, so the second put replaces the first.
        m_database.transaction([&] {
            // Read afresh, not taken from the run's start, so that a change the author made
            // meanwhile, say to the retention count, is not written back to its old value.
            std::optional<BackupSchedule> schedule = m_records.find<BackupSchedule>(run.scheduleId);
            if (!schedule)
                return;   // deleted while it ran: its history went with it
            m_records.put(run, RecordPlace{.ownerId = run.authorId, .parentId = run.scheduleId});
            schedule->lastRunAt = run.startedAt;
            schedule->lastRunStatus = run.status;
            schedule->lastRunError = run.errorMessage;
            if (nextRunAt)
                schedule->nextRunAt = *nextRunAt;
            m_records.put(*schedule, RecordPlace{.ownerId = schedule->authorId});
            // The first call, made while the run has no result yet, adds no entry to the activity
            // log.
            if (run.status != BackupRunStatus::running)
                appendActivity(m_records, activityOf(run, *schedule, m_records.find<CloudStorageConnection>(schedule->connectionId)));
        });
    } catch (const std::exception &error) {
        m_log.warning(QStringLiteral("A backup run could not be recorded: %1").arg(QString::fromUtf8(error.what())));
    }
}

void BackupRunner::reschedule()
{
    // A running schedule is left out because its nextRunAt is still the old one and would set off
    // the timer at once; run() calls this again when it ends.
    std::optional<Timestamp> earliest;
    for (const BackupSchedule &schedule : m_records.ofClass<BackupSchedule>())
        if (schedule.isActive && !m_running.contains(schedule.id) && (!earliest || schedule.nextRunAt < *earliest))
            earliest = schedule.nextRunAt;
    // With no active schedule waiting, the timer is dropped until the next change calls this
    // again.
    if (!earliest) {
        m_timer.reset();
        return;
    }
    // Negative for a schedule whose time passed, for instance while the server was down; the clamp
    // turns that into 0 and it starts at once.
    const qint64 wait = earliest->millisecondsSinceEpoch() - m_clock.currentTime().millisecondsSinceEpoch();
    const std::chrono::milliseconds delay = std::clamp(std::chrono::milliseconds(wait), std::chrono::milliseconds(0), kLongestWait);
    m_timer = m_clock.startTimer(delay, [this] { onTimer(); });
}

void BackupRunner::onTimer()
{
    const Timestamp now = m_clock.currentTime();
    // The ids are gathered first, because each run started below writes records and changes
    // m_running before its first wait.
    std::vector<Uuid> due;
    for (const BackupSchedule &schedule : m_records.ofClass<BackupSchedule>())
        if (schedule.isActive && !m_running.contains(schedule.id) && !(now < schedule.nextRunAt))
            due.push_back(schedule.id);
    // The runner and the id are parameters, not captures: the lambda object is gone after this
    // statement, and captures would go with it while the coroutine still waits.
    for (const Uuid &id : due)
        [](BackupRunner &runner, Uuid scheduleId) -> QCoro::Task<> {
            // Nobody awaits this task, so an exception would have no one to reach.
            try {
                (void)co_await runner.run(scheduleId, false);
            } catch (...) {
                // recorded as a failed run where it could be; nobody waits for a timed run
            }
        }(*this, id);
    // The runs just started are in m_running by now, as a QCoro task begins at once and not when
    // awaited, so the timer is set for the others.
    reschedule();
}

} // namespace brevadine::server
