// app/workspace/tree/tree_icons.h: the line icons of the project tree, named as in the Material
// icon set whose shapes they follow, and the icon and colour each node's badge shows.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "app/workspace/tree/ws_node.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace brevadine::app {

enum class TreeIcon {
    menuBook, bookOutlined, autoStories, description, insertDriveFile, viewQuilt, theaters, layers, note, editNote, bookmarks,
    article, helpOutline, folder, accountTree, dashboardCustomize, historyEdu, timeline, stickyNote,
    // matter pages
    title, copyright, favoriteBorder, formatQuote, listAlt, textSnippet, notes, peopleOutline, start, lastPage, comment,
    personOutline, cropPortrait,
    // world entries
    person, locationOn, language, church, school, restaurant, category, accessTime, history, gavel, shield, business,
    directionsCar, shoppingCart, militaryTech, accountBalance, grass, pets, theaterComedy, sportsBasketball,
    // sections and chevrons
    publicGlobe, lightbulb, chevronRight, chevronDown, chevronLeft,
    // menu entries
    openInNew, editOutlined, deleteBin, deleteOutlined, add, arrowUpward, arrowDownward, phoneAndroid, check, driveFileMove,
    createNewFolder, noteAdd, postAdd, movie, gridOn
};

// Draws the icon into the square `box` (a 24-unit grid scaled to it).
void paintTreeIcon(QPainter &painter, TreeIcon icon, const QRectF &box, const QColor &color);

struct NodeLook
{
    TreeIcon icon;
    QColor color;
};
[[nodiscard]] NodeLook nodeLook(const WSNode &node, const BrevadineColors &colors);
[[nodiscard]] TreeIcon sectionIcon(WSSection section);
[[nodiscard]] NodeLook worldTypeLook(protocol::WorldNodeType type);

} // namespace brevadine::app
