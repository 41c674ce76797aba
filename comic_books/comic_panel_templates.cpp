// comic_books/comic_panel_templates.cpp
#include "comic_books/comic_panel_templates.h"

#include "protocol/values/uuid.h"

#include <QHash>

#include <span>

namespace brevadine::comic_books {
namespace {

// Holds the page layouts as constant tables of cells and turns a chosen one into new panels. The
// enum value indexes kTemplates to find a name or a list of cells; create then gives each cell an
// id, has the cells sorted for the reading direction and numbers the panels in that order. The
// order of cells within a table is therefore not the final numbering.
struct Cell
{
    // Fractions of the page's width and height, in the order NormalizedRect is given them.
    double x, y, width, height;
};

// A margin of 0.03 at every page edge and a gap of 0.03 between panels; of three cells the
// middle one is 0.294 long so that the three fill the page exactly.
constexpr std::array<Cell, 1> kSingle{{{0.03, 0.03, 0.94, 0.94}}};
// Down the page: 0.03 + 0.455 = 0.485, the gap brings the second panel to 0.515, and it ends at
// 0.97, leaving the margin of 0.03.
constexpr std::array<Cell, 2> kHorizontalHalves{{{0.03, 0.03, 0.94, 0.455}, {0.03, 0.515, 0.94, 0.455}}};
constexpr std::array<Cell, 2> kVerticalHalves{{{0.03, 0.03, 0.455, 0.94}, {0.515, 0.03, 0.455, 0.94}}};
// The starts follow from the lengths: 0.03 + 0.293 + 0.03 = 0.353, then 0.353 + 0.294 + 0.03 =
// 0.677, and the last panel ends at 0.97.
constexpr std::array<Cell, 3> kHorizontalThirds{
    {{0.03, 0.03, 0.94, 0.293}, {0.03, 0.353, 0.94, 0.294}, {0.03, 0.677, 0.94, 0.293}}};
constexpr std::array<Cell, 3> kVerticalThirds{
    {{0.03, 0.03, 0.293, 0.94}, {0.353, 0.03, 0.294, 0.94}, {0.677, 0.03, 0.293, 0.94}}};
constexpr std::array<Cell, 4> kFourGrid{{{0.03, 0.03, 0.455, 0.455},
                                         {0.515, 0.03, 0.455, 0.455},
                                         {0.03, 0.515, 0.455, 0.455},
                                         {0.515, 0.515, 0.455, 0.455}}};
constexpr std::array<Cell, 6> kSixGrid{{{0.03, 0.03, 0.455, 0.293},
                                        {0.515, 0.03, 0.455, 0.293},
                                        {0.03, 0.353, 0.455, 0.294},
                                        {0.515, 0.353, 0.455, 0.294},
                                        {0.03, 0.677, 0.455, 0.293},
                                        {0.515, 0.677, 0.455, 0.293}}};
// These cells overlap on purpose: the first fills the page inside its margin and the two insets
// lie within it, each 0.08 from its nearest page edges (0.56 + 0.36 = 0.92).
constexpr std::array<Cell, 3> kSplashInsets{
    {{0.03, 0.03, 0.94, 0.94}, {0.08, 0.08, 0.36, 0.25}, {0.56, 0.67, 0.36, 0.25}}};

struct TemplateRow
{
    ComicPanelTemplate value;
    const char *name;
    // A view of one of the constant arrays above, which live as long as the program.
    std::span<const Cell> cells;
};

// In enumeration order.
const std::array<TemplateRow, 8> kTemplates{{
    {ComicPanelTemplate::single, "single", kSingle},
    {ComicPanelTemplate::horizontalHalves, "horizontalHalves", kHorizontalHalves},
    {ComicPanelTemplate::verticalHalves, "verticalHalves", kVerticalHalves},
    {ComicPanelTemplate::horizontalThirds, "horizontalThirds", kHorizontalThirds},
    {ComicPanelTemplate::verticalThirds, "verticalThirds", kVerticalThirds},
    {ComicPanelTemplate::fourGrid, "fourGrid", kFourGrid},
    {ComicPanelTemplate::sixGrid, "sixGrid", kSixGrid},
    {ComicPanelTemplate::splashInsets, "splashInsets", kSplashInsets},
}};

} // namespace

// The value is used as an index without a check, so the rows must stay in enumeration order and a
// value outside the enumeration reads past the array.
QString comicPanelTemplateName(ComicPanelTemplate value) { return QString::fromLatin1(kTemplates[size_t(value)].name); }

QString toString(ComicPanelTemplate value) { return QStringLiteral("ComicPanelTemplate.") + comicPanelTemplateName(value); }

QList<ComicPanelData> ComicPanelTemplates::create(ComicPanelTemplate value, app::ReadingDirection direction)
{
    const std::span<const Cell> cells = kTemplates[size_t(value)].cells;
    QList<app::ReadingOrderItem> items;
    // The items to sort carry only an id and a corner, so the whole cell is found again by id
    // afterwards.
    QHash<QString, Cell> cellById;
    for (const Cell &cell : cells) {
        const QString id = protocol::Uuid::random().toString();
        items.append({id, cell.x, cell.y});
        cellById.insert(id, cell);
    }
    QList<ComicPanelData> panels;
    qint64 position = 0;
    for (const app::ReadingOrderItem &item : app::sortReadingOrder(items, direction)) {
        const Cell cell = cellById.value(item.id);
        ComicPanelData panel;
        panel.id = item.id;
        panel.sortOrder = position;
        panel.readingOrder = position;
        panel.frame = NormalizedRect(cell.x, cell.y, cell.width, cell.height);
        panels.append(std::move(panel));
        ++position;
    }
    return panels;
}

} // namespace brevadine::comic_books
