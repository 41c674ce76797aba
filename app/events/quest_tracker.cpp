// app/events/quest_tracker.cpp
#include "app/events/quest_tracker.h"

#include "app/events/shell_events.h"
#include "app/events/state_events.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QLoggingCategory>

namespace brevadine::app {
namespace {

Q_LOGGING_CATEGORY(lcQuest, "brevadine.quest")

using protocol::QuestGoalType;

template<typename E>
bool is(const AppEvent &event)
{
    return dynamic_cast<const E *>(&event) != nullptr;
}

void announce(const protocol::RecordList<protocol::QuestCompletion> &completions)
{
    for (const protocol::QuestCompletion &completion : completions)
        questCelebrationBus().fire(std::make_shared<const protocol::QuestCompletion>(completion));
}

QCoro::Task<> record(ProviderContainer *container, QuestGoal goal)
{
    try {
        announce(co_await container->read(clientProvider)->quest.recordAction(goal.goalType, goal.amount));
    } catch (const std::exception &error) {
        qCInfo(lcQuest) << "Quest progress not recorded:" << error.what();   // lost, by design
    }
}

} // namespace

std::optional<QuestGoal> QuestTracker::goalTypeFor(const AppEvent &event)
{
    // Sprints, accepted drafts, snapshots and exports join this list with their events.
    std::optional<QuestGoalType> type;
    if (is<PlotCreatedEvent>(event))
        type = QuestGoalType::plotsCreated;
    else if (is<TimelineCreatedEvent>(event))
        type = QuestGoalType::timelinesCreated;
    else if (is<DiscussionPostCreatedEvent>(event))
        type = QuestGoalType::discussionPosts;
    else if (is<SceneCommentCreatedEvent>(event))
        type = QuestGoalType::commentsCreated;
    else if (is<WorldNodeCreatedEvent>(event))
        type = QuestGoalType::worldNodesCreated;
    else if (is<ResearchBoardCreatedEvent>(event))
        type = QuestGoalType::researchBoardsCreated;
    else if (is<MindMapCreatedEvent>(event))
        type = QuestGoalType::mindMapsCreated;
    else if (const auto *updated = dynamic_cast<const TaskUpdatedEvent *>(&event); updated && updated->task.status == QLatin1String("completed"))
        type = QuestGoalType::tasksCompleted;
    else if (is<SceneCreatedEvent>(event))
        type = QuestGoalType::scenesCreated;
    else if (is<DraftCreatedEvent>(event))
        type = QuestGoalType::draftsCreated;
    else if (is<ChapterCreatedEvent>(event))
        type = QuestGoalType::chaptersCreated;
    if (!type)
        return std::nullopt;
    return QuestGoal{*type, 1};
}

void QuestTracker::listen(ProviderContainer &container)
{
    m_container = &container;
    if (m_subscription)
        return;
    m_subscription = appEventBus().listen([this](const std::shared_ptr<const AppEvent> &event) {
        if (const std::optional<QuestGoal> goal = goalTypeFor(*event))
            record(m_container, *goal);
    });
}

QCoro::Task<> QuestTracker::flushPending(ProviderContainer &container)
{
    if (m_flushing)
        co_return;
    m_flushing = true;
    try {
        announce(co_await container.read(clientProvider)->quest.getPendingCelebrations());
    } catch (const std::exception &error) {
        qCInfo(lcQuest) << "Pending celebrations not fetched:" << error.what();
    }
    m_flushing = false;   // the tracker lives for the process
}

QuestTracker &questTracker()
{
    static QuestTracker instance;
    return instance;
}

EventBus<protocol::QuestCompletion> &questCelebrationBus()
{
    static EventBus<protocol::QuestCompletion> bus;
    return bus;
}

} // namespace brevadine::app
