// server/account/notices.h: what the server tells an author of another author's act towards
// them (an invitation, a task given to them): an in-app notification, which reaches the author's
// notification streams once the call has committed, unless the author chose no in-app notices
// for that group of events. No mail is sent, so the e-mail channel alone tells nothing.
#pragma once

#include "protocol/records.h"
#include "server/dispatch/call_context.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

void tellAuthor(RecordStore &records, CallContext &call, const protocol::Uuid &authorId, protocol::NotificationEventGroup group,
                protocol::EventComponent component, const QString &title);

} // namespace brevadine::server
