// tests/app/discussion_poll_test.cpp: the poller against the local server, with the records of
// the board, the reports and the tickets put in place by hand: what it reports, in which words,
// once only, and nothing lost to a skipped or a failed poll.
#include "app/local/clock_provider.h"
#include "app/local/connectivity.h"
#include "app/state/app_context.h"
#include "app/state/discussion_poll.h"
#include "app/state/session_state.h"
#include "server/account/discussion_board.h"
#include "server/storage/record_store.h"
#include "tests/app/switchable_connectivity.h"
#include "tests/server/server_fixture.h"

namespace brevadine::app::testing {
namespace {

using namespace protocol;
using namespace std::chrono_literals;
using protocol::testing::finish;
using protocol::testing::spinUntil;

// Tests put records straight into the server's store with times taken from the hand-driven clock,
// let the poller run, and read the author's notifications back through the client. What counts as
// new depends on the cut-offs taken in startPoller(), so the order of putting and starting is part
// of each test.
class DiscussionPoll : public server::testing::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip or a fatal failure in the base's SetUp() only leaves that function, so it is
        // checked here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        author = registerAuthor(QStringLiteral("ada@example.org"));
        container = std::make_unique<ProviderContainer>();
        container->overrideWithValue(clockProvider, static_cast<Clock *>(&clock));
        container->overrideWithValue(clientProvider, author->client.get());
        container->overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
        // The poller's author is set by hand, as no sign-in runs in this container.
        appContext(*container).authorProfile = author->profile;
    }
    // The container goes before the fixture's members are destroyed, so the poller ends while the
    // client and the clock it was given still exist.
    void TearDown() override { container.reset(); }

    DiscussionPollService &poller() { return *container->read(discussionPollServiceProvider); }
    void startPoller()
    {
        poller().start();
        // Once the cut-offs are set and no poll is running, what was put in place earlier is old
        // and what follows with a later time is new. A failed ASSERT here leaves this helper, not
        // the test that called it.
        ASSERT_TRUE(spinUntil([&] { return poller().hasCutOffs() && !poller().polling(); }));
    }
    // Runs a poll at once and waits for its end, without moving the clock.
    void poll() { finish(poller().poll()); }
    // The titles of the author's notifications, oldest first.
    std::vector<QString> titles()
    {
        std::vector<QString> seen;
        // Each title goes in at the front, which turns the order of the server's answer round.
        for (const AppNotification &notification : finish(author->client->notifications.getNotifications(author->profile.id)))
            seen.insert(seen.begin(), notification.title);
        return seen;
    }
    // A server time some seconds on from now.
    Timestamp later(int seconds) { return Timestamp::fromMillisecondsSinceEpoch(clock.currentTime().millisecondsSinceEpoch() + seconds * 1000); }

    DiscussionPost post(const QString &title, const Uuid &by, int at, DiscussionStatus status = DiscussionStatus::approved)
    {
        // The argument `at` is in seconds from the clock's present time: -60 makes a post a minute
        // old, 10 one dated ahead of the cut-offs.
        DiscussionPost made{.authorId = by, .title = title, .body = QString(), .status = status, .createdAt = later(at)};
        // Written to the store directly, which lets a test choose author, status and time freely.
        server->records().put(made, server::postPlace(made));
        return made;
    }
    void comment(const DiscussionPost &on, const Uuid &by, int at, DiscussionStatus status = DiscussionStatus::approved)
    {
        const DiscussionComment made{.postId = on.id, .authorId = by, .body = QStringLiteral("!"), .status = status,
                                     .createdAt = later(at)};
        server->records().put(made, server::commentPlace(made));
    }
    BugReport report(const QString &title, const QString &type, const QString &status)
    {
        const BugReport made{.authorId = author->profile.id, .title = title, .description = QString(), .type = type,
                             .status = status, .createdAt = later(0)};
        // The owner is the author, which ties the report to the account that is polled for.
        server->records().put(made, server::RecordPlace{.ownerId = author->profile.id});
        return made;
    }
    void response(const BugReport &on, int at)
    {
        const BugReportComment made{.bugReportId = on.id, .authorName = QStringLiteral("Staff"), .body = QStringLiteral("ok"),
                                    .createdAt = later(at)};
        // Owned by the author although staff wrote it, with the report as its parent: the parent
        // is what joins the response to its thread.
        server->records().put(made, server::RecordPlace{.ownerId = author->profile.id, .parentId = on.id});
    }
    SupportTicket ticket(const QString &subject, const QString &status)
    {
        const SupportTicket made{.authorId = author->profile.id, .subject = subject, .description = QString(),
                                 .status = status, .createdAt = later(0)};
        server->records().put(made, server::RecordPlace{.ownerId = author->profile.id});
        return made;
    }
    // Both sides of the conversation are stored under the same name and owner, so isStaffReply
    // alone tells support's replies from the author's.
    void reply(const SupportTicket &on, bool staff, int at)
    {
        const SupportTicketComment made{.ticketId = on.id, .authorName = QStringLiteral("Sam"), .isStaffReply = staff,
                                        .body = QStringLiteral("hi"), .createdAt = later(at)};
        server->records().put(made, server::RecordPlace{.ownerId = author->profile.id, .parentId = on.id});
    }

    std::unique_ptr<server::testing::SignedInAuthor> author;
    std::shared_ptr<SwitchableConnectivity> connectivity = std::make_shared<SwitchableConnectivity>();
    std::unique_ptr<ProviderContainer> container;
    // A random id with no account behind it, enough to make a record somebody else's.
    const Uuid other = Uuid::random();
};

TEST_F(DiscussionPoll, TheFirstPollComesAfterThreeHundredSecondsWithWhatIsNewSinceTheStart)
{
    // Dated a minute before the poller starts, so it lies behind the cut-off and is not reported.
    post(QStringLiteral("Old news"), other, -60);
    startPoller();
    post(QStringLiteral("Fresh"), other, 10);
    post(QStringLiteral("Mine"), author->profile.id, 10);
    post(QStringLiteral("Waiting"), other, 10, DiscussionStatus::pending);
    // One second short of the interval. settle() then gives a poll that came too early the chance
    // to show itself before the check.
    clock.advance(299s);
    protocol::testing::settle();
    EXPECT_TRUE(titles().empty());
    clock.advance(1s);
    // Waits for the end of the poll as well as for a first title, so that the comparison sees all
    // that this poll reports.
    ASSERT_TRUE(spinUntil([&] { return !titles().empty() && !poller().polling(); }));
    // One of four posts is left: "Old news" is older than the start, "Mine" is the author's own
    // and "Waiting" is not approved.
    EXPECT_EQ(titles(), (std::vector<QString>{"New discussion post: \"Fresh\""}));
}

TEST_F(DiscussionPoll, CountsWhatIsNewInEachThreadInItsOwnWords)
{
    const DiscussionPost mine = post(QStringLiteral("My tale"), author->profile.id, -60);
    const DiscussionPost single = post(QStringLiteral("Short one"), author->profile.id, -60);
    const BugReport crash = report(QStringLiteral("Crash"), QStringLiteral("bug"), QStringLiteral("open"));
    const BugReport wish = report(QStringLiteral("Dark mode"), QStringLiteral("feature_request"), QStringLiteral("open"));
    const BugReport fixed = report(QStringLiteral("Old crash"), QStringLiteral("bug"), QStringLiteral("resolved"));
    const SupportTicket help = ticket(QStringLiteral("Login"), QStringLiteral("open"));
    const SupportTicket done = ticket(QStringLiteral("Billing"), QStringLiteral("closed"));
    // The threads exist before the start and the comments, responses and replies come after it, so
    // those are what is new.
    startPoller();
    comment(mine, other, 5);
    comment(mine, other, 6);
    comment(mine, author->profile.id, 7);                         // the author's own
    comment(mine, other, 8, DiscussionStatus::pending);           // not approved
    comment(single, other, 5);
    response(crash, 5);
    response(crash, 6);
    response(wish, 5);
    response(fixed, 5);
    reply(help, true, 5);
    reply(help, true, 6);
    reply(help, false, 7);                                        // the author's own answer
    reply(done, true, 5);
    poll();
    std::vector<QString> seen = titles();
    // Sorted, so the test does not depend on the order in which the kinds of thread are polled.
    std::ranges::sort(seen);
    // "My tale" has four new comments, less the author's own and the pending one: 2. "Login" has
    // three replies, less the author's: 2. The resolved report and the closed ticket are silent
    // although each got an answer, which leaves five titles.
    EXPECT_EQ(seen, (std::vector<QString>{
                        "2 new comments on your post \"My tale\"",
                        "2 new responses on your bug report \"Crash\"",
                        "New comment on your post \"Short one\"",
                        "New response on your feature request \"Dark mode\"",
                        "Support posted 2 replies on \"Login\""}));

    // Dated after the replies at 5 to 7 seconds, so it is past the cut-off that the first poll
    // left behind.
    reply(help, true, 9);
    poll();
    seen = titles();
    // Five from before and one new: the other threads are not told again, and a single reply gets
    // the wording for one.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_NE(std::ranges::find(seen, QStringLiteral("Support replied to your ticket \"Login\"")), seen.end());
}

TEST_F(DiscussionPoll, ReportsEachItemOnceAndTasksDueTodayAtEachStart)
{
    Task due;
    due.title = QStringLiteral("Send chapter");
    due.status = QStringLiteral("todo");
    due.dueDate = Timestamp::now();
    due.authorProfileId = author->profile.id;
    Task finished = due;
    // The copy needs an id of its own to be a second record. It keeps the due date, so the status
    // alone sets it apart from the task that is reported.
    finished.id = Uuid::random();
    finished.status = QStringLiteral("completed");
    server->records().put(due, server::RecordPlace{.ownerId = author->profile.id});
    server->records().put(finished, server::RecordPlace{.ownerId = author->profile.id});
    startPoller();
    // The notice about tasks may come after startPoller() has returned, so it is waited for.
    ASSERT_TRUE(spinUntil([&] { return titles().size() == 1; }));
    EXPECT_EQ(titles(), (std::vector<QString>{"Task due today: \"Send chapter\""}));

    post(QStringLiteral("Fresh"), other, 10);
    poll();
    poll();   // the same post again: the cut-off is the newest time already seen
    // The task from the start and the post: neither of the two polls repeats the task, and the
    // second does not repeat the post.
    EXPECT_EQ(titles().size(), 2u);
}

TEST_F(DiscussionPoll, NothingIsLostToAPollSkippedOfflineOrOneThatFailed)
{
    startPoller();
    post(QStringLiteral("While offline"), other, 10);
    connectivity->setOnline(false);
    // Offline, the poll reports nothing and leaves the cut-offs where they were, so the post at 10
    // seconds is still new later.
    poll();
    EXPECT_TRUE(titles().empty());
    connectivity->setOnline(true);

    // Put in place before the server stops, since the record goes through the running server's
    // store. The restart on the same port brings the data back.
    post(QStringLiteral("While the server was away"), other, 20);
    const server::ServerOptions options = stopKeepingThePort();
    poll();   // every request fails: no cut-off moves
    restartOnTheSamePort(options);
    // One poll makes up for both: the posts at 10 and 20 seconds are still later than the cut-off
    // set at the start.
    poll();
    std::vector<QString> seen = titles();
    std::ranges::sort(seen);
    EXPECT_EQ(seen, (std::vector<QString>{"New discussion post: \"While offline\"",
                                          "New discussion post: \"While the server was away\""}));
}

} // namespace
} // namespace brevadine::app::testing
