// server/account/discussion_methods.cpp: the discussion board: the feed of approved posts, newest
// first, twenty to a page; an author's own posts; a post's comments; votes; and moderation.
// Records that wait for a moderator are seen by their author and the moderators alone; a
// rejected one by nobody. Who is
// a moderator is read from the stored profile of the session's author.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/account/discussion_board.h"
#include "server/account/people.h"
#include "server/dispatch/dispatcher.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace discussion = protocol::methods::discussion;

namespace {

// Runs a discussion board with posts, comments, votes and a moderation queue. Ordinary authors
// comment and vote on approved posts only, and a moderator's decision moves a record between
// states without deleting it. Votes are records of their own below the post or comment they are
// for; the totals shown there are counted again from the stored votes and comments after a change.
// So the vote or the comment's new state must be stored before the recount runs. Author profiles
// are added to lists only as they are answered.
constexpr qint64 kPageSize = 20;
// The same limits as the new-post dialog's.
constexpr size_t kMaxTags = 10;
// QString counts UTF-16 units, so a character outside the basic plane, such as most emoji, uses
// two of the 32.
constexpr qsizetype kMaxTagLength = 32;

// Records are answered with their author's public profile, so lists can name who wrote them.
template<typename T>
T withAuthor(const RecordStore &records, T item)
{
    // Filled in for the answer only. Handlers that change a record put back the one they read,
    // without passing it through here.
    putPublicProfile(item.author, records, item.authorId);
    return item;
}
// Keeps the order it is given, so callers sort, and cut to a page, beforehand.
template<typename T>
RecordList<T> withAuthors(const RecordStore &records, std::vector<T> items)
{
    RecordList<T> answered;
    for (T &item : items)
        answered.push_back(withAuthor(records, std::move(item)));
    return answered;
}

// The sort is stable: records with the same creation time keep the order in which the store gave
// them.
template<typename T>
void discussionMethodsNewestFirst(std::vector<T> &items)
{
    std::ranges::stable_sort(items, std::greater<>(), &T::createdAt);
}

// Both filters must pass, and a missing or empty one lets every post through. A tag must match
// exactly, while the search ignores case and looks in title and body: tag "plot" misses a post
// tagged "Plot", but search "plot" finds the title "The Plot Twist".
bool matches(const DiscussionPost &post, const std::optional<QString> &tag, const std::optional<QString> &search)
{
    if (tag && !tag->isEmpty() && std::ranges::find(post.tags, *tag) == post.tags.end())
        return false;
    if (search && !search->isEmpty() && !post.title.contains(*search, Qt::CaseInsensitive)
        && !post.body.contains(*search, Qt::CaseInsensitive))
        return false;
    return true;
}

// An administrator passes without a stored profile. For others the profile is read at each call,
// so a changed flag counts from the next request on; without a profile the answer is no.
bool isModerator(const RecordStore &records, const Identity &who)
{
    if (who.isAdmin())
        return true;
    const std::optional<AuthorProfile> profile = records.find<AuthorProfile>(who.profileId);
    return profile && profile->isModerator;
}

// The moderator an argument names must be the session's author, and a moderator.
void requireModerator(const RecordStore &records, const CallContext &call, const std::optional<Uuid> &named = std::nullopt)
{
    // Handlers whose request names no moderator, such as rejectPost, skip this check and rely on
    // the session alone.
    if (named)
        call.requireAuthor(*named);
    if (!isModerator(records, call.identity()))
        throw CallFailure::forbidden();
}

// Does not look at the status. Handlers open to ordinary authors test for approved themselves and
// answer "not found" otherwise, so a waiting post looks the same as a missing one.
DiscussionPost requirePost(const RecordStore &records, const Uuid &postId)
{
    std::optional<DiscussionPost> post = records.find<DiscussionPost>(postId);
    if (!post)
        throw CallFailure::notFound();
    return std::move(*post);
}

// As with requirePost, the status is left for the caller to judge.
DiscussionComment requireComment(const RecordStore &records, const Uuid &commentId)
{
    std::optional<DiscussionComment> comment = records.find<DiscussionComment>(commentId);
    if (!comment)
        throw CallFailure::notFound();
    return std::move(*comment);
}

// The counts a post or comment shows are those of the stored votes and approved comments.
void recountPost(RecordStore &records, DiscussionPost post)
{
    // Counted from zero rather than adjusted, so a replaced or withdrawn vote cannot leave the
    // totals off: votes of 1, 1 and -1 give 2 up and 1 down. castVote stores no zeros, so whatever
    // is not positive is a vote against. The whole record is written back, so the post passed in
    // must be freshly read.
    post.upvotes = 0;
    post.downvotes = 0;
    for (const DiscussionVote &vote : records.children<DiscussionVote>(post.id))
        (vote.value > 0 ? post.upvotes : post.downvotes) += 1;
    // Waiting and rejected comments do not count, which is why approving or rejecting a comment
    // leads back here.
    post.commentCount = qint64(std::ranges::count(records.children<DiscussionComment>(post.id), DiscussionStatus::approved,
                                                  &DiscussionComment::status));
    // updatedAt stays as it was, so a vote does not pass for an edit.
    records.put(post, postPlace(post));
}

// Counts votes only. Replies are not totalled on the comment they answer; they count toward the
// post.
void recountComment(RecordStore &records, DiscussionComment comment)
{
    comment.upvotes = 0;
    comment.downvotes = 0;
    for (const DiscussionVote &vote : records.children<DiscussionVote>(comment.id))
        (vote.value > 0 ? comment.upvotes : comment.downvotes) += 1;
    records.put(comment, commentPlace(comment));
}

// One vote per author and target: a new value replaces it, 0 takes it back.
void castVote(RecordStore &records, const CallContext &call, const Uuid &authorId, const Uuid &targetId,
              const QString &targetType, qint64 value)
{
    // Checked before anything is removed, so a bad value leaves the earlier vote standing.
    if (value < -1 || value > 1)
        throw CallFailure::badRequest(QStringLiteral("A vote is 1, -1 or 0"));
    // The earlier vote goes whatever the new value is. Changing 1 to -1 removes the first record
    // and stores a second, and the recount then shows one vote fewer for and one more against.
    for (const DiscussionVote &vote : records.children<DiscussionVote>(targetId))
        if (vote.authorId == authorId)
            records.removeTree(vote.id);
    if (value == 0)
        return;
    const DiscussionVote vote{.authorId = authorId, .targetId = targetId, .targetType = targetType, .value = value,
                              .createdAt = call.now()};
    // The target as parent lets the recounts find the vote; the voter as owner lets getMyVotes
    // find it.
    records.put(vote, RecordPlace{.ownerId = authorId, .parentId = targetId});
}

} // namespace

// The store is held by reference in the handlers and must outlive them.
void addDiscussionMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<discussion::getPosts>([&](CallContext &call, const discussion::getPosts::Args &args) {
        (void)call.identity();
        // Filtered before it is cut into pages, so the offset counts matching posts: 20 starts the
        // second page of the same search.
        std::vector<DiscussionPost> feed;
        for (DiscussionPost &post : records.children<DiscussionPost>(Uuid()))
            if (post.status == DiscussionStatus::approved && matches(post, args.tag, args.search))
                feed.push_back(std::move(post));
        discussionMethodsNewestFirst(feed);
        // A negative offset becomes 0 and one past the end gives an empty page. With 45 matches,
        // offset 40 answers the last five.
        const size_t from = size_t(std::clamp<qint64>(args.offset, 0, qint64(feed.size())));
        const size_t to = std::min(feed.size(), from + size_t(kPageSize));
        // Cut first, so that profiles are looked up for at most one page of posts.
        return withAuthors(records, std::vector<DiscussionPost>(feed.begin() + qsizetype(from), feed.begin() + qsizetype(to)));
    });

    dispatcher.on<discussion::getMyPosts>([&](CallContext &call, const discussion::getMyPosts::Args &args) {
        call.requireAuthor(args.authorId);
        std::vector<DiscussionPost> mine;
        for (DiscussionPost &post : records.ofOwner<DiscussionPost>(args.authorId))
            mine.push_back(std::move(post));
        discussionMethodsNewestFirst(mine);
        return withAuthors(records, std::move(mine));
    });

    dispatcher.on<discussion::getComments>([&](CallContext &call, const discussion::getComments::Args &args) {
        // Needed twice: to let authors see the comments below their own waiting post, and to show
        // them their own waiting comments.
        const Uuid me = call.identity().profileId;
        const std::optional<DiscussionPost> post = records.find<DiscussionPost>(args.postId);
        // The moderator test comes last because it may read a profile, which an approved post or
        // the author's own does not need.
        if (!post || (post->status != DiscussionStatus::approved && post->authorId != me && !isModerator(records, call.identity())))
            throw CallFailure::notFound();
        // Moderators get no extra comments here; those of others that wait for a decision come
        // from getPendingComments.
        std::vector<DiscussionComment> comments;
        for (DiscussionComment &comment : records.children<DiscussionComment>(args.postId))
            if (comment.status == DiscussionStatus::approved || (comment.authorId == me && comment.status == DiscussionStatus::pending))
                comments.push_back(std::move(comment));
        // Oldest first, unlike the feed, so a conversation reads from top to bottom.
        std::ranges::stable_sort(comments, {}, &DiscussionComment::createdAt);
        return withAuthors(records, std::move(comments));
    });

    dispatcher.on<discussion::createPost>([&](CallContext &call, const discussion::createPost::Args &args) {
        call.requireAuthor(args.authorId);
        if (args.title.trimmed().isEmpty() || args.body.trimmed().isEmpty())
            throw CallFailure::badRequest(QStringLiteral("A post needs a title and a text"));
        // A tag of spaces alone is refused as well as an empty one. Tags are stored just as sent,
        // and the feed's tag filter compares them exactly.
        if (args.tags.size() > kMaxTags
            || std::ranges::any_of(args.tags, [](const QString &tag) { return tag.size() > kMaxTagLength || tag.trimmed().isEmpty(); }))
            throw CallFailure::badRequest(QStringLiteral("A post has at most 10 tags of 1 to 32 characters each"));
        // Only the title is trimmed; the text keeps its spacing, since the trimmed copy above
        // serves just to test for emptiness.
        const DiscussionPost made{.authorId = args.authorId, .title = args.title.trimmed(), .body = args.body,
                                  .tags = args.tags, .createdAt = call.now(), .updatedAt = call.now()};
        records.put(made, postPlace(made));
        return made;
    });

    dispatcher.on<discussion::createComment>([&](CallContext &call, const discussion::createComment::Args &args) {
        call.requireAuthor(args.authorId);
        const DiscussionPost post = requirePost(records, args.postId);
        if (post.status != DiscussionStatus::approved)
            throw CallFailure::notFound();
        // Stays empty for a comment on the post itself.
        std::optional<Uuid> parentId;
        if (!args.parentCommentId.is_null()) {
            // The form of the id is checked before it is parsed, so a malformed one is answered as
            // a bad request.
            if (!args.parentCommentId.is_string() || !Uuid::isValidText(protocol::toQString(args.parentCommentId)))
                throw CallFailure::badRequest(QStringLiteral("Expected the answered comment's id"));
            parentId = Uuid::parse(protocol::toQString(args.parentCommentId));
            // The answered comment must belong to the same post, or a reply would point into
            // another discussion.
            const std::optional<DiscussionComment> parent = records.find<DiscussionComment>(*parentId);
            if (!parent || parent->postId != post.id)
                throw CallFailure::badRequest(QStringLiteral("The answered comment is not on this post"));
        }
        if (args.body.trimmed().isEmpty())
            throw CallFailure::badRequest(QStringLiteral("A comment needs a text"));
        const DiscussionComment made{.postId = post.id, .authorId = args.authorId, .parentCommentId = parentId,
                                     .body = args.body, .createdAt = call.now(), .updatedAt = call.now()};
        // A reply too hangs directly below the post, not below the comment it answers, so one
        // listing by post finds the whole thread. The post's comment count is not touched until a
        // moderator approves.
        records.put(made, commentPlace(made));
        return made;
    });

    dispatcher.on<discussion::getMyVotes>([&](CallContext &call, const discussion::getMyVotes::Args &args) {
        call.requireAuthor(args.authorId);
        // Votes on posts and on comments come in one list; targetType tells them apart.
        return RecordList<DiscussionVote>(records.ofOwner<DiscussionVote>(args.authorId));
    });

    dispatcher.on<discussion::votePost>([&](CallContext &call, const discussion::votePost::Args &args) {
        call.requireAuthor(args.authorId);
        const DiscussionPost post = requirePost(records, args.postId);
        if (post.status != DiscussionStatus::approved)
            throw CallFailure::notFound();
        // The vote is stored first, as the recount reads the stored votes. castVote changes only
        // vote records, so the post read above still serves.
        castVote(records, call, args.authorId, post.id, QStringLiteral("post"), args.value);
        recountPost(records, post);
    });

    dispatcher.on<discussion::voteComment>([&](CallContext &call, const discussion::voteComment::Args &args) {
        call.requireAuthor(args.authorId);
        const DiscussionComment comment = requireComment(records, args.commentId);
        if (comment.status != DiscussionStatus::approved)
            throw CallFailure::notFound();
        // The same order as for posts: store the vote, then count.
        castVote(records, call, args.authorId, comment.id, QStringLiteral("comment"), args.value);
        recountComment(records, comment);
    });

    dispatcher.on<discussion::getPendingPosts>([&](CallContext &call, const discussion::getPendingPosts::Args &args) {
        requireModerator(records, call, args.moderatorId);
        RecordList<DiscussionPost> pending;
        // Every post hangs below the nil id, so this one listing covers the whole board.
        for (DiscussionPost &post : records.children<DiscussionPost>(Uuid()))
            if (post.status == DiscussionStatus::pending)
                pending.push_back(std::move(post));
        // Oldest first, so the post that has waited longest heads the queue.
        std::ranges::stable_sort(pending, {}, &DiscussionPost::createdAt);
        return withAuthors(records, std::vector<DiscussionPost>(pending.begin(), pending.end()));
    });

    dispatcher.on<discussion::getPendingComments>([&](CallContext &call, const discussion::getPendingComments::Args &args) {
        requireModerator(records, call, args.moderatorId);
        RecordList<DiscussionComment> pending;
        // Comments hang below their own posts and share no parent, so the queue is gathered from
        // all comments.
        for (DiscussionComment &comment : records.ofClass<DiscussionComment>())
            if (comment.status == DiscussionStatus::pending)
                pending.push_back(std::move(comment));
        std::ranges::stable_sort(pending, {}, &DiscussionComment::createdAt);
        return withAuthors(records, std::vector<DiscussionComment>(pending.begin(), pending.end()));
    });

    dispatcher.on<discussion::approvePost>([&](CallContext &call, const discussion::approvePost::Args &args) {
        requireModerator(records, call, args.moderatorId);
        DiscussionPost post = requirePost(records, args.postId);
        // The earlier status is not asked, so a moderator can also approve a post rejected before.
        // Approving twice records the later time and moderator.
        post.status = DiscussionStatus::approved;
        post.approvedAt = call.now();
        post.approvedById = args.moderatorId;
        post.updatedAt = call.now();
        records.put(post, postPlace(post));
    });

    dispatcher.on<discussion::rejectPost>([&](CallContext &call, const discussion::rejectPost::Args &args) {
        // This request names no moderator, so the session's author alone is tested.
        requireModerator(records, call);
        DiscussionPost post = requirePost(records, args.postId);
        // The post is kept with its new status, not removed, and drops out of both the feed and
        // the waiting list.
        post.status = DiscussionStatus::rejected;
        post.updatedAt = call.now();
        records.put(post, postPlace(post));
    });

    dispatcher.on<discussion::approveComment>([&](CallContext &call, const discussion::approveComment::Args &args) {
        requireModerator(records, call, args.moderatorId);
        DiscussionComment comment = requireComment(records, args.commentId);
        comment.status = DiscussionStatus::approved;
        comment.updatedAt = call.now();
        // Must come before the recount, which reads the stored comments and would otherwise miss
        // this one. If the post is gone, the approval still stands and nothing is recounted.
        records.put(comment, commentPlace(comment));
        if (const std::optional<DiscussionPost> post = records.find<DiscussionPost>(comment.postId))
            recountPost(records, *post);
    });

    dispatcher.on<discussion::rejectComment>([&](CallContext &call, const discussion::rejectComment::Args &args) {
        requireModerator(records, call);
        DiscussionComment comment = requireComment(records, args.commentId);
        comment.status = DiscussionStatus::rejected;
        comment.updatedAt = call.now();
        // Stored first for the same reason. Rejecting a comment approved earlier lowers the post's
        // count, say from 5 to 4; rejecting a waiting one leaves it unchanged.
        records.put(comment, commentPlace(comment));
        if (const std::optional<DiscussionPost> post = records.find<DiscussionPost>(comment.postId))
            recountPost(records, *post);
    });
}

} // namespace brevadine::server
