// app/book_details/collaborator_roles.h: how the sharing list and the invite dialog show a
// book's collaborators: one row per role (label, icon, colour, what the role may do) and the
// texts of a collaborator's name, status and removal question.
#pragma once

#include "protocol/records.h"

#include <QRgb>
#include <QString>

#include <array>

namespace brevadine::app {

struct CollaboratorRoleLook
{
    protocol::BookCollaboratorRole role;
    const char *label;
    const char *icon;   // a Material icon name
    QRgb color;
    const char *note;   // under the invite dialog's role choice; none for the owner
};

// The look of every role, in the wire order.
[[nodiscard]] const CollaboratorRoleLook &roleLook(protocol::BookCollaboratorRole role);
[[nodiscard]] QString roleLabel(protocol::BookCollaboratorRole role);
// The roles an author can give: never the owner's.
inline constexpr std::array kGivenRoles{protocol::BookCollaboratorRole::coAuthor, protocol::BookCollaboratorRole::editor,
                                        protocol::BookCollaboratorRole::viewer};

// The pen name, else the invite e-mail, else "Unknown author".
[[nodiscard]] QString collaboratorDisplayName(const protocol::BookCollaborator &collaborator);
// Pending: "Invited — awaiting sign-up" without a profile, "Invited — awaiting response" with
// one; accepted: "<role> · Accepted".
[[nodiscard]] QString collaboratorStatus(const protocol::BookCollaborator &collaborator);
[[nodiscard]] bool isPending(const protocol::BookCollaborator &collaborator);
// "<name> will lose access to "<title>"."; "This collaborator" stands for a nameless one.
[[nodiscard]] QString removalQuestion(const protocol::BookCollaborator &collaborator, const QString &bookTitle);

} // namespace brevadine::app
