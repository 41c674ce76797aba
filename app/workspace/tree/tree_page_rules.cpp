// app/workspace/tree/tree_page_rules.cpp
#include "app/workspace/tree/tree_page_rules.h"

#include <algorithm>

namespace brevadine::app {
namespace {

void sortBySortOrder(auto &list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
}

QString layoutFor(size_t pages)
{
    return pages == 1 ? QStringLiteral("single") : pages == 2 ? QStringLiteral("facing") : QStringLiteral("custom");
}

} // namespace

qint64 nextMatterSortOrder(const protocol::RecordList<protocol::FrontMatterPage> &pages, protocol::BookMatterPlacement placement)
{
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

std::optional<protocol::Draft> previewDraftOf(const protocol::Book &book)
{
    if (!book.drafts || book.drafts->empty())
        return std::nullopt;
    const auto active = std::find_if(book.drafts->begin(), book.drafts->end(), [](const protocol::Draft &draft) { return draft.isActive; });
    return active != book.drafts->end() ? *active : book.drafts->front();
}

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
    spread.pages = protocol::RecordList<protocol::PictureBookPage>{page};
    spreads.push_back(spread);
    return AddedPage{.spreads = std::move(spreads), .pageId = page.id};
}

std::optional<protocol::RecordList<protocol::PictureBookSpread>> withoutPictureBookPage(
    protocol::RecordList<protocol::PictureBookSpread> spreads, const protocol::Uuid &pageId)
{
    const auto holds = [&](const protocol::PictureBookSpread &spread) {
        return spread.pages && std::any_of(spread.pages->begin(), spread.pages->end(), [&](const auto &page) { return page.id == pageId; });
    };
    if (std::none_of(spreads.begin(), spreads.end(), holds))
        return std::nullopt;
    sortBySortOrder(spreads);
    protocol::RecordList<protocol::PictureBookSpread> kept;
    for (protocol::PictureBookSpread spread : spreads) {
        protocol::RecordList<protocol::PictureBookPage> pages;
        for (const protocol::PictureBookPage &page : spread.pages.value_or(protocol::RecordList<protocol::PictureBookPage>{}))
            if (page.id != pageId)
                pages.push_back(page);
        if (pages.empty())
            continue;
        for (size_t n = 0; n < pages.size(); ++n)
            pages[n].sortOrder = static_cast<qint64>(n);
        spread.layout = layoutFor(pages.size());
        spread.sortOrder = static_cast<qint64>(kept.size());
        spread.pages = std::move(pages);
        kept.push_back(std::move(spread));
    }
    return kept;
}

} // namespace brevadine::app
