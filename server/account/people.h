// server/account/people.h: the authors that invitations, memberships and lists name. An
// invitation names an e-mail address or a pen name. What a team's inviter is told never shows
// whether an account stands behind it, so a pending team invitation is shown without its
// profile; a book's sharing row names the invitee's public profile as soon as one is known.
#pragma once

#include "protocol/records.h"
#include "server/dispatch/call_context.h"
#include "server/storage/record_store.h"

#include <optional>

namespace brevadine::server {

class Accounts;

// Whom an invitation reaches: the profile when one is known now, else the address alone, which
// an account registered later under it takes up.
struct Invitee
{
    std::optional<Uuid> profileId;
    QString identifier;   // as the inviter typed it, trimmed
};
[[nodiscard]] Invitee resolveInvitee(const RecordStore &records, const Accounts &accounts, const QString &identifier);

// Whether an invitation stored with these fields is the session author's.
[[nodiscard]] bool isInvitationOf(const Accounts &accounts, const Identity &who, const std::optional<Uuid> &profileId,
                                  const std::optional<QString> &inviteEmail);

// A profile as other authors see it: none of the account's private fields.
[[nodiscard]] std::optional<protocol::AuthorProfile> publicProfile(const RecordStore &records, const Uuid &profileId);
// The same put into a record's nested profile field; emptied when there is none.
void putPublicProfile(protocol::Indirect<protocol::AuthorProfile> &field, const RecordStore &records, const Uuid &profileId);
// How a notification names the author: the pen name, else "An author".
[[nodiscard]] QString penNameForNotice(const RecordStore &records, const Uuid &profileId);

} // namespace brevadine::server
