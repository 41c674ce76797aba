// server/account/activity_methods.cpp: an author's activity log, newest first.
#include "server/account/account_methods.h"

#include "server/account/activity_log.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

using namespace protocol;
namespace activityLog = protocol::methods::activityLog;

void addActivityMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<activityLog::logActivity>([&](CallContext &call, const activityLog::logActivity::Args &args) {
        call.requireAuthor(args.log.authorId);
        ActivityLog entry = args.log;
        entry.timestamp = call.now();   // a server time: the log is read in the server's order
        appendActivity(records, std::move(entry));
    });

    dispatcher.on<activityLog::getActivitiesForAuthor>([&](CallContext &call, const activityLog::getActivitiesForAuthor::Args &args) {
        call.requireAuthor(args.authorProfileId);
        return RecordList<ActivityLog>(activitiesOf(records, args.authorProfileId));
    });
}

} // namespace brevadine::server
