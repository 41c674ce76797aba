// tests/server/first_chapter.h: somewhere to write in a new book. A book's draft starts empty, so
// a test that needs a chapter and a scene makes them through the real client, as the author's
// "New Chapter" does: the server gives the chapter its first scene.
#pragma once

#include "protocol/client/client.h"
#include "tests/protocol/client/task_runner.h"

#include <stdexcept>

namespace brevadine::server::testing {

// "Chapter 1" in the draft, its scenes filled in: the first is "Scene 1".
inline protocol::Chapter addFirstChapter(protocol::Client &client, const protocol::Uuid &draftId)
{
    return protocol::testing::finish(
        client.projects.createChapter(protocol::NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Chapter 1")}));
}

// The book read again after "Chapter 1" went into its first draft.
inline protocol::Book withFirstChapter(protocol::Client &client, const protocol::Book &book)
{
    addFirstChapter(client, book.drafts.value().front().id);
    for (const protocol::Book &read : protocol::testing::finish(client.projects.getBooksForProject(book.projectId)))
        if (read.id == book.id)
            return read;
    throw std::runtime_error("the book is gone");
}

} // namespace brevadine::server::testing
