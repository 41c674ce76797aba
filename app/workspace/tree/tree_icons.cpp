// app/workspace/tree/tree_icons.cpp
#include "app/workspace/tree/tree_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <numbers>

namespace brevadine::app {
namespace {

using P = QPointF;

void page(QPainter &p) { p.drawRoundedRect(QRectF(6, 3, 12, 18), 1.5, 1.5); }
void lines(QPainter &p, double left, double right, std::initializer_list<double> ys)
{
    for (const double y : ys)
        p.drawLine(P(left, y), P(right, y));
}
void openBook(QPainter &p)
{
    QPainterPath book;
    book.moveTo(12, 7);
    book.cubicTo(9, 5, 5, 5, 3, 6);
    book.lineTo(3, 19);
    book.cubicTo(5, 18, 9, 18, 12, 20);
    book.cubicTo(15, 18, 19, 18, 21, 19);
    book.lineTo(21, 6);
    book.cubicTo(19, 5, 15, 5, 12, 7);
    p.drawPath(book);
    p.drawLine(P(12, 7), P(12, 20));
}
void head(QPainter &p, P centre, double radius) { p.drawEllipse(centre, radius, radius); }
void shoulders(QPainter &p, double left, double right, double top, double bottom)
{
    QPainterPath body;
    body.moveTo(left, bottom);
    body.cubicTo(left, top, right, top, right, bottom);
    p.drawPath(body);
}
void folderShape(QPainter &p)
{
    QPainterPath folder;
    folder.moveTo(3, 6);
    folder.lineTo(9, 6);
    folder.lineTo(11, 8);
    folder.lineTo(21, 8);
    folder.lineTo(21, 18);
    folder.lineTo(3, 18);
    folder.closeSubpath();
    p.drawPath(folder);
}
void clockFace(QPainter &p)
{
    p.drawEllipse(P(12, 12), 8, 8);
    p.drawPolyline(QPolygonF({P(12, 7), P(12, 12), P(15, 14)}));
}

void drawIcon(QPainter &p, TreeIcon icon)
{
    switch (icon) {
    case TreeIcon::menuBook:
        openBook(p);
        break;
    case TreeIcon::bookOutlined:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawPolyline(QPolygonF({P(9, 3), P(9, 11), P(11, 9.5), P(13, 11), P(13, 3)}));
        break;
    case TreeIcon::autoStories:
        openBook(p);
        p.drawLine(P(16, 5.5), P(18, 3));
        break;
    case TreeIcon::description:
        page(p);
        lines(p, 9, 15, {9, 12, 15});
        break;
    case TreeIcon::insertDriveFile:
        p.drawPolygon(QPolygonF({P(6, 3), P(14, 3), P(18, 7), P(18, 21), P(6, 21)}));
        p.drawPolyline(QPolygonF({P(14, 3), P(14, 7), P(18, 7)}));
        break;
    case TreeIcon::viewQuilt:
        p.drawRect(QRectF(3, 5, 18, 14));
        p.drawLine(P(9, 5), P(9, 19));
        p.drawLine(P(15, 5), P(15, 19));
        p.drawLine(P(9, 12), P(21, 12));
        break;
    case TreeIcon::theaters:
        p.drawRect(QRectF(5, 3, 14, 18));
        p.drawRect(QRectF(9, 3, 6, 18));
        lines(p, 5, 9, {7.5, 12, 16.5});
        lines(p, 15, 19, {7.5, 12, 16.5});
        break;
    case TreeIcon::layers:
        p.drawPolygon(QPolygonF({P(12, 3), P(21, 9), P(12, 15), P(3, 9)}));
        p.drawPolyline(QPolygonF({P(3, 14), P(12, 20), P(21, 14)}));
        break;
    case TreeIcon::note:
        p.drawPolygon(QPolygonF({P(4, 4), P(20, 4), P(20, 14), P(14, 20), P(4, 20)}));
        p.drawPolyline(QPolygonF({P(14, 20), P(14, 14), P(20, 14)}));
        break;
    case TreeIcon::editNote:
        lines(p, 3, 13, {6, 10, 14});
        p.drawLine(P(12, 20), P(20, 12));
        p.drawLine(P(18, 10), P(22, 14));
        break;
    case TreeIcon::bookmarks:
        p.drawPolygon(QPolygonF({P(8, 6), P(17, 6), P(17, 21), P(12.5, 17), P(8, 21)}));
        p.drawPolyline(QPolygonF({P(6, 18), P(6, 3), P(15, 3)}));
        break;
    case TreeIcon::article:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        lines(p, 8, 16, {9, 12});
        p.drawLine(P(8, 15), P(13, 15));
        break;
    case TreeIcon::helpOutline:
        p.drawEllipse(P(12, 12), 9, 9);
        p.drawArc(QRectF(9, 6.5, 6, 6), -60 * 16, 240 * 16);
        p.drawLine(P(13.5, 11.8), P(12, 13.5));
        p.drawPoint(P(12, 17));
        break;
    case TreeIcon::folder:
        folderShape(p);
        break;
    case TreeIcon::accountTree:
        p.drawRect(QRectF(3, 4, 6, 5));
        p.drawRect(QRectF(15, 4, 6, 5));
        p.drawRect(QRectF(15, 15, 6, 5));
        p.drawLine(P(9, 6.5), P(15, 6.5));
        p.drawPolyline(QPolygonF({P(12, 6.5), P(12, 17.5), P(15, 17.5)}));
        break;
    case TreeIcon::dashboardCustomize:
        p.drawRect(QRectF(3, 3, 7, 7));
        p.drawRect(QRectF(14, 3, 7, 7));
        p.drawRect(QRectF(3, 14, 7, 7));
        p.drawLine(P(17.5, 14), P(17.5, 21));
        p.drawLine(P(14, 17.5), P(21, 17.5));
        break;
    case TreeIcon::historyEdu:
        p.drawPolygon(QPolygonF({P(5, 4), P(17, 4), P(17, 20), P(5, 20)}));
        lines(p, 8, 14, {8, 11});
        p.drawLine(P(14, 18), P(21, 9));
        break;
    case TreeIcon::timeline:
        p.drawPolyline(QPolygonF({P(3, 17), P(9, 10), P(14, 14), P(21, 7)}));
        for (const P &dot : {P(3, 17), P(9, 10), P(14, 14), P(21, 7)})
            p.drawEllipse(dot, 1.5, 1.5);
        break;
    case TreeIcon::stickyNote:
        p.drawPolygon(QPolygonF({P(4, 4), P(20, 4), P(20, 15), P(15, 20), P(4, 20)}));
        lines(p, 8, 16, {9, 13});
        break;
    case TreeIcon::title:
        p.drawLine(P(5, 5), P(19, 5));
        p.drawLine(P(12, 5), P(12, 20));
        break;
    case TreeIcon::copyright:
        p.drawEllipse(P(12, 12), 9, 9);
        p.drawArc(QRectF(8.5, 8.5, 7, 7), 45 * 16, 270 * 16);
        break;
    case TreeIcon::favoriteBorder: {
        QPainterPath heart;
        heart.moveTo(12, 20);
        heart.cubicTo(2, 13, 3, 5, 8, 5);
        heart.cubicTo(10, 5, 11.5, 6.5, 12, 8);
        heart.cubicTo(12.5, 6.5, 14, 5, 16, 5);
        heart.cubicTo(21, 5, 22, 13, 12, 20);
        p.drawPath(heart);
        break;
    }
    case TreeIcon::formatQuote:
        for (const double x : {6.0, 14.0}) {
            p.drawEllipse(P(x + 1.5, 9.5), 2.5, 2.5);
            p.drawLine(P(x + 4, 9.5), P(x + 1, 17));
        }
        break;
    case TreeIcon::listAlt:
        p.drawRect(QRectF(3, 4, 18, 16));
        for (const double y : {8.5, 12.0, 15.5}) {
            p.drawPoint(P(7, y));
            p.drawLine(P(10, y), P(17, y));
        }
        break;
    case TreeIcon::textSnippet:
        p.drawPolygon(QPolygonF({P(5, 4), P(15, 4), P(19, 8), P(19, 20), P(5, 20)}));
        lines(p, 8, 16, {12, 16});
        break;
    case TreeIcon::notes:
        lines(p, 4, 20, {7, 12});
        p.drawLine(P(4, 17), P(14, 17));
        break;
    case TreeIcon::peopleOutline:
        head(p, P(9, 8), 3);
        shoulders(p, 3, 15, 12, 19);
        head(p, P(16.5, 8.5), 2.5);
        p.drawArc(QRectF(14, 12, 8, 10), 0, 90 * 16);
        break;
    case TreeIcon::start:
        p.drawLine(P(4, 5), P(4, 19));
        p.drawLine(P(8, 12), P(20, 12));
        p.drawPolyline(QPolygonF({P(15, 7), P(20, 12), P(15, 17)}));
        break;
    case TreeIcon::lastPage:
        p.drawLine(P(19, 5), P(19, 19));
        p.drawPolyline(QPolygonF({P(8, 7), P(13, 12), P(8, 17)}));
        break;
    case TreeIcon::comment:
        p.drawPolygon(QPolygonF({P(3, 4), P(21, 4), P(21, 16), P(8, 16), P(3, 21)}));
        lines(p, 7, 17, {8, 12});
        break;
    case TreeIcon::personOutline:
        head(p, P(12, 8), 4);
        shoulders(p, 4, 20, 13, 20);
        break;
    case TreeIcon::cropPortrait:
        p.drawRoundedRect(QRectF(6, 3, 12, 18), 1, 1);
        break;
    case TreeIcon::person:
        p.save();
        p.setBrush(p.pen().color());
        head(p, P(12, 8), 4);
        p.drawRoundedRect(QRectF(4, 14, 16, 6), 3, 3);
        p.restore();
        break;
    case TreeIcon::locationOn: {
        QPainterPath pin;
        pin.moveTo(12, 21);
        pin.cubicTo(6, 14, 5, 11, 5, 9);
        pin.cubicTo(5, 5, 8, 2.5, 12, 2.5);
        pin.cubicTo(16, 2.5, 19, 5, 19, 9);
        pin.cubicTo(19, 11, 18, 14, 12, 21);
        p.drawPath(pin);
        p.drawEllipse(P(12, 9), 2.5, 2.5);
        break;
    }
    case TreeIcon::language:
    case TreeIcon::publicGlobe:
        p.drawEllipse(P(12, 12), 9, 9);
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(P(3, 12), P(21, 12));
        break;
    case TreeIcon::church:
        p.drawLine(P(12, 2), P(12, 8));
        p.drawLine(P(10, 4), P(14, 4));
        p.drawPolyline(QPolygonF({P(4, 21), P(4, 13), P(12, 8), P(20, 13), P(20, 21), P(4, 21)}));
        p.drawRect(QRectF(10, 15, 4, 6));
        break;
    case TreeIcon::school:
        p.drawPolygon(QPolygonF({P(12, 4), P(22, 9), P(12, 14), P(2, 9)}));
        p.drawPolyline(QPolygonF({P(6, 11), P(6, 16), P(12, 19), P(18, 16), P(18, 11)}));
        break;
    case TreeIcon::restaurant:
        p.drawLine(P(7, 3), P(7, 21));
        p.drawPolyline(QPolygonF({P(4, 3), P(4, 8), P(10, 8), P(10, 3)}));
        p.drawLine(P(17, 21), P(17, 3));
        p.drawPolyline(QPolygonF({P(17, 3), P(14, 8), P(14, 13), P(17, 13)}));
        break;
    case TreeIcon::category:
        p.drawPolygon(QPolygonF({P(12, 3), P(17, 10), P(7, 10)}));
        p.drawEllipse(P(17, 17), 3.5, 3.5);
        p.drawRect(QRectF(3.5, 13.5, 7, 7));
        break;
    case TreeIcon::accessTime:
        clockFace(p);
        break;
    case TreeIcon::history:
        p.drawArc(QRectF(4, 4, 16, 16), -200 * 16, 290 * 16);
        p.drawPolyline(QPolygonF({P(2.5, 9), P(4.5, 12.5), P(7, 10)}));
        p.drawPolyline(QPolygonF({P(12, 8), P(12, 12), P(15, 14)}));
        break;
    case TreeIcon::gavel:
        p.drawLine(P(9, 4), P(15, 10));
        p.drawLine(P(5, 8), P(11, 14));
        p.drawLine(P(7, 6), P(13, 12));
        p.drawLine(P(12, 11), P(20, 19));
        p.drawLine(P(3, 21), P(12, 21));
        break;
    case TreeIcon::shield:
        p.drawPolygon(QPolygonF({P(12, 2.5), P(20, 6), P(20, 11), P(12, 21.5), P(4, 11), P(4, 6)}));
        break;
    case TreeIcon::business:
        p.drawRect(QRectF(3, 7, 9, 14));
        p.drawRect(QRectF(12, 11, 9, 10));
        lines(p, 6, 9, {11, 14, 17});
        lines(p, 15, 18, {15, 18});
        break;
    case TreeIcon::directionsCar:
        p.drawPolyline(QPolygonF({P(4, 12), P(6, 6), P(18, 6), P(20, 12)}));
        p.drawRoundedRect(QRectF(3, 12, 18, 6), 1.5, 1.5);
        p.drawLine(P(6, 18), P(6, 21));
        p.drawLine(P(18, 18), P(18, 21));
        break;
    case TreeIcon::shoppingCart:
        p.drawPolyline(QPolygonF({P(2, 4), P(5, 4), P(8, 15), P(19, 15), P(21, 7), P(6, 7)}));
        p.drawEllipse(P(9, 19), 1.5, 1.5);
        p.drawEllipse(P(18, 19), 1.5, 1.5);
        break;
    case TreeIcon::militaryTech:
        p.drawPolyline(QPolygonF({P(7, 2), P(7, 8), P(12, 11), P(17, 8), P(17, 2)}));
        p.drawEllipse(P(12, 16), 5, 5);
        break;
    case TreeIcon::accountBalance:
        p.drawPolygon(QPolygonF({P(12, 2), P(21, 7), P(3, 7)}));
        for (const double x : {5.5, 10.0, 14.0, 18.5})
            p.drawLine(P(x, 10), P(x, 17));
        p.drawLine(P(2, 20), P(22, 20));
        break;
    case TreeIcon::grass:
        p.drawLine(P(3, 20), P(21, 20));
        p.drawPolyline(QPolygonF({P(6, 20), P(4, 10)}));
        p.drawPolyline(QPolygonF({P(12, 20), P(12, 6)}));
        p.drawPolyline(QPolygonF({P(12, 20), P(16, 9)}));
        p.drawPolyline(QPolygonF({P(18, 20), P(21, 12)}));
        p.drawPolyline(QPolygonF({P(8, 20), P(9, 13)}));
        break;
    case TreeIcon::pets:
        p.drawEllipse(P(12, 16), 4.5, 3.5);
        for (const P &toe : {P(5, 11), P(9, 6.5), P(15, 6.5), P(19, 11)})
            p.drawEllipse(toe, 1.8, 2.2);
        break;
    case TreeIcon::theaterComedy:
        p.drawPolygon(QPolygonF({P(3, 4), P(13, 4), P(13, 12), P(8, 17), P(3, 12)}));
        p.drawPolyline(QPolygonF({P(13, 8), P(21, 8), P(21, 16), P(16, 21), P(11, 16), P(11, 15)}));
        p.drawArc(QRectF(5.5, 8, 5, 4), 180 * 16, 180 * 16);
        break;
    case TreeIcon::sportsBasketball:
        p.drawEllipse(P(12, 12), 9, 9);
        p.drawLine(P(3, 12), P(21, 12));
        p.drawLine(P(12, 3), P(12, 21));
        p.drawArc(QRectF(-2, 4.5, 11, 15), -60 * 16, 120 * 16);
        p.drawArc(QRectF(15, 4.5, 11, 15), 120 * 16, 120 * 16);
        break;
    case TreeIcon::lightbulb:
        p.drawArc(QRectF(6, 2, 12, 12), -30 * 16, 240 * 16);
        p.drawPolyline(QPolygonF({P(7.6, 11), P(9.5, 15), P(14.5, 15), P(16.4, 11)}));
        lines(p, 9.5, 14.5, {18, 21});
        break;
    case TreeIcon::chevronRight:
        p.drawPolyline(QPolygonF({P(9, 6), P(15, 12), P(9, 18)}));
        break;
    case TreeIcon::chevronDown:
        p.drawPolyline(QPolygonF({P(6, 9), P(12, 15), P(18, 9)}));
        break;
    case TreeIcon::chevronLeft:
        p.drawPolyline(QPolygonF({P(15, 6), P(9, 12), P(15, 18)}));
        break;
    case TreeIcon::openInNew:
        p.drawPolyline(QPolygonF({P(11, 4), P(4, 4), P(4, 20), P(20, 20), P(20, 13)}));
        p.drawLine(P(11, 13), P(20, 4));
        p.drawPolyline(QPolygonF({P(14, 4), P(20, 4), P(20, 10)}));
        break;
    case TreeIcon::editOutlined:
        p.drawPolygon(QPolygonF({P(4, 20), P(4, 16), P(15, 5), P(19, 9), P(8, 20)}));
        p.drawLine(P(13, 7), P(17, 11));
        break;
    case TreeIcon::deleteBin:
    case TreeIcon::deleteOutlined:
        p.drawPolygon(QPolygonF({P(6, 7), P(18, 7), P(17, 20), P(7, 20)}));
        p.drawLine(P(4, 7), P(20, 7));
        p.drawPolyline(QPolygonF({P(9, 7), P(9.5, 4), P(14.5, 4), P(15, 7)}));
        if (icon == TreeIcon::deleteOutlined) {
            p.drawLine(P(10, 10), P(10, 17));
            p.drawLine(P(14, 10), P(14, 17));
        }
        break;
    case TreeIcon::add:
        p.drawLine(P(12, 5), P(12, 19));
        p.drawLine(P(5, 12), P(19, 12));
        break;
    case TreeIcon::arrowUpward:
        p.drawLine(P(12, 20), P(12, 4));
        p.drawPolyline(QPolygonF({P(6, 10), P(12, 4), P(18, 10)}));
        break;
    case TreeIcon::arrowDownward:
        p.drawLine(P(12, 4), P(12, 20));
        p.drawPolyline(QPolygonF({P(6, 14), P(12, 20), P(18, 14)}));
        break;
    case TreeIcon::phoneAndroid:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        p.drawLine(P(10.5, 19), P(13.5, 19));
        break;
    case TreeIcon::check:
        p.drawPolyline(QPolygonF({P(5, 12.5), P(10, 17.5), P(19, 7)}));
        break;
    case TreeIcon::driveFileMove:
        folderShape(p);
        p.drawLine(P(8, 13), P(15, 13));
        p.drawPolyline(QPolygonF({P(12.5, 10.5), P(15, 13), P(12.5, 15.5)}));
        break;
    case TreeIcon::createNewFolder:
        folderShape(p);
        p.drawLine(P(12, 10.5), P(12, 15.5));
        p.drawLine(P(9.5, 13), P(14.5, 13));
        break;
    case TreeIcon::noteAdd:
    case TreeIcon::postAdd:
        p.drawPolygon(QPolygonF({P(6, 3), P(14, 3), P(18, 7), P(18, 21), P(6, 21)}));
        p.drawLine(P(12, 10), P(12, 17));
        p.drawLine(P(8.5, 13.5), P(15.5, 13.5));
        break;
    case TreeIcon::movie:
        p.drawRect(QRectF(3, 6, 18, 13));
        lines(p, 3, 21, {9.5});
        p.drawLine(P(7, 6), P(9, 9.5));
        p.drawLine(P(12, 6), P(14, 9.5));
        p.drawLine(P(17, 6), P(19, 9.5));
        break;
    case TreeIcon::gridOn:
        p.drawRect(QRectF(4, 4, 16, 16));
        p.drawLine(P(9.33, 4), P(9.33, 20));
        p.drawLine(P(14.67, 4), P(14.67, 20));
        p.drawLine(P(4, 9.33), P(20, 9.33));
        p.drawLine(P(4, 14.67), P(20, 14.67));
        break;
    }
}

// Indexed by WorldNodeType.
struct WorldRow
{
    TreeIcon icon;
    Argb color;
};
constexpr std::array<WorldRow, 22> kWorldTypes{
    WorldRow{TreeIcon::folder, 0xFFD8B56A}, {TreeIcon::person, 0xFF5BA4E6}, {TreeIcon::locationOn, 0xFF5BC97D},
    {TreeIcon::language, 0xFF9B8CEA}, {TreeIcon::church, 0xFFB99CE6}, {TreeIcon::school, 0xFFE6B964},
    {TreeIcon::restaurant, 0xFFE89B5B}, {TreeIcon::category, 0xFF4FC9C0}, {TreeIcon::accessTime, 0xFF8FA8C4},
    {TreeIcon::history, 0xFFC9A05B}, {TreeIcon::autoStories, 0xFFC07BE6}, {TreeIcon::gavel, 0xFFE67B7B},
    {TreeIcon::shield, 0xFF7BA8E6}, {TreeIcon::business, 0xFF8FA8B5}, {TreeIcon::directionsCar, 0xFF5BC2E6},
    {TreeIcon::shoppingCart, 0xFF6BC98A}, {TreeIcon::militaryTech, 0xFFD85B5B}, {TreeIcon::accountBalance, 0xFF7B92E6},
    {TreeIcon::grass, 0xFF7BC95B}, {TreeIcon::pets, 0xFFCC9966}, {TreeIcon::theaterComedy, 0xFFE67BB5},
    {TreeIcon::sportsBasketball, 0xFFE6A65B}};

// Indexed by WSPlanningCat.
constexpr std::array<WorldRow, 5> kCategories{
    WorldRow{TreeIcon::accountTree, 0xFFB98CEA}, {TreeIcon::dashboardCustomize, 0xFF4FC9C0}, {TreeIcon::historyEdu, 0xFFE6B964},
    {TreeIcon::timeline, 0xFF5BA4E6}, {TreeIcon::stickyNote, 0xFFE6D15B}};

// Indexed by FrontMatterPageType.
constexpr std::array<TreeIcon, 15> kPageTypes{
    TreeIcon::title, TreeIcon::copyright, TreeIcon::favoriteBorder, TreeIcon::formatQuote, TreeIcon::listAlt, TreeIcon::textSnippet,
    TreeIcon::notes, TreeIcon::peopleOutline, TreeIcon::menuBook, TreeIcon::start, TreeIcon::lastPage, TreeIcon::comment,
    TreeIcon::personOutline, TreeIcon::cropPortrait, TreeIcon::editNote};

NodeLook look(TreeIcon icon, Argb color) { return NodeLook{icon, QColor::fromRgba(color)}; }
NodeLook categoryLook(WSPlanningCat category)
{
    const WorldRow &row = kCategories[static_cast<size_t>(category)];
    return look(row.icon, row.color);
}

} // namespace

void paintTreeIcon(QPainter &painter, TreeIcon icon, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawIcon(painter, icon);
    painter.restore();
}

NodeLook nodeLook(const WSNode &node, const BrevadineColors &colors)
{
    switch (node.kind) {
    case WSKind::book: return look(TreeIcon::menuBook, 0xFF6366F1);
    case WSKind::pictureBook: return look(TreeIcon::autoStories, 0xFFD47A63);
    case WSKind::pictureBookPage: return look(TreeIcon::description, 0xFFD47A63);
    case WSKind::comicBook: return look(TreeIcon::viewQuilt, 0xFF7D67C7);
    case WSKind::screenplayProject:
    case WSKind::screenplayDocument: return look(TreeIcon::theaters, 0xFF9A6A4F);
    case WSKind::screenplaySeason: return look(TreeIcon::layers, 0xFF9A6A4F);
    case WSKind::frontMatter: return look(TreeIcon::menuBook, 0xFF6366F1);
    case WSKind::backMatter: return look(TreeIcon::bookOutlined, 0xFF6366F1);
    case WSKind::customPage:
        return look(node.pageType ? kPageTypes[static_cast<size_t>(*node.pageType)] : TreeIcon::note, 0xFF818CF8);
    case WSKind::draft: return look(TreeIcon::editNote, 0xFF5BA4E6);
    case WSKind::part: return look(TreeIcon::bookmarks, 0xFF818CF8);
    case WSKind::chapter: return look(TreeIcon::article, 0xFF4FC9C0);
    case WSKind::scene: return look(node.isEmpty ? TreeIcon::insertDriveFile : TreeIcon::description, colors.mist);
    case WSKind::world:
        if (!node.worldType)
            return look(TreeIcon::helpOutline, 0xFFC4C5DA);
        return look(kWorldTypes[static_cast<size_t>(*node.worldType)].icon, kWorldTypes[static_cast<size_t>(*node.worldType)].color);
    case WSKind::planningFolder: return look(TreeIcon::folder, 0xFF818CF8);
    case WSKind::planningCat:
    case WSKind::mindMap:
    case WSKind::researchBoard:
    case WSKind::timeline:
    case WSKind::plot:
    case WSKind::note: return categoryLook(node.planningCat.value_or(WSPlanningCat::notes));
    }
    return look(TreeIcon::helpOutline, 0xFFC4C5DA);
}

NodeLook worldTypeLook(protocol::WorldNodeType type)
{
    const WorldRow &row = kWorldTypes[static_cast<size_t>(type)];
    return look(row.icon, row.color);
}

TreeIcon sectionIcon(WSSection section)
{
    switch (section) {
    case WSSection::books: return TreeIcon::autoStories;
    case WSSection::world: return TreeIcon::publicGlobe;
    case WSSection::planning: return TreeIcon::lightbulb;
    }
    return TreeIcon::autoStories;
}

} // namespace brevadine::app
