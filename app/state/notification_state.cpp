// app/state/notification_state.cpp
#include "app/state/notification_state.h"

#include "app/events/app_event.h"
#include "app/state/app_context.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <algorithm>

namespace brevadine::app {

using protocol::AppNotification;
using protocol::NotificationChannel;
using protocol::NotificationEventGroup;

namespace {

// Keeps the signed-in author's notification list and channel choices in step with the server. Both
// notifiers watch the author's profile in build, start a load there and publish its outcome once
// the answer is in, provided their lifetime token still holds. Pushed notifications are numbered
// as they arrive, so a load can put back on top those its answer may lack. The actions on the list
// go through changeList, which waits for the server's answer and then invalidates the list, so
// that it is built anew.
constexpr std::array kEventGroups{NotificationEventGroup::teamMembership, NotificationEventGroup::bookCollaboration,
                                  NotificationEventGroup::taskAssignment, NotificationEventGroup::backup};

protocol::Client &client(ProviderContainer &container)
{
    return *container.read(clientProvider);
}

// Sends one call on the signed-in author's list and reloads it; errors are dropped.
QCoro::Task<> changeList(ProviderContainer &container, QCoro::Task<> call)
{
    try {
        co_await std::move(call);
    } catch (const std::exception &) {
        co_return;   // the list stays as it was
    }
    // Reached only once the server has answered: invalidating while the call is still out could
    // read the list as it was before the change.
    container.invalidate(notificationsProvider);
}

} // namespace

const NotifierProvider<NotificationsNotifier> notificationsProvider(QStringLiteral("notificationsProvider"));

NotificationsNotifier::State NotificationsNotifier::build()
{
    // Watched: another author's sign-in rebuilds the list for them, and the last one's goes.
    const std::optional<protocol::AuthorProfile> profile = currentProfile(ref().watch(authorProfileProvider));
    // With nobody signed in the result is an empty list that counts as loaded, not one that waits
    // for an answer.
    if (!profile)
        return State::data({});
    load(profile->id, ref().alive());
    return {};
}

QCoro::Task<> NotificationsNotifier::load(protocol::Uuid profileId, common::LifetimeToken alive)
{
    ProviderContainer &container = ref().container();
    // Taken before the request leaves, as it marks which pushes the answer may miss. With m_pushes
    // at 7 here and two pushes during the wait, numbers 8 and 9 are put back afterwards, and 7 and
    // below are left to the answer.
    const quint64 pushedBefore = m_pushes;
    State outcome;
    try {
        protocol::Client &server = client(container);   // inside: a missing client is a failed load too
        outcome = State::data(co_await server.notifications.getNotifications(profileId));
    } catch (...) {
        outcome = State::error(std::current_exception());
    }
    // Checked before any member is touched: the wait may outlast the notifier.
    if (alive.expired())
        co_return;
    // What was pushed while the answer was on its way stays on top of it.
    setState(std::move(outcome));
    // Runs after setState because insertPushed needs a loaded list. Going from oldest to newest
    // leaves the newest on top: 8, then 9, gives 9, 8 and the server's rows. One the answer
    // already holds is skipped by its id.
    for (const auto &[number, pushed] : m_recentPushes)
        if (number > pushedBefore)
            insertPushed(pushed);
}

void NotificationsNotifier::catchUp()
{
    if (const std::optional<protocol::AuthorProfile> profile = currentProfile(ref().read(authorProfileProvider)))
        load(profile->id, ref().alive());   // runs on by itself
}

void NotificationsNotifier::addPushed(const AppNotification &notification)
{
    // Numbers start at 1, so the first push counts as newer than a load begun when m_pushes was 0.
    // The push is recorded even if insertPushed then finds no list to put it in; that record is
    // what load reads later. The 51st push drops the oldest.
    m_recentPushes.emplace_back(++m_pushes, notification);
    if (m_recentPushes.size() > 50)
        m_recentPushes.pop_front();
    insertPushed(notification);
}

void NotificationsNotifier::insertPushed(const AppNotification &notification)
{
    if (!state().hasData())
        return;   // still loading (the load adds it), or failed: the next load brings it
    const NotificationList &current = state().value();
    if (std::ranges::any_of(current, [&](const AppNotification &listed) { return listed.id == notification.id; }))
        return;
    // The new list is built apart from the old one, as `current` refers into the state that
    // setState replaces.
    NotificationList updated;
    updated.reserve(current.size() + 1);
    updated.push_back(notification);
    updated.insert(updated.end(), current.begin(), current.end());
    setState(State::data(std::move(updated)));
}

const Provider<qint64> unreadNotificationCountProvider(QStringLiteral("unreadNotificationCountProvider"), [](Ref &ref) {
    const AsyncValue<NotificationList> list = ref.watch(notificationsProvider);
    // A list still loading or failed counts as 0 unread.
    if (!list.valueOrNull())
        return qint64(0);
    return qint64(std::ranges::count_if(*list.valueOrNull(), [](const AppNotification &each) { return !each.isRead; }));
});

NotificationChannels mergePreferences(const protocol::RecordList<protocol::UserNotificationPreference> &received)
{
    std::map<NotificationEventGroup, NotificationChannel> chosen;
    for (const protocol::UserNotificationPreference &preference : received)
        chosen[preference.eventGroup] = preference.channel;   // a later one for the group wins
    NotificationChannels merged;
    // Walking the fixed groups, not the received ones, gives the result an entry for each of the
    // four. If the server sends a choice for backup alone, backup takes it and the other three
    // read `both`.
    for (NotificationEventGroup group : kEventGroups) {
        const auto it = chosen.find(group);
        merged[group] = it == chosen.end() ? NotificationChannel::both : it->second;
    }
    return merged;
}

const NotifierProvider<NotificationPreferencesNotifier> notificationPreferencesProvider(
    QStringLiteral("notificationPreferencesProvider"));

NotificationPreferencesNotifier::State NotificationPreferencesNotifier::build()
{
    if (!currentProfile(ref().watch(authorProfileProvider)))
        return State::data({});
    load(ref().alive());
    return {};
}

QCoro::Task<> NotificationPreferencesNotifier::load(common::LifetimeToken alive)
{
    protocol::Client &server = client(ref().container());
    State outcome;
    try {
        outcome = State::data(mergePreferences(co_await server.notificationPreferences.getPreferences()));
    } catch (...) {
        outcome = State::error(std::current_exception());
    }
    if (!alive.expired())
        setState(std::move(outcome));
}

QCoro::Task<> NotificationPreferencesNotifier::setPreference(NotificationEventGroup group, NotificationChannel channel)
{
    // Works on a copy of the shown channels, or on an empty map if none are loaded, so the other
    // groups keep their choice when one changes.
    NotificationChannels changed = state().valueOrNull() ? *state().valueOrNull() : NotificationChannels{};
    changed[group] = channel;
    setState(State::data(std::move(changed)));
    protocol::Client &server = client(ref().container());   // before the wait: this notifier may go meanwhile
    // An error here goes on to the caller, unlike in the list actions, where changeList drops it.
    // Nothing after the wait touches the notifier, so no lifetime token is needed.
    co_await server.notificationPreferences.setPreference(group, channel);
}

QCoro::Task<> NotificationActions::remove(ProviderContainer &container, protocol::Uuid notificationId)
{
    co_await changeList(container, client(container).notifications.deleteNotification(notificationId));
}

QCoro::Task<> NotificationActions::markAsRead(ProviderContainer &container, protocol::Uuid notificationId)
{
    co_await changeList(container, client(container).notifications.markAsRead(notificationId));
}

QCoro::Task<> NotificationActions::deleteAll(ProviderContainer &container)
{
    const std::optional<protocol::AuthorProfile> &profile = appContext(container).authorProfile;
    // The call names the author whose whole list goes, so without one nothing is sent and the list
    // is not reloaded.
    if (!profile)
        co_return;
    co_await changeList(container, client(container).notifications.deleteAllNotifications(profile->id));
}

QCoro::Task<> NotificationActions::markAllAsRead(ProviderContainer &container)
{
    const std::optional<protocol::AuthorProfile> &profile = appContext(container).authorProfile;
    if (!profile)
        co_return;
    co_await changeList(container, client(container).notifications.markAllAsRead(profile->id));
}

void setupNotifications(ProviderContainer &container)
{
    setAppEventHook(container, {});
}

} // namespace brevadine::app
