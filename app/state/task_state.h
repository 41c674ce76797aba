// app/state/task_state.h: the signed-in author's tasks (read through the cache, so the task
// board stays readable offline), a team's tasks, and the writes: creating a task online or
// offline, saving one online, and moving one to another status, which patches the list in place
// and works offline.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

namespace brevadine::app {

class ProviderContainer;

using TaskList = protocol::RecordList<protocol::Task>;

class TasksNotifier final : public Notifier<AsyncValue<TaskList>>
{
public:
    // Built again when the signed-in author changes.
    State build() override;
    // The changed task is shown at once. Online the server saves it, and a refusal puts the task
    // back as it was and is passed on; offline the cached list is patched and the save queued.
    QCoro::Task<> updateTaskStatus(protocol::Task task, QString status);

private:
    QCoro::Task<> load(protocol::Uuid profileId, common::LifetimeToken alive);
    // Replaces the task in the cached list; writes nothing when no list is cached.
    void patchTaskCache(const protocol::Task &task);
};
extern const NotifierProvider<TasksNotifier> tasksProvider;

// The team's tasks as the server lists them; not cached.
extern const Family<FutureProvider<TaskList>, protocol::Uuid> teamTasksProvider;

class TaskActions
{
public:
    // The stored task, or offline the local copy under a temporary id.
    static QCoro::Task<protocol::Task> createTask(ProviderContainer &container, protocol::Task task);
    // Online only; announces the saved task on the event bus itself. Nothing is invalidated and
    // the container serves only for the client.
    static QCoro::Task<std::optional<protocol::Task>> updateTask(ProviderContainer &container, protocol::Task task);
};

} // namespace brevadine::app
