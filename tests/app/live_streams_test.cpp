// tests/app/live_streams_test.cpp: the connection pattern every stream notifier shares (the
// reconnect back-off, the keep-alive, the end for good) on a clock the test moves, and the two
// streams without state of their own: pushed notifications and release notices.
#include "app/state/app_context.h"
#include "app/state/notification_state.h"
#include "app/state/notification_stream.h"
#include "app/state/session_state.h"
#include "tests/app/fake_live_streams.h"
#include "tests/protocol/client/async_support.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace std::chrono_literals;
using protocol::AppNotification;
using protocol::AuthorProfile;

// The signed-in author as the test switches it.
class ProfileHolder final : public Notifier<std::optional<AuthorProfile>>
{
public:
    State build() override { return std::nullopt; }
    void set(AuthorProfile profile) { setState(std::move(profile)); }
};
const NotifierProvider<ProfileHolder> heldProfile(QStringLiteral("heldProfile"));
const FutureProvider<std::optional<AuthorProfile>> heldProfileLoad(
    QStringLiteral("heldProfileLoad"),
    [](Ref ref) -> QCoro::Task<std::optional<AuthorProfile>> { co_return ref.watch(heldProfile); });

AuthorProfile profileNamed(const QString &penName)
{
    AuthorProfile profile;
    profile.id = protocol::Uuid::random();
    profile.penName = penName;
    return profile;
}

AppNotification notificationTitled(const QString &title)
{
    AppNotification notification;
    notification.id = protocol::Uuid::random();
    notification.title = title;
    return notification;
}

class LiveStreams : public ::testing::Test
{
protected:
    LiveStreams()
    {
        container = std::make_unique<ProviderContainer>();
        streams.install(*container, clock);
        container->overrideWith(authorProfileProvider, heldProfileLoad);
    }
    void signIn(const AuthorProfile &profile)
    {
        heldProfile.notifier(*container).set(profile);
        protocol::testing::settle();
    }
    ReleaseUpdateStreamNotifier &releases() { return releaseUpdateStreamProvider.notifier(*container); }
    NotificationStreamNotifier &notificationStream() { return notificationStreamProvider.notifier(*container); }
    // The reconnect is armed for this many seconds from now, and for no other time.
    bool reconnectsAfter(std::chrono::seconds delay) const
    {
        return clock.pendingTimers() == 1 && clock.hasTimerAt(clock.elapsed() + delay);
    }

    protocol::testing::ManualClock clock;
    testing::FakeLiveStreams streams;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(LiveStreams, FailuresWaitOneTwoFourEightSixteenThenThirtySeconds)
{
    releases();
    ASSERT_EQ(streams.releaseUpdates.opens(), 1);
    int opens = 1;
    for (const std::chrono::seconds delay : {1s, 2s, 4s, 8s, 16s, 30s, 30s, 30s}) {
        streams.releaseUpdates.fail();
        ASSERT_TRUE(reconnectsAfter(delay)) << "after " << opens << " opens";
        clock.advance(delay - 1ms);
        EXPECT_EQ(streams.releaseUpdates.opens(), opens);
        clock.advance(1ms);
        EXPECT_EQ(streams.releaseUpdates.opens(), ++opens);
    }
}

TEST_F(LiveStreams, AnItemSetsTheBackOffBackToOneSecondAndTheServersEndReconnectsToo)
{
    releases();
    bool checked = false;
    container->overrideWithValue(releaseCheckProvider, std::function<void()>([&checked] { checked = true; }));
    for (const std::chrono::seconds delay : {1s, 2s, 4s}) {
        streams.releaseUpdates.fail();
        clock.advance(delay);
    }
    streams.releaseUpdates.push(protocol::ReleaseUpdate{.version = QStringLiteral("9.9.9")});
    EXPECT_TRUE(checked);
    streams.releaseUpdates.end();   // an end without an error reconnects as well
    EXPECT_TRUE(reconnectsAfter(1s));
}

TEST_F(LiveStreams, DisposingDuringAPendingReconnectLeavesNoTimerAndOpensNothing)
{
    releases();
    streams.releaseUpdates.fail();
    ASSERT_TRUE(reconnectsAfter(1s));
    container.reset();
    EXPECT_EQ(clock.pendingTimers(), 0u);
    clock.advance(60s);
    EXPECT_EQ(streams.releaseUpdates.opens(), 1);
}

TEST_F(LiveStreams, AFailureAfterDisposalSchedulesNothing)
{
    releases();
    container.reset();
    EXPECT_TRUE(streams.releaseUpdates.closed());   // the server sees the client's side close
    streams.releaseUpdates.fail();
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(LiveStreams, PingsEveryThirtySecondsUntilTheChannelClosesAndNotWhileAReconnectWaits)
{
    releases();
    clock.advance(60s);
    EXPECT_EQ(streams.releaseUpdates.sent(), (std::vector<QString>{"ping", "ping"}));
    streams.releaseUpdates.end();
    clock.advance(999ms);   // the reconnect waits one second: no ping meanwhile
    EXPECT_EQ(streams.releaseUpdates.sent().size(), 2u);
    clock.advance(1ms);
    EXPECT_TRUE(streams.releaseUpdates.closed(0));   // reopening closed the old channel
    clock.advance(30s);
    EXPECT_EQ(streams.releaseUpdates.sent(0).size(), 2u);
    EXPECT_EQ(streams.releaseUpdates.sent(), (std::vector<QString>{"ping"}));
}

TEST_F(LiveStreams, TheNotificationStreamFollowsTheSignedInAuthor)
{
    notificationStream();
    EXPECT_EQ(streams.notificationUpdates.opens(), 0);   // nobody signed in: no key, no stream
    const AuthorProfile ann = profileNamed(QStringLiteral("Ann"));
    signIn(ann);
    ASSERT_EQ(streams.notificationKeys, (std::vector<protocol::Uuid>{ann.id}));

    streams.notificationUpdates.fail();
    clock.advance(1s);
    streams.notificationUpdates.fail();
    signIn(ann);   // the same author again: the pending reconnect stays
    EXPECT_TRUE(reconnectsAfter(2s));
    const AuthorProfile bea = profileNamed(QStringLiteral("Bea"));
    signIn(bea);   // another author: at once, with the counter at 0
    EXPECT_EQ(streams.notificationKeys, (std::vector<protocol::Uuid>{ann.id, ann.id, bea.id}));
    EXPECT_EQ(clock.pendingTimers(), 1u);   // only the keep-alive
    streams.notificationUpdates.fail();
    EXPECT_TRUE(reconnectsAfter(1s));
}

TEST_F(LiveStreams, PushedNotificationsGoToTheTopOfALoadedListOnce)
{
    notificationStream();
    signIn(profileNamed(QStringLiteral("Ann")));
    // Ann's list as an empty answer of the server would leave it.
    notificationsProvider.notifier(*container).setState(AsyncValue<NotificationList>::data({}));
    const AppNotification first = notificationTitled(QStringLiteral("first"));
    const AppNotification second = notificationTitled(QStringLiteral("second"));
    streams.notificationUpdates.push(first);
    streams.notificationUpdates.push(second);
    streams.notificationUpdates.push(first);
    const NotificationList list = container->read(notificationsProvider).value();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title, u"second");
    EXPECT_EQ(list[1].title, u"first");
    EXPECT_EQ(container->read(unreadNotificationCountProvider), 2);
}

} // namespace
} // namespace brevadine::app
