// app/state/task_state.cpp
#include "app/state/task_state.h"

#include "app/events/state_events.h"
#include "app/local/cache_keys.h"
#include "app/local/connectivity.h"
#include "app/state/action_support.h"
#include "app/state/cached_lists.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

constexpr const char *kTaskStateLabel = "tasks";

// Callers rely on none being distinct from an empty list: patchTaskCache leaves an absent entry
// absent, while load shows it as no tasks.
std::optional<TaskList> cachedTasks(const CacheStore &store, const Uuid &profileId)
{
    const std::optional<QString> text = store.get(CK::tasks(profileId));
    if (!text)
        return std::nullopt;
    return TaskList(decodedList<Task>(*text, &Task::fromJson, kTaskStateLabel));
}

// The payloads and list edits are made outside the coroutines, whose frames g++ 12 gets wrong
// for aggregates built in them.
TaskPayload taskPayload(const Task &task)
{
    return TaskPayload{.id = task.id, .profileId = task.authorProfileId, .taskJson = QString::fromStdString(common::writeJson(task.toJson()))};
}

// The task supplies only the profile id here. The JSON is passed separately because createTask has
// removed the id from it, and the temporary id travels in its own field.
NewTaskPayload newTaskPayload(const Uuid &tempId, const Task &task, const Json &json)
{
    return NewTaskPayload{.tempId = tempId, .profileId = task.authorProfileId, .taskJson = QString::fromStdString(common::writeJson(json))};
}

// Writes the entry even when no list was cached before, unlike patchTaskCache, so that a task
// created offline is not lost from the cache.
void addToCachedList(const CacheStore &store, const Task &local)
{
    const ListEdit<Task> edit{.add = local};
    store.put(CK::tasks(local.authorProfileId), encodedList<Task>(editedList(cachedTasks(store, local.authorProfileId), edit)));
}

// Replaces by id and never adds: a task that is not in the list leaves it unchanged.
TaskList withTask(TaskList list, const Task &changed)
{
    for (Task &each : list)
        if (each.id == changed.id)
            each = changed;
    return list;
}

} // namespace

// Signed out is an empty list, not an error, while a failed profile load passes its error on. With
// a profile, the list arrives later through the setState call in load.
TasksNotifier::State TasksNotifier::build()
{
    const AsyncValue<std::optional<AuthorProfile>> profile = ref().watch(authorProfileProvider);
    if (profile.hasError())
        return State::error(profile.errorPtr());
    if (!profile.hasData())
        return {};
    if (!profile.value())
        return State::data({});
    // The task is not awaited: a QCoro coroutine starts at once and keeps running after its Task
    // object is dropped. The token tells it whether the notifier still exists when the reply
    // comes.
    load(profile.value()->id, ref().alive());
    return {};
}

QCoro::Task<> TasksNotifier::load(Uuid profileId, common::LifetimeToken alive)
{
    // Everything taken from ref() is fetched before the first suspension, since the notifier may
    // be gone afterwards.
    ProviderContainer &container = ref().container();
    Client &server = serverClient(container);
    const std::shared_ptr<CacheStore> store = container.read(cacheStoreProvider);
    State outcome;
    std::optional<TaskList> fetched;
    try {
        fetched = co_await server.task.getTasks(profileId);
    } catch (...) {
    }
    // Must come before any use of the notifier after the wait; a reply that arrives too late is
    // dropped without touching the cache or the state.
    if (alive.expired())
        co_return;
    // Nobody awaits this coroutine, so an exception from encoding, decoding or the store would go
    // unseen. It becomes the error state instead.
    try {
        if (fetched) {
            // Stored before the next line moves the list away.
            store->put(CK::tasks(profileId), encodedList<Task>(*fetched));
            outcome = State::data(std::move(*fetched));
        } else {
            // One try: the cached list answers every failure, without a diagnostic line.
            outcome = State::data(cachedTasks(*store, profileId).value_or(TaskList{}));
        }
    } catch (...) {
        outcome = State::error(std::current_exception());
    }
    setState(std::move(outcome));
}

// The task passed in must still carry the old status, because it is what a refused save puts back.
QCoro::Task<> TasksNotifier::updateTaskStatus(Task task, QString status)
{
    const TaskList before = state().valueOrNull() ? *state().valueOrNull() : TaskList{};
    Task changed = task;
    changed.status = status;
    ProviderContainer &container = ref().container();
    const common::LifetimeToken alive = ref().alive();
    if (!readIsOnline(container)) {
        setState(State::data(withTask(before, changed)));
        // load falls back to the cached list when the server cannot be reached, so without this
        // patch a reload while offline would show the old status again.
        patchTaskCache(changed);
        const TaskPayload payload = taskPayload(changed);
        co_await queueWrite<OpType::updateTask>(container, QStringLiteral("update_task"), payload);
        co_return;
    }
    // The card moves at once; the list stays on screen while the server saves.
    setState(State::data(withTask(before, changed)));
    try {
        (void)co_await TaskActions::updateTask(container, changed);
    } catch (...) {
        // Refused: the task goes back to what it was, the rest of the list as it is now, and the
        // board hears why.
        if (!alive.expired()) {
            // If tasks A and B are moved together and only A is refused, B keeps its new status;
            // restoring the earlier snapshot would undo both.
            const TaskList now = state().valueOrNull() ? *state().valueOrNull() : before;
            setState(State::data(withTask(now, task)));
        }
        // Outside the token check, so the caller gets the error even when the notifier is gone.
        throw;
    }
    if (alive.expired())
        co_return;
    // Done only after the save, as an earlier reload of the team's list could still fetch the old
    // status.
    if (changed.teamId)
        container.invalidate(teamTasksProvider(*changed.teamId));
}

void TasksNotifier::patchTaskCache(const Task &task)
{
    const std::shared_ptr<CacheStore> store = ref().container().read(cacheStoreProvider);
    const std::optional<TaskList> cached = cachedTasks(*store, task.authorProfileId);
    // A list made of this one task would later pass for the profile's whole list.
    if (!cached)
        return;
    const ListEdit<Task> edit{.update = task};
    store->put(CK::tasks(task.authorProfileId), encodedList<Task>(editedList(cached, edit)));
}

const NotifierProvider<TasksNotifier> tasksProvider(QStringLiteral("tasksProvider"));

// No cache stands behind this list: without a server the read fails.
const Family<FutureProvider<TaskList>, Uuid> teamTasksProvider = futureFamily<TaskList, Uuid>(
    QStringLiteral("teamTasksProvider"), [](Ref ref, Uuid teamId) -> QCoro::Task<TaskList> {
        Client &server = *ref.read(clientProvider);
        co_return co_await server.task.getTeamTasks(teamId);
    });

QCoro::Task<Task> TaskActions::createTask(ProviderContainer &container, Task task)
{
    if (readIsOnline(container)) {
        const Task created = co_await reportingFailure("Error creating task: ",
                                                       serverClient(container).task.createTask(task, task.authorProfileId));
        AppEvent::fire<TaskCreatedEvent>(container, created);
        container.invalidate(tasksProvider);
        if (created.teamId)
            container.invalidate(teamTasksProvider(*created.teamId));
        co_return created;
    }
    const Uuid tempId = Uuid::random();
    Json json = task.toJson();
    // The temporary id goes into the JSON and the local task is parsed from it, so task itself
    // stays as the caller gave it. The queued payload carries the same id as tempId.
    json["id"] = idText(tempId);
    const Task local = Task::fromJson(json);
    addToCachedList(*container.read(cacheStoreProvider), local);
    json.erase("id");   // the server gives the task its id
    const NewTaskPayload payload = newTaskPayload(tempId, task, json);
    co_await queueWrite<OpType::createTask>(container, QStringLiteral("create_task"), payload);
    // Comes after the cache write: the reload finds the new task in the cached list when the
    // server does not answer.
    container.invalidate(tasksProvider);
    if (task.teamId)
        container.invalidate(teamTasksProvider(*task.teamId));
    co_return local;
}

// Does not look at connectivity or queue anything; updateTaskStatus takes its offline path before
// it gets here. When the server returns no task, none is passed on and no event is fired.
QCoro::Task<std::optional<Task>> TaskActions::updateTask(ProviderContainer &container, Task task)
{
    const std::optional<Task> saved = co_await reportingFailure("Error updating task: ", serverClient(container).task.updateTask(task));
    // On the bus itself, past AppEvent::fire: a save is no activity-log entry and no notification.
    if (saved)
        appEventBus(container).fire(std::make_shared<const TaskUpdatedEvent>(*saved));
    co_return saved;
}

} // namespace brevadine::app
