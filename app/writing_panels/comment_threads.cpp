// app/writing_panels/comment_threads.cpp
#include "app/writing_panels/comment_threads.h"

#include <QObject>

#include <algorithm>

namespace brevadine::app {

using protocol::SceneComment;

// Turns a scene's flat comment list into ordered threads, and words the age and author lines shown
// with them. One pass picks the comments without a parent, a second hangs replies under them by
// parent id, so a reply may come before its parent in the input.
std::vector<CommentThread> commentThreads(const std::vector<SceneComment> &comments, bool showResolved)
{
    std::vector<CommentThread> threads;
    for (const SceneComment &comment : comments)
        if (!comment.parentId && (showResolved || !comment.resolvedAt))
            threads.push_back(CommentThread{.first = comment, .replies = {}});
    // Stable, so threads on one anchor keep the server's order.
    std::ranges::stable_sort(threads, {}, [](const CommentThread &thread) { return thread.first.anchorIndex.value_or(-1); });
    // A reply whose parent was filtered out, or is itself a reply, matches no thread here and is
    // dropped.
    for (CommentThread &thread : threads) {
        for (const SceneComment &comment : comments)
            if (comment.parentId == thread.first.id)
                thread.replies.push_back(comment);
        std::ranges::stable_sort(thread.replies, {}, &SceneComment::createdAt);
    }
    return threads;
}

QString relativeAgeText(const protocol::Timestamp &createdAt, const protocol::Timestamp &now)
{
    // Whole units, counted down from the microseconds: 59.9 seconds is still under a minute.
    const qint64 seconds = (now.microsecondsSinceEpoch() - createdAt.microsecondsSinceEpoch()) / 1'000'000;
    // A future time gives a negative count and ends here too. Past it, 3,599 seconds reads 59m and
    // 3,600 reads 1h.
    if (seconds < 60)
        return QObject::tr("just now");
    if (seconds < 60 * 60)
        return QObject::tr("%1m ago").arg(seconds / 60);
    if (seconds < 24 * 60 * 60)
        return QObject::tr("%1h ago").arg(seconds / (60 * 60));
    return QObject::tr("%1d ago").arg(seconds / (24 * 60 * 60));
}

QString commentAuthorText(const SceneComment &comment)
{
    return comment.authorPenName.value_or(QObject::tr("Author"));
}

} // namespace brevadine::app
