// server/account/notices.cpp
#include "server/account/notices.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;

// Stores an in-app notification for another author and then announces it on the call, unless that
// author is the caller or has set the group's channel to none or email.
void tellAuthor(RecordStore &records, CallContext &call, const Uuid &authorId, NotificationEventGroup group,
                EventComponent component, const QString &title)
{
    if (authorId == call.identity().profileId)
        return;   // an author's own act is no news to them
    const std::vector<UserNotificationPreference> chosen = records.ofOwner<UserNotificationPreference>(authorId);
    const auto preference = std::ranges::find(chosen, group, &UserNotificationPreference::eventGroup);
    // No stored choice for the group counts as consent, so the notice still goes out.
    if (preference != chosen.end()
        && (preference->channel == NotificationChannel::none || preference->channel == NotificationChannel::email))
        return;
    const AppNotification told{.authorId = authorId, .component = component, .title = title, .createdAt = call.now()};
    records.put(told, RecordPlace{.ownerId = told.authorId});
    call.notificationCreated(told);
}

} // namespace brevadine::server
