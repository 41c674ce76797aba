// tests/app/task_state_test.cpp: the author's tasks on a device against the local server: a
// task made and moved offline reaches the server under its id with its last status; online a
// status change shows at once, a team's task refreshes the team's list, and a refused one puts
// the task back; the task events reach the bus.
#include "app/events/state_events.h"
#include "app/state/cached_lists.h"
#include "app/state/task_state.h"
#include "server/storage/record_store.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

class TaskState : public DeviceFixture
{
protected:
    TaskState()
    {
        listening = appEventBus(*container).listen([this](const std::shared_ptr<const AppEvent> &event) { fired.push_back(event->toString()); });
        tasks = container->listen(tasksProvider, [](const auto *, const auto &) {});
    }
    Task newTask(const char *title, std::optional<Uuid> teamId = std::nullopt) const
    {
        return Task{.title = QString::fromLatin1(title), .description = "", .status = "todo", .priority = "medium",
                    .authorProfileId = author->profile.id, .teamId = teamId};
    }
    const AsyncValue<TaskList> &state() { return tasksProvider.notifier(*container).state(); }
    TaskList loaded()
    {
        EXPECT_TRUE(spinUntil([&] { return !state().isLoading(); }));
        return state().value();
    }
    Team storedTeam()
    {
        const Team team{.ownerId = author->profile.id, .name = QStringLiteral("Crew")};
        server->records().put(team, server::RecordPlace{.ownerId = author->profile.id});
        return team;
    }

    std::vector<QString> fired;
    std::shared_ptr<void> listening;
    Subscription tasks;
};

TEST_F(TaskState, AnOfflineTaskReachesTheServerWithItsLastStatus)
{
    EXPECT_TRUE(loaded().empty());
    setOnline(false);
    stopServer();   // offline for real: the list read again comes from the cache
    const Task local = finish(TaskActions::createTask(*container, newTask("Outline")));
    EXPECT_EQ(queue().pending.back().payload.at("tempId"), local.id.toString().toStdString());
    ASSERT_EQ(loaded().size(), 1u);
    finish(tasksProvider.notifier(*container).updateTaskStatus(local, QStringLiteral("in_progress")));
    ASSERT_EQ(state().value().size(), 1u);
    EXPECT_EQ(state().value().front().status, QStringLiteral("in_progress"));
    const TaskList cached = decodedList<Task>(*store->get(CK::tasks(author->profile.id)), &Task::fromJson, "tasks");
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached.front().status, QStringLiteral("in_progress"));
    EXPECT_TRUE(fired.empty());   // nothing is announced offline

    // Without a cached list, a status change writes none.
    store->remove(CK::tasks(author->profile.id));
    finish(tasksProvider.notifier(*container).updateTaskStatus(local, QStringLiteral("in_progress")));
    EXPECT_FALSE(store->get(CK::tasks(author->profile.id)));
    EXPECT_EQ(queue().pending.size(), 3u);   // a change to the status it has still queues

    restartServer();
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_TRUE(queue().pending.empty());
    const TaskList onServer = finish(author->client->task.getTasks(author->profile.id));
    ASSERT_EQ(onServer.size(), 1u);
    EXPECT_NE(onServer.front().id, local.id);
    EXPECT_EQ(onServer.front().title, QStringLiteral("Outline"));
    EXPECT_EQ(onServer.front().status, QStringLiteral("in_progress"));
}

TEST_F(TaskState, OnlineAStatusChangeShowsAtOnceAndRefreshesTheTeam)
{
    const Team team = storedTeam();
    const Task own = finish(TaskActions::createTask(*container, newTask("Own")));
    const Task shared = finish(TaskActions::createTask(*container, newTask("Shared", team.id)));
    EXPECT_EQ(fired, (std::vector<QString>{"Created task \"Own\"", "Created task \"Shared\""}));
    ASSERT_EQ(loaded().size(), 2u);
    EXPECT_EQ(finish(futureOf(*container, teamTasksProvider(team.id))).size(), 1u);

    QCoro::Task<> saving = tasksProvider.notifier(*container).updateTaskStatus(shared, QStringLiteral("completed"));
    // The moved task shows before the server answers, and the list is never in a loading state.
    ASSERT_TRUE(state().hasData());
    EXPECT_FALSE(state().isLoading());
    EXPECT_EQ(state().value().back().status, QStringLiteral("completed"));
    finish(std::move(saving));
    ASSERT_TRUE(state().hasData());
    EXPECT_EQ(state().value().back().status, QStringLiteral("completed"));
    EXPECT_EQ(state().value().front().status, QStringLiteral("todo"));
    EXPECT_EQ(fired.back(), QStringLiteral("Updated task \"Shared\""));
    EXPECT_EQ(finish(futureOf(*container, teamTasksProvider(team.id))).front().status, QStringLiteral("completed"));
}

TEST_F(TaskState, ARefusedStatusChangePutsTheTaskBackAndKeepsTheList)
{
    const Task own = finish(TaskActions::createTask(*container, newTask("Own")));
    const Task other = finish(TaskActions::createTask(*container, newTask("Other")));
    ASSERT_EQ(loaded().size(), 2u);
    // The server refuses a save whose task it has not got.
    server->records().removeTree(own.id);
    EXPECT_ANY_THROW(finish(tasksProvider.notifier(*container).updateTaskStatus(own, QStringLiteral("in_progress"))));
    ASSERT_TRUE(state().hasData());
    ASSERT_EQ(state().value().size(), 2u);
    EXPECT_EQ(state().value().front().status, QStringLiteral("todo"));
    EXPECT_EQ(state().value().back().title, other.title);
    EXPECT_TRUE(queue().pending.empty());   // nothing is queued for a refusal
}

} // namespace
} // namespace brevadine::app::testing
