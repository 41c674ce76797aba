// app/profile/team_choices.cpp
#include "app/profile/team_choices.h"

#include <algorithm>
#include <set>

namespace brevadine::app {

using protocol::AuthorProfile;
using protocol::RecordList;
using protocol::Team;
using protocol::TeamMember;

// `seen` spans both loops, and insert() reports true only for an id's first appearance. With A and
// B owned, accepted memberships in B and C and a pending one in D, the result is A, B, C, with B
// taken from the owned list.
RecordList<Team> authorTeams(const RecordList<Team> &owned, const RecordList<TeamMember> &memberships)
{
    RecordList<Team> teams;
    std::set<QString> seen;
    for (const Team &team : owned)
        if (seen.insert(team.id.toString()).second)
            teams.push_back(team);
    // The insert stands last in the condition, so a pending membership does not use up the id of a
    // team that a later accepted one would add.
    for (const TeamMember &member : memberships)
        if (member.acceptedAt && member.team && seen.insert(member.team->id.toString()).second)
            teams.push_back(*member.team);
    return teams;
}

// An owned team wins; memberships are searched only while none is found, and the first accepted
// match is taken.
RecordList<AuthorProfile> assigneeChoices(const RecordList<Team> &owned, const RecordList<TeamMember> &memberships,
                                          const protocol::Uuid &teamId)
{
    std::optional<Team> team;
    if (const auto it = std::ranges::find(owned, teamId, &Team::id); it != owned.end())
        team = *it;
    for (const TeamMember &member : memberships)
        if (!team && member.acceptedAt && member.team && member.team->id == teamId)
            team = *member.team;
    RecordList<AuthorProfile> people;
    if (!team)
        return people;
    std::set<QString> seen;
    if (team->owner) {
        people.push_back(*team->owner);
        seen.insert(team->owner->id.toString());
    }
    // An owner who is also listed as a member is already in `seen` and is skipped. Without a
    // member list the owner stands alone.
    if (team->members)
        for (const TeamMember &member : *team->members)
            if (member.acceptedAt && member.profile && seen.insert(member.profile->id.toString()).second)
                people.push_back(*member.profile);
    return people;
}

RecordList<AuthorProfile> byPresence(RecordList<AuthorProfile> people, const PresenceState &presence)
{
    const auto rank = [&](const AuthorProfile &person) {
        const auto it = presence.presences.constFind(person.id.toString());
        if (it == presence.presences.constEnd())
            return 2;
        return it->status == u"active" ? 0 : it->status == u"idle" ? 1 : 2;
    };
    // Stable, so people of equal rank keep their order: idle A, active B, idle C becomes B, A, C.
    std::ranges::stable_sort(people, {}, rank);
    return people;
}

QString teamInitial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // A character beyond the first plane (an emoji) is two code units: never show half of it.
    const qsizetype length = name.size() > 1 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate() ? 2 : 1;
    return name.left(length).toUpper();
}

QString unreadBadgeText(qint64 count)
{
    if (count <= 0)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

// A missing name and an empty one are treated alike.
QString penNameOrUnknown(const std::optional<QString> &penName, const QString &unknown)
{
    return penName && !penName->isEmpty() ? *penName : unknown;
}

} // namespace brevadine::app
