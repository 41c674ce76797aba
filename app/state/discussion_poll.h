// app/state/discussion_poll.h: the news that has no stream, looked for every 300 seconds: new
// discussion posts of others, comments of others on the author's posts, responses on the
// author's bug reports and replies of support staff on their tickets; tasks due today once, at
// start. Each finding becomes a notification created on the server for the author.
//
// Each check keeps its own cut-off: the newest creation time it has seen, a server time, so
// the device's clock never decides what is new. A check moves its cut-off only when all of
// its requests succeeded, so a failed look is repeated in full and nothing is missed; and
// since the cut-off is the newest item seen, an item is reported once. At start each check
// takes a first look that reports nothing and only sets its cut-off.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"
#include "protocol/clock.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

namespace brevadine::app {

class DiscussionPollService
{
public:
    static constexpr std::chrono::seconds kInterval{300};

    explicit DiscussionPollService(ProviderContainer &container) : m_container(container) {}

    // Starts the 300-second period (a second start restarts it) and, right after the current
    // work, the start-up look: tasks due today and each check's first cut-off.
    void start();
    // A poll already running finishes.
    void stop();
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] bool polling() const { return m_busy; }
    // Every check has taken its first look and holds a cut-off.
    [[nodiscard]] bool hasCutOffs() const;

    // One poll, as the timer runs it (tests call it directly).
    QCoro::Task<> poll();

    enum class Check { newPosts, commentsOnMyPosts, bugReportResponses, supportReplies };
    struct Finding
    {
        QString title;
        protocol::EventComponent component;
    };
    // What one look found, and the newest creation time among everything it saw.
    struct Look
    {
        std::vector<Finding> findings;
        std::optional<protocol::Timestamp> newest;
    };

private:
    struct CutOff
    {
        bool taken = false;                          // the first look has been made
        std::optional<protocol::Timestamp> newest;   // none: nothing seen yet, all is new
    };

    void schedule();
    QCoro::Task<> runStartupChecks();
    QCoro::Task<> checkDueToday(protocol::AuthorProfile profile);
    QCoro::Task<> runCheck(Check check, protocol::AuthorProfile profile);
    QCoro::Task<Look> look(Check check, const protocol::AuthorProfile &profile, std::optional<protocol::Timestamp> cutOff);
    QCoro::Task<> notify(protocol::AuthorProfile profile, QString title, protocol::EventComponent component);
    [[nodiscard]] bool canRun() const;

    ProviderContainer &m_container;
    std::unique_ptr<protocol::ClockTimer> m_timer;
    std::array<CutOff, 4> m_cutOffs{};
    bool m_started = false;
    bool m_busy = false;
    common::LifetimeGuard m_alive;
};

// The container's one poller, made at its first use.
extern const Provider<std::shared_ptr<DiscussionPollService>> discussionPollServiceProvider;

} // namespace brevadine::app
