// app/state/team_state.cpp
#include "app/state/team_state.h"

#include "app/events/event_texts.h"
#include "app/events/state_events.h"
#include "app/state/action_support.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <algorithm>
#include <set>

namespace brevadine::app {

using namespace protocol;

namespace {

// Loads the author's teams, shared projects and shared books through providers, and carries out
// the writes that change them. Where the server's answer gives no names for the event, a team
// action first reads them from the provider lists, then makes the call, fires the event and
// invalidates the lists. A collaborator action gets its names from its arguments or the server's
// answer, and invalidates before any event is fired. The owned teams and the memberships serve
// twice: for these name lookups and for the list of a team's people.
Client &client(const Ref &ref) { return *ref.read(clientProvider); }

// The list as the container has it, loaded first when it is not; empty when it cannot be read.
template<typename T>
QCoro::Task<RecordList<T>> listOf(ProviderContainer &container, const FutureProvider<RecordList<T>> &provider)
{
    try {
        co_return co_await futureOf(container, provider);
    } catch (const std::exception &) {
        // A list that fails to load costs the event its names but does not stop the write that
        // asked for them.
        co_return RecordList<T>();
    }
}

// The names the events carry, read from the lists before the write: the server's answers to
// most team writes carry none, and an event that reads `team ""` tells nobody anything.
struct Known
{
    // Both stay empty when no list holds the member; the action goes on all the same.
    QString teamName;
    QString memberName;
};

QString memberName(const TeamMember &member)
{
    // The pen name wins if there is one and it is not empty. Otherwise the address the invitation
    // went to stands in, which also covers a member without a profile; with neither, the result is
    // empty.
    if (member.profile && member.profile->penName && !member.profile->penName->isEmpty())
        return *member.profile->penName;
    return member.inviteEmail.value_or(QString());
}

// Looks among the owned teams first and asks for the memberships only when no owned team matches.
// A team found in neither list gives an empty name.
QCoro::Task<QString> teamName(ProviderContainer &container, Uuid teamId)
{
    const RecordList<Team> owned = co_await listOf(container, teamsIOwnProvider);
    for (const Team &team : owned)
        if (team.id == teamId)
            co_return team.name;
    const RecordList<TeamMember> memberships = co_await listOf(container, myTeamMembershipsProvider);
    for (const TeamMember &member : memberships)
        if (member.team && member.team->id == teamId)
            co_return member.team->name;
    co_return QString();
}

// memberId is compared with the id of the membership entry, not with that of the profile, so one
// match settles both the person and the team.
QCoro::Task<Known> knownMember(ProviderContainer &container, Uuid memberId)
{
    const RecordList<Team> owned = co_await listOf(container, teamsIOwnProvider);
    // A team that came without its members counts as one with none. value_or returns a copy, which
    // the range loop keeps alive until it ends.
    for (const Team &team : owned)
        for (const TeamMember &member : team.members.value_or(RecordList<TeamMember>()))
            if (member.id == memberId) {
                Known known{team.name, memberName(member)};
                co_return known;
            }
    // These are the author's own entries, which cover teams owned by someone else. acceptInvite
    // and declineInvite depend on this for the team's name.
    const RecordList<TeamMember> memberships = co_await listOf(container, myTeamMembershipsProvider);
    for (const TeamMember &member : memberships)
        if (member.id == memberId) {
            Known known{member.team ? member.team->name : QString(), memberName(member)};
            co_return known;
        }
    co_return Known();
}

// Same order as teamName: the author's own projects first, then those shared through teams, and an
// empty name when neither has the id.
QCoro::Task<QString> projectName(ProviderContainer &container, Uuid projectId)
{
    const RecordList<Project> ownProjects = co_await listOf(container, myOwnedProjectsProvider);
    for (const Project &project : ownProjects)
        if (project.id == projectId)
            co_return project.name;
    const RecordList<Project> sharedProjects = co_await listOf(container, teamSharedProjectsProvider);
    for (const Project &project : sharedProjects)
        if (project.id == projectId)
            co_return project.name;
    co_return QString();
}

// teamId is passed by the two actions that change which projects a team has; the others leave it
// out, and no team's project list is reloaded for them.
void invalidateTeams(ProviderContainer &container, std::optional<Uuid> teamId = std::nullopt)
{
    invalidateAll(container, teamsIOwnProvider, myTeamMembershipsProvider, teamSharedProjectsProvider);
    if (teamId)
        container.invalidate(teamProjectsProvider(*teamId));
}

// Both directions are refreshed because the callers stand on either side: invite concerns a book
// the author shares, acceptInvite one that is shared with the author.
void invalidateCollaborators(ProviderContainer &container, const Uuid &bookId)
{
    container.invalidate(collaboratorsProvider(bookId));
    invalidateAll(container, mySharedBooksProvider, sharedWithMeProvider);
}

// The profile the shared-book lists are asked for; none while it loads or has failed.
QCoro::Task<std::optional<AuthorProfile>> profileFor(Ref &ref)
{
    // Watched, not awaited: the calling provider finishes at once with an empty list and runs
    // again when the profile arrives or changes.
    const AsyncValue<std::optional<AuthorProfile>> profile = ref.watch(authorProfileProvider);
    // There are two layers of optional here. hasData tells that loading succeeded, yet the loaded
    // value may itself be empty for an account without a profile, and that also comes out as none.
    co_return profile.hasData() ? *profile.valueOrNull() : std::nullopt;
}

// With owner A, accepted members A and B, and C still only invited, the result is A, B: the second
// A is already in seen, and C has no acceptedAt. The caller owns both containers, and people
// already in them are kept.
void addPeople(RecordList<AuthorProfile> &people, std::set<QString> &seen, const Team &team)
{
    const auto add = [&](const AuthorProfile &profile) {
        if (seen.insert(profile.id.toString()).second)
            people.push_back(profile);
    };
    if (team.owner)
        add(*team.owner);
    for (const TeamMember &member : team.members.value_or(RecordList<TeamMember>()))
        if (member.acceptedAt && member.profile)
            add(*member.profile);
}

} // namespace

const FutureProvider<RecordList<TeamMember>> myTeamMembershipsProvider(
    QStringLiteral("myTeamMembershipsProvider"),
    [](Ref ref) -> QCoro::Task<RecordList<TeamMember>> { co_return co_await client(ref).team.getMyTeamMemberships(); });

const FutureProvider<RecordList<Team>> teamsIOwnProvider(
    QStringLiteral("teamsIOwnProvider"),
    [](Ref ref) -> QCoro::Task<RecordList<Team>> { co_return co_await client(ref).team.getTeamsIOwnWithMembers(); });

const Family<FutureProvider<RecordList<TeamProject>>, Uuid> teamProjectsProvider = futureFamily<RecordList<TeamProject>, Uuid>(
    QStringLiteral("teamProjectsProvider"),
    [](Ref ref, Uuid teamId) -> QCoro::Task<RecordList<TeamProject>> { co_return co_await client(ref).team.getTeamProjects(teamId); });

const FutureProvider<RecordList<Project>> teamSharedProjectsProvider(
    QStringLiteral("teamSharedProjectsProvider"),
    [](Ref ref) -> QCoro::Task<RecordList<Project>> { co_return co_await client(ref).team.getTeamSharedProjects(); });

const FutureProvider<RecordList<Project>> myOwnedProjectsProvider(
    QStringLiteral("myOwnedProjectsProvider"),
    [](Ref ref) -> QCoro::Task<RecordList<Project>> { co_return co_await client(ref).team.getMyOwnedProjects(); });

const Family<Provider<RecordList<AuthorProfile>>, Uuid> teamMemberProfilesProvider = valueFamily<RecordList<AuthorProfile>, Uuid>(
    QStringLiteral("teamMemberProfilesProvider"), [](Ref &ref, const Uuid &teamId) {
        RecordList<AuthorProfile> people;
        std::set<QString> seen;
        const AsyncValue<RecordList<Team>> owned = ref.watch(teamsIOwnProvider);
        // While the teams load there is nothing to search; the watch above builds the list again
        // once they are there.
        if (owned.hasData())
            for (const Team &team : *owned.valueOrNull())
                if (team.id == teamId) {
                    addPeople(people, seen, team);
                    break;
                }
        // When an owned team has supplied the people, the memberships are not watched in this run,
        // so a change there does not rebuild the list.
        if (!people.empty())
            return people;
        const AsyncValue<RecordList<TeamMember>> memberships = ref.watch(myTeamMembershipsProvider);
        if (memberships.hasData())
            for (const TeamMember &member : *memberships.valueOrNull())
                if (member.team && member.team->id == teamId) {
                    // The people come from the team record attached to the author's own
                    // membership, so they are as complete as the owner and members the server put
                    // into it.
                    addPeople(people, seen, *member.team);
                    break;
                }
        return people;
    });

const FutureProvider<RecordList<BookCollaborator>> sharedWithMeProvider(
    QStringLiteral("sharedWithMeProvider"), [](Ref ref) -> QCoro::Task<RecordList<BookCollaborator>> {
        const std::optional<AuthorProfile> profile = co_await profileFor(ref);
        if (!profile)
            co_return RecordList<BookCollaborator>();
        RecordList<BookCollaborator> shared = co_await client(ref).collaborator.getSharedWithMe(profile->id);
        // A book whose project is also shared with one of the author's teams is theirs to write
        // as a co-author, which is what the server allows them: the card and the book say so.
        const RecordList<Project> throughTeams = co_await client(ref).team.getTeamSharedProjects();
        // Only an accepted viewer or editor is raised; a pending invitation and any other role
        // stay as they came. An editor of a book in project P becomes coAuthor when P is among
        // throughTeams. An entry without its book is skipped, since the project id is read from
        // the book. The change is made in the returned list alone and is not sent to the server.
        for (BookCollaborator &entry : shared)
            if (entry.acceptedAt && entry.book && (entry.role == BookCollaboratorRole::viewer || entry.role == BookCollaboratorRole::editor)
                && std::ranges::any_of(throughTeams, [&](const Project &project) { return project.id == entry.book->projectId; }))
                entry.role = BookCollaboratorRole::coAuthor;
        co_return shared;
    });

const FutureProvider<RecordList<Book>> mySharedBooksProvider(
    QStringLiteral("mySharedBooksProvider"), [](Ref ref) -> QCoro::Task<RecordList<Book>> {
        const std::optional<AuthorProfile> profile = co_await profileFor(ref);
        if (!profile)
            co_return RecordList<Book>();
        co_return co_await client(ref).collaborator.getMyBooksWithCollaborators(profile->id);
    });

const Family<FutureProvider<RecordList<BookCollaborator>>, Uuid> collaboratorsProvider = futureFamily<RecordList<BookCollaborator>, Uuid>(
    QStringLiteral("collaboratorsProvider"), [](Ref ref, Uuid bookId) -> QCoro::Task<RecordList<BookCollaborator>> {
        co_return co_await client(ref).collaborator.getCollaboratorsForBook(bookId);
    });

// As in the other actions, ids, strings and records are taken by value, so they live in the
// coroutine frame across each suspension. The container is a reference and has to outlive the
// task.
QCoro::Task<Team> TeamActions::createTeam(ProviderContainer &container, QString name, std::optional<QString> description)
{
    const Team team = co_await reportingFailure("TeamActions.createTeam error: ",
                                                serverClient(container).team.createTeam(name, description));
    // The event carries the team as the server returned it, so no name has to be looked up before
    // the write.
    AppEvent::fire<TeamCreatedEvent>(container, team);
    invalidateTeams(container);
    co_return team;
}

QCoro::Task<Team> TeamActions::updateTeam(ProviderContainer &container, Uuid teamId, QString name, std::optional<QString> description)
{
    const Team team = co_await reportingFailure("TeamActions.updateTeam error: ",
                                                serverClient(container).team.updateTeam(teamId, name, description));
    AppEvent::fire<TeamUpdatedEvent>(container, team);
    invalidateTeams(container);
    co_return team;
}

QCoro::Task<> TeamActions::deleteTeam(ProviderContainer &container, Uuid teamId)
{
    // Read before the call: once the team is deleted, a reloaded list would no longer hold its
    // name.
    const QString name = co_await teamName(container, teamId);
    co_await reportingFailure("TeamActions.deleteTeam error: ", serverClient(container).team.deleteTeam(teamId));
    AppEvent::fire<TeamDeletedEvent>(container, name);
    invalidateTeams(container);
}

QCoro::Task<> TeamActions::inviteMember(ProviderContainer &container, Uuid teamId, QString identifier, TeamMemberRole role)
{
    const QString name = co_await teamName(container, teamId);
    co_await reportingFailure("TeamActions.inviteMember error: ", serverClient(container).team.inviteMember(teamId, identifier, role));
    // The invited person is named by the identifier the caller gave, since there is no member
    // entry to look up before the invitation is made.
    AppEvent::fire<TeamMemberInvitedEvent>(container, identifier, name);
    invalidateTeams(container);
}

QCoro::Task<> TeamActions::updateMemberRole(ProviderContainer &container, Uuid memberId, TeamMemberRole role)
{
    const Known known = co_await knownMember(container, memberId);
    co_await reportingFailure("TeamActions.updateMemberRole error: ", serverClient(container).team.updateMemberRole(memberId, role));
    AppEvent::fire<TeamMemberRoleUpdatedEvent>(container, known.memberName, known.teamName);
    invalidateTeams(container);
}

QCoro::Task<> TeamActions::removeMember(ProviderContainer &container, Uuid memberId)
{
    // Has to come before the call, because the entry that links person and team is what the call
    // removes.
    const Known known = co_await knownMember(container, memberId);
    co_await reportingFailure("TeamActions.removeMember error: ", serverClient(container).team.removeMember(memberId));
    AppEvent::fire<TeamMemberRemovedEvent>(container, known.memberName, known.teamName);
    invalidateTeams(container);
}

QCoro::Task<> TeamActions::addProjectToTeam(ProviderContainer &container, Uuid teamId, Uuid projectId)
{
    const QString team = co_await teamName(container, teamId);
    const QString project = co_await projectName(container, projectId);
    co_await reportingFailure("TeamActions.addProjectToTeam error: ", serverClient(container).team.addProjectToTeam(teamId, projectId));
    AppEvent::fire<TeamProjectAddedEvent>(container, project, team);
    // With the id given, this team's project list is reloaded along with the general lists, so the
    // added project shows up there.
    invalidateTeams(container, teamId);
}

QCoro::Task<> TeamActions::removeProjectFromTeam(ProviderContainer &container, Uuid teamProjectId, Uuid teamId)
{
    const QString team = co_await teamName(container, teamId);
    // teamProjectId names the link between team and project, not the project, so the name takes
    // two steps: the link gives projectId, and projectName turns that into a name. It stays empty
    // if the link is not in the list.
    QString project;
    const RecordList<TeamProject> sharedWithTeam = co_await listOf(container, teamProjectsProvider(teamId));
    // The list is a value held in the coroutine frame, so each stays valid while projectName
    // suspends inside the loop, even if the provider is reloaded meanwhile.
    for (const TeamProject &each : sharedWithTeam)
        if (each.id == teamProjectId)
            project = co_await projectName(container, each.projectId);
    co_await reportingFailure("TeamActions.removeProjectFromTeam error: ",
                              serverClient(container).team.removeProjectFromTeam(teamProjectId));
    AppEvent::fire<TeamProjectRemovedEvent>(container, project, team);
    invalidateTeams(container, teamId);
}

QCoro::Task<> TeamActions::acceptInvite(ProviderContainer &container, Uuid memberId)
{
    // The caller has only the membership id, so the team is found through knownMember; the
    // member's name it also returns is not used.
    const Known known = co_await knownMember(container, memberId);
    co_await reportingFailure("TeamActions.acceptInvite error: ", serverClient(container).team.acceptInvite(memberId));
    AppEvent::fire<TeamInviteAcceptedEvent>(container, known.teamName);
    invalidateTeams(container);
}

QCoro::Task<> TeamActions::declineInvite(ProviderContainer &container, Uuid memberId)
{
    // Looked up first, since the declined entry may be missing from the lists afterwards.
    const Known known = co_await knownMember(container, memberId);
    co_await reportingFailure("TeamActions.declineInvite error: ", serverClient(container).team.declineInvite(memberId));
    AppEvent::fire<TeamInviteDeclinedEvent>(container, known.teamName);
    invalidateTeams(container);
}

QCoro::Task<> TeamActions::leaveTeam(ProviderContainer &container, Uuid teamId)
{
    // For a team owned by someone else the name comes from the author's own membership, which
    // leaving ends, so it is read beforehand.
    const QString name = co_await teamName(container, teamId);
    co_await reportingFailure("TeamActions.leaveTeam error: ", serverClient(container).team.leaveTeam(teamId));
    AppEvent::fire<TeamLeftEvent>(container, name);
    invalidateTeams(container);
}

void reloadCollaborationLists(ProviderContainer &container)
{
    invalidateAll(container, teamsIOwnProvider, myTeamMembershipsProvider, teamSharedProjectsProvider, mySharedBooksProvider,
                  sharedWithMeProvider);
    // The family itself is passed, not one member of it, so the lists of all books go stale
    // together: the caller does not say which book changed.
    container.invalidate(collaboratorsProvider);
    container.invalidate(teamProjectsProvider);   // a project shared with a team or taken back
}

QCoro::Task<BookCollaborator> CollaboratorActions::invite(ProviderContainer &container, Uuid bookId, QString identifier,
                                                          BookCollaboratorRole role, QString bookTitle)
{
    const BookCollaborator made = co_await reportingFailure(
        "Error inviting collaborator: ", serverClient(container).collaborator.inviteCollaborator(bookId, identifier, role));
    invalidateCollaborators(container, bookId);
    AppEvent::fire<CollaboratorInvitedEvent>(container, made, bookTitle);
    co_return made;
}

QCoro::Task<BookCollaborator> CollaboratorActions::updateRole(ProviderContainer &container, BookCollaborator collaborator,
                                                              BookCollaboratorRole role, QString bookTitle)
{
    const BookCollaborator updated = co_await reportingFailure(
        "Error updating collaborator role: ", serverClient(container).collaborator.updateRole(collaborator.id, role));
    invalidateCollaborators(container, collaborator.bookId);
    // The event gets the record the server returned, with the new role, while the refresh above
    // uses the book id of the record passed in.
    AppEvent::fire<CollaboratorRoleChangedEvent>(container, updated, bookTitle);
    co_return updated;
}

QCoro::Task<bool> CollaboratorActions::remove(ProviderContainer &container, BookCollaborator collaborator, QString bookTitle)
{
    const bool removed = co_await reportingFailure("Error removing collaborator: ",
                                                   serverClient(container).collaborator.removeCollaborator(collaborator.id));
    // A false answer is not an exception: the call went through but nothing was removed, so the
    // loaded lists still hold.
    if (!removed)
        co_return false;
    invalidateCollaborators(container, collaborator.bookId);
    // The server answers only true or false, so the person is named from the record the caller
    // passed in.
    AppEvent::fire<CollaboratorRemovedEvent>(container, who(collaborator), bookTitle);
    co_return true;
}

// Unlike the other collaborator actions this one fires no event; its effects are the refreshed
// lists and the returned record.
QCoro::Task<BookCollaborator> CollaboratorActions::acceptInvite(ProviderContainer &container, BookCollaborator collaborator)
{
    const BookCollaborator accepted = co_await reportingFailure(
        "Error accepting invite: ", serverClient(container).collaborator.acceptInvite(collaborator.id));
    invalidateCollaborators(container, collaborator.bookId);
    co_return accepted;
}

} // namespace brevadine::app
