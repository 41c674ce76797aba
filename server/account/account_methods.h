// server/account/account_methods.h: the author's own corner of the server and the people around
// the author: notifications and their preferences, the discussion board, bug reports and support
// tickets, teams and book collaborators, the directory and favourites, blogs, quests and the
// activity log.
#pragma once

class QString;

namespace brevadine::server {

class Accounts;
class Dispatcher;
class RecordStore;

void addNotificationMethods(Dispatcher &dispatcher, RecordStore &records);
void addDiscussionMethods(Dispatcher &dispatcher, RecordStore &records);
// Attached files are kept in `attachmentFolder` (uploads/attachment_files.h).
void addSupportMethods(Dispatcher &dispatcher, RecordStore &records, const QString &attachmentFolder);
// Invitations name people by address or pen name, which the accounts resolve.
void addTeamMethods(Dispatcher &dispatcher, RecordStore &records, const Accounts &accounts);
void addCollaboratorMethods(Dispatcher &dispatcher, RecordStore &records, const Accounts &accounts);
void addSocialMethods(Dispatcher &dispatcher, RecordStore &records);
void addBlogMethods(Dispatcher &dispatcher, RecordStore &records);
void addQuestMethods(Dispatcher &dispatcher, RecordStore &records);
void addActivityMethods(Dispatcher &dispatcher, RecordStore &records);

inline void addAccountMethods(Dispatcher &dispatcher, RecordStore &records, const Accounts &accounts)
{
    addNotificationMethods(dispatcher, records);
    addDiscussionMethods(dispatcher, records);
    addTeamMethods(dispatcher, records, accounts);
    addCollaboratorMethods(dispatcher, records, accounts);
    addSocialMethods(dispatcher, records);
    addBlogMethods(dispatcher, records);
    addQuestMethods(dispatcher, records);
    addActivityMethods(dispatcher, records);
}

} // namespace brevadine::server
