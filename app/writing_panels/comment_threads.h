// app/writing_panels/comment_threads.h: how the comments panel reads a scene's comments: the
// threads it lists (one level deep, open ones unless resolved ones are asked for, unanchored first,
// then by anchor) and the relative age of a comment. Pure functions of the list and the times.
#pragma once

#include "protocol/records.h"

#include <QString>

#include <vector>

namespace brevadine::app {

// A thread's first comment and its replies, oldest first. Resolution is the first comment's.
struct CommentThread
{
    protocol::SceneComment first;
    std::vector<protocol::SceneComment> replies;
};

// The threads to show, in the order shown. Replies to a reply are not shown.
[[nodiscard]] std::vector<CommentThread> commentThreads(const std::vector<protocol::SceneComment> &comments, bool showResolved);

// "just now" under a minute (and for a time in the future), else whole minutes, hours or days
// followed by "m ago", "h ago" or "d ago".
[[nodiscard]] QString relativeAgeText(const protocol::Timestamp &createdAt, const protocol::Timestamp &now);

// "Author" for a comment without a pen name.
[[nodiscard]] QString commentAuthorText(const protocol::SceneComment &comment);

} // namespace brevadine::app
