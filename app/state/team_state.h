// app/state/team_state.h: the teams the author owns or belongs to, the projects shared with
// them, the people of one team, the books shared by or with the author and the collaborators of
// one book, and the actions that change them. Online only: nothing is cached or queued.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

namespace brevadine::app {

extern const FutureProvider<protocol::RecordList<protocol::TeamMember>> myTeamMembershipsProvider;
extern const FutureProvider<protocol::RecordList<protocol::Team>> teamsIOwnProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::TeamProject>>, protocol::Uuid> teamProjectsProvider;
extern const FutureProvider<protocol::RecordList<protocol::Project>> teamSharedProjectsProvider;
extern const FutureProvider<protocol::RecordList<protocol::Project>> myOwnedProjectsProvider;
// The owner first, then the accepted members in the server's order, each person once.
extern const Family<Provider<protocol::RecordList<protocol::AuthorProfile>>, protocol::Uuid> teamMemberProfilesProvider;
// Both are empty lists while the author profile loads or has failed. A book shared with the
// author whose project a team of theirs also shares carries the co-author's role.
extern const FutureProvider<protocol::RecordList<protocol::BookCollaborator>> sharedWithMeProvider;
extern const FutureProvider<protocol::RecordList<protocol::Book>> mySharedBooksProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::BookCollaborator>>, protocol::Uuid> collaboratorsProvider;

// Each fires its event through AppEvent::fire, then refreshes the team lists. The events name
// the team (and the member or project) as the loaded lists know them.
class TeamActions
{
public:
    static QCoro::Task<protocol::Team> createTeam(ProviderContainer &container, QString name, std::optional<QString> description);
    static QCoro::Task<protocol::Team> updateTeam(ProviderContainer &container, protocol::Uuid teamId, QString name,
                                                  std::optional<QString> description);
    static QCoro::Task<> deleteTeam(ProviderContainer &container, protocol::Uuid teamId);
    static QCoro::Task<> inviteMember(ProviderContainer &container, protocol::Uuid teamId, QString identifier,
                                      protocol::TeamMemberRole role);
    static QCoro::Task<> updateMemberRole(ProviderContainer &container, protocol::Uuid memberId, protocol::TeamMemberRole role);
    static QCoro::Task<> removeMember(ProviderContainer &container, protocol::Uuid memberId);
    static QCoro::Task<> addProjectToTeam(ProviderContainer &container, protocol::Uuid teamId, protocol::Uuid projectId);
    static QCoro::Task<> removeProjectFromTeam(ProviderContainer &container, protocol::Uuid teamProjectId, protocol::Uuid teamId);
    static QCoro::Task<> acceptInvite(ProviderContainer &container, protocol::Uuid memberId);
    static QCoro::Task<> declineInvite(ProviderContainer &container, protocol::Uuid memberId);
    static QCoro::Task<> leaveTeam(ProviderContainer &container, protocol::Uuid teamId);
};

// Each refreshes the book's collaborators and the shared-book lists, then fires its event.
class CollaboratorActions
{
public:
    static QCoro::Task<protocol::BookCollaborator> invite(ProviderContainer &container, protocol::Uuid bookId, QString identifier,
                                                          protocol::BookCollaboratorRole role, QString bookTitle);
    static QCoro::Task<protocol::BookCollaborator> updateRole(ProviderContainer &container, protocol::BookCollaborator collaborator,
                                                              protocol::BookCollaboratorRole role, QString bookTitle);
    // False when the server removed nothing: then nothing is refreshed or fired.
    static QCoro::Task<bool> remove(ProviderContainer &container, protocol::BookCollaborator collaborator, QString bookTitle);
    static QCoro::Task<protocol::BookCollaborator> acceptInvite(ProviderContainer &container, protocol::BookCollaborator collaborator);
};

// The team and sharing lists loaded again: after a failed step, and when a notification tells of
// an invitation or an answer to one made on another device.
void reloadCollaborationLists(ProviderContainer &container);

} // namespace brevadine::app
