// comic_books/comic_layout_cache.h: the decoded view rebuilt on every change of the working
// copy, without decoding again the pages whose stored texts did not change. A page is reused only
// when every field its view is made from is equal to what it was decoded from.
#pragma once

#include "comic_books/comic_book_layout.h"
#include "protocol/values/uuid.h"

#include <QHash>

#include <vector>

namespace brevadine::comic_books {

class ComicLayoutCache
{
public:
    // The same view as ComicBookLayout::fromStorage, failing in the same way; a failed call
    // leaves the cache as it was.
    ComicBookLayout layout(const protocol::ComicBookDocument &document, const std::vector<protocol::ComicBookSpread> &spreads);

    [[nodiscard]] qsizetype pageCount() const { return m_pages.size(); }
    [[nodiscard]] qsizetype decodedPages() const { return m_decodedPages; }   // by the last call

private:
    struct Entry;
    QHash<protocol::Uuid, std::shared_ptr<const Entry>> m_pages;   // the pages of the last call
    qsizetype m_decodedPages = 0;
};

} // namespace brevadine::comic_books
