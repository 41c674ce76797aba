// server/planning/task_methods.cpp: the reading of an author's own tasks, optionally only those
// linked to one entity; a task stands under its owner.
#include "server/planning/task_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

using namespace protocol;
namespace task = protocol::methods::task;

void addTaskMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<task::getTasks>([&](CallContext &call, const task::getTasks::Args &args) {
        call.requireAuthor(args.authorProfileId);
        std::vector<Task> tasks;
        for (Task &each : records.ofOwner<Task>(args.authorProfileId))
            if (!args.linkedEntityId || each.linkedEntityId == args.linkedEntityId)
                tasks.push_back(std::move(each));
        return RecordList<Task>(std::move(tasks));
    });
}

} // namespace brevadine::server
