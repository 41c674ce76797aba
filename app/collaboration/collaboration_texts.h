// app/collaboration/collaboration_texts.h: the texts and colours the collaboration screens derive
// from teams, members, shared books and team tasks, kept apart from the widgets so that each rule
// is read in one place.
#pragma once

#include "protocol/records.h"

#include <QColor>
#include <QDateTime>
#include <QString>

namespace brevadine::app {

// "3 members · 2 pending": accepted members, then open invitations when there are any.
[[nodiscard]] QString memberCountText(const protocol::Team &team);
// "Invited by Ada · Member" of an invitation card.
[[nodiscard]] QString invitedByText(const protocol::TeamMember &invitation);
// The pen name, else the invited address, else "Unknown".
[[nodiscard]] QString memberDisplayName(const protocol::TeamMember &member);
// "Joined Mar 9", "Invited Mar 5 — pending" or "Invited Mar 5 — awaiting sign-up" (no profile).
[[nodiscard]] QString memberStatusText(const protocol::TeamMember &member);
[[nodiscard]] QString teamRoleLabel(protocol::TeamMemberRole role);
[[nodiscard]] QColor teamRoleColor(protocol::TeamMemberRole role, QRgb softInk);

// The chip's name: the pen name, else the invited address, else "Unknown".
[[nodiscard]] QString collaboratorChipName(const protocol::BookCollaborator &collaborator);

// Team tasks.
[[nodiscard]] QColor taskPriorityColor(const std::optional<QString> &priority);
struct StatusChipLook
{
    QString text;
    QColor color;
};
[[nodiscard]] StatusChipLook taskStatusLook(const QString &status);
// "Mar 5": the calendar day of the due time where the author is, so a task due just after
// midnight UTC is not shown a day off.
[[nodiscard]] QString taskDueText(const QDateTime &due);

} // namespace brevadine::app
