// app/workspace/tree/tree_page_rules.h: what the tree's page flows compute before they write: a
// book's matter pages (the next sort order of a side, the page types in use), the draft a book
// previews, and a picture book's spreads with a page added at the end.
#pragma once

#include "protocol/records.h"

#include <optional>
#include <set>

namespace brevadine::app {

// 0 when the side has no page, else one past the side's highest sort order.
[[nodiscard]] qint64 nextMatterSortOrder(const protocol::RecordList<protocol::FrontMatterPage> &pages, protocol::BookMatterPlacement placement);
// The types of all the book's pages, front and back.
[[nodiscard]] std::set<protocol::FrontMatterPageType> usedMatterTypes(const protocol::RecordList<protocol::FrontMatterPage> &pages);
// The active draft, else the first; none for a book without drafts.
[[nodiscard]] std::optional<protocol::Draft> previewDraftOf(const protocol::Book &book);

struct AddedPage
{
    protocol::RecordList<protocol::PictureBookSpread> spreads;   // sorted, the new spread last
    protocol::Uuid pageId;
};
// The spreads in sort order followed by a new single spread holding one empty page in the
// document's default background.
[[nodiscard]] AddedPage withNewPictureBookPage(const protocol::PictureBookDocument &document,
                                               protocol::RecordList<protocol::PictureBookSpread> spreads, protocol::Timestamp now);

} // namespace brevadine::app
