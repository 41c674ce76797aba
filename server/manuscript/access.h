// server/manuscript/access.h: who may read and change what. A manuscript record belongs to the
// author of its project; only that author (or an administrator) reaches it. Missing records
// answer "not found", another author's answer "forbidden".
#pragma once

#include "protocol/records.h"
#include "server/dispatch/call_context.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

[[nodiscard]] bool mayAccess(const Identity &identity, const RecordPlace &place);

// The record, checked against the session; CallFailure (404, 403) otherwise.
template<protocol::ProtocolRecord T>
[[nodiscard]] T requireRecord(const RecordStore &records, const CallContext &call, const Uuid &id);
// Its place, checked the same way.
[[nodiscard]] RecordPlace requirePlace(const RecordStore &records, const CallContext &call, const Uuid &id);

// Whether the session's author may follow a team's chat: its owner or an accepted member.
[[nodiscard]] bool isTeamMember(const RecordStore &records, const Identity &identity, const Uuid &teamId);

} // namespace brevadine::server

#include "server/dispatch/call_failure.h"

namespace brevadine::server {

template<protocol::ProtocolRecord T>
T requireRecord(const RecordStore &records, const CallContext &call, const Uuid &id)
{
    (void)requirePlace(records, call, id);
    std::optional<T> record = records.find<T>(id);
    if (!record)
        throw CallFailure::notFound();
    return std::move(*record);
}

} // namespace brevadine::server
