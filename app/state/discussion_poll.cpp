// app/state/discussion_poll.cpp
#include "app/state/discussion_poll.h"

#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/state/app_context.h"
#include "app/state/notification_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <QTimer>

#include <algorithm>

namespace brevadine::app {

using protocol::EventComponent;
using protocol::Timestamp;

namespace {

// Asks the server at a fixed period for news concerning the signed-in author and turns each
// finding into a notification created on the server. The timer's callback arms the next tick and
// calls poll(), which starts one runCheck() per kind of news; runCheck() has look() fetch and
// filter the items, moves that check's cut-off, then passes the findings to notify(). The checks
// share m_cutOffs, indexed by the Check enum, and m_busy, which keeps a poll and the first looks
// from overlapping. After a wait, members are touched only once the lifetime token shows that the
// service still exists.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// An item without a creation time is never new; without a cut-off, every dated item is. The
// comparison is strict, so the item that set the cut-off is not found again: with a cut-off of
// 10:05, an item of 10:05 is old and one of 10:06 is new.
bool isNew(const std::optional<Timestamp> &createdAt, const std::optional<Timestamp> &cutOff)
{
    return createdAt && (!cutOff || *createdAt > *cutOff);
}

// Only ever raises newest, so the order in which the server lists the items does not matter. Items
// without a time are passed over.
void keepNewest(std::optional<Timestamp> &newest, const std::optional<Timestamp> &seen)
{
    if (seen && (!newest || *seen > *newest))
        newest = seen;
}

// The callers supply the spaces: a count of 1 gives New comment on your post "Snow", a count of 3
// gives 3 new comments on your post "Snow".
QString countedTitle(qint64 count, const QString &one, const QString &many, const QString &subject)
{
    return count == 1 ? one + quoted(subject) : QString::number(count) + many + quoted(subject);
}

} // namespace

const Provider<std::shared_ptr<DiscussionPollService>> discussionPollServiceProvider(
    QStringLiteral("discussionPollServiceProvider"),
    [](Ref &ref) { return std::make_shared<DiscussionPollService>(ref.container()); });

void DiscussionPollService::start()
{
    m_started = true;
    schedule();
    // The zero timeout runs this from the event loop after start() has returned, when the service
    // may be gone, so the token is tested before any member is used.
    QTimer::singleShot(0, [this, alive = m_alive.token()] {
        if (!alive.expired())
            runStartupChecks();
    });
}

// Goes by the flag alone: a first look that saw no dated item counts as taken, though its time is
// empty.
bool DiscussionPollService::hasCutOffs() const
{
    return std::ranges::all_of(m_cutOffs, &CutOff::taken);
}

// The cut-offs stay, so after a later start() the first poll also reports what was created in
// between.
void DiscussionPollService::stop()
{
    m_started = false;
    m_timer.reset();
}

void DiscussionPollService::schedule()
{
    m_timer = m_container.read(clockProvider)->startTimer(kInterval, [this] {
        // Armed before the poll begins, so the period runs from tick to tick however long the
        // requests take.
        schedule();
        poll();
    });
}

// The callers dereference authorProfile right after this returns true, with no wait in between; a
// wait would call for a new check.
bool DiscussionPollService::canRun() const
{
    return m_started && readIsOnline(m_container) && appContext(m_container).authorProfile;
}

QCoro::Task<> DiscussionPollService::runStartupChecks()
{
    if (!canRun())
        co_return;
    const protocol::AuthorProfile profile = *appContext(m_container).authorProfile;
    const common::LifetimeToken alive = m_alive.token();
    co_await checkDueToday(profile);
    // m_busy is not yet set during the due-today check, so a poll may have begun meanwhile; it
    // then takes the first looks itself.
    if (alive.expired() || m_busy)
        co_return;
    // The first look of each check: it sets the cut-off and reports nothing.
    m_busy = true;
    for (size_t index = 0; index < m_cutOffs.size(); ++index) {
        // Already taken when the service was started before, or when a poll finished during the
        // due-today check. Taking it again would move the cut-off past items not yet reported.
        if (m_cutOffs[index].taken)
            continue;
        try {
            // Without a cut-off every dated item counts as new, so look() does build findings
            // here; they are dropped and only the newest time is kept.
            const Look first = co_await look(Check(index), profile, std::nullopt);
            if (alive.expired())
                co_return;
            m_cutOffs[index] = CutOff{true, first.newest};
        } catch (const std::exception &) {
            if (alive.expired())
                co_return;   // the next poll takes this first look instead
        }
    }
    // The early returns above leave m_busy set only when the service is gone, so it cannot stay
    // set and block later polls.
    m_busy = false;
}

QCoro::Task<> DiscussionPollService::checkDueToday(protocol::AuthorProfile profile)
{
    protocol::Client *server = m_container.read(clientProvider);
    const common::LifetimeToken alive = m_alive.token();
    protocol::RecordList<protocol::Task> tasks;
    try {
        tasks = co_await server->task.getTasks(profile.id);
    } catch (const std::exception &) {
        co_return;
    }
    const QDate today = QDate::currentDate();
    for (const protocol::Task &task : tasks) {
        if (alive.expired())
            co_return;
        // The due time is compared as a calendar day of this device: 23:30 UTC is 01:30 of the
        // next day at UTC+2, and the task is due on that next day there.
        if (task.status == u"completed" || !task.dueDate || task.dueDate->toDateTime().toLocalTime().date() != today)
            continue;
        co_await notify(profile, QStringLiteral("Task due today: ") + quoted(task.title), EventComponent::task);
    }
}

QCoro::Task<> DiscussionPollService::poll()
{
    if (m_busy || !canRun())
        co_return;   // a skipped poll moves no cut-off: the next one covers its time as well
    const protocol::AuthorProfile profile = *appContext(m_container).authorProfile;
    const common::LifetimeToken alive = m_alive.token();
    // Set before the checks are created, because a QCoro task starts running as soon as it is
    // called.
    m_busy = true;
    // The four run side by side; each handles its own items one after another.
    QCoro::Task<> posts = runCheck(Check::newPosts, profile);
    QCoro::Task<> comments = runCheck(Check::commentsOnMyPosts, profile);
    QCoro::Task<> reports = runCheck(Check::bugReportResponses, profile);
    QCoro::Task<> tickets = runCheck(Check::supportReplies, profile);
    co_await posts;
    co_await comments;
    co_await reports;
    co_await tickets;
    if (!alive.expired())
        m_busy = false;
}

QCoro::Task<> DiscussionPollService::runCheck(Check check, protocol::AuthorProfile profile)
{
    const common::LifetimeToken alive = m_alive.token();
    CutOff &cutOff = m_cutOffs[size_t(check)];
    // Read before the look, since the flag is set below: a check whose first look failed at
    // start-up takes it here and reports nothing.
    const bool reporting = cutOff.taken;
    Look found;
    try {
        found = co_await look(check, profile, cutOff.newest);
    } catch (const std::exception &) {
        co_return;   // the cut-off stays: the next poll looks at the same time again
    }
    if (alive.expired())
        co_return;
    // Moved before the notifications go out, so a failed notification does not make the next poll
    // report the whole batch again. When the look saw no dated item, the old time is kept.
    m_cutOffs[size_t(check)] = CutOff{true, found.newest ? found.newest : cutOff.newest};
    if (!reporting)
        co_return;
    for (const Finding &finding : found.findings) {
        co_await notify(profile, finding.title, finding.component);
        if (alive.expired())
            co_return;
    }
}

// The profile is a reference into the frame of the caller, which must await this call and so keep
// it alive. A failing request throws out of the whole look and discards its partial findings and
// newest time; the caller then leaves the cut-off where it was.
QCoro::Task<DiscussionPollService::Look> DiscussionPollService::look(Check check, const protocol::AuthorProfile &profile,
                                                                     std::optional<Timestamp> cutOff)
{
    protocol::Client *server = m_container.read(clientProvider);
    const protocol::Uuid me = profile.id;
    Look found;
    switch (check) {
    case Check::newPosts: {
        // Asked with neither tag nor search, so the filter chosen in the feed does not narrow what
        // is looked at.
        const protocol::RecordList<protocol::DiscussionPost> posts = co_await server->discussion.getPosts(std::nullopt, std::nullopt);
        for (const protocol::DiscussionPost &post : posts) {
            keepNewest(found.newest, post.createdAt);
            if (post.status == protocol::DiscussionStatus::approved && post.authorId != me && isNew(post.createdAt, cutOff))
                found.findings.push_back({QStringLiteral("New discussion post: ") + quoted(post.title), EventComponent::collaboration});
        }
        break;
    }
    case Check::commentsOnMyPosts: {
        const protocol::RecordList<protocol::DiscussionPost> mine = co_await server->discussion.getMyPosts(me);
        for (const protocol::DiscussionPost &post : mine) {
            if (post.status != protocol::DiscussionStatus::approved)
                continue;
            const protocol::RecordList<protocol::DiscussionComment> comments = co_await server->discussion.getComments(post.id);
            qint64 count = 0;
            for (const protocol::DiscussionComment &comment : comments) {
                // Taken before the filter below, so the author's own comments move the cut-off
                // too, without being counted.
                keepNewest(found.newest, comment.createdAt);
                if (comment.status == protocol::DiscussionStatus::approved && comment.authorId != me
                    && isNew(comment.createdAt, cutOff))
                    ++count;
            }
            // One finding per post, however many comments it got; a post without new ones gives
            // none.
            if (count > 0)
                found.findings.push_back({countedTitle(count, QStringLiteral("New comment on your post "),
                                                       QStringLiteral(" new comments on your post "), post.title),
                                          EventComponent::collaboration});
        }
        break;
    }
    case Check::bugReportResponses: {
        const protocol::RecordList<protocol::BugReport> reports = co_await server->bugReport.listMyReports();
        for (const protocol::BugReport &report : reports) {
            if (report.status == u"resolved")
                continue;
            const protocol::RecordList<protocol::BugReportComment> comments = co_await server->bugReport.listComments(report.id);
            qint64 count = 0;
            for (const protocol::BugReportComment &comment : comments) {
                keepNewest(found.newest, comment.createdAt);
                if (isNew(comment.createdAt, cutOff))
                    ++count;
            }
            const QString kind = report.type == u"feature_request" ? QStringLiteral("feature request") : QStringLiteral("bug report");
            if (count > 0)
                found.findings.push_back({countedTitle(count, QStringLiteral("New response on your ") + kind + u' ',
                                                       QStringLiteral(" new responses on your ") + kind + u' ', report.title),
                                          EventComponent::task});
        }
        break;
    }
    case Check::supportReplies: {
        const protocol::RecordList<protocol::SupportTicket> tickets = co_await server->supportTicket.listMyTickets();
        for (const protocol::SupportTicket &ticket : tickets) {
            if (ticket.status == u"closed")
                continue;
            const protocol::RecordList<protocol::SupportTicketComment> comments =
                co_await server->supportTicket.listComments(ticket.id);
            qint64 count = 0;
            for (const protocol::SupportTicketComment &comment : comments) {
                keepNewest(found.newest, comment.createdAt);
                if (comment.isStaffReply && isNew(comment.createdAt, cutOff))
                    ++count;
            }
            // The count stands inside this sentence, so countedTitle() does not fit: 2 gives
            // Support posted 2 replies on "Snow".
            if (count == 1)
                found.findings.push_back({QStringLiteral("Support replied to your ticket ") + quoted(ticket.subject),
                                          EventComponent::task});
            else if (count > 1)
                found.findings.push_back({QStringLiteral("Support posted %1 replies on ").arg(count) + quoted(ticket.subject),
                                          EventComponent::task});
        }
        break;
    }
    }
    co_return found;
}

QCoro::Task<> DiscussionPollService::notify(protocol::AuthorProfile profile, QString title, EventComponent component)
{
    protocol::AppNotification notification;
    notification.authorId = profile.id;
    notification.author = profile;
    notification.component = component;
    notification.title = std::move(title);
    // The creation time comes from the app's clock. It plays no part in the cut-offs, which hold
    // only times of the items fetched.
    notification.createdAt = m_container.read(clockProvider)->currentTime();
    protocol::Client *server = m_container.read(clientProvider);
    const common::LifetimeToken alive = m_alive.token();
    try {
        co_await server->notifications.createNotification(notification);
    } catch (const std::exception &) {
        co_return;   // that one notification is lost
    }
    // The notifications are read anew only after the server has accepted this one.
    if (!alive.expired())
        m_container.invalidate(notificationsProvider);
}

} // namespace brevadine::app
