// tests/app/notification_state_test.cpp: the notification list and preferences without a
// server: what a push does while the list loads, the merged preferences, a channel shown before
// the server answers, and the actions that need a signed-in author.
#include "app/events/state_events.h"
#include "app/state/notification_state.h"
#include "app/state/session_state.h"
#include "tests/protocol/client/async_support.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::NotificationChannel;
using protocol::NotificationEventGroup;
using protocol::UserNotificationPreference;

UserNotificationPreference preference(NotificationEventGroup group, NotificationChannel channel)
{
    UserNotificationPreference made;
    made.eventGroup = group;
    made.channel = channel;
    return made;
}

TEST(NotificationPreferences, EveryGroupHasAChannelAndALaterOneForAGroupWins)
{
    EXPECT_EQ(mergePreferences({}), (NotificationChannels{{NotificationEventGroup::teamMembership, NotificationChannel::both},
                                                          {NotificationEventGroup::bookCollaboration, NotificationChannel::both},
                                                          {NotificationEventGroup::taskAssignment, NotificationChannel::both},
                                                          {NotificationEventGroup::backup, NotificationChannel::both}}));
    const NotificationChannels merged = mergePreferences({preference(NotificationEventGroup::backup, NotificationChannel::none),
                                                          preference(NotificationEventGroup::backup, NotificationChannel::email)});
    EXPECT_EQ(merged.at(NotificationEventGroup::backup), NotificationChannel::email);
    EXPECT_EQ(merged.at(NotificationEventGroup::teamMembership), NotificationChannel::both);
}

TEST(NotificationPreferences, AChannelShowsAtOnceAndStaysWhenTheCallFails)
{
    ProviderContainer container;
    container.overrideWithValue(authorProfileProvider, AsyncValue<std::optional<protocol::AuthorProfile>>::data(std::nullopt));
    auto &preferences = notificationPreferencesProvider.notifier(container);
    ASSERT_TRUE(preferences.state().hasData());   // nobody signed in: an empty map, no request
    // No server client is in place: the call fails after the state changed.
    const auto outcome = protocol::testing::start(preferences.setPreference(NotificationEventGroup::backup, NotificationChannel::inApp));
    EXPECT_EQ(preferences.state().value().at(NotificationEventGroup::backup), NotificationChannel::inApp);
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return outcome->done; }));
    EXPECT_THROW(outcome->get(), std::logic_error);
    EXPECT_EQ(preferences.state().value().at(NotificationEventGroup::backup), NotificationChannel::inApp);
}

TEST(NotificationList, WithoutAnAuthorItIsEmptyAndTheActionsSendNothing)
{
    ProviderContainer container;   // no server client: any request would fail the test
    EXPECT_TRUE(container.read(notificationsProvider).value().empty());
    protocol::testing::finish(NotificationActions::deleteAll(container));
    protocol::testing::finish(NotificationActions::markAllAsRead(container));
}

TEST(NotificationList, APushWhileTheListLoadsIsDropped)
{
    ProviderContainer container;
    auto &list = notificationsProvider.notifier(container);
    list.setState(AsyncValue<NotificationList>());   // loading
    protocol::AppNotification pushed;
    pushed.title = QStringLiteral("early");
    list.addPushed(pushed);
    EXPECT_TRUE(list.state().isLoading());
    list.setState(AsyncValue<NotificationList>::data({}));
    list.addPushed(pushed);
    EXPECT_EQ(list.state().value().size(), 1u);
}

} // namespace
} // namespace brevadine::app
