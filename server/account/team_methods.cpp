// server/account/team_methods.cpp: teams, their members and invitations, the projects shared
// with them, and the unread count of their chat. The owner and the team's admins manage it;
// members read it and may leave; an invitation is answered by the author it names.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/account/notices.h"
#include "server/account/people.h"
#include "server/account/teams.h"
#include "server/auth/accounts.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"

#include <algorithm>
#include <set>

namespace brevadine::server {

using namespace protocol;
namespace team = protocol::methods::team;
namespace chat = protocol::methods::chat;

namespace {

// As a reply shows it: an open invitation without its profile (see people.h), an accepted
// membership with it.
TeamMember shown(const RecordStore &records, TeamMember member)
{
    // Works on its own copy, so the stored invitation keeps its profileId and only the reply loses
    // it. Sending the id would tell the inviter that the name belongs to an account.
    if (!member.acceptedAt) {
        member.profileId.reset();
        member.profile.reset();
    } else if (member.profileId) {
        putPublicProfile(member.profile, records, *member.profileId);
    }
    return member;
}

// Fills in the parts that are not stored with the team. Its result is meant for a reply; a team
// that goes back to the store passes through storedTeam first.
Team withPeople(const RecordStore &records, Team team)
{
    putPublicProfile(team.owner, records, team.ownerId);
    RecordList<TeamMember> members;
    // The reference is not const so that each record can be moved into shown instead of copied.
    for (TeamMember &member : records.children<TeamMember>(team.id))
        members.push_back(shown(records, std::move(member)));
    team.members = std::move(members);
    return team;
}

// The membership that a member id names, with its team.
std::pair<TeamMember, Team> requireMembership(const RecordStore &records, const Uuid &memberId)
{
    // A missing membership and a membership whose team is gone end in the same "not found".
    // Callers that manage members use the returned team for their role check, so the team always
    // comes from the membership and not from the caller.
    const std::optional<TeamMember> member = records.find<TeamMember>(memberId);
    const std::optional<Team> team = member ? records.find<Team>(member->teamId) : std::nullopt;
    if (!team)
        throw CallFailure::notFound();
    return {*member, *team};
}

// An invitation to the session's author that is still open.
std::pair<TeamMember, Team> requireOwnInvitation(const RecordStore &records, const Accounts &accounts,
                                                 const CallContext &call, const Uuid &memberId)
{
    auto [member, team] = requireMembership(records, memberId);
    // Checked before acceptedAt, so someone the invitation does not name is refused without
    // learning whether it was accepted.
    if (!isInvitationOf(accounts, call.identity(), member.profileId, member.inviteEmail))
        throw CallFailure::forbidden();
    if (member.acceptedAt)
        throw CallFailure::badRequest(QStringLiteral("This invitation has been accepted already"));
    return {member, team};
}

// Empty means that nothing has been marked as read, and getUnreadCount then counts from the
// beginning. That is also the result for a server administrator who passes requireTeam without
// belonging to the team.
std::optional<Timestamp> lastChatRead(const RecordStore &records, const Identity &who, const Team &team)
{
    if (team.ownerId == who.profileId)
        return team.ownerLastChatReadAt;
    for (const TeamMember &member : records.children<TeamMember>(team.id))
        if (member.profileId == who.profileId)
            return member.lastChatReadAt;
    return std::nullopt;
}

} // namespace

// The team's owner and joined members, but for the author who acted: their lists of shared
// projects changed.
void tellTeam(RecordStore &records, CallContext &call, const Team &team, const QString &title)
{
    // The owner is told separately, since creating a team makes no membership for its owner. The
    // comparison with ownerId in the loop keeps the owner from being told twice.
    tellAuthor(records, call, team.ownerId, NotificationEventGroup::teamMembership, EventComponent::collaboration, title);
    // Open invitations are passed over: acceptedAt is still empty, even where the profile is
    // known.
    for (const TeamMember &member : records.children<TeamMember>(team.id))
        if (member.profileId && member.acceptedAt && *member.profileId != team.ownerId)
            tellAuthor(records, call, *member.profileId, NotificationEventGroup::teamMembership, EventComponent::collaboration, title);
}

// The handlers keep references to the store and the accounts, so both must outlive the dispatcher.
void addTeamMethods(Dispatcher &dispatcher, RecordStore &records, const Accounts &accounts)
{
    dispatcher.on<team::createTeam>([&](CallContext &call, const team::createTeam::Args &args) {
        if (args.name.trimmed().isEmpty())
            throw CallFailure::badRequest(QStringLiteral("A team needs a name"));
        const Team made{.ownerId = call.identity().profileId, .name = args.name.trimmed(), .description = args.description,
                        .createdAt = call.now(), .updatedAt = call.now()};
        // No membership is stored for the owner, who is known by ownerId alone. That is why
        // roleIn, lastChatRead and tellTeam each treat the owner apart from the members.
        records.put(made, teamPlace(made));
        return withPeople(records, made);
    });

    dispatcher.on<team::updateTeam>([&](CallContext &call, const team::updateTeam::Args &args) {
        Team changed = requireTeam(records, call, args.teamId, TeamRole::Admin);
        if (args.name.trimmed().isEmpty())
            throw CallFailure::badRequest(QStringLiteral("A team needs a name"));
        changed.name = args.name.trimmed();
        // Replaced as a whole: an empty description in the call clears the old one.
        changed.description = args.description;
        changed.updatedAt = call.now();
        // storedTeam keeps the owner's profile and the member list out of the store; withPeople
        // then builds them afresh for the reply.
        records.put(storedTeam(changed), teamPlace(changed));
        return withPeople(records, changed);
    });

    dispatcher.on<team::deleteTeam>([&](CallContext &call, const team::deleteTeam::Args &args) {
        (void)requireTeam(records, call, args.teamId, TeamRole::Owner);
        // Memberships and shares go with the team because belowTeam made it their parent. The
        // shared projects stay, as a share holds nothing of a project but its id.
        records.removeTree(args.teamId);
    });

    dispatcher.on<team::inviteMember>([&](CallContext &call, const team::inviteMember::Args &args) {
        const Team invitedTo = requireTeam(records, call, args.teamId, TeamRole::Admin);
        // The profileId may be empty, when the name leads to no account. The invitation is stored
        // all the same, and acceptInvite fills in the profile later.
        const Invitee invitee = resolveInvitee(records, accounts, args.identifier);
        // Asking again by the same name answers with the invitation there is. Another name of the
        // same person makes another invitation: answering with the first would tell the inviter
        // that both names are one account's.
        for (const TeamMember &member : records.children<TeamMember>(invitedTo.id))
            if (member.inviteEmail && member.inviteEmail->compare(invitee.identifier, Qt::CaseInsensitive) == 0)
                return shown(records, member);
        // Reached only for a name not yet used in this team. Inviting "Quill" and then "quill"
        // stops in the loop above and answers the first record, whose role stays even if the
        // second call asks for another.
        const TeamMember made{.teamId = invitedTo.id, .profileId = invitee.profileId, .inviteEmail = invitee.identifier,
                              .role = args.role, .invitedAt = call.now()};
        records.put(made, belowTeam(invitedTo));
        // Only a known account can be told. The reply gives no hint of which case it was, since
        // shown removes the profile from an open invitation.
        if (invitee.profileId)
            tellAuthor(records, call, *invitee.profileId, NotificationEventGroup::teamMembership, EventComponent::collaboration,
                       QStringLiteral("%1 invited you to team \"%2\"").arg(penNameForNotice(records, call.identity().profileId), invitedTo.name));
        return shown(records, made);
    });

    dispatcher.on<team::updateMemberRole>([&](CallContext &call, const team::updateMemberRole::Args &args) {
        // The membership has to be looked up first, as it says which team's admin the caller must
        // be.
        auto [member, inTeam] = requireMembership(records, args.memberId);
        (void)requireTeam(records, call, inTeam.id, TeamRole::Admin);
        // Works on an open invitation too: accepting changes only profileId and acceptedAt, so the
        // role set here is the one the author joins with.
        member.role = args.role;
        records.put(member, belowTeam(inTeam));
        return shown(records, member);
    });

    dispatcher.on<team::removeMember>([&](CallContext &call, const team::removeMember::Args &args) {
        const auto [member, inTeam] = requireMembership(records, args.memberId);
        (void)requireTeam(records, call, inTeam.id, TeamRole::Admin);
        // Also withdraws an invitation that is still open, because an invitation and a membership
        // are the same record.
        records.removeTree(member.id);
    });

    dispatcher.on<team::acceptInvite>([&](CallContext &call, const team::acceptInvite::Args &args) {
        auto [member, inTeam] = requireOwnInvitation(records, accounts, call, args.memberId);
        const Uuid me = call.identity().profileId;
        // One membership per person: the author's other invitations to the team go, and an
        // author who is in the team already stays as they are.
        std::optional<TeamMember> already;
        // Suppose the author was invited under two names. If both are open, accepting one removes
        // the other. If the other was accepted earlier, it is kept in already, and the invitation
        // now being accepted is removed further down.
        for (const TeamMember &other : records.children<TeamMember>(inTeam.id)) {
            // Skips the invitation being accepted and those that belong to other people.
            if (other.id == member.id || !isInvitationOf(accounts, call.identity(), other.profileId, other.inviteEmail))
                continue;
            if (other.acceptedAt)
                already = other;
            else
                records.removeTree(other.id);
        }
        // An invitation can name the owner under some pen name or address; accepting it would give
        // the owner a membership beside the ownership.
        if (inTeam.ownerId == me)
            throw CallFailure::badRequest(QStringLiteral("The owner is in the team already"));
        // The earlier membership is answered unchanged, with its own role and join time, and the
        // owner gets no second notice.
        if (already) {
            records.removeTree(member.id);
            return shown(records, *already);
        }
        // An invitation may have been stored without a profile. From here on the member is found
        // by this id, and acceptedAt is what makes roleIn grant a role.
        member.profileId = me;
        member.acceptedAt = call.now();
        records.put(member, belowTeam(inTeam));
        // The owner's screens list the members: this is what tells them to load the team again.
        tellAuthor(records, call, inTeam.ownerId, NotificationEventGroup::teamMembership, EventComponent::collaboration,
                   QStringLiteral("%1 joined team \"%2\"").arg(penNameForNotice(records, me), inTeam.name));
        return shown(records, member);
    });

    dispatcher.on<team::declineInvite>([&](CallContext &call, const team::declineInvite::Args &args) {
        const auto [member, inTeam] = requireOwnInvitation(records, accounts, call, args.memberId);
        // Nothing of the invitation remains, so inviteMember can make a new one under the same
        // name.
        records.removeTree(member.id);
        // The notice goes to the team's owner, even when one of its admins sent the invitation.
        tellAuthor(records, call, inTeam.ownerId, NotificationEventGroup::teamMembership, EventComponent::collaboration,
                   QStringLiteral("%1 declined the invitation to team \"%2\"")
                       .arg(penNameForNotice(records, call.identity().profileId), inTeam.name));
    });

    dispatcher.on<team::leaveTeam>([&](CallContext &call, const team::leaveTeam::Args &args) {
        const Team leaving = requireTeam(records, call, args.teamId, TeamRole::Member);
        // Compares the id and not the role: roleIn also reports Owner for a server administrator,
        // who may well be an ordinary member and free to leave.
        if (leaving.ownerId == call.identity().profileId)
            throw CallFailure::badRequest(QStringLiteral("The owner cannot leave the team; delete it instead"));
        for (const TeamMember &member : records.children<TeamMember>(leaving.id))
            if (member.profileId == call.identity().profileId)
                records.removeTree(member.id);
    });

    dispatcher.on<team::addProjectToTeam>([&](CallContext &call, const team::addProjectToTeam::Args &args) {
        // Two separate rights are needed: managing the team, and owning the project.
        const Team sharedWith = requireTeam(records, call, args.teamId, TeamRole::Admin);
        const Project project = requireRecord<Project>(records, call, args.projectId, Act::Own);   // only a project's own author shares it
        // Sharing a project again answers the existing share, and the team is not told a second
        // time.
        for (const TeamProject &shared : records.children<TeamProject>(sharedWith.id))
            if (shared.projectId == args.projectId)
                return shared;
        // Only the project's id is kept, so lists that load the project show its present state.
        const TeamProject made{.teamId = sharedWith.id, .projectId = args.projectId, .addedAt = call.now()};
        records.put(made, belowTeam(sharedWith));
        tellTeam(records, call, sharedWith,
                 QStringLiteral("%1 shared \"%2\" with team \"%3\"")
                     .arg(penNameForNotice(records, call.identity().profileId), project.name, sharedWith.name));
        return made;
    });

    dispatcher.on<team::removeProjectFromTeam>([&](CallContext &call, const team::removeProjectFromTeam::Args &args) {
        const std::optional<TeamProject> shared = records.find<TeamProject>(args.teamProjectId);
        const std::optional<Team> sharedWith = shared ? records.find<Team>(shared->teamId) : std::nullopt;
        if (!sharedWith)
            throw CallFailure::notFound();
        // May be empty when the project is gone. The team's admins can still remove the share
        // then, and the notice speaks of "a project".
        const std::optional<Project> project = records.find<Project>(shared->projectId);
        const bool projectsAuthor = project && project->authorId == call.identity().profileId;
        // The project's author may end the sharing whatever their role in the team, even after
        // leaving it. Anyone else needs at least Admin; the comparison relies on the order of the
        // TeamRole values.
        if (!projectsAuthor && roleIn(records, call.identity(), *sharedWith) < TeamRole::Admin)
            throw CallFailure::forbidden();
        records.removeTree(shared->id);
        // The members' screens still show the project; this tells them to load their lists again.
        tellTeam(records, call, *sharedWith,
                 QStringLiteral("%1 stopped sharing \"%2\" with team \"%3\"")
                     .arg(penNameForNotice(records, call.identity().profileId), project ? project->name : QStringLiteral("a project"),
                          sharedWith->name));
    });

    dispatcher.on<team::getTeamsIOwnWithMembers>([&](CallContext &call, const team::getTeamsIOwnWithMembers::Args &) {
        RecordList<Team> owned;
        for (Team &each : records.ofOwner<Team>(call.identity().profileId))
            owned.push_back(withPeople(records, std::move(each)));
        return owned;
    });

    dispatcher.on<team::getMyTeamMemberships>([&](CallContext &call, const team::getMyTeamMemberships::Args &) {
        RecordList<TeamMember> mine;
        // Goes through every membership on the server: belowTeam files a membership under the
        // team's owner, so ofOwner would not find it for the member. An open invitation may not
        // hold a profile either, which is why isInvitationOf decides.
        for (TeamMember &member : records.ofClass<TeamMember>()) {
            if (!isInvitationOf(accounts, call.identity(), member.profileId, member.inviteEmail))
                continue;
            // Looked up before the member is added, so a membership without a team is left out of
            // the list.
            const std::optional<Team> inTeam = records.find<Team>(member.teamId);
            if (!inTeam)
                continue;
            // Set on the reply's copy only. Open invitations are listed here as well, so the
            // invited author sees the team and its people before answering.
            member.team = withPeople(records, *inTeam);
            mine.push_back(shown(records, std::move(member)));
        }
        return mine;
    });

    dispatcher.on<team::getTeamProjects>([&](CallContext &call, const team::getTeamProjects::Args &args) {
        const Team sharedWith = requireTeam(records, call, args.teamId, TeamRole::Member);
        return RecordList<TeamProject>(records.children<TeamProject>(sharedWith.id));
    });

    dispatcher.on<team::getTeamSharedProjects>([&](CallContext &call, const team::getTeamSharedProjects::Args &) {
        const Uuid me = call.identity().profileId;
        RecordList<Project> shared;
        std::set<Uuid> listed;
        for (const TeamMember &member : records.ofClass<TeamMember>()) {
            // An invitation gives no view of the team's projects until it is accepted.
            if (member.profileId != me || !member.acceptedAt)
                continue;
            for (const TeamProject &each : records.children<TeamProject>(member.teamId)) {
                const std::optional<Project> project = records.find<Project>(each.projectId);
                // The insert comes last in the condition, so only projects that will be shown are
                // noted. A project shared with two of the author's teams is inserted once; the
                // second insert returns false and it is not listed again.
                if (project && project->authorId != me && listed.insert(project->id).second)
                    shared.push_back(*project);
            }
        }
        return shared;
    });

    dispatcher.on<team::getMyOwnedProjects>([&](CallContext &call, const team::getMyOwnedProjects::Args &) {
        return RecordList<Project>(records.ofOwner<Project>(call.identity().profileId));
    });

    // The unread count and the read mark are kept per person: on the membership, or on the
    // team for its owner. The author's own messages are never unread.
    dispatcher.on<chat::getUnreadCount>([&](CallContext &call, const chat::getUnreadCount::Args &args) {
        const Team inTeam = requireTeam(records, call, args.teamId, TeamRole::Member);
        const std::optional<Timestamp> since = lastChatRead(records, call.identity(), inTeam);
        // Strictly later than the mark: read at 10:00, messages from others sent at 9:59, 10:00
        // and 10:01 give a count of 1. Without a mark, every message from others counts.
        return qint64(std::ranges::count_if(records.children<ChatMessage>(inTeam.id), [&](const ChatMessage &message) {
            return message.authorId != call.identity().profileId && (!since || *since < message.sentAt);
        }));
    });

    dispatcher.on<chat::markRead>([&](CallContext &call, const chat::markRead::Args &args) {
        Team inTeam = requireTeam(records, call, args.teamId, TeamRole::Member);
        const Uuid me = call.identity().profileId;
        // The owner's mark is kept on the team record. The return matters, as the loop below is
        // for members.
        if (inTeam.ownerId == me) {
            inTeam.ownerLastChatReadAt = call.now();
            records.put(storedTeam(inTeam), teamPlace(inTeam));
            return;
        }
        // Taken by value because the mark is set on it before it is put back. For a server
        // administrator without a membership nothing matches and nothing is stored.
        for (TeamMember member : records.children<TeamMember>(inTeam.id)) {
            if (member.profileId != me)
                continue;
            member.lastChatReadAt = call.now();
            records.put(member, belowTeam(inTeam));
        }
    });
}

} // namespace brevadine::server
