// app/state/notification_state.h: the signed-in author's notifications and notification
// preferences and the actions on them. Online only: nothing is cached or queued.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace brevadine::app {

using NotificationList = protocol::RecordList<protocol::AppNotification>;

class NotificationsNotifier final : public Notifier<AsyncValue<NotificationList>>
{
public:
    State build() override;
    // A notification pushed on the stream goes to the top of a loaded list, once; one pushed while
    // the list loads joins it once loaded.
    void addPushed(const protocol::AppNotification &notification);
    // Once the stream is live: what was stored before the server took it was never pushed, so the
    // list is read anew, the one shown staying meanwhile.
    void catchUp();

private:
    QCoro::Task<> load(protocol::Uuid profileId, common::LifetimeToken alive);
    void insertPushed(const protocol::AppNotification &notification);

    // The last pushes, numbered: the answer of a load may predate those pushed while it was on its way.
    quint64 m_pushes = 0;
    std::deque<std::pair<quint64, protocol::AppNotification>> m_recentPushes;
};
extern const NotifierProvider<NotificationsNotifier> notificationsProvider;

// What the window bar's badge shows: the unread notifications of the loaded list.
extern const Provider<qint64> unreadNotificationCountProvider;

using NotificationChannels = std::map<protocol::NotificationEventGroup, protocol::NotificationChannel>;

class NotificationPreferencesNotifier final : public Notifier<AsyncValue<NotificationChannels>>
{
public:
    State build() override;
    // Shows the channel at once, then tells the server; a failure is not rolled back.
    QCoro::Task<> setPreference(protocol::NotificationEventGroup group, protocol::NotificationChannel channel);

private:
    QCoro::Task<> load(common::LifetimeToken alive);
};
extern const NotifierProvider<NotificationPreferencesNotifier> notificationPreferencesProvider;

// The four groups, each with the channel the server holds for it, or "both" when it holds none.
[[nodiscard]] NotificationChannels mergePreferences(const protocol::RecordList<protocol::UserNotificationPreference> &received);

// Every error of the server is dropped: the list then shows what it showed before.
class NotificationActions
{
public:
    static QCoro::Task<> remove(ProviderContainer &container, protocol::Uuid notificationId);
    static QCoro::Task<> markAsRead(ProviderContainer &container, protocol::Uuid notificationId);
    static QCoro::Task<> deleteAll(ProviderContainer &container);
    static QCoro::Task<> markAllAsRead(ProviderContainer &container);
};

// Called once the window bar has started. The author's own actions make no notification for the
// author: whoever else an action concerns (an invitee, say) is told by the server, and the
// event hook stays empty.
void setupNotifications(ProviderContainer &container);

} // namespace brevadine::app
