// app/state/discussion_state.h: the discussion feed with its filter, the author's votes and
// posts, the comments of one post, and the moderation queues with their approve and reject.
// Online only; the signed-in author is read at each load or operation, not watched.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

using DiscussionPostList = protocol::RecordList<protocol::DiscussionPost>;
using DiscussionCommentList = protocol::RecordList<protocol::DiscussionComment>;

// The feed's filter outlives the feed's rebuilds, which make a new notifier each time.
struct DiscussionFeedFilter
{
    std::optional<QString> tag;
    std::optional<QString> search;
};
class DiscussionFeedFilterNotifier final : public Notifier<DiscussionFeedFilter>
{
public:
    State build() override { return {}; }
    void set(DiscussionFeedFilter filter) { setState(std::move(filter)); }
};
extern const NotifierProvider<DiscussionFeedFilterNotifier> discussionFeedFilterProvider;

class DiscussionFeedNotifier final : public Notifier<AsyncValue<DiscussionPostList>>
{
public:
    State build() override;
    // An empty text stores none; the feed reloads with the filter (as a new notifier: a caller
    // holding this one lets go of it).
    void filter(const QString &search, const std::optional<QString> &tag);
    void refresh();

private:
    QCoro::Task<> load(common::LifetimeToken alive, DiscussionFeedFilter filter);
};
extern const NotifierProvider<DiscussionFeedNotifier> discussionFeedProvider;

class MyVotesNotifier final : public Notifier<AsyncValue<protocol::RecordList<protocol::DiscussionVote>>>
{
public:
    State build() override;
    // +1 up, -1 down; nothing without a signed-in author.
    QCoro::Task<> votePost(protocol::Uuid postId, qint64 value);
    QCoro::Task<> voteComment(protocol::Uuid commentId, qint64 value);

private:
    QCoro::Task<> load(common::LifetimeToken alive);
};
extern const NotifierProvider<MyVotesNotifier> myVotesProvider;

class MyPostsNotifier final : public Notifier<AsyncValue<DiscussionPostList>>
{
public:
    State build() override;

private:
    QCoro::Task<> load(common::LifetimeToken alive);
};
extern const NotifierProvider<MyPostsNotifier> myPostsProvider;

extern const Family<FutureProvider<DiscussionCommentList>, protocol::Uuid> postCommentsProvider;

// Empty for an author who is not a moderator, without asking the server.
class PendingPostsNotifier final : public Notifier<AsyncValue<DiscussionPostList>>
{
public:
    State build() override;
    QCoro::Task<> approve(protocol::Uuid postId);
    QCoro::Task<> reject(protocol::Uuid postId);

private:
    QCoro::Task<> load(common::LifetimeToken alive);
    [[nodiscard]] QString titleOf(const protocol::Uuid &postId) const;
};
extern const NotifierProvider<PendingPostsNotifier> pendingPostsProvider;

class PendingCommentsNotifier final : public Notifier<AsyncValue<DiscussionCommentList>>
{
public:
    State build() override;
    QCoro::Task<> approve(protocol::Uuid commentId);
    QCoro::Task<> reject(protocol::Uuid commentId);

private:
    QCoro::Task<> load(common::LifetimeToken alive);
};
extern const NotifierProvider<PendingCommentsNotifier> pendingCommentsProvider;

} // namespace brevadine::app
