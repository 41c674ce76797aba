// app/events/quest_tracker.h: turns the events that count towards quests into quest progress on
// the server, and announces the quests the server reports as completed: at once for an event,
// after a pause in the writing for saved words, which the server counts itself. Either way the
// quest board is read again, so that its figures follow.
#pragma once

#include "app/events/app_event.h"
#include "protocol/clock.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace brevadine::app {

struct QuestGoal
{
    protocol::QuestGoalType goalType;
    qint64 amount = 1;
    friend bool operator==(const QuestGoal &, const QuestGoal &) = default;
};

class QuestTracker
{
public:
    explicit QuestTracker(ProviderContainer &container) : m_container(container) {}
    QuestTracker(const QuestTracker &) = delete;
    QuestTracker &operator=(const QuestTracker &) = delete;
    ~QuestTracker() { *m_alive = false; }
    void listen();   // subscribes to the container's events once
    [[nodiscard]] bool isListening() const { return m_subscription != nullptr; }

    [[nodiscard]] static std::optional<QuestGoal> goalTypeFor(const AppEvent &event);

    // Fetches the completions not yet celebrated; does nothing while a flush runs.
    QCoro::Task<> flushPending();
    // Saved words count towards quests on the server, which keeps what they complete for the
    // next fetch: one fetch once the author pauses, not one per save.
    static constexpr std::chrono::milliseconds kAfterWords{4000};
    void wordsSaved();
    [[nodiscard]] bool isFlushDue() const { return m_flushAfterWords != nullptr; }

private:
    ProviderContainer &m_container;
    std::shared_ptr<void> m_subscription;
    bool m_flushing = false;
    std::unique_ptr<protocol::ClockTimer> m_flushAfterWords;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // a flush may outlive the tracker
};

QuestTracker &questTracker(ProviderContainer &container);   // the container's one tracker
// The completed quests the container's tracker announces.
EventBus<protocol::QuestCompletion> &questCelebrationBus(ProviderContainer &container);

} // namespace brevadine::app
