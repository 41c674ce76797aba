// server/dispatch/call_context.cpp
#include "server/dispatch/call_context.h"

#include "server/dispatch/call_failure.h"

namespace brevadine::server {

const Identity &CallContext::identity() const
{
    // Checked before the dereference, so handlers can use the result without testing for a
    // session.
    if (!m_identity)
        throw CallFailure::unauthorized();
    return *m_identity;
}

void CallContext::requireAuthor(const Uuid &profileId) const
{
    // Going through identity() makes a call without a session fail as unauthorised, not forbidden.
    const Identity &who = identity();
    if (who.profileId != profileId && !who.isAdmin())
        throw CallFailure::forbidden();
}

void CallContext::projectChanged(const Uuid &projectId, const QString &entityType, const Uuid &entityId)
{
    // Stamped with the call's own time, so all its updates agree.
    m_updates.push_back(protocol::ProjectEntityUpdate{
        .entityType = entityType, .entityId = entityId, .projectId = projectId, .updatedAt = m_now});
}

} // namespace brevadine::server
