// server/account/collaborator_methods.cpp: single authors invited to one book. The book's own
// author (its project's) manages them; whoever may read the book reads the list;
// a collaborator may leave; an invitation is answered by the author it names.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/account/notices.h"
#include "server/account/people.h"
#include "server/auth/accounts.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

using namespace protocol;
namespace collaborator = protocol::methods::collaborator;

namespace {

// Manages who shares a book: the owner invites, changes roles and removes, the invited author
// accepts or leaves, and both sides can list what is shared. The owner's side is decided by
// requireBook, which works out the session's role at the book's place; the invited side is decided
// by matching the entry's profile or invited name to the session. An entry hangs below its book
// and belongs to the book's owner, and it is an open invitation until acceptedAt is set. Nested
// profiles and books are filled in for answers and stripped before an entry is stored again.
struct BookAccess
{
    Book book;
    // Taken from the book's place in the store, and passed on to the entries stored below the
    // book.
    Uuid ownerId;
    bool isOwner = false;
    bool mayRead = false;   // the owner, an accepted collaborator of any role, a member of a team the project is shared with
};

// Fails only when the book or its place is missing. It does not refuse a session without rights:
// the caller must test isOwner or mayRead before going on.
BookAccess requireBook(const RecordStore &records, const CallContext &call, const Uuid &bookId)
{
    const std::optional<Book> book = records.find<Book>(bookId);
    const std::optional<RecordPlace> place = book ? records.placeOf(bookId) : std::nullopt;
    if (!place)
        throw CallFailure::notFound();
    // The role is worked out once and asked two questions, so both flags rest on the same state.
    const Role role = roleAt(records, call.identity(), bookId, *place);
    return BookAccess{.book = *book, .ownerId = place->ownerId, .isOwner = allows(role, Act::Own),
                      .mayRead = allows(role, Act::Read)};
}

// The owner is the book's, not the invited author. Listing by owner therefore never finds an entry
// for the person invited, which is why getSharedWithMe searches differently.
RecordPlace belowBook(const BookAccess &access)
{
    return RecordPlace{.ownerId = access.ownerId, .parentId = access.book.id};
}

// With the invitee's public profile whenever one is known, so that the inviter's row tells an
// invitation awaiting an answer from one awaiting a sign-up.
BookCollaborator collaboratorMethodsShown(const RecordStore &records, BookCollaborator entry)
{
    if (entry.profileId)
        putPublicProfile(entry.profile, records, *entry.profileId);
    // Clears any nested book, so a caller that wants one in the answer must set it after this
    // call.
    entry.book.reset();
    return entry;
}

// The book's project as the sharing lists nest it: its name and its author's public profile, no
// books of its own.
Book withProject(const RecordStore &records, Book book)
{
    const std::optional<RecordPlace> place = records.placeOf(book.id);
    // A book whose place names no project, or whose project is gone, is returned without one being
    // filled in.
    std::optional<Project> project = place && place->projectId ? records.find<Project>(*place->projectId) : std::nullopt;
    if (project) {
        // Without this the answer could nest the project's books inside a book again.
        project->books.reset();
        putPublicProfile(project->author, records, project->authorId);
        book.project = *project;
    }
    return book;
}

// The book's readers hear of a change to its sharing on the project's update stream.
void sharingChanged(const RecordStore &records, CallContext &call, const Uuid &bookId)
{
    // Works from the book's place, so it can still be called once the entry itself has been
    // removed. A book outside any project has no stream to tell.
    if (const std::optional<RecordPlace> place = records.placeOf(bookId); place && place->projectId)
        call.projectChanged(*place->projectId, QStringLiteral("bookCollaborator"), bookId);
}

// The counterpart of collaboratorMethodsShown: what that adds for an answer is dropped here, so no
// copy of a profile or book is kept that could fall behind the real record.
BookCollaborator stored(BookCollaborator entry)
{
    entry.profile.reset();
    entry.book.reset();
    return entry;
}

// Ownership follows from the book's place, so an entry must not claim it as a role.
void refuseOwnerRole(BookCollaboratorRole role)
{
    if (role == BookCollaboratorRole::owner)
        throw CallFailure::badRequest(QStringLiteral("A book has one owner, its author"));
}

} // namespace

// The handlers keep references to both the store and the accounts, which must outlive them.
void addCollaboratorMethods(Dispatcher &dispatcher, RecordStore &records, const Accounts &accounts)
{
    dispatcher.on<collaborator::inviteCollaborator>([&](CallContext &call, const collaborator::inviteCollaborator::Args &args) {
        refuseOwnerRole(args.role);
        const BookAccess access = requireBook(records, call, args.bookId);
        if (!access.isOwner)
            throw CallFailure::forbidden();
        // Invited names are compared without regard to case, so "Mira" and "mira" are one
        // invitation. A repeat returns the stored entry with the role it already has and sends no
        // second notice; another role has to go through updateRole.
        const Invitee invitee = resolveInvitee(records, accounts, args.identifier);
        // As for teams: the same name answers with its invitation, another name makes another.
        for (const BookCollaborator &each : records.children<BookCollaborator>(args.bookId))
            if (each.inviteEmail && each.inviteEmail->compare(invitee.identifier, Qt::CaseInsensitive) == 0)
                return collaboratorMethodsShown(records, each);
        const BookCollaborator made{.bookId = args.bookId, .profileId = invitee.profileId, .inviteEmail = invitee.identifier,
                                    .role = args.role, .invitedAt = call.now()};
        // Stored before the notice goes out. Someone without a known profile gets no notice, but
        // their entry waits under the name they were invited by.
        records.put(made, belowBook(access));
        if (invitee.profileId)
            tellAuthor(records, call, *invitee.profileId, NotificationEventGroup::bookCollaboration, EventComponent::collaboration,
                       QStringLiteral("You were invited to the book \"%1\"").arg(access.book.title));
        return collaboratorMethodsShown(records, made);
    });

    dispatcher.on<collaborator::updateRole>([&](CallContext &call, const collaborator::updateRole::Args &args) {
        refuseOwnerRole(args.role);
        // The request names only the entry, so it is read first to learn which book's owner has to
        // be asking.
        std::optional<BookCollaborator> entry = records.find<BookCollaborator>(args.collaboratorId);
        if (!entry)
            throw CallFailure::notFound();
        const BookAccess access = requireBook(records, call, entry->bookId);
        if (!access.isOwner)
            throw CallFailure::forbidden();
        entry->role = args.role;
        // The rest of the entry is kept, acceptedAt included, so a role can change both before and
        // after the invitation is accepted.
        records.put(stored(*entry), belowBook(access));
        return collaboratorMethodsShown(records, *entry);
    });

    dispatcher.on<collaborator::removeCollaborator>([&](CallContext &call, const collaborator::removeCollaborator::Args &args) {
        // Removing an entry that is already gone answers false rather than failing, so a repeated
        // request does no harm.
        const std::optional<BookCollaborator> entry = records.find<BookCollaborator>(args.collaboratorId);
        if (!entry)
            return false;   // nothing to remove
        const BookAccess access = requireBook(records, call, entry->bookId);
        // The owner may remove anyone, others only themselves. An entry with no profile yet equals
        // no session's profile, so only the owner can withdraw it.
        if (!access.isOwner && entry->profileId != call.identity().profileId)
            throw CallFailure::forbidden();
        records.removeTree(entry->id);
        sharingChanged(records, call, entry->bookId);
        return true;
    });

    dispatcher.on<collaborator::acceptInvite>([&](CallContext &call, const collaborator::acceptInvite::Args &args) {
        std::optional<BookCollaborator> entry = records.find<BookCollaborator>(args.collaboratorId);
        if (!entry)
            throw CallFailure::notFound();
        // The right to accept comes from the invitation itself. requireBook is not asked, because
        // the invited author may have no role at the book yet.
        if (!isInvitationOf(accounts, call.identity(), entry->profileId, entry->inviteEmail))
            throw CallFailure::forbidden();
        // A second acceptance is refused, which keeps the first acceptance time and spares the
        // owner a second notice.
        if (entry->acceptedAt)
            throw CallFailure::badRequest(QStringLiteral("This invitation has been accepted already"));
        const std::optional<RecordPlace> place = records.placeOf(entry->bookId);
        if (!place)
            throw CallFailure::notFound();
        // Stops an owner from becoming a collaborator on their own book through an invitation that
        // turns out to name them.
        if (place->ownerId == call.identity().profileId)
            throw CallFailure::badRequest(QStringLiteral("The book is the author's own"));
        // One entry per person and book: the author's other entries for the book go.
        for (const BookCollaborator &other : records.children<BookCollaborator>(entry->bookId))
            if (other.id != entry->id && isInvitationOf(accounts, call.identity(), other.profileId, other.inviteEmail))
                records.removeTree(other.id);
        // Ties the entry to the session's profile. An invitation made by name alone, before any
        // profile was known, can from now on be matched by profile, as removeCollaborator needs
        // when its author leaves.
        entry->profileId = call.identity().profileId;
        entry->acceptedAt = call.now();
        // The same place belowBook would give, built by hand since this handler has no BookAccess.
        records.put(stored(*entry), RecordPlace{.ownerId = place->ownerId, .parentId = entry->bookId});
        sharingChanged(records, call, entry->bookId);
        // The owner's list of shared books shows the answer once told.
        const std::optional<Book> book = records.find<Book>(entry->bookId);
        // The acceptance is stored by now, so a book that cannot be found only leaves the title in
        // the notice empty.
        tellAuthor(records, call, place->ownerId, NotificationEventGroup::bookCollaboration, EventComponent::collaboration,
                   QStringLiteral("%1 accepted the invitation to the book \"%2\"")
                       .arg(penNameForNotice(records, call.identity().profileId), book ? book->title : QString()));
        return collaboratorMethodsShown(records, *entry);
    });

    dispatcher.on<collaborator::getCollaboratorsForBook>([&](CallContext &call, const collaborator::getCollaboratorsForBook::Args &args) {
        const BookAccess access = requireBook(records, call, args.bookId);
        if (!access.mayRead)
            throw CallFailure::forbidden();
        RecordList<BookCollaborator> listed;
        // Open invitations are listed along with accepted ones, for every reader of the book.
        for (BookCollaborator &each : records.children<BookCollaborator>(args.bookId))
            listed.push_back(collaboratorMethodsShown(records, std::move(each)));
        return listed;
    });

    dispatcher.on<collaborator::getMyBooksWithCollaborators>(
        [&](CallContext &call, const collaborator::getMyBooksWithCollaborators::Args &args) {
            call.requireAuthor(args.profileId);
            RecordList<Book> shared;
            for (const Project &project : records.ofOwner<Project>(args.profileId))
                for (Book &book : records.children<Book>(project.id)) {
                    RecordList<BookCollaborator> people;
                    for (BookCollaborator &each : records.children<BookCollaborator>(book.id))
                        people.push_back(collaboratorMethodsShown(records, std::move(each)));
                    // A book nobody was invited to is left out; a single open invitation is enough
                    // to list it.
                    if (people.empty())
                        continue;
                    // Must be set before the book is moved into withProject, which adds the
                    // project and leaves the collaborators alone.
                    book.collaborators = std::move(people);
                    shared.push_back(withProject(records, std::move(book)));
                }
            return shared;
        });

    dispatcher.on<collaborator::getSharedWithMe>([&](CallContext &call, const collaborator::getSharedWithMe::Args &args) {
        call.requireAuthor(args.profileId);
        RecordList<BookCollaborator> mine;
        // Entries belong to the books' owners and hang below many books, so all of them are
        // searched for those that name the session's author, by profile or by invited name. Open
        // invitations are included.
        for (BookCollaborator &each : records.ofClass<BookCollaborator>()) {
            if (!isInvitationOf(accounts, call.identity(), each.profileId, each.inviteEmail))
                continue;
            // An entry whose book no longer exists is skipped, so one leftover does not fail the
            // whole list.
            const std::optional<Book> book = records.find<Book>(each.bookId);
            if (!book)
                continue;
            // The order matters: collaboratorMethodsShown clears the nested book, so the book is
            // put in afterwards.
            BookCollaborator entry = collaboratorMethodsShown(records, std::move(each));
            entry.book = withProject(records, *book);
            mine.push_back(std::move(entry));
        }
        return mine;
    });
}

} // namespace brevadine::server
