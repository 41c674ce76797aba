// server/account/social_methods.cpp: the directory of public authors, each author's favourites,
// and the published works on the public profile. The directory searches pen names and bios;
// its genre is that of an author's published works.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/account/people.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"
#include "server/manuscript/access.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace social = protocol::methods::social;

namespace {

// Registers the calls for finding public authors, marking favourites and maintaining published
// works. Profiles that go out pass through publicProfile first, and withWorks or withWorksAndBlog
// then add what the copy leaves out. Writes are tied to the caller by requireAuthor where an
// author id is sent, and by requireRecord where only a work's id is known.
bool contains(const std::optional<QString> &text, const QString &query)
{
    return text && text->contains(query, Qt::CaseInsensitive);
}

AuthorProfile withWorks(const RecordStore &records, AuthorProfile profile)
{
    // Always sets the list, even to an empty one, so callers may dereference publishedWorks
    // afterwards.
    profile.publishedWorks = RecordList<PublishedWork>(records.ofOwner<PublishedWork>(profile.id));
    return profile;
}

// The full public profile also names the author's blog, when the author made it public.
AuthorProfile withWorksAndBlog(const RecordStore &records, AuthorProfile profile)
{
    profile = withWorks(records, std::move(profile));
    // If several blogs are public, the last one listed is kept.
    for (const Blog &blog : records.ofOwner<Blog>(profile.id))
        if (blog.isPublic)
            profile.blog = blog;
    return profile;
}

} // namespace

void addSocialMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<social::getPublicAuthors>([&](CallContext &call, const social::getPublicAuthors::Args &args) {
        (void)call.identity();
        // A missing, empty or blank filter all come out as empty text, which switches that filter
        // off.
        const QString query = args.query.value_or(QString()).trimmed();
        const QString genre = args.genre.value_or(QString()).trimmed();
        RecordList<AuthorProfile> found;
        for (const AuthorProfile &stored : records.ofClass<AuthorProfile>()) {
            if (!stored.isPublic)
                continue;
            // Tested on the stored record, before the author's works are fetched, so authors who
            // do not match cost no further lookup.
            if (!query.isEmpty() && !contains(stored.penName, query) && !contains(stored.bio, query))
                continue;
            // The dereference relies on the id coming from a profile just listed, since
            // publicProfile is empty only when the record is not found.
            AuthorProfile shown = withWorks(records, *publicProfile(records, stored.id));
            // none_of is true for an empty list, so an author without works drops out as soon as a
            // genre is asked for. The genre must match whole apart from case: "fantasy" finds
            // "Fantasy" but not "Dark fantasy".
            if (!genre.isEmpty() && std::ranges::none_of(*shown.publishedWorks, [&](const PublishedWork &work) {
                    return work.genre && work.genre->compare(genre, Qt::CaseInsensitive) == 0;
                }))
                continue;
            found.push_back(std::move(shown));
        }
        // Authors without a pen name compare as empty text and come first.
        std::ranges::stable_sort(found, [](const AuthorProfile &a, const AuthorProfile &b) {
            return a.penName.value_or(QString()).compare(b.penName.value_or(QString()), Qt::CaseInsensitive) < 0;
        });
        return found;
    });

    dispatcher.on<social::getPublicAuthorById>([&](CallContext &call, const social::getPublicAuthorById::Args &args) {
        const std::optional<AuthorProfile> stored = records.find<AuthorProfile>(args.authorId);
        // A private profile gets the same empty answer as an unknown id, so the caller cannot tell
        // that it exists. Its own author still sees it.
        if (!stored || (!stored->isPublic && stored->id != call.identity().profileId))
            return std::optional<AuthorProfile>();
        return std::optional(withWorksAndBlog(records, *publicProfile(records, stored->id)));
    });

    dispatcher.on<social::getMyFavorites>([&](CallContext &call, const social::getMyFavorites::Args &args) {
        call.requireAuthor(args.authorId);
        RecordList<AuthorProfile> favourites;
        // A mark stays stored when its author goes private; it is only skipped here, and shows
        // again once the profile is public.
        for (const AuthorFavorite &mark : records.ofOwner<AuthorFavorite>(args.authorId))
            if (std::optional<AuthorProfile> profile = publicProfile(records, mark.favoritedAuthorId); profile && profile->isPublic)
                favourites.push_back(std::move(*profile));
        return favourites;
    });

    dispatcher.on<social::favoriteAuthor>([&](CallContext &call, const social::favoriteAuthor::Args &args) {
        call.requireAuthor(args.authorId);
        const std::optional<AuthorProfile> target = records.find<AuthorProfile>(args.favoritedAuthorId);
        // Private and unknown authors fail alike. This test comes before the one for oneself, so
        // an author with a private profile who tries to favourite themselves gets notFound.
        if (!target || !target->isPublic)
            throw CallFailure::notFound();
        if (args.favoritedAuthorId == args.authorId)
            throw CallFailure::badRequest(QStringLiteral("Authors cannot favourite themselves"));
        const std::vector<AuthorFavorite> marks = records.ofOwner<AuthorFavorite>(args.authorId);
        // A repeated favourite succeeds silently and keeps the first mark with its creation time.
        if (std::ranges::find(marks, args.favoritedAuthorId, &AuthorFavorite::favoritedAuthorId) != marks.end())
            return;
        const AuthorFavorite mark{.authorId = args.authorId, .favoritedAuthorId = args.favoritedAuthorId, .createdAt = call.now()};
        records.put(mark, RecordPlace{.ownerId = args.authorId});
    });

    dispatcher.on<social::unfavoriteAuthor>([&](CallContext &call, const social::unfavoriteAuthor::Args &args) {
        call.requireAuthor(args.authorId);
        // Goes through all marks without stopping at the first match. If there is none, the call
        // still succeeds.
        for (const AuthorFavorite &mark : records.ofOwner<AuthorFavorite>(args.authorId))
            if (mark.favoritedAuthorId == args.favoritedAuthorId)
                records.removeTree(mark.id);
    });

    dispatcher.on<social::addPublishedWork>([&](CallContext &call, const social::addPublishedWork::Args &args) {
        call.requireAuthor(args.authorId);
        PublishedWork work = args.work;
        // A repeated addition (an answer lost on the way, a retried save) finds the work it
        // stored already and adds nothing; an id taken by anything else is never overwritten.
        if (const std::optional<PublishedWork> stored = records.find<PublishedWork>(work.id); stored && stored->authorId == args.authorId)
            return *stored;
        // Reached with a taken id only when the record is another author's work or of another
        // class. The new id is in the returned work, so the client must take it from there.
        if (records.classOf(work.id))
            work.id = Uuid::random();
        // Whatever owner the client put into the work is replaced by the author checked above.
        work.authorId = args.authorId;
        work.author.reset();
        work.createdAt = call.now();
        work.updatedAt = call.now();
        records.put(work, RecordPlace{.ownerId = args.authorId, .sortOrder = work.sortOrder});
        return work;
    });

    dispatcher.on<social::updatePublishedWork>([&](CallContext &call, const social::updatePublishedWork::Args &args) {
        // The stored work serves both as the permission check and as the source of the fields a
        // client may not change.
        const PublishedWork before = requireRecord<PublishedWork>(records, call, args.work.id, Act::Write);
        // The sent work replaces the stored one whole, apart from the fields set below, so a
        // client must send every field it wants kept.
        PublishedWork work = args.work;
        work.authorId = before.authorId;   // a work never changes hands
        work.author.reset();
        work.createdAt = before.createdAt;
        work.updatedAt = call.now();
        // The place is written again with the new sort order; without it, the record's position
        // would not follow the field.
        records.put(work, RecordPlace{.ownerId = before.authorId, .sortOrder = work.sortOrder});
        return work;
    });

    dispatcher.on<social::deletePublishedWork>([&](CallContext &call, const social::deletePublishedWork::Args &args) {
        (void)requireRecord<PublishedWork>(records, call, args.workId, Act::Write);
        records.removeTree(args.workId);
    });
}

} // namespace brevadine::server
