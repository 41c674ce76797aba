// server/account/notification_methods.cpp: an author's notifications, newest first, and the
// channel chosen for each group of events. A stored notification reaches its author's
// notification streams once the call has committed.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace notifications = protocol::methods::notifications;
namespace notificationPreferences = protocol::methods::notificationPreferences;

namespace {

// Registers the calls that create, list, mark and delete notifications, and the two that read and
// set channel preferences. Calls that carry an author id check it with requireAuthor, calls that
// carry only a notification id go through requireRecord, and the preference calls take the author
// from the session. Every write files the record under its author, because the lists and the bulk
// calls find records by owner. The preferences stored here are the ones tellAuthor consults.
constexpr qint64 kMaxListed = 200;

// Notifications with the same creation time keep the order the store gave them, because the sort
// is stable.
std::vector<AppNotification> newestFirst(const RecordStore &records, const Uuid &authorId)
{
    std::vector<AppNotification> listed = records.ofOwner<AppNotification>(authorId);
    std::ranges::stable_sort(listed, std::greater<>(), &AppNotification::createdAt);
    return listed;
}

// The owner must be the notification's own author: filed under another owner, it would drop out of
// that author's list and out of both bulk calls.
void store(RecordStore &records, const AppNotification &notification)
{
    records.put(notification, RecordPlace{.ownerId = notification.authorId});
}

} // namespace

// The handlers hold the store by reference, so it must outlive every call the dispatcher makes to
// them.
void addNotificationMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<notifications::createNotification>([&](CallContext &call, const notifications::createNotification::Args &args) {
        call.requireAuthor(args.notification.authorId);
        AppNotification notification = args.notification;
        // Looks for a record of whatever class under the id, not just a notification. The caller
        // learns a replaced id from the returned record.
        if (records.classOf(notification.id))
            notification.id = Uuid::random();   // an id that is taken is never overwritten
        notification.author.reset();            // the profile is the server's, not what a client sends
        notification.createdAt = call.now();    // a server time, as every reader compares with
        store(records, notification);
        call.notificationCreated(notification);
        return notification;
    });

    dispatcher.on<notifications::getNotifications>([&](CallContext &call, const notifications::getNotifications::Args &args) {
        call.requireAuthor(args.authorProfileId);
        std::vector<AppNotification> listed = newestFirst(records, args.authorProfileId);
        // A limit of 500 becomes 200, and -5 becomes 0, which gives an empty list rather than an
        // error.
        const qint64 limit = std::clamp<qint64>(args.limit, 0, kMaxListed);
        // Only ever shortens: resizing to a limit above the size would pad the answer with blank
        // notifications.
        if (qint64(listed.size()) > limit)
            listed.resize(size_t(limit));
        return RecordList<AppNotification>(std::move(listed));
    });

    dispatcher.on<notifications::markAsRead>([&](CallContext &call, const notifications::markAsRead::Args &args) {
        AppNotification notification = requireRecord<AppNotification>(records, call, args.notificationId, Act::Write);
        notification.isRead = true;
        store(records, notification);
    });

    // The record fetched first is thrown away; it is asked for so that the write check comes
    // before the removal.
    dispatcher.on<notifications::deleteNotification>([&](CallContext &call, const notifications::deleteNotification::Args &args) {
        (void)requireRecord<AppNotification>(records, call, args.notificationId, Act::Write);
        records.removeTree(args.notificationId);
    });

    dispatcher.on<notifications::markAllAsRead>([&](CallContext &call, const notifications::markAllAsRead::Args &args) {
        call.requireAuthor(args.authorProfileId);
        for (AppNotification notification : records.ofOwner<AppNotification>(args.authorProfileId)) {
            // Those already read are passed over, so repeating the call writes nothing.
            if (notification.isRead)
                continue;
            notification.isRead = true;
            store(records, notification);
        }
    });

    dispatcher.on<notifications::deleteAllNotifications>(
        [&](CallContext &call, const notifications::deleteAllNotifications::Args &args) {
            call.requireAuthor(args.authorProfileId);
            for (const AppNotification &notification : records.ofOwner<AppNotification>(args.authorProfileId))
                records.removeTree(notification.id);
        });

    // Groups the author never set have no entry in the answer.
    dispatcher.on<notificationPreferences::getPreferences>([&](CallContext &call, const notificationPreferences::getPreferences::Args &) {
        return RecordList<UserNotificationPreference>(records.ofOwner<UserNotificationPreference>(call.identity().profileId));
    });

    dispatcher.on<notificationPreferences::setPreference>([&](CallContext &call, const notificationPreferences::setPreference::Args &args) {
        const Uuid me = call.identity().profileId;
        const std::vector<UserNotificationPreference> stored = records.ofOwner<UserNotificationPreference>(me);
        // Reusing the stored record keeps its id and creation time and leaves one preference for
        // each group. A second one would be ignored by tellAuthor, which takes the first match.
        const auto it = std::ranges::find(stored, args.group, &UserNotificationPreference::eventGroup);
        UserNotificationPreference preference = it != stored.end()
            ? *it : UserNotificationPreference{.authorId = me, .eventGroup = args.group, .createdAt = call.now()};
        preference.channel = args.channel;
        preference.updatedAt = call.now();
        records.put(preference, RecordPlace{.ownerId = me});
        return preference;
    });
}

} // namespace brevadine::server
