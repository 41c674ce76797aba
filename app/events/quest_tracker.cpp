// app/events/quest_tracker.cpp
#include "app/events/quest_tracker.h"

#include "app/local/clock_provider.h"
#include "app/providers/providers.h"
#include "app/state/quest_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QLoggingCategory>

namespace brevadine::app {
namespace {

Q_LOGGING_CATEGORY(lcQuest, "brevadine.quest")

const Provider<std::shared_ptr<QuestTracker>> questTrackerProvider(QStringLiteral("questTrackerProvider"),
    [](Ref &ref) { return std::make_shared<QuestTracker>(ref.container()); });
const Provider<std::shared_ptr<EventBus<protocol::QuestCompletion>>> questCelebrationBusProvider(
    QStringLiteral("questCelebrationBusProvider"), [](Ref &) { return std::make_shared<EventBus<protocol::QuestCompletion>>(); });

void announce(ProviderContainer &container, const protocol::RecordList<protocol::QuestCompletion> &completions)
{
    for (const protocol::QuestCompletion &completion : completions)
        questCelebrationBus(container).fire(std::make_shared<const protocol::QuestCompletion>(completion));
}

QCoro::Task<> record(ProviderContainer *container, QuestGoal goal, std::weak_ptr<bool> alive)
{
    try {
        const protocol::RecordList<protocol::QuestCompletion> completed =
            co_await container->read(clientProvider)->quest.recordAction(goal.goalType, goal.amount);
        if (alive.expired())
            co_return;
        container->invalidate(questBoardProvider);   // the quest's figure moved, completed or not
        announce(*container, completed);
    } catch (const std::exception &error) {
        qCInfo(lcQuest) << "Quest progress not recorded:" << error.what();   // lost, by design
    }
}

} // namespace

std::optional<QuestGoal> QuestTracker::goalTypeFor(const AppEvent &event)
{
    // Each event's declaration names the goal it counts towards (a `quest` line).
    const std::optional<protocol::QuestGoalType> type = event.questGoalType();
    if (!type)
        return std::nullopt;
    return QuestGoal{*type, 1};
}

void QuestTracker::listen()
{
    if (m_subscription)
        return;
    m_subscription = appEventBus(m_container).listen([this](const std::shared_ptr<const AppEvent> &event) {
        if (const std::optional<QuestGoal> goal = goalTypeFor(*event))
            record(&m_container, *goal, m_alive);
    });
}

QCoro::Task<> QuestTracker::flushPending()
{
    if (m_flushing)
        co_return;
    m_flushing = true;
    ProviderContainer &container = m_container;
    const std::weak_ptr<bool> alive = m_alive;
    try {
        const protocol::RecordList<protocol::QuestCompletion> pending =
            co_await container.read(clientProvider)->quest.getPendingCelebrations();
        // The application may have closed meanwhile, and the container and tracker with it.
        if (alive.expired())
            co_return;
        announce(container, pending);
    } catch (const std::exception &error) {
        if (alive.expired())
            co_return;
        qCInfo(lcQuest) << "Pending celebrations not fetched:" << error.what();
    } catch (...) {
        // Whatever was thrown, the next flush must still run.
        if (alive.expired())
            co_return;
        qCInfo(lcQuest) << "Pending celebrations not fetched: an unknown error";
    }
    m_flushing = false;
}

void QuestTracker::wordsSaved()
{
    // Each save starts the wait again: a flush while the author keeps writing would only find
    // what the next one finds too.
    m_flushAfterWords = m_container.read(clockProvider)->startTimer(kAfterWords, [this] {
        m_flushAfterWords.reset();
        m_container.invalidate(questBoardProvider);   // the word quests counted the saved words
        flushPending();                               // swallows its own errors
    });
}

QuestTracker &questTracker(ProviderContainer &container)
{
    return *container.read(questTrackerProvider);
}

EventBus<protocol::QuestCompletion> &questCelebrationBus(ProviderContainer &container)
{
    return *container.read(questCelebrationBusProvider);
}

} // namespace brevadine::app
