// server/account/account_methods.h: the author's own corner of the server: notifications and
// their preferences, the discussion board's reading side, and the author's bug reports and
// support tickets with their threads.
#pragma once

namespace brevadine::server {

class Dispatcher;
class RecordStore;

void addNotificationMethods(Dispatcher &dispatcher, RecordStore &records);
void addDiscussionMethods(Dispatcher &dispatcher, RecordStore &records);
void addSupportMethods(Dispatcher &dispatcher, RecordStore &records);

inline void addAccountMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addNotificationMethods(dispatcher, records);
    addDiscussionMethods(dispatcher, records);
    addSupportMethods(dispatcher, records);
}

} // namespace brevadine::server
