// server/planning/task_methods.cpp: an author's tasks, optionally shared with a team. A task
// belongs to its author; a team task stands below its team as well, so that the team's list is
// one lookup and the team's accepted members may read and save it. A member given a team task
// is told so.
#include "server/planning/task_methods.h"

#include "protocol/methods.h"
#include "server/account/notices.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"

namespace brevadine::server {

using namespace protocol;
namespace task = protocol::methods::task;

namespace {

void requireTeam(const RecordStore &records, const CallContext &call, const Uuid &teamId)
{
    if (!records.find<Team>(teamId))
        throw CallFailure::notFound();
    if (!isTeamMember(records, call.identity(), teamId))
        throw CallFailure::forbidden();
}

// The author's, or a member's of its team.
Task requireTask(const RecordStore &records, const CallContext &call, const Uuid &id)
{
    const std::optional<RecordPlace> place = records.placeOf(id);
    std::optional<Task> stored = records.find<Task>(id);
    if (!place || !stored)
        throw CallFailure::notFound();
    const bool teamMember = stored->teamId && isTeamMember(records, call.identity(), *stored->teamId);
    if (!allows(roleAt(records, call.identity(), id, *place), Act::Write) && !teamMember)
        throw CallFailure::forbidden();
    return std::move(*stored);
}

void storeTask(RecordStore &records, Task stored)
{
    stored.authorProfile = std::nullopt;
    stored.team = std::nullopt;
    stored.assignedToProfile = std::nullopt;
    const RecordPlace place{.ownerId = stored.authorProfileId, .parentId = stored.teamId, .searchText = stored.title};
    records.put(stored, place);
}

// A team task newly given to a member of its team tells them so.
void tellAssignee(RecordStore &records, CallContext &call, const Task &saved, const std::optional<Uuid> &assignedBefore)
{
    if (!saved.assignedToProfileId || saved.assignedToProfileId == assignedBefore || !saved.teamId)
        return;
    const Identity assignee{.profileId = *saved.assignedToProfileId};
    if (!isTeamMember(records, assignee, *saved.teamId))
        return;
    const std::optional<AuthorProfile> giver = records.find<AuthorProfile>(call.identity().profileId);
    const QString who = giver && giver->penName && !giver->penName->isEmpty() ? *giver->penName : QStringLiteral("An author");
    tellAuthor(records, call, assignee.profileId, NotificationEventGroup::taskAssignment, EventComponent::task,
               QStringLiteral("%1 assigned you the task \"%2\"").arg(who, saved.title));
}

} // namespace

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

    dispatcher.on<task::getTeamTasks>([&](CallContext &call, const task::getTeamTasks::Args &args) {
        requireTeam(records, call, args.teamId);
        return RecordList<Task>(records.children<Task>(args.teamId));
    });

    dispatcher.on<task::createTask>([&](CallContext &call, const task::createTask::Args &args) {
        call.requireAuthor(args.authorProfileId);
        Task created = args.task;
        if (created.teamId)
            requireTeam(records, call, *created.teamId);
        created.id = Uuid::random();
        created.authorProfileId = args.authorProfileId;
        created.createdAt = call.now();
        created.updatedAt.reset();
        storeTask(records, created);
        tellAssignee(records, call, created, std::nullopt);
        return *records.find<Task>(created.id);
    });

    dispatcher.on<task::updateTask>([&](CallContext &call, const task::updateTask::Args &args) {
        const Task stored = requireTask(records, call, args.task.id);
        Task saved = args.task;
        // The owner and the making time are the server's; moving a task into a team needs
        // membership of that team.
        saved.authorProfileId = stored.authorProfileId;
        saved.createdAt = stored.createdAt;
        if (saved.teamId && saved.teamId != stored.teamId)
            requireTeam(records, call, *saved.teamId);
        saved.updatedAt = call.now();
        storeTask(records, saved);
        tellAssignee(records, call, saved, stored.assignedToProfileId);
        return records.find<Task>(saved.id);
    });
}

} // namespace brevadine::server
