// app/state/community_state.cpp
#include "app/state/community_state.h"

#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <algorithm>

namespace brevadine::app {

using namespace protocol;

namespace {

// The reference is good only while the container's client lives; callers fetch it afresh for each
// call instead of keeping it.
Client &communityStateClient(ProviderContainer &container) { return *container.read(clientProvider); }

// Turns a blank search field into "no filter": "" becomes none and "poetry" passes unchanged.
// Nothing is trimmed, so a single space still goes out as a query.
std::optional<QString> noneWhenEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

const NotifierProvider<AuthorSearchNotifier> authorSearchProvider(QStringLiteral("authorSearchProvider"));
const NotifierProvider<PublicAuthorsNotifier> publicAuthorsProvider(QStringLiteral("publicAuthorsProvider"));

// Watching the search ties the directory to it: a new search builds it again. The load gets its
// own copy of the search and a token of this notifier, so each answer belongs to the search that
// asked for it.
PublicAuthorsNotifier::State PublicAuthorsNotifier::build()
{
    load(ref().alive(), ref().watch(authorSearchProvider));
    return {};
}

QCoro::Task<> PublicAuthorsNotifier::load(common::LifetimeToken alive, AuthorSearch search)
{
    State outcome;
    // Nobody awaits this task, so a failure has to end up in the state; an exception let out here
    // would reach no screen.
    try {
        outcome = State::data(co_await communityStateClient(ref().container()).social.getPublicAuthors(
            noneWhenEmpty(search.query), noneWhenEmpty(search.genre)));
    } catch (...) {
        outcome = State::error(std::current_exception());
    }
    // The wait may outlast this notifier, as when a newer search has replaced it. The token is
    // tested before any member is touched, and a late answer is dropped.
    if (!alive.expired())
        setState(std::move(outcome));
}

// Replaces the whole search: a call without a genre clears the one chosen before.
void PublicAuthorsNotifier::search(const QString &query, const std::optional<QString> &genre)
{
    AuthorSearch chosen{.query = query, .genre = genre};
    authorSearchProvider.notifier(ref().container()).set(std::move(chosen));   // the directory rebuilds
}

const NotifierProvider<MyFavoritesNotifier> myFavoritesProvider(QStringLiteral("myFavoritesProvider"));

// Without a profile the list is empty at once and the server is not asked. The profile is read,
// not watched.
MyFavoritesNotifier::State MyFavoritesNotifier::build()
{
    if (!currentProfile(ref().read(authorProfileProvider)))
        return State::data({});
    load(ref().alive());
    return {};
}

QCoro::Task<> MyFavoritesNotifier::load(common::LifetimeToken alive)
{
    // Dereferenced without a test because build() has just found a profile, and a QCoro task runs
    // at once up to its first wait.
    const Uuid authorId = currentProfile(ref().read(authorProfileProvider))->id;
    State outcome;
    try {
        outcome = State::data(co_await communityStateClient(ref().container()).social.getMyFavorites(authorId));
    } catch (...) {
        outcome = State::error(std::current_exception());
    }
    if (!alive.expired())
        setState(std::move(outcome));
}

QCoro::Task<> MyFavoritesNotifier::toggle(Uuid authorId)
{
    ProviderContainer &container = ref().container();   // before the wait: this notifier may go meanwhile
    const std::optional<AuthorProfile> profile = currentProfile(container.read(authorProfileProvider));
    if (!profile)
        co_return;
    // Points into the current state, so it is used up before the first wait. With A and B loaded,
    // toggling A unfavourites and toggling C favourites; with no list loaded, every author counts
    // as not yet a favourite.
    const AuthorProfileList *favourites = state().hasData() ? state().valueOrNull() : nullptr;
    const bool favourite = favourites && std::ranges::any_of(*favourites, [&](const AuthorProfile &each) { return each.id == authorId; });
    if (favourite)
        co_await communityStateClient(container).social.unfavoriteAuthor(profile->id, authorId);
    else
        co_await communityStateClient(container).social.favoriteAuthor(profile->id, authorId);
    // Reached only when the server call succeeded; a failure goes to the caller and leaves the
    // list as it was.
    container.invalidate(myFavoritesProvider);
}

const FutureProvider<std::optional<Blog>> myBlogProvider(
    QStringLiteral("myBlogProvider"), [](Ref ref) -> QCoro::Task<std::optional<Blog>> {
        // Waits for the profile to load instead of taking a pending one for none, and watches it,
        // so a changed profile fetches the blog again.
        const std::optional<AuthorProfile> profile = co_await watchFuture(ref, authorProfileProvider);
        if (!profile)
            co_return std::nullopt;
        co_return co_await ref.read(clientProvider)->blog.getMyBlog(profile->id);
    });

// One list for each blog id, so refreshing one blog's posts leaves the others alone.
const Family<FutureProvider<RecordList<BlogPost>>, Uuid> myBlogPostsProvider = futureFamily<RecordList<BlogPost>, Uuid>(
    QStringLiteral("myBlogPostsProvider"), [](Ref ref, Uuid blogId) -> QCoro::Task<RecordList<BlogPost>> {
        co_return co_await ref.read(clientProvider)->blog.getMyPosts(blogId);
    });

QCoro::Task<Blog> BlogActions::createBlog(ProviderContainer &container, Uuid authorId, QString title, std::optional<QString> description)
{
    const Blog made = co_await communityStateClient(container).blog.createBlog(authorId, title, description);
    // Only after the answer: invalidated earlier, the blog could be fetched again without the
    // change. A failed call throws past this line.
    container.invalidate(myBlogProvider);
    co_return made;
}

// The texts are taken by value because the coroutine must own them while it waits.
QCoro::Task<Blog> BlogActions::updateBlog(ProviderContainer &container, Uuid authorId, Uuid blogId, QString title,
                                          std::optional<QString> description, QString slug, bool isPublic)
{
    const Blog saved = co_await communityStateClient(container).blog.updateBlog(authorId, blogId, title, description, slug, isPublic);
    container.invalidate(myBlogProvider);
    co_return saved;
}

QCoro::Task<BlogPost> BlogActions::createPost(ProviderContainer &container, Uuid blogId, std::vector<QString> tags)
{
    const BlogPost made = co_await communityStateClient(container).blog.createPost(blogId, tags);
    container.invalidate(myBlogPostsProvider(blogId));
    co_return made;
}

// The server finds the post by its own id; blogId only picks the list to refresh. With another
// blog's id the post would be saved but its list would stay old.
QCoro::Task<BlogPost> BlogActions::updatePost(ProviderContainer &container, Uuid blogId, Uuid postId, QString title, QString body,
                                              std::vector<QString> tags, std::optional<QString> excerpt)
{
    const BlogPost saved = co_await communityStateClient(container).blog.updatePost(postId, title, body, tags, excerpt);
    container.invalidate(myBlogPostsProvider(blogId));
    co_return saved;
}

QCoro::Task<BlogPost> BlogActions::publishPost(ProviderContainer &container, Uuid blogId, Uuid postId)
{
    const BlogPost published = co_await communityStateClient(container).blog.publishPost(postId);
    container.invalidate(myBlogPostsProvider(blogId));
    co_return published;
}

QCoro::Task<BlogPost> BlogActions::unpublishPost(ProviderContainer &container, Uuid blogId, Uuid postId)
{
    const BlogPost drafted = co_await communityStateClient(container).blog.unpublishPost(postId);
    container.invalidate(myBlogPostsProvider(blogId));
    co_return drafted;
}

QCoro::Task<> BlogActions::deletePost(ProviderContainer &container, Uuid blogId, Uuid postId)
{
    co_await communityStateClient(container).blog.deletePost(postId);
    container.invalidate(myBlogPostsProvider(blogId));
}

} // namespace brevadine::app
