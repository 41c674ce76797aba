// server/account/discussion_methods.cpp: the reading side of the discussion board: the feed of
// approved posts, newest first, twenty to a page; an author's own posts; a post's comments.
// Records that wait for a moderator are seen by their author alone.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/account/discussion_board.h"
#include "server/dispatch/dispatcher.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace discussion = protocol::methods::discussion;

namespace {

constexpr qint64 kPageSize = 20;

template<typename T>
void newestFirst(std::vector<T> &items)
{
    std::ranges::stable_sort(items, std::greater<>(), &T::createdAt);
}

bool matches(const DiscussionPost &post, const std::optional<QString> &tag, const std::optional<QString> &search)
{
    if (tag && !tag->isEmpty() && std::ranges::find(post.tags, *tag) == post.tags.end())
        return false;
    if (search && !search->isEmpty() && !post.title.contains(*search, Qt::CaseInsensitive)
        && !post.body.contains(*search, Qt::CaseInsensitive))
        return false;
    return true;
}

} // namespace

void addDiscussionMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<discussion::getPosts>([&](CallContext &call, const discussion::getPosts::Args &args) {
        (void)call.identity();
        std::vector<DiscussionPost> feed;
        for (DiscussionPost &post : records.children<DiscussionPost>(Uuid()))
            if (post.status == DiscussionStatus::approved && matches(post, args.tag, args.search))
                feed.push_back(std::move(post));
        newestFirst(feed);
        const size_t from = size_t(std::clamp<qint64>(args.offset, 0, qint64(feed.size())));
        const size_t to = std::min(feed.size(), from + size_t(kPageSize));
        return RecordList<DiscussionPost>(std::vector<DiscussionPost>(feed.begin() + qsizetype(from), feed.begin() + qsizetype(to)));
    });

    dispatcher.on<discussion::getMyPosts>([&](CallContext &call, const discussion::getMyPosts::Args &args) {
        call.requireAuthor(args.authorId);
        std::vector<DiscussionPost> mine;
        for (DiscussionPost &post : records.ofOwner<DiscussionPost>(args.authorId))
            mine.push_back(std::move(post));
        newestFirst(mine);
        return RecordList<DiscussionPost>(std::move(mine));
    });

    dispatcher.on<discussion::getComments>([&](CallContext &call, const discussion::getComments::Args &args) {
        const Uuid me = call.identity().profileId;
        const std::optional<DiscussionPost> post = records.find<DiscussionPost>(args.postId);
        if (!post || (post->status != DiscussionStatus::approved && post->authorId != me && !call.identity().isAdmin()))
            throw CallFailure::notFound();
        std::vector<DiscussionComment> comments;
        for (DiscussionComment &comment : records.children<DiscussionComment>(args.postId))
            if (comment.status == DiscussionStatus::approved || comment.authorId == me)
                comments.push_back(std::move(comment));
        std::ranges::stable_sort(comments, {}, &DiscussionComment::createdAt);
        return RecordList<DiscussionComment>(std::move(comments));
    });
}

} // namespace brevadine::server
