// tests/server/account_methods_test.cpp: an author's notifications and notification channels,
// and the discussion feed, through the real client: who may read and change them, and order.
#include "protocol/client/call_errors.h"
#include "server/account/discussion_board.h"
#include "tests/server/server_fixture.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

class AccountMethods : public ServerFixture
{
protected:
    AppNotification notificationFor(const SignedInAuthor &author, const QString &title)
    {
        AppNotification made;
        made.authorId = author.profile.id;
        made.component = EventComponent::task;
        made.title = title;
        made.author = author.profile;
        return made;
    }
};

TEST_F(AccountMethods, NotificationsAreTheirAuthorsAloneNewestFirst)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto bob = registerAuthor(QStringLiteral("bob@example.com"));
    const AppNotification first = finish(ann->client->notifications.createNotification(notificationFor(*ann, QStringLiteral("first"))));
    EXPECT_FALSE(first.author);   // the server keeps no profile a client sent along
    clock.advance(std::chrono::seconds(1));
    finish(ann->client->notifications.createNotification(notificationFor(*ann, QStringLiteral("second"))));

    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->notifications.createNotification(notificationFor(*ann, QStringLiteral("spam")))));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->notifications.getNotifications(ann->profile.id)));
    EXPECT_TRUE(failureOf<ServerCallForbidden>(bob->client->notifications.markAsRead(first.id)));

    RecordList<AppNotification> listed = finish(ann->client->notifications.getNotifications(ann->profile.id));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].title, u"second");
    finish(ann->client->notifications.markAsRead(first.id));
    listed = finish(ann->client->notifications.getNotifications(ann->profile.id));
    EXPECT_TRUE(listed[1].isRead);
    EXPECT_FALSE(listed[0].isRead);
    finish(ann->client->notifications.markAllAsRead(ann->profile.id));
    EXPECT_TRUE(finish(ann->client->notifications.getNotifications(ann->profile.id))[0].isRead);
    finish(ann->client->notifications.deleteNotification(first.id));
    EXPECT_EQ(finish(ann->client->notifications.getNotifications(ann->profile.id)).size(), 1u);
    finish(ann->client->notifications.deleteAllNotifications(ann->profile.id));
    EXPECT_TRUE(finish(ann->client->notifications.getNotifications(ann->profile.id)).empty());
}

TEST_F(AccountMethods, AChannelIsSetOncePerGroup)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    EXPECT_TRUE(finish(ann->client->notificationPreferences.getPreferences()).empty());
    finish(ann->client->notificationPreferences.setPreference(NotificationEventGroup::backup, NotificationChannel::email));
    finish(ann->client->notificationPreferences.setPreference(NotificationEventGroup::backup, NotificationChannel::none));
    const RecordList<UserNotificationPreference> stored = finish(ann->client->notificationPreferences.getPreferences());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].channel, NotificationChannel::none);
}

TEST_F(AccountMethods, TheFeedShowsApprovedPostsNewestFirstTwentyToAPage)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const Uuid other = Uuid::random();
    for (int index = 0; index < 22; ++index) {
        clock.advance(std::chrono::seconds(1));
        const DiscussionPost post{.authorId = other, .title = QStringLiteral("Post %1").arg(index), .body = QString(),
                                  .status = DiscussionStatus::approved, .createdAt = clock.currentTime()};
        server->records().put(post, postPlace(post));
    }
    const DiscussionPost waiting{.authorId = other, .title = QStringLiteral("Waiting"), .body = QString(),
                                 .status = DiscussionStatus::pending, .createdAt = clock.currentTime()};
    server->records().put(waiting, postPlace(waiting));
    const RecordList<DiscussionPost> page = finish(ann->client->discussion.getPosts(std::nullopt, std::nullopt));
    ASSERT_EQ(page.size(), 20u);
    EXPECT_EQ(page[0].title, u"Post 21");
    EXPECT_EQ(finish(ann->client->discussion.getPosts(std::nullopt, QStringLiteral("post 3"))).size(), 1u);
    EXPECT_TRUE(failureOf<ServerCallNotFound>(ann->client->discussion.getComments(waiting.id)));
}

} // namespace
} // namespace brevadine::server::testing
