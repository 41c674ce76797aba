// server/manuscript/access.cpp
#include "server/manuscript/access.h"

namespace brevadine::server {

namespace {

using protocol::BookCollaborator;
using protocol::BookCollaboratorRole;

// The book a record stands in, found by walking up its parents; none for the project's own
// records and for the project itself.
std::optional<Uuid> bookOf(const RecordStore &records, Uuid id, RecordPlace place)
{
    for (;;) {
        // The class is tested before the step up, so a book's own id answers with itself. After
        // that, id and place move up together: place must stay the place of id, or the next parent
        // would be read from the wrong record.
        if (records.classOf(id) == u"Book")
            return id;
        if (!place.parentId)
            return std::nullopt;
        id = *place.parentId;
        std::optional<RecordPlace> parent = records.placeOf(id);
        if (!parent)
            return std::nullopt;
        place = std::move(*parent);
    }
}

bool sharedWithTeamOf(const RecordStore &records, const Identity &identity, const Uuid &projectId)
{
    for (const protocol::TeamProject &shared : records.ofClass<protocol::TeamProject>())
        if (shared.projectId == projectId && isTeamMember(records, identity, shared.teamId))
            return true;
    return false;
}

Role collaboratorRole(const RecordStore &records, const Identity &identity, const Uuid &bookId)
{
    for (const BookCollaborator &each : records.children<BookCollaborator>(bookId)) {
        // An invitation not yet accepted grants nothing. The loop goes on past it, so an accepted
        // record further down the list still counts.
        if (each.profileId != identity.profileId || !each.acceptedAt)
            continue;
        switch (each.role) {
        case BookCollaboratorRole::viewer: return Role::Viewer;
        case BookCollaboratorRole::editor: return Role::Editor;
        case BookCollaboratorRole::coAuthor: return Role::CoAuthor;
        case BookCollaboratorRole::owner: return Role::CoAuthor;   // never stored: a book has one owner
        }
    }
    return Role::None;
}

} // namespace

// The first rule that fits decides. The owner and administrators come before the project test, so
// a record outside any project still opens for them.
Role roleAt(const RecordStore &records, const Identity &identity, const Uuid &id, const RecordPlace &place)
{
    if (place.ownerId == identity.profileId || identity.isAdmin())
        return Role::Owner;
    if (!place.projectId)
        return Role::None;
    if (sharedWithTeamOf(records, identity, *place.projectId))
        return Role::CoAuthor;
    // For a record inside a book this answer is final, even when it is None: an editor of book A
    // gets Editor on A's records and None on book B's. Only records outside every book reach the
    // loop below, which gives that same person Viewer.
    if (const std::optional<Uuid> book = bookOf(records, id, place))
        return collaboratorRole(records, identity, *book);
    // The project's own records: read beside a book the author collaborates on.
    for (const protocol::Book &book : records.children<protocol::Book>(*place.projectId))
        if (collaboratorRole(records, identity, book.id) != Role::None)
            return Role::Viewer;
    return Role::None;
}

bool allows(Role role, Act act)
{
    // The comparisons lean on the order in which Role is declared, lowest first. An Editor passes
    // Annotate (Editor >= Editor) but not Write, because Editor stands below CoAuthor.
    switch (act) {
    case Act::Read: return role >= Role::Viewer;
    case Act::Annotate: return role >= Role::Editor;
    case Act::Write: return role >= Role::CoAuthor;
    case Act::Own: return role == Role::Owner;
    }
    return false;
}

RecordPlace requirePlace(const RecordStore &records, const CallContext &call, const Uuid &id, Act act)
{
    const Identity &who = call.identity();
    const std::optional<RecordPlace> place = records.placeOf(id);
    if (!place)
        throw CallFailure::notFound();
    if (!allows(roleAt(records, who, id, *place), act))
        throw CallFailure::forbidden();
    return *place;
}

bool isTeamMember(const RecordStore &records, const Identity &identity, const Uuid &teamId)
{
    const std::optional<protocol::Team> team = records.find<protocol::Team>(teamId);
    // Tested before the administrator rule, so a team that does not exist has no members at all,
    // administrators included.
    if (!team)
        return false;
    if (team->ownerId == identity.profileId || identity.isAdmin())
        return true;
    for (const protocol::TeamMember &member : records.children<protocol::TeamMember>(teamId)) {
        if (member.profileId == identity.profileId && member.acceptedAt)
            return true;
    }
    return false;
}

} // namespace brevadine::server
