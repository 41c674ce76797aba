// tests/export/book_matter_pages_test.cpp: matter pages in the one order both writers print.
#include "export/matter/book_matter_pages.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace brevadine::exporter {
namespace {

using protocol::BookMatterPlacement;
using protocol::FrontMatterPage;

// Builds small matter pages, splits them with splitBookMatterPages() and compares the titles in
// each section, so a wrong order shows up as readable names. Pages are compared by sort order,
// then creation time, then id, so the ids must differ where the first two are equal.
FrontMatterPage page(const char *title, BookMatterPlacement placement, qint64 sortOrder, qint64 createdMs, const char *id)
{
    FrontMatterPage matter;
    matter.id = protocol::Uuid::parse(QString::fromLatin1(id));
    matter.title = QString::fromLatin1(title);
    matter.placement = placement;
    matter.sortOrder = sortOrder;
    matter.createdAt = protocol::Timestamp::fromMillisecondsSinceEpoch(createdMs);
    return matter;
}

QStringList titles(const std::vector<FrontMatterPage> &pages)
{
    QStringList list;
    // A page without a title still adds an empty string, so the list is as long as the section.
    for (const FrontMatterPage &matter : pages)
        list << matter.title.value_or(QString());
    return list;
}

TEST(SplitBookMatterPages, OrdersBySortOrderThenCreationThenIdWithinEachPlacement)
{
    const std::vector<FrontMatterPage> pages{
        page("about", BookMatterPlacement::back, 0, 5, "00000000-0000-4000-8000-000000000001"),
        page("dedication", BookMatterPlacement::front, 2, 1, "00000000-0000-4000-8000-000000000002"),
        page("epigraph-b", BookMatterPlacement::front, 1, 7, "00000000-0000-4000-8000-00000000000b"),
        page("epigraph-a", BookMatterPlacement::front, 1, 7, "00000000-0000-4000-8000-00000000000a"),
        page("copyright", BookMatterPlacement::front, 1, 3, "00000000-0000-4000-8000-000000000009"),
        page("afterword", BookMatterPlacement::back, -1, 9, "00000000-0000-4000-8000-000000000003"),
    };
    const BookMatterPageSections sections = splitBookMatterPages(pages);
    EXPECT_EQ(titles(sections.front), (QStringList{QStringLiteral("copyright"), QStringLiteral("epigraph-a"),
                                                   QStringLiteral("epigraph-b"), QStringLiteral("dedication")}));
    EXPECT_EQ(titles(sections.back), (QStringList{QStringLiteral("afterword"), QStringLiteral("about")}));
}

TEST(SplitBookMatterPages, NoPagesGiveTwoEmptyLists)
{
    const BookMatterPageSections sections = splitBookMatterPages({});
    EXPECT_TRUE(sections.front.empty());
    EXPECT_TRUE(sections.back.empty());
}

} // namespace
} // namespace brevadine::exporter
