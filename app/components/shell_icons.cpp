// app/components/shell_icons.cpp
#include "app/components/shell_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace brevadine::app {
namespace {

// Draws line icons as strokes in a 24-unit square, either straight into a caller's painter or into
// a pixmap for a QIcon; both ways go through paintShellIcon. That function maps the square onto
// the target box and sets the pen that drawIcon and the helpers rely on, as they set none
// themselves. Arc arguments count sixteenths of a degree counter-clockwise from three o'clock, so
// 90 * 16 is a quarter turn. Angles fed to cos and sin are radians and turn clockwise on screen,
// because y grows downward.
void drawArrowHead(QPainter &p, QPointF tip, double angle)
{
    const double spread = 0.55;
    const double length = 3.5;
    // The barbs run back from the tip, 0.55 radians to either side of the pointing direction. An
    // angle of -pi/2 points up: both barbs end about 3 units below the tip and 1.8 to its sides.
    p.drawLine(tip, tip - QPointF(std::cos(angle - spread), std::sin(angle - spread)) * length);
    p.drawLine(tip, tip - QPointF(std::cos(angle + spread), std::sin(angle + spread)) * length);
}

// The three arcs share the centre (12, 18) and span 45 to 135 degrees, so they open upward and the
// widest peaks at y = 9. The pen's round cap turns the single point into a dot.
void drawWifi(QPainter &p)
{
    for (const double radius : {9.0, 6.0, 3.0})
        p.drawArc(QRectF(12 - radius, 18 - radius, 2 * radius, 2 * radius), 45 * 16, 90 * 16);
    p.drawPoint(QPointF(12, 18));
}

// Draws on a 24-unit grid, as the icon sets of the toolkits do.
void drawIcon(QPainter &p, ShellIcon icon)
{
    // A new enumerator needs its own case here; without one nothing is drawn.
    switch (icon) {
    case ShellIcon::Dashboard:
        p.drawRect(QRectF(4, 4, 7, 9));
        p.drawRect(QRectF(13, 4, 7, 5));
        p.drawRect(QRectF(4, 15, 7, 5));
        p.drawRect(QRectF(13, 11, 7, 9));
        break;
    case ShellIcon::Leaf: {
        QPainterPath leaf;
        leaf.moveTo(5, 19);
        leaf.cubicTo(4, 10, 10, 4, 20, 4);
        leaf.cubicTo(20, 14, 14, 20, 5, 19);
        p.drawPath(leaf);
        // The vein follows the diagonal from stem to tip, where x + y = 24, and stops short of the
        // tip at (20, 4).
        p.drawLine(QPointF(5, 19), QPointF(14, 10));
        break;
    }
    case ShellIcon::Workspaces:
        p.drawEllipse(QPointF(12, 7), 3.5, 3.5);
        p.drawEllipse(QPointF(7, 16), 3.5, 3.5);
        p.drawEllipse(QPointF(17, 16), 3.5, 3.5);
        break;
    case ShellIcon::Checklist:
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(5, 9), QPointF(9, 5)}));
        p.drawPolyline(QPolygonF({QPointF(3, 15), QPointF(5, 17), QPointF(9, 13)}));
        p.drawLine(QPointF(12, 7), QPointF(21, 7));
        p.drawLine(QPointF(12, 15), QPointF(21, 15));
        break;
    case ShellIcon::Handshake: {
        p.drawPolyline(QPolygonF({QPointF(2, 9), QPointF(6, 6), QPointF(10, 7), QPointF(14, 6), QPointF(18, 6),
                                  QPointF(22, 9)}));
        p.drawPolyline(QPolygonF({QPointF(10, 7), QPointF(7, 11), QPointF(9, 12), QPointF(12, 10),
                                  QPointF(18, 15), QPointF(15, 18), QPointF(12, 16), QPointF(9, 17), QPointF(4, 13)}));
        break;
    }
    case ShellIcon::Hub:
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        for (int index = 0; index < 6; ++index) {
            // Six spokes stand 60 degrees apart, the first pointing straight up. Each runs from
            // the hub's rim at 2.5 to 7, the near edge of an outer circle centred at 8.5 with
            // radius 1.5.
            const double angle = index * std::numbers::pi / 3 - std::numbers::pi / 2;
            const QPointF direction(std::cos(angle), std::sin(angle));
            p.drawLine(QPointF(12, 12) + direction * 2.5, QPointF(12, 12) + direction * 7);
            p.drawEllipse(QPointF(12, 12) + direction * 8.5, 1.5, 1.5);
        }
        break;
    case ShellIcon::Trophy: {
        QPainterPath cup;
        cup.moveTo(7, 4);
        cup.lineTo(17, 4);
        cup.lineTo(17, 9);
        cup.cubicTo(17, 13, 14, 15, 12, 15);
        cup.cubicTo(10, 15, 7, 13, 7, 9);
        cup.closeSubpath();
        p.drawPath(cup);
        p.drawArc(QRectF(3, 5, 5, 6), 90 * 16, 180 * 16);
        p.drawArc(QRectF(16, 5, 5, 6), -90 * 16, 180 * 16);
        p.drawLine(QPointF(12, 15), QPointF(12, 19));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        break;
    }
    case ShellIcon::Handyman:
        p.drawLine(QPointF(5, 19), QPointF(14, 10));
        p.drawRect(QRectF(12, 4, 8, 4));
        p.drawLine(QPointF(19, 19), QPointF(10, 10));
        p.drawEllipse(QPointF(8, 8), 3, 3);
        break;
    case ShellIcon::ImportExport:
        p.drawLine(QPointF(8, 4), QPointF(8, 16));
        drawArrowHead(p, QPointF(8, 4), -std::numbers::pi / 2);
        p.drawLine(QPointF(16, 8), QPointF(16, 20));
        drawArrowHead(p, QPointF(16, 20), std::numbers::pi / 2);
        break;
    case ShellIcon::Settings: {
        p.drawEllipse(QPointF(12, 12), 3, 3);
        QPainterPath cog;
        for (int index = 0; index < 16; ++index) {
            // Sixteen points 22.5 degrees apart alternate between two radii and make eight teeth.
            // The count must stay even, or two points of the same radius would meet where the
            // outline closes.
            const double angle = index * std::numbers::pi / 8;
            const double radius = (index % 2 == 0) ? 8.5 : 6.5;
            const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
            index == 0 ? cog.moveTo(point) : cog.lineTo(point);
        }
        cog.closeSubpath();
        p.drawPath(cog);
        break;
    }
    case ShellIcon::Person:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        // Only the upper half of this ellipse is drawn, so the shoulders end at y = 20 although
        // the rectangle reaches 26, outside the grid.
        p.drawArc(QRectF(5, 14, 14, 12), 0, 180 * 16);
        break;
    case ShellIcon::Forum:
        p.drawRoundedRect(QRectF(3, 4, 13, 9), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(6, 13), QPointF(6, 16), QPointF(9, 13)}));
        // Nothing is filled, so the front bubble cannot hide this one; its outline is left open
        // where the front one lies.
        p.drawPolyline(QPolygonF({QPointF(18, 8), QPointF(21, 8), QPointF(21, 17), QPointF(18, 17), QPointF(18, 20),
                                  QPointF(15, 17), QPointF(9, 17), QPointF(9, 15)}));
        break;
    case ShellIcon::RssFeed:
        p.drawEllipse(QPointF(6, 18), 1.5, 1.5);
        // Both arcs are centred on the dot at (6, 18), with radii 10 and 16; the negative corners
        // belong to the part not drawn.
        p.drawArc(QRectF(-4, 8, 20, 20), 0, 90 * 16);
        p.drawArc(QRectF(-10, 2, 32, 32), 0, 90 * 16);
        break;
    case ShellIcon::Shield: {
        QPainterPath shield;
        shield.moveTo(12, 3);
        shield.lineTo(19, 6);
        shield.lineTo(19, 11);
        shield.cubicTo(19, 16, 16, 19, 12, 21);
        shield.cubicTo(8, 19, 5, 16, 5, 11);
        shield.lineTo(5, 6);
        shield.closeSubpath();
        p.drawPath(shield);
        p.drawEllipse(QPointF(12, 10), 2, 2);
        p.drawArc(QRectF(8, 13, 8, 6), 0, 180 * 16);
        break;
    }
    case ShellIcon::ChevronLeft:
        p.drawPolyline(QPolygonF({QPointF(15, 5), QPointF(8, 12), QPointF(15, 19)}));
        break;
    case ShellIcon::ChevronRight:
        p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(16, 12), QPointF(9, 19)}));
        break;
    case ShellIcon::WifiOff:
        drawWifi(p);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case ShellIcon::Wifi:
        drawWifi(p);
        break;
    case ShellIcon::SyncProblem:
        // The two arcs of 150 degrees leave gaps of 30 between them. Followed counter-clockwise,
        // the first ends at the far left, heading down, and the second at the far right, heading
        // up, which sets the angles of their heads.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        drawArrowHead(p, QPointF(4.2, 11), std::numbers::pi / 2);
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        drawArrowHead(p, QPointF(19.8, 13), -std::numbers::pi / 2);
        p.drawLine(QPointF(12, 8), QPointF(12, 13));
        p.drawPoint(QPointF(12, 16));
        break;
    case ShellIcon::Update:
        p.drawArc(QRectF(4, 4, 16, 16), 100 * 16, 300 * 16);
        drawArrowHead(p, QPointF(9.5, 4.5), std::numbers::pi);
        p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(12, 12), QPointF(15, 14)}));
        break;
    case ShellIcon::Refresh:
        // The arc leaves 0 to 60 degrees open. The head sits on its 60 degree end: x is 12 + 7 *
        // 0.5 = 15.5 and y is 12 - 7 * 0.87, about 6.
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 300 * 16);
        drawArrowHead(p, QPointF(15.5, 6), -0.3);
        break;
    case ShellIcon::Menu:
        for (const double y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case ShellIcon::MoreVert:
        for (const double y : {5.0, 12.0, 19.0})
            p.drawEllipse(QPointF(12, y), 1.2, 1.2);
        break;
    case ShellIcon::Error:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawPoint(QPointF(12, 16.5));
        break;
    case ShellIcon::CheckCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(8, 12), QPointF(11, 15), QPointF(16, 9)}));
        break;
    case ShellIcon::Chat:
        p.drawRoundedRect(QRectF(3, 4, 18, 13), 3, 3);
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(7, 21), QPointF(11, 17)}));
        break;
    case ShellIcon::Eye:
        p.drawEllipse(QPointF(12, 12), 3, 3);
        p.drawArc(QRectF(2, 6, 20, 16), 30 * 16, 120 * 16);
        p.drawArc(QRectF(2, 2, 20, 16), 210 * 16, 120 * 16);
        break;
    case ShellIcon::Logout:
        p.drawPolyline(QPolygonF({QPointF(10, 4), QPointF(4, 4), QPointF(4, 20), QPointF(10, 20)}));
        p.drawLine(QPointF(9, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(16, 8), QPointF(20, 12), QPointF(16, 16)}));
        break;
    case ShellIcon::Login:
        p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(20, 4), QPointF(20, 20), QPointF(14, 20)}));
        p.drawLine(QPointF(4, 12), QPointF(15, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 8), QPointF(15, 12), QPointF(11, 16)}));
        break;
    case ShellIcon::Search:
        // The handle starts about 6.4 units from the lens centre, just outside the rim of radius
        // 6.
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    case ShellIcon::Camera:
        p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(10, 4), QPointF(14, 4), QPointF(16, 7)}));
        p.drawEllipse(QPointF(12, 13.5), 3.5, 3.5);
        break;
    case ShellIcon::Globe:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case ShellIcon::Landscape:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(10, 10), QPointF(13, 14), QPointF(15, 12), QPointF(19, 17)}));
        break;
    case ShellIcon::Supervisor:
        p.drawEllipse(QPointF(9, 8), 3, 3);
        p.drawArc(QRectF(3, 13, 12, 10), 0, 180 * 16);
        p.drawEllipse(QPointF(16.5, 9), 2.5, 2.5);
        p.drawArc(QRectF(13, 14, 9, 8), 0, 150 * 16);
        break;
    case ShellIcon::ArrowDown:
        p.drawPolyline(QPolygonF({QPointF(7, 10), QPointF(12, 15), QPointF(17, 10)}));
        break;
    case ShellIcon::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
}

} // namespace

void paintShellIcon(QPainter &painter, ShellIcon icon, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // The pen width scales along with the shapes: a box of 48 doubles everything, so the 1.8
    // stroke comes out 3.6 wide. A box that is not square stretches the icon.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // A brush left set by the caller would fill the closed shapes.
    painter.setBrush(Qt::NoBrush);
    drawIcon(painter, icon);
    painter.restore();
}

QIcon shellIcon(ShellIcon icon, const QColor &color, int size)
{
    QPixmap picture(size * 2, size * 2);   // sharp on screens of twice the density too
    // For size 24 the pixmap has 48 pixels a side but is painted in 24 logical units, hence the
    // box of `size` below.
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintShellIcon(painter, icon, QRectF(0, 0, size, size), color);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(picture);
}

} // namespace brevadine::app
