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
    // One page's view, as ComicPageData::fromRecord gives it and failing in the same way, from
    // the same cache: for a view of the selected page, which need not compare every other page.
    ComicPageData page(const protocol::ComicBookPage &record);

    [[nodiscard]] qsizetype pageCount() const { return m_pages.size(); }
    [[nodiscard]] qsizetype decodedPages() const { return m_decodedPages; }   // by the last call

private:
    struct Entry;
    QHash<protocol::Uuid, std::shared_ptr<const Entry>> m_pages;   // the pages of the last layout, and those asked for since
    qsizetype m_decodedPages = 0;
};

} // namespace brevadine::comic_books
