// app/state/discussion_state.cpp
#include "app/state/discussion_state.h"

#include "app/events/shell_events.h"
#include "app/state/author_profile_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Loads the discussion lists from the server into notifiers and sends the author's votes and the
// moderators' decisions. Each build() returns a state at once and, where there is something to
// ask, starts a load() that sets the outcome later through loadInto(). Votes and decisions do not
// edit the lists: they wait for the server, then invalidate the affected providers. Since a
// notifier can be replaced during such a wait, the operations fetch the container first and use
// only it and their locals afterwards.
Client &discussionStateClient(ProviderContainer &container) { return *container.read(clientProvider); }

// Reads the profile without watching it, so a change of author does not by itself rebuild the
// notifiers that call this.
std::optional<AuthorProfile> signedIn(ProviderContainer &container)
{
    return currentProfile(container.read(authorProfileProvider));
}

bool moderates(const std::optional<AuthorProfile> &profile)
{
    return profile && profile->isModerator;
}

// Moderation is published on the bus alone: the activity log hears it, the notification hook
// does not.
template<typename E, typename... Fields>
void announceModeration(ProviderContainer &container, Fields &&...fields)
{
    appEventBus(container).fire(std::make_shared<const E>(std::forward<Fields>(fields)...));
    container.invalidate(authorActivityLogProvider);
}

// Loads the notifier's list from the call, unless the notifier was rebuilt meanwhile.
template<typename N, typename T>
QCoro::Task<> loadInto(N &notifier, common::LifetimeToken alive, QCoro::Task<T> call)
{
    typename N::State outcome;
    // Any exception becomes an error state, because the build() methods drop the task of load()
    // and nobody would receive a throw from it.
    try {
        outcome = N::State::data(co_await std::move(call));
    } catch (...) {
        outcome = N::State::error(std::current_exception());
    }
    // The notifier is held by reference and may be destroyed by now, so the token must be tested
    // before it is touched. A result that comes too late is dropped and cannot overwrite that of
    // the newer notifier.
    if (!alive.expired())
        notifier.setState(std::move(outcome));
}

} // namespace

const NotifierProvider<DiscussionFeedFilterNotifier> discussionFeedFilterProvider(QStringLiteral("discussionFeedFilterProvider"));
const NotifierProvider<DiscussionFeedNotifier> discussionFeedProvider(QStringLiteral("discussionFeedProvider"));

DiscussionFeedNotifier::State DiscussionFeedNotifier::build()
{
    // Watching the filter is what makes the feed reload when it changes. The filter is passed by
    // value, so this load keeps the one it began with.
    load(ref().alive(), ref().watch(discussionFeedFilterProvider));
    return {};
}

QCoro::Task<> DiscussionFeedNotifier::load(common::LifetimeToken alive, DiscussionFeedFilter filter)
{
    co_await loadInto(*this, alive, discussionStateClient(ref().container()).discussion.getPosts(filter.tag, filter.search));
}

// Replaces both parts of the filter at once: a search of "snow" with no tag also clears a tag
// chosen before. A tag that is present but empty counts as none.
void DiscussionFeedNotifier::filter(const QString &search, const std::optional<QString> &tag)
{
    DiscussionFeedFilter chosen{.tag = tag && !tag->isEmpty() ? tag : std::nullopt,
                                .search = search.isEmpty() ? std::nullopt : std::optional(search)};
    discussionFeedFilterProvider.notifier(ref().container()).set(std::move(chosen));   // the feed rebuilds
}

// The filter lives in its own provider, so the reload asks with the same one.
void DiscussionFeedNotifier::refresh()
{
    ref().invalidateSelf();
}

const NotifierProvider<MyVotesNotifier> myVotesProvider(QStringLiteral("myVotesProvider"));

MyVotesNotifier::State MyVotesNotifier::build()
{
    // Without an author the list is empty and complete at once, and no request is made.
    if (!signedIn(ref().container()))
        return State::data({});
    load(ref().alive());
    return {};
}

QCoro::Task<> MyVotesNotifier::load(common::LifetimeToken alive)
{
    // Dereferenced without a test because build() has just made it, and a QCoro task runs straight
    // on to its first wait. Calling load() from elsewhere would need the same check first.
    const Uuid authorId = signedIn(ref().container())->id;
    co_await loadInto(*this, alive, discussionStateClient(ref().container()).discussion.getMyVotes(authorId));
}

QCoro::Task<> MyVotesNotifier::votePost(Uuid postId, qint64 value)
{
    ProviderContainer &container = ref().container();   // before the wait: this notifier may go meanwhile
    const std::optional<AuthorProfile> profile = signedIn(container);
    if (!profile)
        co_return;
    // A failure is thrown to whoever awaits this vote, and the invalidations below are then
    // skipped.
    co_await discussionStateClient(container).discussion.votePost(profile->id, postId, value);
    container.invalidate(myVotesProvider);
    // The feed is fetched again as well, so its posts are those the server holds after the vote.
    container.invalidate(discussionFeedProvider);
}

QCoro::Task<> MyVotesNotifier::voteComment(Uuid commentId, qint64 value)
{
    ProviderContainer &container = ref().container();
    const std::optional<AuthorProfile> profile = signedIn(container);
    if (!profile)
        co_return;
    co_await discussionStateClient(container).discussion.voteComment(profile->id, commentId, value);
    container.invalidate(myVotesProvider);
}

const NotifierProvider<MyPostsNotifier> myPostsProvider(QStringLiteral("myPostsProvider"));

MyPostsNotifier::State MyPostsNotifier::build()
{
    // Signed out, the list is empty data, not an error.
    if (!signedIn(ref().container()))
        return State::data({});
    load(ref().alive());
    return {};
}

QCoro::Task<> MyPostsNotifier::load(common::LifetimeToken alive)
{
    const Uuid authorId = signedIn(ref().container())->id;
    co_await loadInto(*this, alive, discussionStateClient(ref().container()).discussion.getMyPosts(authorId));
}

// Keyed by post id, so each post's comments are loaded and held apart from those of other posts.
const Family<FutureProvider<DiscussionCommentList>, Uuid> postCommentsProvider = futureFamily<DiscussionCommentList, Uuid>(
    QStringLiteral("postCommentsProvider"),
    [](Ref ref, Uuid postId) -> QCoro::Task<DiscussionCommentList> {
        co_return co_await ref.read(clientProvider)->discussion.getComments(postId);
    },
    true);

const NotifierProvider<PendingPostsNotifier> pendingPostsProvider(QStringLiteral("pendingPostsProvider"));

PendingPostsNotifier::State PendingPostsNotifier::build()
{
    // The moderator test also covers the signed-out case, so load() can rely on there being a
    // profile.
    if (!moderates(signedIn(ref().container())))
        return State::data({});
    load(ref().alive());
    return {};
}

QCoro::Task<> PendingPostsNotifier::load(common::LifetimeToken alive)
{
    const Uuid moderatorId = signedIn(ref().container())->id;
    co_await loadInto(*this, alive, discussionStateClient(ref().container()).discussion.getPendingPosts(moderatorId));
}

// Searches the list this notifier holds now. The title is empty when that list has not loaded, has
// failed or does not contain the post.
QString PendingPostsNotifier::titleOf(const Uuid &postId) const
{
    if (const DiscussionPostList *pending = state().valueOrNull())
        for (const DiscussionPost &post : *pending)
            if (post.id == postId)
                return post.title;
    return {};
}

QCoro::Task<> PendingPostsNotifier::approve(Uuid postId)
{
    ProviderContainer &container = ref().container();
    const std::optional<AuthorProfile> profile = signedIn(container);
    if (!profile)
        co_return;
    // Looked up before the wait: afterwards this notifier, and the list with the title in it, may
    // be gone.
    const QString title = titleOf(postId);
    co_await discussionStateClient(container).discussion.approvePost(postId, profile->id);
    // The approval touches three lists: the queue of pending posts, the feed, and the author's own
    // posts, where the post may be one of the moderator's.
    container.invalidate(pendingPostsProvider);
    container.invalidate(discussionFeedProvider);
    container.invalidate(myPostsProvider);
    announceModeration<DiscussionPostApprovedEvent>(container, title);
}

// Needs no profile, since rejectPost takes the post id alone. The title is taken before the wait
// here too, for the event.
QCoro::Task<> PendingPostsNotifier::reject(Uuid postId)
{
    ProviderContainer &container = ref().container();
    const QString title = titleOf(postId);
    co_await discussionStateClient(container).discussion.rejectPost(postId);
    container.invalidate(pendingPostsProvider);
    // Reached only when the server accepted the rejection; a failure throws past it and announces
    // nothing.
    announceModeration<DiscussionPostRejectedEvent>(container, title);
}

const NotifierProvider<PendingCommentsNotifier> pendingCommentsProvider(QStringLiteral("pendingCommentsProvider"));

PendingCommentsNotifier::State PendingCommentsNotifier::build()
{
    // Decided when the notifier is built, so the queue must be rebuilt before a change of the
    // moderator flag shows.
    if (!moderates(signedIn(ref().container())))
        return State::data({});
    load(ref().alive());
    return {};
}

QCoro::Task<> PendingCommentsNotifier::load(common::LifetimeToken alive)
{
    const Uuid moderatorId = signedIn(ref().container())->id;
    co_await loadInto(*this, alive, discussionStateClient(ref().container()).discussion.getPendingComments(moderatorId));
}

QCoro::Task<> PendingCommentsNotifier::approve(Uuid commentId)
{
    ProviderContainer &container = ref().container();
    const std::optional<AuthorProfile> profile = signedIn(container);
    if (!profile)
        co_return;
    // The approving moderator's id goes along with the comment's, hence the return above when
    // nobody is signed in.
    co_await discussionStateClient(container).discussion.approveComment(commentId, profile->id);
    container.invalidate(pendingCommentsProvider);
    container.invalidate(discussionFeedProvider);
    container.invalidate(myPostsProvider);
    // Names the whole family, because only the comment's id is known here and not the post it
    // belongs to.
    container.invalidate(postCommentsProvider);
    announceModeration<DiscussionCommentApprovedEvent>(container);
}

QCoro::Task<> PendingCommentsNotifier::reject(Uuid commentId)
{
    ProviderContainer &container = ref().container();
    co_await discussionStateClient(container).discussion.rejectComment(commentId);
    container.invalidate(pendingCommentsProvider);
    // Unlike the events for posts, this one carries no title, so nothing has to be looked up
    // before the wait.
    announceModeration<DiscussionCommentRejectedEvent>(container);
}

} // namespace brevadine::app
