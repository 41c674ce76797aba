// tests/app/presence_test.cpp: the author's own presence and the others', on a clock the test
// moves: the hello after each open, ten idle minutes, the way back to active, and reconnects.
#include "app/state/presence.h"
#include "app/state/session_state.h"
#include "tests/app/fake_live_streams.h"
#include "tests/protocol/client/async_support.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace std::chrono_literals;
using protocol::AuthorPresence;
using protocol::PresenceMessage;

// Status and platform of each message sent, keep-alives left out.
std::vector<QString> statuses(const std::vector<PresenceMessage> &sent)
{
    std::vector<QString> seen;
    for (const PresenceMessage &message : sent)
        if (message.status != u"ping")
            seen.push_back(message.status + (message.platform ? u'@' + *message.platform : QString()));
    return seen;
}

AuthorPresence presenceOf(const protocol::Uuid &author, const QString &status)
{
    return AuthorPresence{.authorId = author, .status = status, .updatedAt = protocol::Timestamp::now()};
}

class Presence : public ::testing::Test
{
protected:
    Presence()
    {
        streams.install(container, clock);
        protocol::AuthorProfile profile;
        profile.id = protocol::Uuid::random();
        container.overrideWithValue(authorProfileProvider,
                                    AsyncValue<std::optional<protocol::AuthorProfile>>::data(std::optional(profile)));
    }
    PresenceNotifier &presence() { return presenceProvider.notifier(container); }
    // Builds the notifier and lets its connect, due right after the current work, run.
    void connect()
    {
        presence();
        ASSERT_TRUE(protocol::testing::spinUntil([&] { return streams.presence.opens() > 0; }));
    }
    std::vector<QString> sent() const { return statuses(streams.presence.sent()); }

    protocol::testing::ManualClock clock;
    testing::FakeLiveStreams streams;
    ProviderContainer container;
};

TEST_F(Presence, SaysActiveOnOpenIdleAfterTenMinutesAndActiveOnTheNextActivity)
{
    connect();
    EXPECT_EQ(sent(), (std::vector<QString>{"active@windows"}));
    EXPECT_EQ(presence().state().ownStatus, u"active");

    clock.advance(300s);
    presence().reportActivity();        // restarts the ten minutes
    clock.advance(599s);
    EXPECT_EQ(presence().state().ownStatus, u"active");
    clock.advance(1s);
    EXPECT_EQ(presence().state().ownStatus, u"idle");
    clock.advance(1200s);               // idle stays idle: said once
    presence().reportActivity();
    presence().reportActivity();
    EXPECT_EQ(sent(), (std::vector<QString>{"active@windows", "idle", "active"}));
    EXPECT_EQ(presence().state().ownStatus, u"active");
}

TEST_F(Presence, AReopenWhileIdleSaysIdleAndAFailureShowsOfflineMeanwhile)
{
    connect();
    clock.advance(600s);
    ASSERT_EQ(presence().state().ownStatus, u"idle");
    streams.presence.fail();
    EXPECT_EQ(presence().state().ownStatus, u"offline");
    clock.advance(1s);
    ASSERT_EQ(streams.presence.opens(), 2);
    EXPECT_EQ(sent(), (std::vector<QString>{"idle@windows"}));
    EXPECT_EQ(presence().state().ownStatus, u"idle");
}

TEST_F(Presence, KeepsTheLatestOfOtherAuthorsAndDropsThoseGoneOffline)
{
    connect();
    const protocol::Uuid bea = protocol::Uuid::random();
    const protocol::Uuid cyd = protocol::Uuid::random();
    streams.presence.push(presenceOf(bea, QStringLiteral("active")));
    streams.presence.push(presenceOf(cyd, QStringLiteral("dreaming")));   // unknown statuses are kept as they come
    streams.presence.push(presenceOf(bea, QStringLiteral("idle")));
    EXPECT_EQ(presence().state().presences.value(bea.toString()).status, u"idle");
    streams.presence.push(presenceOf(bea, QStringLiteral("offline")));
    EXPECT_FALSE(presence().state().presences.contains(bea.toString()));
    EXPECT_EQ(presence().state().presences.value(cyd.toString()).status, u"dreaming");
    streams.presence.fail();
    EXPECT_TRUE(presence().state().presences.contains(cyd.toString()));   // kept while disconnected
}

TEST_F(Presence, ActivityBeforeTheFirstOpenDoesNothingAndStartsNoTimer)
{
    presence().reportActivity();   // the connect waits for the event loop
    EXPECT_EQ(clock.pendingTimers(), 0u);
    EXPECT_EQ(presence().state().ownStatus, u"offline");
}

TEST_F(Presence, DisposalEndsTheIdleTimerAndAPendingReconnect)
{
    auto own = std::make_unique<ProviderContainer>();
    streams.install(*own, clock);
    own->overrideWithValue(authorProfileProvider, container.read(authorProfileProvider));
    presenceProvider.notifier(*own);
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return streams.presence.opens() > 0; }));
    streams.presence.fail();   // the idle timer and the reconnect both wait now
    ASSERT_EQ(clock.pendingTimers(), 2u);
    own.reset();
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

} // namespace
} // namespace brevadine::app
