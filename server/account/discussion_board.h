// server/account/discussion_board.h: where the discussion board's records stand. Posts hang
// below one board id, so the whole feed is one list; comments hang below their post.
#pragma once

#include "protocol/records.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

// The parent of every post: the nil id, which no record has.
[[nodiscard]] inline RecordPlace postPlace(const protocol::DiscussionPost &post)
{
    return RecordPlace{.ownerId = post.authorId, .parentId = Uuid(), .searchText = post.title};
}
[[nodiscard]] inline RecordPlace commentPlace(const protocol::DiscussionComment &comment)
{
    return RecordPlace{.ownerId = comment.authorId, .parentId = comment.postId};
}

} // namespace brevadine::server
