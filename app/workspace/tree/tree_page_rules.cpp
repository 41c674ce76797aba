// app/workspace/tree/tree_page_rules.cpp
#include "app/workspace/tree/tree_page_rules.h"

#include <algorithm>

namespace brevadine::app {
namespace {

// The sort is stable, so records with equal sort orders keep the order in which they came.
void sortBySortOrder(auto &list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
}

} // namespace

// Only pages on the given side count. With front pages at 0 and 3 and a back page at 7, the front
// side gives 4 and the back side gives 8.
qint64 nextMatterSortOrder(const protocol::RecordList<protocol::FrontMatterPage> &pages, protocol::BookMatterPlacement placement)
{
    // Starting empty instead of at 0 keeps a side without pages apart from a side whose highest
    // order is 0: the first gives 0, the second gives 1.
    std::optional<qint64> highest;
    for (const protocol::FrontMatterPage &page : pages)
        if (page.placement == placement)
            highest = std::max(highest.value_or(page.sortOrder), page.sortOrder);
    return highest ? *highest + 1 : 0;
}

std::set<protocol::FrontMatterPageType> usedMatterTypes(const protocol::RecordList<protocol::FrontMatterPage> &pages)
{
    std::set<protocol::FrontMatterPageType> types;
    for (const protocol::FrontMatterPage &page : pages)
        types.insert(page.pageType);
    return types;
}

// Returns a copy, so the result does not depend on the book staying alive. If several drafts are
// marked active, the first in list order wins.
std::optional<protocol::Draft> previewDraftOf(const protocol::Book &book)
{
    if (!book.drafts || book.drafts->empty())
        return std::nullopt;
    const auto active = std::find_if(book.drafts->begin(), book.drafts->end(), [](const protocol::Draft &draft) { return draft.isActive; });
    return active != book.drafts->end() ? *active : book.drafts->front();
}

// The spreads arrive by value, so sorting and extending them leaves the caller's list as it was.
AddedPage withNewPictureBookPage(const protocol::PictureBookDocument &document, protocol::RecordList<protocol::PictureBookSpread> spreads,
                                 protocol::Timestamp now)
{
    sortBySortOrder(spreads);
    protocol::PictureBookSpread spread;
    spread.id = protocol::Uuid::random();
    spread.documentId = document.id;
    spread.layout = QStringLiteral("single");
    spread.sortOrder = static_cast<qint64>(spreads.size());
    spread.createdAt = now;
    protocol::PictureBookPage page;
    page.id = protocol::Uuid::random();
    page.spreadId = spread.id;
    page.sortOrder = 0;
    page.backgroundColor = document.defaultBackground.isEmpty() ? QStringLiteral("#FFFFFF") : document.defaultBackground;
    page.createdAt = now;
    // The page goes into the spread, and the spread into the list, as copies. Both must therefore
    // be filled in before these two steps; a later change to the locals would not reach the
    // result.
    spread.pages = protocol::RecordList<protocol::PictureBookPage>{page};
    spreads.push_back(spread);
    return AddedPage{.spreads = std::move(spreads), .pageId = page.id};
}

} // namespace brevadine::app
