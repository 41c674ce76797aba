// server/backup/backup_methods.cpp
#include "server/backup/backup_methods.h"

#include "protocol/methods.h"
#include "server/backup/backup_runner.h"
#include "server/backup/backup_schedules.h"
#include "server/backup/cloud_connections.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

using namespace protocol;
namespace backup = protocol::methods::backup;

namespace {

// The author's own schedule; 404 for any other.
BackupSchedule ownSchedule(const RecordStore &records, const Uuid &authorId, const Uuid &scheduleId)
{
    // A missing schedule and another author's schedule end in the same notFound, so the answer
    // does not tell a caller that the id exists.
    std::optional<BackupSchedule> schedule = records.find<BackupSchedule>(scheduleId);
    if (!schedule || schedule->authorId != authorId)
        throw CallFailure::notFound();
    return std::move(*schedule);
}

// What a schedule names must be the author's: the account and the project it backs up.
void checkTargets(const RecordStore &records, const CloudConnections &connections, const Uuid &authorId, const BackupSchedule &schedule)
{
    (void)connections.require(authorId, schedule.connectionId);
    // No projectId means all of the author's projects, which leaves nothing to check here.
    if (schedule.projectId) {
        const std::optional<Project> project = records.find<Project>(*schedule.projectId);
        if (!project || project->authorId != authorId)
            throw CallFailure::notFound();
    }
}

} // namespace

// The handlers keep references to the four arguments, so these must live as long as the dispatcher
// may call them.
void addBackupMethods(Dispatcher &dispatcher, RecordStore &records, CloudConnections &connections, BackupRunner &runner)
{
    dispatcher.on<backup::listSchedules>([&](CallContext &call, const backup::listSchedules::Args &) {
        return RecordList<BackupSchedule>(records.ofOwner<BackupSchedule>(call.identity().profileId));
    });

    dispatcher.on<backup::createSchedule>([&](CallContext &call, const backup::createSchedule::Args &args) {
        const Uuid authorId = call.identity().profileId;
        // The id comes from the caller. One already held by a record of any class is refused,
        // because put would otherwise write the schedule over that record, perhaps another
        // author's.
        if (records.classOf(args.schedule.id))
            throw CallFailure::badRequest(QStringLiteral("A record with this id exists already"));
        // With no stored copy the run fields start empty and createdAt is now.
        const BackupSchedule schedule = checkedSchedule(args.schedule, authorId, std::nullopt, call.now());
        checkTargets(records, connections, authorId, schedule);
        records.put(schedule, RecordPlace{.ownerId = authorId});
        // The timer stands for the earliest schedule known before this call, and the new one may
        // be due sooner.
        runner.reschedule();
        return schedule;
    });

    dispatcher.on<backup::updateSchedule>([&](CallContext &call, const backup::updateSchedule::Args &args) {
        const Uuid authorId = call.identity().profileId;
        // Ownership is settled first, and the stored copy then supplies the run fields and
        // createdAt that the sent one may not set.
        const BackupSchedule stored = ownSchedule(records, authorId, args.schedule.id);
        const BackupSchedule schedule = checkedSchedule(args.schedule, authorId, stored, call.now());
        checkTargets(records, connections, authorId, schedule);
        records.put(schedule, RecordPlace{.ownerId = authorId});
        runner.reschedule();
        return schedule;
    });

    dispatcher.on<backup::deleteSchedule>([&](CallContext &call, const backup::deleteSchedule::Args &args) {
        const BackupSchedule stored = ownSchedule(records, call.identity().profileId, args.scheduleId);
        records.removeTree(stored.id);   // with its runs
        // The timer may have been set for the schedule just removed. A run of it still under way
        // finds it gone when it comes to record its end.
        runner.reschedule();
    });

    // The arguments are taken by value because the coroutine goes on after the dispatcher's call
    // returns, while the files upload.
    dispatcher.onSteps<backup::runNow>([&records, &runner](CallSteps &steps, backup::runNow::Args args) -> QCoro::Task<BackupRun> {
        // What it backs up is read here, on a reader thread: a long book is thousands of rows.
        BackupMaterial material = co_await steps.read([&](CallContext &call) {
            return readBackupMaterial(records, ownSchedule(records, call.identity().profileId, args.scheduleId));
        });
        // An inactive schedule can be run this way too, as isActive counts for the timer alone. If
        // a run is already under way, the answer is a failed run, not an error.
        BackupRun run = co_await runner.run(args.scheduleId, true, std::move(material));
        co_return run;
    });
}

} // namespace brevadine::server
