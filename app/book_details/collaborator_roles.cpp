// app/book_details/collaborator_roles.cpp
#include "app/book_details/collaborator_roles.h"

#include <QObject>

#include <algorithm>

namespace brevadine::app {
namespace {

using protocol::BookCollaborator;
using protocol::BookCollaboratorRole;

// Keeps the look of the roles in one table and turns a collaborator into the texts the sharing
// views show. Labels, icons and colours are looked up in the table by role. Names go through one
// helper that may answer nothing, so each caller picks its own fallback. The status text rests on
// whether the invitation has been accepted, and names the role only then.
constexpr std::array kRoleLooks{
    CollaboratorRoleLook{BookCollaboratorRole::owner, "Owner", "star", 0xFF6366F1, nullptr},
    CollaboratorRoleLook{BookCollaboratorRole::coAuthor, "Co-Author", "edit_note", 0xFF3B82F6,
                         "Co-authors can read and write the manuscript alongside you."},
    CollaboratorRoleLook{BookCollaboratorRole::editor, "Editor", "rate_review", 0xFF5C8A64,
                         "Editors can suggest tracked changes and leave comments."},
    CollaboratorRoleLook{BookCollaboratorRole::viewer, "Viewer", "visibility", 0xFF9698B4,
                         "Viewers can read the manuscript but not make changes."}};

std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// An empty text counts as a missing one, so a profile with an empty pen name still falls through
// to the invite e-mail.
std::optional<QString> nameOf(const BookCollaborator &collaborator)
{
    if (collaborator.profile)
        if (const std::optional<QString> penName = nonEmpty(collaborator.profile->penName))
            return penName;
    return nonEmpty(collaborator.inviteEmail);
}

} // namespace

const CollaboratorRoleLook &roleLook(BookCollaboratorRole role)
{
    // Precondition: the role has a row in kRoleLooks, since the found iterator is dereferenced
    // directly. A new enum value needs its row first.
    return *std::ranges::find(kRoleLooks, role, &CollaboratorRoleLook::role);
}

QString roleLabel(BookCollaboratorRole role)
{
    return QString::fromUtf8(roleLook(role).label);
}

QString collaboratorDisplayName(const BookCollaborator &collaborator)
{
    return nameOf(collaborator).value_or(QObject::tr("Unknown author"));
}

bool isPending(const BookCollaborator &collaborator)
{
    return !collaborator.acceptedAt.has_value();
}

QString collaboratorStatus(const BookCollaborator &collaborator)
{
    if (isPending(collaborator))
        return collaborator.profile ? QObject::tr("Invited — awaiting response") : QObject::tr("Invited — awaiting sign-up");
    // The translated part carries its own leading space, so an accepted editor reads "Editor ·
    // Accepted".
    return roleLabel(collaborator.role) + QObject::tr(" · Accepted");
}

QString removalQuestion(const BookCollaborator &collaborator, const QString &bookTitle)
{
    return nameOf(collaborator).value_or(QObject::tr("This collaborator")) + QObject::tr(" will lose access to ") + u'"' + bookTitle
        + QStringLiteral("\".");
}

} // namespace brevadine::app
