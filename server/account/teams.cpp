// server/account/teams.cpp
#include "server/account/teams.h"

#include "server/dispatch/call_failure.h"

namespace brevadine::server {

using protocol::Team;
using protocol::TeamMember;

// Owner is tested first, as an owner has no membership to find and a server administrator may have
// none.
TeamRole roleIn(const RecordStore &records, const Identity &who, const Team &team)
{
    if (team.ownerId == who.profileId || who.isAdmin())
        return TeamRole::Owner;
    for (const TeamMember &member : records.children<TeamMember>(team.id)) {
        // An open invitation may already hold the profile, so acceptedAt is needed too; without it
        // an invited author would have a role before joining.
        if (member.profileId == who.profileId && member.acceptedAt)
            return member.role == protocol::TeamMemberRole::admin ? TeamRole::Admin : TeamRole::Member;
    }
    return TeamRole::None;
}

Team requireTeam(const RecordStore &records, const CallContext &call, const Uuid &teamId, TeamRole least)
{
    const std::optional<Team> team = records.find<Team>(teamId);
    if (!team)
        throw CallFailure::notFound();
    // Relies on TeamRole being declared from None up to Owner.
    if (roleIn(records, call.identity(), *team) < least)
        throw CallFailure::forbidden();
    return *team;
}

Team storedTeam(Team team)
{
    // withPeople fills both again for each reply.
    team.owner.reset();
    team.members.reset();
    return team;
}

TeamMember storedMember(TeamMember member)
{
    member.team.reset();
    member.profile.reset();
    return member;
}

} // namespace brevadine::server
