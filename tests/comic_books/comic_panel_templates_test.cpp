// tests/comic_books/comic_panel_templates_test.cpp: every template in both reading directions:
// the cells, their order, and what each new panel starts with.
#include "comic_books/comic_panel_templates.h"

#include "protocol/values/uuid.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSet>

#include <array>
#include <string>
#include <vector>

namespace brevadine::comic_books {
namespace {

using app::ReadingDirection;

// Compares the panels made for each template and reading direction with cells written out by hand.
// The constants list a template's cells from left to right and top to bottom; pick() reorders them
// into the sequence a direction should read them in, and the parameterised test walks that
// sequence beside the created panels. The plain tests at the end cover fresh ids, the menu names
// and the text a new panel is stored as.
struct Cell
{
    double x, y, width, height;
};

// One template in one direction. The name becomes part of the test's name, so it must be unique
// and hold just letters, digits and underscores.
struct TemplateCase
{
    const char *name;
    ComicPanelTemplate value;
    ReadingDirection direction;
    std::vector<Cell> cellsInReadingOrder;
};

// The cells as listed for each template, numbered from 1 in the cases below.
const std::vector<Cell> kHorizontalHalves{{0.03, 0.03, 0.94, 0.455}, {0.03, 0.515, 0.94, 0.455}};
// Two cells of 0.455 with a gap of 0.03 fill the span between the margins: 0.03 + 0.455 = 0.485,
// the next starts at 0.515 and ends at 0.97.
const std::vector<Cell> kVerticalHalves{{0.03, 0.03, 0.455, 0.94}, {0.515, 0.03, 0.455, 0.94}};
// Two gaps of 0.03 leave 0.88 for three cells, which three decimals can't split evenly. The middle
// one takes the spare thousandth: 0.293 + 0.294 + 0.293 = 0.88.
const std::vector<Cell> kHorizontalThirds{{0.03, 0.03, 0.94, 0.293}, {0.03, 0.353, 0.94, 0.294}, {0.03, 0.677, 0.94, 0.293}};
const std::vector<Cell> kVerticalThirds{{0.03, 0.03, 0.293, 0.94}, {0.353, 0.03, 0.294, 0.94}, {0.677, 0.03, 0.293, 0.94}};
const std::vector<Cell> kFourGrid{{0.03, 0.03, 0.455, 0.455}, {0.515, 0.03, 0.455, 0.455}, {0.03, 0.515, 0.455, 0.455},
                                  {0.515, 0.515, 0.455, 0.455}};
// Columns as in the halves and rows as in the thirds, listed row by row.
const std::vector<Cell> kSixGrid{{0.03, 0.03, 0.455, 0.293},  {0.515, 0.03, 0.455, 0.293},  {0.03, 0.353, 0.455, 0.294},
                                 {0.515, 0.353, 0.455, 0.294}, {0.03, 0.677, 0.455, 0.293}, {0.515, 0.677, 0.455, 0.293}};
// The first cell fills the page inside its margins and the two insets lie within it, at the upper
// left and lower right. The second inset ends at 0.92 both ways (0.56 + 0.36 and 0.67 + 0.25),
// matching the first one's start at 0.08.
const std::vector<Cell> kSplashInsets{{0.03, 0.03, 0.94, 0.94}, {0.08, 0.08, 0.36, 0.25}, {0.56, 0.67, 0.36, 0.25}};

// Numbers count from 1 and must lie within the list, as the index isn't checked. For the vertical
// halves {2, 1} gives the right cell, then the left.
std::vector<Cell> pick(const std::vector<Cell> &cells, std::initializer_list<int> numbers)
{
    std::vector<Cell> picked;
    for (const int number : numbers)
        picked.push_back(cells[size_t(number - 1)]);
    return picked;
}

// Adds nothing of its own; it exists so that the test below can take its case from GetParam().
class ComicPanelTemplatesTest : public ::testing::TestWithParam<TemplateCase>
{
};

TEST_P(ComicPanelTemplatesTest, GivesTheCellsInReadingOrderAsNewPlainPanels)
{
    const TemplateCase &c = GetParam();
    const QList<ComicPanelData> panels = ComicPanelTemplates::create(c.value, c.direction);
    // An ASSERT because the loop indexes the expected cells by panel number and would run past
    // their end if there were more panels.
    ASSERT_EQ(size_t(panels.size()), c.cellsInReadingOrder.size());
    QSet<QString> ids;
    for (qsizetype i = 0; i < panels.size(); ++i) {
        const ComicPanelData &panel = panels[i];
        const Cell &cell = c.cellsInReadingOrder[size_t(i)];
        SCOPED_TRACE("panel " + std::to_string(i));
        // Allows only rounding of the last bits, so a third worked out as 0.88 / 3 = 0.2933… would
        // not match the listed 0.293.
        EXPECT_DOUBLE_EQ(panel.frame.x(), cell.x);
        EXPECT_DOUBLE_EQ(panel.frame.y(), cell.y);
        EXPECT_DOUBLE_EQ(panel.frame.width(), cell.width);
        EXPECT_DOUBLE_EQ(panel.frame.height(), cell.height);
        // Both orders equal the position in the list, so the list itself is already in reading
        // order.
        EXPECT_EQ(panel.sortOrder, i);
        EXPECT_EQ(panel.readingOrder, i);
        EXPECT_EQ(panel.rotationDegrees, 0);
        EXPECT_EQ(panel.style, ComicPanelStyle());
        EXPECT_TRUE(panel.elements.isEmpty());
        // A lower-case version-4 UUID of its own.
        EXPECT_TRUE(protocol::Uuid::isValidText(panel.id)) << panel.id.toStdString();
        EXPECT_EQ(panel.id, panel.id.toLower());
        // In the 8-4-4-4-12 form the version digit follows eight digits, a dash, four digits and a
        // dash, which makes it index 14.
        EXPECT_EQ(panel.id.at(14), QLatin1Char('4'));
        ids.insert(panel.id);
    }
    // The set drops repeats, so two panels sharing an id would leave it smaller than the list.
    EXPECT_EQ(ids.size(), panels.size());
}

// Right to left swaps cells within a row and leaves the rows in order, so the four grid reads 2,
// 1, 4, 3. Templates with one cell per row read the same both ways, and so does the splash, whose
// insets keep their order.
INSTANTIATE_TEST_SUITE_P(
    Templates, ComicPanelTemplatesTest,
    ::testing::Values(
        TemplateCase{"singleLeftToRight", ComicPanelTemplate::single, ReadingDirection::leftToRight, {{0.03, 0.03, 0.94, 0.94}}},
        TemplateCase{"singleRightToLeft", ComicPanelTemplate::single, ReadingDirection::rightToLeft, {{0.03, 0.03, 0.94, 0.94}}},
        TemplateCase{"horizontalHalvesLeftToRight", ComicPanelTemplate::horizontalHalves, ReadingDirection::leftToRight,
                     pick(kHorizontalHalves, {1, 2})},
        TemplateCase{"horizontalHalvesRightToLeft", ComicPanelTemplate::horizontalHalves, ReadingDirection::rightToLeft,
                     pick(kHorizontalHalves, {1, 2})},
        TemplateCase{"verticalHalvesLeftToRight", ComicPanelTemplate::verticalHalves, ReadingDirection::leftToRight,
                     pick(kVerticalHalves, {1, 2})},
        TemplateCase{"verticalHalvesRightToLeft", ComicPanelTemplate::verticalHalves, ReadingDirection::rightToLeft,
                     pick(kVerticalHalves, {2, 1})},
        TemplateCase{"horizontalThirdsLeftToRight", ComicPanelTemplate::horizontalThirds, ReadingDirection::leftToRight,
                     pick(kHorizontalThirds, {1, 2, 3})},
        TemplateCase{"horizontalThirdsRightToLeft", ComicPanelTemplate::horizontalThirds, ReadingDirection::rightToLeft,
                     pick(kHorizontalThirds, {1, 2, 3})},
        TemplateCase{"verticalThirdsLeftToRight", ComicPanelTemplate::verticalThirds, ReadingDirection::leftToRight,
                     pick(kVerticalThirds, {1, 2, 3})},
        TemplateCase{"verticalThirdsRightToLeft", ComicPanelTemplate::verticalThirds, ReadingDirection::rightToLeft,
                     pick(kVerticalThirds, {3, 2, 1})},
        TemplateCase{"fourGridLeftToRight", ComicPanelTemplate::fourGrid, ReadingDirection::leftToRight,
                     pick(kFourGrid, {1, 2, 3, 4})},
        TemplateCase{"fourGridRightToLeft", ComicPanelTemplate::fourGrid, ReadingDirection::rightToLeft,
                     pick(kFourGrid, {2, 1, 4, 3})},
        TemplateCase{"sixGridLeftToRight", ComicPanelTemplate::sixGrid, ReadingDirection::leftToRight,
                     pick(kSixGrid, {1, 2, 3, 4, 5, 6})},
        TemplateCase{"sixGridRightToLeft", ComicPanelTemplate::sixGrid, ReadingDirection::rightToLeft,
                     pick(kSixGrid, {2, 1, 4, 3, 6, 5})},
        TemplateCase{"splashInsetsLeftToRight", ComicPanelTemplate::splashInsets, ReadingDirection::leftToRight,
                     pick(kSplashInsets, {1, 2, 3})},
        TemplateCase{"splashInsetsRightToLeft", ComicPanelTemplate::splashInsets, ReadingDirection::rightToLeft,
                     pick(kSplashInsets, {1, 2, 3})}),
    [](const auto &info) { return std::string(info.param.name); });

// Compares each panel of one call with each of the other, 16 pairs in all, so an id derived from
// the template or the position would fail.
TEST(ComicPanelTemplates, EachCallMakesNewIds)
{
    const QList<ComicPanelData> first = ComicPanelTemplates::create(ComicPanelTemplate::fourGrid, ReadingDirection::leftToRight);
    const QList<ComicPanelData> second = ComicPanelTemplates::create(ComicPanelTemplate::fourGrid, ReadingDirection::leftToRight);
    for (const ComicPanelData &panel : first) {
        for (const ComicPanelData &other : second)
            EXPECT_NE(panel.id, other.id);
    }
}

TEST(ComicPanelTemplates, NamesInMenuOrder)
{
    QStringList names;
    for (const ComicPanelTemplate value : kComicPanelTemplates)
        names.append(comicPanelTemplateName(value));
    // Pins both spelling and order: a template added to the list or moved within it must be
    // changed here too.
    EXPECT_EQ(names, QStringList({"single", "horizontalHalves", "verticalHalves", "horizontalThirds", "verticalThirds",
                                  "fourGrid", "sixGrid", "splashInsets"}));
    EXPECT_EQ(toString(ComicPanelTemplate::sixGrid), "ComicPanelTemplate.sixGrid");
}

// The template panels are stored with the default style's text.
TEST(ComicPanelTemplates, PanelsWriteTheDefaultStyleAndTheirGeometry)
{
    // Copies the panel out of the temporary list, which is gone by the next line.
    const ComicPanelData panel = ComicPanelTemplates::create(ComicPanelTemplate::single, ReadingDirection::leftToRight).first();
    // Compared as exact text, so key order and the ".0" of whole numbers count as well as the
    // values.
    EXPECT_EQ(panel.styleText(), R"({"borderColor":"#000000","borderWidth":2.0,"cornerRadius":0.0,"gutter":8.0,"clipContent":true})");
    EXPECT_EQ(panel.geometryText(), R"({"x":0.03,"y":0.03,"width":0.94,"height":0.94,"rotationDegrees":0.0})");
}

} // namespace
} // namespace brevadine::comic_books
