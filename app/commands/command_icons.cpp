// app/commands/command_icons.cpp
#include "app/commands/command_icons.h"

#include "app/components/shell_icons.h"
#include "app/dialogs/dialog_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <optional>

namespace brevadine::app {
namespace {

// Paints a command's icon in one colour into a box of the caller's choice, or returns it as a
// QIcon. An icon is looked up first among the frame's glyphs, then among the dialogs' glyphs, and
// only if both tables give nothing is it drawn here with strokes on a 24-unit grid. An icon
// therefore needs an entry in just one of the three places, and one found in none leaves the box
// empty. commandIcon goes through the same painting path, so both ways give the same picture.
std::optional<ShellIcon> frameGlyph(CommandIcon icon)
{
    switch (icon) {
    case CommandIcon::Eco: return ShellIcon::Leaf;
    case CommandIcon::Workspaces: return ShellIcon::Workspaces;
    case CommandIcon::Checklist: return ShellIcon::Checklist;
    case CommandIcon::Handshake: return ShellIcon::Handshake;
    case CommandIcon::Hub: return ShellIcon::Hub;
    case CommandIcon::EmojiEvents: return ShellIcon::Trophy;
    case CommandIcon::Handyman: return ShellIcon::Handyman;
    case CommandIcon::ImportExport: return ShellIcon::ImportExport;
    case CommandIcon::Settings: return ShellIcon::Settings;
    case CommandIcon::Person: return ShellIcon::Person;
    // Two commands share one glyph, so they look the same on screen.
    case CommandIcon::People:
    case CommandIcon::Groups: return ShellIcon::Supervisor;
    case CommandIcon::Forum: return ShellIcon::Forum;
    case CommandIcon::RssFeed: return ShellIcon::RssFeed;
    case CommandIcon::AdminPanelSettings: return ShellIcon::Shield;
    case CommandIcon::Search: return ShellIcon::Search;
    case CommandIcon::Public: return ShellIcon::Globe;
    case CommandIcon::Close: return ShellIcon::Close;
    case CommandIcon::ArrowDropDown: return ShellIcon::ArrowDown;
    // Not an error: an empty result sends paintCommandIcon on to the next source.
    default: return std::nullopt;
    }
}

// Asked only after frameGlyph has given nothing, so an icon listed in both tables would get the
// frame's glyph.
std::optional<DialogIcon> dialogGlyph(CommandIcon icon)
{
    switch (icon) {
    case CommandIcon::MenuBook: return DialogIcon::Book;
    case CommandIcon::AutoStories: return DialogIcon::AutoStories;
    case CommandIcon::Bookmarks: return DialogIcon::Bookmarks;
    case CommandIcon::Article: return DialogIcon::Document;
    case CommandIcon::Description: return DialogIcon::Description;
    case CommandIcon::Category: return DialogIcon::Category;
    case CommandIcon::AccountTree: return DialogIcon::Schema;
    case CommandIcon::StickyNote: return DialogIcon::StickyNote;
    case CommandIcon::DashboardCustomize: return DialogIcon::GridView;
    case CommandIcon::CreateNewFolder: return DialogIcon::NewFolder;
    case CommandIcon::Layers: return DialogIcon::Stack;
    case CommandIcon::ListAlt: return DialogIcon::Notes;
    default: return std::nullopt;
    }
}

// Uses the painter's current brush, which is how one shape serves as both the filled and the
// outlined bell. The points mirror each other about x = 12, such as 6.5 and 17.5 for the sides, so
// a change on one side needs its counterpart on the other.
void drawBell(QPainter &p)
{
    QPainterPath bell;
    bell.moveTo(5, 17);
    bell.lineTo(19, 17);
    bell.lineTo(17.5, 15);
    bell.lineTo(17.5, 10.5);
    bell.cubicTo(17.5, 7, 15, 4.5, 12, 4.5);
    bell.cubicTo(9, 4.5, 6.5, 7, 6.5, 10.5);
    bell.lineTo(6.5, 15);
    bell.closeSubpath();
    p.drawPath(bell);
    // Arc angles are in sixteenths of a degree and run counterclockwise from three o'clock.
    // Starting at 180 and sweeping 180 gives the lower half of the ellipse, the clapper. An arc is
    // never filled, so it stays a line in the filled bell too.
    p.drawArc(QRectF(10, 17.5, 4, 3), 180 * 16, 180 * 16);
}

void drawQuestionMark(QPainter &p)
{
    // Runs from -60 degrees over the top to 180. The circle has its centre at (12, 10) and radius
    // 3, so the arc starts near (13.5, 12.6), where the stem's first line picks it up.
    p.drawArc(QRectF(9, 7, 6, 6), -60 * 16, 240 * 16);
    p.drawLine(QPointF(13.5, 12.2), QPointF(12, 13.5));
    p.drawLine(QPointF(12, 13.5), QPointF(12, 14.5));
    // A point is as large as the pen: 1.8 units wide, and round because of the round cap set in
    // paintCommandIcon.
    p.drawPoint(QPointF(12, 17.2));
}

// Draws on a 24-unit grid, as the frame's and the dialogs' icons do.
void drawOwn(QPainter &p, CommandIcon icon)
{
    switch (icon) {
    case CommandIcon::AddTask:
        p.drawPolyline(QPolygonF({QPointF(4, 12), QPointF(8, 16), QPointF(16, 7)}));
        p.drawLine(QPointF(18, 14), QPointF(18, 20));
        p.drawLine(QPointF(15, 17), QPointF(21, 17));
        break;
    case CommandIcon::ViewQuilt:
        p.drawRect(QRectF(3, 5, 18, 14));
        // The three lines make four panes: one of full height on the left, a wide one at the upper
        // right and two small ones below it.
        p.drawLine(QPointF(9, 5), QPointF(9, 19));
        p.drawLine(QPointF(9, 12), QPointF(21, 12));
        p.drawLine(QPointF(15, 12), QPointF(15, 19));
        break;
    case CommandIcon::Theaters:
        p.drawRect(QRectF(5, 3, 14, 18));
        p.drawRect(QRectF(8, 3, 8, 18));
        for (const double y : {7.0, 12.0, 17.0}) {
            p.drawLine(QPointF(5, y), QPointF(8, y));
            p.drawLine(QPointF(16, y), QPointF(19, y));
        }
        break;
    case CommandIcon::HistoryEdu:
        p.drawRect(QRectF(7, 4, 12, 16));
        p.drawLine(QPointF(10, 9), QPointF(16, 9));
        p.drawLine(QPointF(10, 13), QPointF(16, 13));
        p.drawLine(QPointF(3, 21), QPointF(9, 15));
        break;
    case CommandIcon::Timeline:
        p.drawPolyline(QPolygonF({QPointF(3, 17), QPointF(8, 11), QPointF(13, 15), QPointF(20, 7)}));
        // The line's first point, (3, 17), gets no dot.
        for (const QPointF dot : {QPointF(8, 11), QPointF(13, 15), QPointF(20, 7)})
            p.drawEllipse(dot, 1.5, 1.5);
        break;
    // The braces give the path its own scope; without them the later case labels would jump past
    // its initialization, which does not compile.
    case CommandIcon::LocationOn: {
        QPainterPath pin;
        pin.moveTo(12, 21);
        pin.cubicTo(7, 15, 5.5, 12, 5.5, 9.5);
        pin.cubicTo(5.5, 5.5, 8.5, 3, 12, 3);
        pin.cubicTo(15.5, 3, 18.5, 5.5, 18.5, 9.5);
        pin.cubicTo(18.5, 12, 17, 15, 12, 21);
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9.5), 2.5, 2.5);
        break;
    }
    case CommandIcon::TheaterComedy:
        p.drawEllipse(QRectF(3, 4, 11, 12));
        // Sweeps from 200 to 340 degrees, the lower part of the ellipse, so this mask smiles. The
        // other mask's arc runs from 20 to 160, the upper part, and frowns.
        p.drawArc(QRectF(6, 9, 5, 4), 200 * 16, 140 * 16);
        p.drawEllipse(QRectF(10, 9, 11, 12));
        p.drawArc(QRectF(13, 16, 5, 3), 20 * 16, 140 * 16);
        break;
    case CommandIcon::Church:
        // drawPolyline does not close a shape, so the first point is repeated at the end.
        p.drawPolyline(QPolygonF({QPointF(4, 21), QPointF(4, 13), QPointF(12, 8), QPointF(20, 13), QPointF(20, 21),
                                  QPointF(4, 21)}));
        p.drawLine(QPointF(12, 2), QPointF(12, 8));
        p.drawLine(QPointF(10, 4), QPointF(14, 4));
        p.drawRect(QRectF(10, 16, 4, 5));
        break;
    case CommandIcon::AccountBalance:
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(12, 4), QPointF(21, 9), QPointF(3, 9)}));
        for (const double x : {6.0, 10.0, 14.0, 18.0})
            p.drawLine(QPointF(x, 11), QPointF(x, 17));
        p.drawLine(QPointF(3, 20), QPointF(21, 20));
        break;
    case CommandIcon::FolderZip:
        p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(9, 6), QPointF(11, 8), QPointF(21, 8), QPointF(21, 19),
                                  QPointF(3, 19), QPointF(3, 6)}));
        for (const double y : {10.0, 13.0, 16.0})
            p.drawLine(QPointF(14, y), QPointF(16, y));
        break;
    case CommandIcon::PictureAsPdf: {
        p.drawRect(QRectF(4, 3, 16, 18));
        QFont letters = p.font();
        // The size is in grid units and scales with the icon: in a box 48 wide the letters are 14
        // high. The changed font is undone by the restore in paintCommandIcon.
        letters.setPixelSize(7);
        letters.setBold(true);
        p.setFont(letters);
        p.drawText(QRectF(4, 8, 16, 8), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    case CommandIcon::Home:
        p.drawPolyline(QPolygonF({QPointF(3, 12), QPointF(12, 4), QPointF(21, 12)}));
        p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(6, 20), QPointF(18, 20), QPointF(18, 10)}));
        p.drawRect(QRectF(10, 14, 4, 6));
        break;
    case CommandIcon::History:
        // The negative span runs clockwise from 160 degrees through 320, which leaves a gap of 40
        // degrees on the left. The arrow head goes there.
        p.drawArc(QRectF(4, 4, 16, 16), 160 * 16, -320 * 16);
        p.drawLine(QPointF(4.5, 9), QPointF(4.5, 13));
        p.drawLine(QPointF(4.5, 13), QPointF(8, 12));
        p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(12, 12), QPointF(15, 14)}));
        break;
    case CommandIcon::Help:
    case CommandIcon::HelpOutline:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        drawQuestionMark(p);
        break;
    case CommandIcon::Bolt:
        p.drawPolygon(QPolygonF({QPointF(13, 2), QPointF(5, 14), QPointF(11, 14), QPointF(10, 22), QPointF(19, 10),
                                 QPointF(13, 10)}));
        break;
    case CommandIcon::Notifications: {
        p.save();
        // Filled with the pen's own colour. The save and restore around it bring back the empty
        // brush that the outlined icons rely on.
        p.setBrush(p.pen().color());
        drawBell(p);
        p.restore();
        break;
    }
    case CommandIcon::NotificationsNone:
        drawBell(p);
        break;
    case CommandIcon::HeadsetMic:
        // The upper half of a circle whose ends lie at y = 11, exactly where the two ear cups
        // begin.
        p.drawArc(QRectF(4, 3, 16, 16), 0, 180 * 16);
        p.drawRect(QRectF(4, 11, 3, 6));
        p.drawRect(QRectF(17, 11, 3, 6));
        p.drawPolyline(QPolygonF({QPointF(18.5, 17), QPointF(18.5, 20), QPointF(13, 20)}));
        break;
    case CommandIcon::Feedback:
        p.drawPolyline(QPolygonF({QPointF(4, 20), QPointF(4, 4), QPointF(20, 4), QPointF(20, 16), QPointF(8, 16),
                                  QPointF(4, 20)}));
        p.drawLine(QPointF(12, 7), QPointF(12, 11));
        p.drawPoint(QPointF(12, 13.5));
        break;
    case CommandIcon::Science:
        p.drawPolyline(QPolygonF({QPointF(9, 3), QPointF(9, 10), QPointF(4, 20), QPointF(20, 20), QPointF(15, 10),
                                  QPointF(15, 3)}));
        p.drawLine(QPointF(8, 3), QPointF(16, 3));
        p.drawLine(QPointF(6.5, 15), QPointF(17.5, 15));
        break;
    default:
        break;
    }
}

} // namespace

void paintCommandIcon(QPainter &painter, CommandIcon icon, const QRectF &box, const QColor &color)
{
    if (const std::optional<ShellIcon> glyph = frameGlyph(icon)) {
        paintShellIcon(painter, *glyph, box, color);
        return;
    }
    if (const std::optional<DialogIcon> glyph = dialogGlyph(icon)) {
        // The dialogs' icons come as a QIcon, which paints into whole pixels, so the box is
        // rounded and only its width sets the requested size.
        dialogIcon(*glyph, color, int(box.width())).paint(&painter, box.toRect());
        return;
    }
    // The caller's painter gets its transform, pen, brush, font and hints back at the restore
    // below.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Scaled after the translation, so the box's corner stays in the caller's units. In a box 48
    // by 48 the factor is 2: grid point (12, 12) lands in the middle and the 1.8 pen becomes 3.6
    // wide. A box that is not square stretches the drawing.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawOwn(painter, icon);
    painter.restore();
}

// The colour is painted into the pixmap, so a different colour needs a new icon.
QIcon commandIcon(CommandIcon icon, const QColor &color, int size)
{
    QPixmap picture(size * 2, size * 2);   // sharp on screens of twice the density too
    // Must be set before the painter starts. With a size of 20 the pixmap has 40 by 40 pixels, but
    // the painter still works in coordinates from 0 to 20.
    picture.setDevicePixelRatio(2);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintCommandIcon(painter, icon, QRectF(0, 0, size, size), color);
    // Ended before the pixmap is copied into the icon, as a pixmap should not be shared while a
    // painter is still active on it.
    painter.end();
    return QIcon(picture);
}

} // namespace brevadine::app
