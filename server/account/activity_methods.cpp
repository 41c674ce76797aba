// server/account/activity_methods.cpp: an author's activity log, newest first, kept to the
// latest entries so that it never grows without bound.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace activityLog = protocol::methods::activityLog;

namespace {

constexpr size_t kKept = 500;

std::vector<ActivityLog> newestFirst(const RecordStore &records, const Uuid &authorId)
{
    std::vector<ActivityLog> logged = records.ofOwner<ActivityLog>(authorId);
    std::ranges::stable_sort(logged, std::greater<>(), &ActivityLog::timestamp);
    return logged;
}

} // namespace

void addActivityMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<activityLog::logActivity>([&](CallContext &call, const activityLog::logActivity::Args &args) {
        call.requireAuthor(args.log.authorId);
        ActivityLog entry = args.log;
        if (records.classOf(entry.id))
            entry.id = Uuid::random();
        entry.author.reset();
        entry.timestamp = call.now();   // a server time: the log is read in the server's order
        records.put(entry, RecordPlace{.ownerId = entry.authorId});
        const std::vector<ActivityLog> logged = newestFirst(records, entry.authorId);
        for (size_t i = kKept; i < logged.size(); ++i)
            records.removeTree(logged[i].id);
    });

    dispatcher.on<activityLog::getActivitiesForAuthor>([&](CallContext &call, const activityLog::getActivitiesForAuthor::Args &args) {
        call.requireAuthor(args.authorProfileId);
        return RecordList<ActivityLog>(newestFirst(records, args.authorProfileId));
    });
}

} // namespace brevadine::server
