// server/account/teams.h: where teams, their memberships and shared projects stand, and the role
// the session's author holds in a team, always read from the stored team and memberships.
#pragma once

#include "protocol/records.h"
#include "server/dispatch/call_context.h"
#include "server/storage/record_store.h"

#include <optional>

namespace brevadine::server {

enum class TeamRole { None, Member, Admin, Owner };

// The session author's role; an administrator of the server counts as the owner.
[[nodiscard]] TeamRole roleIn(const RecordStore &records, const Identity &who, const protocol::Team &team);
// The team, refused unless the author's role is at least `least` (404 when there is no such team).
protocol::Team requireTeam(const RecordStore &records, const CallContext &call, const Uuid &teamId, TeamRole least);

// Memberships and projects hang below their team: deleting the team deletes them.
[[nodiscard]] inline RecordPlace teamPlace(const protocol::Team &team) { return RecordPlace{.ownerId = team.ownerId}; }
[[nodiscard]] inline RecordPlace belowTeam(const protocol::Team &team) { return RecordPlace{.ownerId = team.ownerId, .parentId = team.id}; }

// Records as stored: the lists and profiles a reply carries are put back on reading.
[[nodiscard]] protocol::Team storedTeam(protocol::Team team);
[[nodiscard]] protocol::TeamMember storedMember(protocol::TeamMember member);

} // namespace brevadine::server
