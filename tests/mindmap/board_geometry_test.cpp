// tests/mindmap/board_geometry_test.cpp: the research board's arithmetic: the 50 grid, where
// added notes land, the tidy layout in rows, the guides of a drag, the first web address of a
// note, and the names of dropped files.
#include "app/research_board/board_geometry.h"
#include "app/research_board/board_pictures.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

CanvasElement box(const QString &id, double x, double y, double w, double h, ElementType type = ElementType::text)
{
    CanvasElement e;
    e.id = id;
    e.type = type;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

TEST(BoardGrid, SnapsToTheNearestLineWithHalvesAwayFromZero)
{
    EXPECT_EQ(snapToBoardGrid(QPointF(25, -25)), QPointF(50, -50));
    EXPECT_EQ(snapToBoardGrid(QPointF(74.9, 12)), QPointF(50, 0));
    EXPECT_EQ(snapToBoardGrid(QPointF(250.4, 137.5)), QPointF(250, 150));
}

TEST(BoardPlacement, MovesOnPastOverlapsButNotPastGroups)
{
    std::vector<CanvasElement> elements{box(u"a"_s, 0, 0, 200, 100)};
    // The first step that clears a 200 by 100 note is the fifth: (120, 120) no longer overlaps in y.
    EXPECT_EQ(placeClearOfElements(elements, QPointF(0, 0), QSizeF(200, 100)), QPointF(120, 120));
    elements = {box(u"g"_s, 0, 0, 600, 600, ElementType::group)};
    EXPECT_EQ(placeClearOfElements(elements, QPointF(10, 10), QSizeF(200, 100)), QPointF(10, 10));
    // A diagonal wall that every step still hits: fifty moves, and then it stays where it is.
    elements.clear();
    for (int i = 0; i <= 52; ++i)
        elements.push_back(box(QString::number(i), 24.0 * i, 24.0 * i, 30, 30));
    EXPECT_EQ(placeClearOfElements(elements, QPointF(0, 0), QSizeF(30, 30)), QPointF(1200, 1200));
}

TEST(BoardArrange, FillsRowsInReadingOrderAndCarriesGroupMembers)
{
    std::vector<CanvasElement> elements;
    for (int i = 0; i < 5; ++i)
        elements.push_back(box(QString::number(i), 40.0 * i, 10, 248, 44.0 + i));
    CanvasElement group = box(u"g"_s, 0, 500, 300, 200, ElementType::group);
    CanvasElement member = box(u"m"_s, 32, 572, 248, 44);
    member.groupId = u"g"_s;
    elements.push_back(group);
    elements.push_back(member);
    arrangeBoardInRows(elements);
    const double xs[] = {100, 400, 700, 1000, 100};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(elements[size_t(i)].x, xs[i]) << i;
    EXPECT_EQ(elements[0].y, 100);
    EXPECT_EQ(elements[4].y, 200);   // the first grid line at least 50 below the tallest (47) of the row
    EXPECT_EQ(elements[5].x, 400);   // the group follows the fifth note in its row
    EXPECT_EQ(elements[6].x - elements[5].x, 32);
    EXPECT_EQ(elements[6].y - elements[5].y, 72);
}

TEST(BoardArrange, AWideFirstItemStaysAndTheNextStartsARow)
{
    std::vector<CanvasElement> elements{box(u"w"_s, 0, 0, 1600, 100), box(u"n"_s, 10, 0, 248, 44)};
    arrangeBoardInRows(elements);
    EXPECT_EQ(elements[0].x, 100);
    EXPECT_EQ(elements[1].x, 100);
    EXPECT_EQ(elements[1].y, 250);
}

TEST(AlignmentGuides, LieOnTheMovingEdgeWithinSixUnits)
{
    const QRectF moving(100, 300, 200, 100);   // left 100, centre 200, right 300
    // Another note whose horizontal centre is 6 right of the moving left edge: a guide at 100.
    std::vector<AlignmentGuide> guides = computeAlignmentGuides(moving, {QRectF(6, 0, 200, 50)});
    ASSERT_FALSE(guides.empty());
    EXPECT_EQ(guides.front(), (AlignmentGuide{true, 100}));
    EXPECT_TRUE(computeAlignmentGuides(moving, {QRectF(6.5, 0, 200, 50)}).empty()) << "6.5 away is too far";
    // Two others with the same left edge give two equal guides.
    guides = computeAlignmentGuides(moving, {QRectF(100, 800, 20, 20), QRectF(100, 900, 20, 20)});
    EXPECT_EQ(guides, (std::vector<AlignmentGuide>{{true, 100}, {true, 100}}));
    // Horizontal guides from tops, centres and bottoms: each of 396, 401 and 406 is near the bottom 400.
    guides = computeAlignmentGuides(moving, {QRectF(900, 396, 10, 10)});
    EXPECT_EQ(guides, (std::vector<AlignmentGuide>{{false, 400}, {false, 400}, {false, 400}}));
}

struct LinkCase
{
    const char *name;
    QString text;
    std::optional<QString> found;
};
class BoardLinks : public ::testing::TestWithParam<LinkCase> {};
TEST_P(BoardLinks, FindsTheFirstSchemeAddressAsTyped)
{
    EXPECT_EQ(firstBoardLink(GetParam().text), GetParam().found);
}
INSTANTIATE_TEST_SUITE_P(Texts, BoardLinks, ::testing::Values(
    LinkCase{"none", u"see example.org/page"_s, std::nullopt},
    LinkCase{"plain", u"see https://example.org/a?b=1 now"_s, u"https://example.org/a?b=1"_s},
    LinkCase{"capitals", u"HTTP://EXAMPLE.ORG/X"_s, u"HTTP://EXAMPLE.ORG/X"_s},
    LinkCase{"first_only", u"ftp://one.net and http://two.net"_s, u"ftp://one.net"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BoardSearch, ShapesAlwaysMatchLinksMatchByTitle)
{
    CanvasElement shape = box(u"s"_s, 0, 0, 10, 10, ElementType::shape);
    CanvasElement note = box(u"n"_s, 0, 0, 10, 10);
    note.content = u"The Lighthouse"_s;
    CanvasElement link = box(u"l"_s, 0, 0, 10, 10, ElementType::entityLink);
    setBoardProperty(link, "entityTitle", u"Keeper"_s);
    CanvasElement image = box(u"i"_s, 0, 0, 10, 10, ElementType::image);
    EXPECT_TRUE(boardElementMatches(shape, u"zzz"_s));
    EXPECT_TRUE(boardElementMatches(note, u"  lighthouse "_s));
    EXPECT_TRUE(boardElementMatches(link, u"KEEP"_s));
    EXPECT_FALSE(boardElementMatches(link, u"light"_s));
    EXPECT_FALSE(boardElementMatches(image, u"light"_s));
    EXPECT_TRUE(boardElementMatches(image, u" "_s));
}

TEST(BoardDrops, NamesAreCutOnEitherSlashAndOnlyPicturesCount)
{
    EXPECT_EQ(boardDropName(u"C:\\Users\\ann\\Photo.JPG"_s), u"Photo.JPG"_s);
    EXPECT_EQ(boardDropName(u"/home/ann/Photo.JPG"_s), u"Photo.JPG"_s);
    EXPECT_EQ(boardDropName(u"Photo.JPG"_s), u"Photo.JPG"_s);
    EXPECT_TRUE(isBoardPictureName(u"Photo.JPG"_s));
    EXPECT_TRUE(isBoardPictureName(u"a.webp"_s));
    EXPECT_FALSE(isBoardPictureName(u"notes.txt"_s));
    EXPECT_FALSE(isBoardPictureName(u"png"_s));
}

TEST(BoardPictureAddresses, OnlyHttpAndHttpsLoad)
{
    EXPECT_TRUE(isLoadableBoardPictureAddress(u"http://127.0.0.1:8080/images/uploads/boards/a.png"_s));
    EXPECT_TRUE(isLoadableBoardPictureAddress(u"https://example.org/a.png"_s));
    EXPECT_FALSE(isLoadableBoardPictureAddress(u"file:///etc/passwd"_s));
    EXPECT_FALSE(isLoadableBoardPictureAddress(u"/images/uploads/boards/a.png"_s));
    EXPECT_FALSE(isLoadableBoardPictureAddress(u"ftp://example.org/a.png"_s));
}

} // namespace
} // namespace brevadine::app::testing
