// app/profile/team_choices.h: what the team views derive from the author's teams: the teams to
// chat in or give a task to (owned ones first, then accepted memberships, each once), the people
// of a chosen team, the members column's order by presence, and the chat button's texts.
#pragma once

#include "app/state/presence.h"
#include "protocol/records.h"

#include <QString>

#include <optional>

namespace brevadine::app {

// Owned teams in their order, then the team of every accepted membership not listed yet; a
// pending invitation or a membership without its team adds nothing.
[[nodiscard]] protocol::RecordList<protocol::Team> authorTeams(const protocol::RecordList<protocol::Team> &owned,
                                                               const protocol::RecordList<protocol::TeamMember> &memberships);

// The chosen team's owner, then its accepted members with a profile, each person once; empty
// for a team in neither list.
[[nodiscard]] protocol::RecordList<protocol::AuthorProfile> assigneeChoices(
    const protocol::RecordList<protocol::Team> &owned, const protocol::RecordList<protocol::TeamMember> &memberships,
    const protocol::Uuid &teamId);

// Active first, then idle, then everyone else (no presence or another status counts as offline).
[[nodiscard]] protocol::RecordList<protocol::AuthorProfile> byPresence(protocol::RecordList<protocol::AuthorProfile> people,
                                                                      const PresenceState &presence);

[[nodiscard]] QString teamInitial(const QString &name);     // upper case, an emoji kept whole; "?" for an empty name
[[nodiscard]] QString unreadBadgeText(qint64 count);        // "99+" from 100; empty for none
[[nodiscard]] QString penNameOrUnknown(const std::optional<QString> &penName, const QString &unknown = QStringLiteral("Unknown"));

} // namespace brevadine::app
