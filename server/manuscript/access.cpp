// server/manuscript/access.cpp
#include "server/manuscript/access.h"

namespace brevadine::server {

bool mayAccess(const Identity &identity, const RecordPlace &place)
{
    return place.ownerId == identity.profileId || identity.isAdmin();
}

RecordPlace requirePlace(const RecordStore &records, const CallContext &call, const Uuid &id)
{
    const Identity &who = call.identity();
    const std::optional<RecordPlace> place = records.placeOf(id);
    if (!place)
        throw CallFailure::notFound();
    if (!mayAccess(who, *place))
        throw CallFailure::forbidden();
    return *place;
}

bool isTeamMember(const RecordStore &records, const Identity &identity, const Uuid &teamId)
{
    const std::optional<protocol::Team> team = records.find<protocol::Team>(teamId);
    if (!team)
        return false;
    if (team->ownerId == identity.profileId || identity.isAdmin())
        return true;
    for (const protocol::TeamMember &member : records.children<protocol::TeamMember>(teamId)) {
        if (member.profileId == identity.profileId && member.acceptedAt)
            return true;
    }
    return false;
}

} // namespace brevadine::server
