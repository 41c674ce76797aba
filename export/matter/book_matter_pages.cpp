// export/matter/book_matter_pages.cpp
#include "export/matter/book_matter_pages.h"

#include <algorithm>
#include <tuple>

namespace brevadine::exporter {

// Sorts a copy of the pages once, then deals them into front and back lists, leaving the caller's
// pages untouched.
BookMatterPageSections splitBookMatterPages(std::span<const protocol::FrontMatterPage> pages)
{
    std::vector<protocol::FrontMatterPage> sorted(pages.begin(), pages.end());
    std::ranges::stable_sort(sorted, [](const protocol::FrontMatterPage &a, const protocol::FrontMatterPage &b) {
        // Named because std::tie binds references and cannot take temporaries.
        const QString idA = a.id.toString();
        const QString idB = b.id.toString();
        return std::tie(a.placement, a.sortOrder, a.createdAt, idA) < std::tie(b.placement, b.sortOrder, b.createdAt, idB);
    });
    BookMatterPageSections sections;
    // Dealing in sorted order keeps both lists sorted.
    for (protocol::FrontMatterPage &page : sorted)
        (page.placement == protocol::BookMatterPlacement::front ? sections.front : sections.back).push_back(std::move(page));
    return sections;
}

} // namespace brevadine::exporter
