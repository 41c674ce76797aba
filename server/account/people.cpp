// server/account/people.cpp
#include "server/account/people.h"

#include "server/auth/accounts.h"
#include "server/dispatch/call_failure.h"

namespace brevadine::server {

using protocol::AuthorProfile;

// Works out whom an invitation is meant for, whether a stored invitation belongs to the session's
// author, and what other authors may see of a profile. An "@" in the typed text decides between
// the account lookup and the pen name search, and isInvitationOf relies on the same sign later
// when no profile id was stored. The functions only read the store; putPublicProfile changes just
// the field it is handed.
Invitee resolveInvitee(const RecordStore &records, const Accounts &accounts, const QString &identifier)
{
    const QString typed = identifier.trimmed();
    if (typed.isEmpty())
        throw CallFailure::badRequest(QStringLiteral("Name an e-mail address or a pen name"));
    if (typed.contains(u'@'))
        return Invitee{accounts.profileOfEmail(typed), typed};
    for (const AuthorProfile &profile : records.ofClass<AuthorProfile>()) {
        // Case and outer spaces do not count, so "ada" finds "Ada". If two authors share a pen
        // name, the first one listed is taken.
        if (profile.penName && profile.penName->trimmed().compare(typed, Qt::CaseInsensitive) == 0)
            return Invitee{profile.id, typed};
    }
    return Invitee{std::nullopt, typed};
}

bool isInvitationOf(const Accounts &accounts, const Identity &who, const std::optional<Uuid> &profileId,
                    const std::optional<QString> &inviteEmail)
{
    // A stored profile id settles the question alone; the address is not looked at.
    if (profileId)
        return *profileId == who.profileId;
    // Text without "@" was typed as a pen name and cannot match an account's address.
    if (!inviteEmail || !inviteEmail->contains(u'@'))
        return false;
    const std::optional<QString> mine = accounts.emailOf(who.accountId);
    return mine && inviteEmail->trimmed().compare(*mine, Qt::CaseInsensitive) == 0;
}

std::optional<AuthorProfile> publicProfile(const RecordStore &records, const Uuid &profileId)
{
    const std::optional<AuthorProfile> stored = records.find<AuthorProfile>(profileId);
    if (!stored)
        return std::nullopt;
    // Fields are copied by name, so one added to AuthorProfile later stays private until it is
    // listed here.
    return AuthorProfile{.id = stored->id, .authUserId = stored->authUserId, .penName = stored->penName,
                         .avatarUrl = stored->avatarUrl, .isPublic = stored->isPublic, .isModerator = stored->isModerator,
                         .bio = stored->bio, .websiteUrl = stored->websiteUrl, .questLevel = stored->questLevel,
                         .questPoints = stored->questPoints, .createdAt = stored->createdAt};
}

} // namespace brevadine::server

namespace brevadine::server {

void putPublicProfile(protocol::Indirect<AuthorProfile> &field, const RecordStore &records, const Uuid &profileId)
{
    if (std::optional<AuthorProfile> profile = publicProfile(records, profileId))
        field = std::move(*profile);
    else
        field.reset();
}

QString penNameForNotice(const RecordStore &records, const Uuid &profileId)
{
    const std::optional<AuthorProfile> profile = records.find<AuthorProfile>(profileId);
    // A pen name of nothing but spaces counts as none.
    return profile && profile->penName && !profile->penName->trimmed().isEmpty() ? profile->penName->trimmed()
                                                                                  : QStringLiteral("An author");
}

} // namespace brevadine::server
