// app/collaboration/collaboration_texts.cpp
#include "app/collaboration/collaboration_texts.h"

#include <QLocale>
#include <QObject>

#include <algorithm>

namespace brevadine::app {

using namespace protocol;

namespace {

// The conversion to local time comes before the date is taken: 23:30 UTC on March 5 reads "Mar 6"
// two hours further east. The fixed English locale keeps the month name independent of the system
// language.
QString shortDate(const Timestamp &time)
{
    return QLocale(QLocale::English).toString(time.toDateTime().toLocalTime().date(), QStringLiteral("MMM d"));
}

// The callers dereference both the profile and the pen name once this is true, so both checks must
// stay. An empty pen name counts as none.
bool hasPenName(const Indirect<AuthorProfile> &profile)
{
    return profile && profile->penName && !profile->penName->isEmpty();
}

} // namespace

// With four members of whom three have accepted this gives "3 members · 1 pending"; with one
// accepted and none open, "1 member". A team that carries no member list is counted as empty and
// gives "0 members".
QString memberCountText(const Team &team)
{
    const RecordList<TeamMember> members = team.members.value_or(RecordList<TeamMember>());
    const auto accepted = std::ranges::count_if(members, [](const TeamMember &member) { return member.acceptedAt.has_value(); });
    const auto pending = qsizetype(members.size()) - accepted;
    QString text = QString::number(accepted) + QObject::tr(" member") + (accepted == 1 ? QString() : QStringLiteral("s"));
    if (pending > 0)
        text += QStringLiteral(" · ") + QString::number(pending) + QObject::tr(" pending");
    return text;
}

// The name comes from the owner of the team, not from the invitation itself, so a missing team and
// an owner without a pen name both give "Unknown".
QString invitedByText(const TeamMember &invitation)
{
    const QString inviter = invitation.team && hasPenName(invitation.team->owner) ? *invitation.team->owner->penName : QObject::tr("Unknown");
    return QObject::tr("Invited by ") + inviter + QStringLiteral(" · ") + teamRoleLabel(invitation.role);
}

QString memberDisplayName(const TeamMember &member)
{
    if (hasPenName(member.profile))
        return *member.profile->penName;
    if (member.inviteEmail && !member.inviteEmail->isEmpty())
        return *member.inviteEmail;
    return QObject::tr("Unknown");
}

QString memberStatusText(const TeamMember &member)
{
    // The profile comes first: without one the invitee has no account yet, accepted or not.
    if (!member.profile)
        return QObject::tr("Invited ") + shortDate(member.invitedAt) + QObject::tr(" — awaiting sign-up");
    if (!member.acceptedAt)
        return QObject::tr("Invited ") + shortDate(member.invitedAt) + QObject::tr(" — pending");
    return QObject::tr("Joined ") + shortDate(*member.acceptedAt);
}

QString teamRoleLabel(TeamMemberRole role)
{
    return role == TeamMemberRole::admin ? QObject::tr("Admin") : QObject::tr("Member");
}

// The admin colour is fixed; the other roles use the soft ink of the palette, including its alpha.
QColor teamRoleColor(TeamMemberRole role, QRgb softInk)
{
    return role == TeamMemberRole::admin ? QColor(0x7C, 0x3A, 0xED) : QColor::fromRgba(softInk);
}

QString collaboratorChipName(const BookCollaborator &collaborator)
{
    if (hasPenName(collaborator.profile))
        return *collaborator.profile->penName;
    if (collaborator.inviteEmail && !collaborator.inviteEmail->isEmpty())
        return *collaborator.inviteEmail;
    return QObject::tr("Unknown");
}

// High and medium share one colour. An unset priority equals neither text, so it falls through to
// the second colour together with unknown values.
QColor taskPriorityColor(const std::optional<QString> &priority)
{
    if (priority == u"high" || priority == u"medium")
        return QColor(0x63, 0x66, 0xF1);
    return QColor(0x6F, 0x8A, 0x7A);
}

// The status is compared exactly, including case. An unknown status is not an error and appears as
// "To Do".
StatusChipLook taskStatusLook(const QString &status)
{
    if (status == u"completed")
        return {QObject::tr("Done"), QColor(0x6F, 0x8A, 0x7A)};
    if (status == u"in_progress")
        return {QObject::tr("In Progress"), QColor(0x63, 0x66, 0xF1)};
    return {QObject::tr("To Do"), QColor(0x96, 0x98, 0xB4)};
}

QString taskDueText(const QDateTime &due)
{
    return QLocale(QLocale::English).toString(due.toLocalTime().date(), QStringLiteral("MMM d"));
}

} // namespace brevadine::app
