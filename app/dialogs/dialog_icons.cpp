// app/dialogs/dialog_icons.cpp
#include "app/dialogs/dialog_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brevadine::app {
namespace {

// Draws on a 24-unit grid, as the icon sets of the toolkits do.
void drawIcon(QPainter &p, DialogIcon icon)
{
    // Coordinates are grid units with y growing downwards, and the pen and brush are those the
    // caller has set. There is no default branch, so a compiler that checks enum switches can
    // point out an icon without a case; such a value would draw nothing.
    switch (icon) {
    case DialogIcon::Book:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawLine(QPointF(8, 3), QPointF(8, 21));
        p.drawLine(QPointF(11, 8), QPointF(16, 8));
        break;
    case DialogIcon::OpenBook:
    // The braces are needed because C++ doesn't allow a jump to a later case label past an
    // initialised local such as this path.
    case DialogIcon::AutoStories: {
        QPainterPath pages;
        pages.moveTo(12, 7);
        pages.cubicTo(9, 5, 5, 5, 3, 6);
        pages.lineTo(3, 19);
        pages.cubicTo(5, 18, 9, 18, 12, 20);
        pages.cubicTo(15, 18, 19, 18, 21, 19);
        pages.lineTo(21, 6);
        pages.cubicTo(19, 5, 15, 5, 12, 7);
        // The outline has come back to the top of the spine at (12, 7), and this last line draws
        // the spine down to (12, 20) in the same stroke. The right page mirrors the left about x =
        // 12, so a change to one side needs its counterpart at 24 - x.
        pages.lineTo(12, 20);
        p.drawPath(pages);
        if (icon == DialogIcon::AutoStories) {
            p.drawLine(QPointF(15, 9), QPointF(18.5, 8.5));
            p.drawLine(QPointF(15, 12), QPointF(18.5, 11.5));
        }
        break;
    }
    case DialogIcon::Bookmarks: {
        QPainterPath ribbon;
        ribbon.moveTo(6, 6);
        ribbon.lineTo(15, 6);
        ribbon.lineTo(15, 21);
        // The notch sits midway between the ribbon's edges at 6 and 15, three units above its
        // tips.
        ribbon.lineTo(10.5, 18);
        ribbon.lineTo(6, 21);
        ribbon.closeSubpath();
        p.drawPath(ribbon);
        // The ribbon behind is shifted by (3, -3), and just its top and right edges are drawn.
        // Shapes aren't filled, so a full outline would show through the front one.
        p.drawPolyline(QPolygonF({QPointF(9, 3), QPointF(18, 3), QPointF(18, 17)}));
        break;
    }
    case DialogIcon::Document:
    case DialogIcon::Description: {
        QPainterPath page;
        page.moveTo(6, 3);
        page.lineTo(14, 3);
        page.lineTo(19, 8);
        page.lineTo(19, 21);
        page.lineTo(6, 21);
        page.closeSubpath();
        p.drawPath(page);
        // The fold joins both ends of the cut corner, (14, 3) and (19, 8), through the inner point
        // (14, 8).
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
        if (icon == DialogIcon::Description) {
            p.drawLine(QPointF(9, 13), QPointF(16, 13));
            p.drawLine(QPointF(9, 17), QPointF(16, 17));
        }
        break;
    }
    case DialogIcon::Category:
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(17, 10.5), QPointF(7, 10.5)}));
        // Centre 17 and radius 3.5 make the circle run from 13.5 to 20.5, the same height as the
        // square beside it.
        p.drawEllipse(QPointF(7.5, 17), 3.5, 3.5);
        p.drawRect(QRectF(14, 13.5, 7, 7));
        break;
    case DialogIcon::Subtitles:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawLine(QPointF(6, 12), QPointF(10, 12));
        p.drawLine(QPointF(12, 12), QPointF(18, 12));
        p.drawLine(QPointF(6, 15.5), QPointF(14, 15.5));
        p.drawLine(QPointF(16, 15.5), QPointF(18, 15.5));
        break;
    case DialogIcon::Copy:
        p.drawRoundedRect(QRectF(8, 7, 12, 14), 1.5, 1.5);
        // The sheet behind shows its left and top edges alone, as its other edges would cross the
        // front sheet.
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(5, 3), QPointF(16, 3)}));
        break;
    case DialogIcon::PenAndScroll:
        // The outline is left open between (17, 9) and (15, 21) to make room for the pen.
        p.drawPolyline(QPolygonF({QPointF(15, 21), QPointF(5, 21), QPointF(5, 3), QPointF(17, 3), QPointF(17, 9)}));
        p.drawLine(QPointF(8, 8), QPointF(13, 8));
        p.drawLine(QPointF(8, 12), QPointF(11, 12));
        p.drawPolygon(QPolygonF({QPointF(20.5, 10.5), QPointF(22, 12), QPointF(15, 19), QPointF(13, 19.5), QPointF(13.5, 17.5)}));
        break;
    case DialogIcon::EditNote:
        p.drawLine(QPointF(3, 6), QPointF(15, 6));
        p.drawLine(QPointF(3, 10), QPointF(15, 10));
        // The third line ends at 9, short of the pencil tip at (12, 20).
        p.drawLine(QPointF(3, 14), QPointF(9, 14));
        p.drawPolygon(QPolygonF({QPointF(19, 11), QPointF(21, 13), QPointF(14, 20), QPointF(12, 20), QPointF(12, 18)}));
        break;
    case DialogIcon::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case DialogIcon::Flag:
        p.drawLine(QPointF(5, 3), QPointF(5, 21));
        p.drawPolygon(QPolygonF({QPointF(5, 4), QPointF(19, 4), QPointF(16, 8.5), QPointF(19, 13), QPointF(5, 13)}));
        break;
    case DialogIcon::TextFields:
        p.drawLine(QPointF(3, 5), QPointF(13, 5));
        p.drawLine(QPointF(8, 5), QPointF(8, 19));
        p.drawLine(QPointF(14, 11), QPointF(21, 11));
        p.drawLine(QPointF(17.5, 11), QPointF(17.5, 19));
        break;
    case DialogIcon::Calendar:
        p.drawRoundedRect(QRectF(4, 5, 16, 16), 2, 2);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        break;
    case DialogIcon::Barcode:
        // The strokes share one width, so the uneven gaps of 3, 4, 2.5, 3.5 and 3 units have to
        // give the look of a barcode.
        for (const qreal x : {4.0, 7.0, 11.0, 13.5, 17.0, 20.0})
            p.drawLine(QPointF(x, 5), QPointF(x, 19));
        break;
    case DialogIcon::Notes:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 17), QPointF(14, 17));
        break;
    case DialogIcon::Delete:
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(9, 3.5), QPointF(15, 3.5), QPointF(15, 6)}));
        p.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(18, 6), QPointF(17, 21), QPointF(7, 21)}));
        break;
    case DialogIcon::Palette: {
        QPainterPath palette;
        palette.moveTo(12, 3);
        palette.cubicTo(6, 3, 3, 7.5, 3, 12);
        palette.cubicTo(3, 17, 7, 21, 12, 21);
        palette.cubicTo(14, 21, 14, 18, 13, 17);
        palette.cubicTo(12, 15.5, 13, 14, 15, 14);
        palette.cubicTo(19, 14, 21, 13, 21, 10.5);
        palette.cubicTo(21, 6, 17, 3, 12, 3);
        p.drawPath(palette);
        p.drawEllipse(QPointF(8, 10), 1, 1);
        p.drawEllipse(QPointF(12, 7), 1, 1);
        p.drawEllipse(QPointF(16, 9), 1, 1);
        break;
    }
    case DialogIcon::OpenInNew:
        // The frame stops at (11, 4) and (20, 13), which leaves the upper right corner free for
        // the arrow that ends at (20, 4).
        p.drawPolyline(QPolygonF({QPointF(11, 4), QPointF(4, 4), QPointF(4, 20), QPointF(20, 20), QPointF(20, 13)}));
        p.drawLine(QPointF(11, 13), QPointF(20, 4));
        p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(20, 4), QPointF(20, 10)}));
        break;
    case DialogIcon::AddPhoto:
        p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(3, 4), QPointF(3, 20), QPointF(19, 20), QPointF(19, 11)}));
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(9, 12), QPointF(12, 15.5), QPointF(14, 13.5), QPointF(17, 17)}));
        // The plus is centred on (19, 5), in the gap that the frame leaves open at its upper
        // right.
        p.drawLine(QPointF(19, 2), QPointF(19, 8));
        p.drawLine(QPointF(16, 5), QPointF(22, 5));
        break;
    case DialogIcon::Edit:
        p.drawPolygon(QPolygonF({QPointF(16, 4), QPointF(20, 8), QPointF(8, 20), QPointF(4, 20), QPointF(4, 16)}));
        // Both ends lie on the pencil's long sides, where x + y is 20 and 28, so the line runs
        // parallel to the blunt end. Move it along those sides if the outline changes.
        p.drawLine(QPointF(13.5, 6.5), QPointF(17.5, 10.5));
        break;
    case DialogIcon::Add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case DialogIcon::Stack:
        p.drawRoundedRect(QRectF(4, 11, 16, 9), 1.5, 1.5);
        p.drawLine(QPointF(6, 7.5), QPointF(18, 7.5));
        p.drawLine(QPointF(8, 4), QPointF(16, 4));
        break;
    case DialogIcon::Schema:
        p.drawRect(QRectF(3, 3, 7, 5));
        p.drawRect(QRectF(14, 10, 7, 5));
        p.drawRect(QRectF(14, 17, 7, 4.5));
        // The trunk leaves the first box at its middle, x = 6.5, and turns to the lowest box; the
        // branch below meets the middle box at its half height, 12.5.
        p.drawPolyline(QPolygonF({QPointF(6.5, 8), QPointF(6.5, 19), QPointF(14, 19)}));
        p.drawLine(QPointF(6.5, 12.5), QPointF(14, 12.5));
        break;
    case DialogIcon::StickyNote: {
        QPainterPath note;
        note.moveTo(4, 4);
        note.lineTo(20, 4);
        note.lineTo(20, 14);
        note.lineTo(14, 20);
        note.lineTo(4, 20);
        note.closeSubpath();
        p.drawPath(note);
        p.drawPolyline(QPolygonF({QPointF(20, 14), QPointF(14, 14), QPointF(14, 20)}));
        break;
    }
    case DialogIcon::Hub:
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        for (const QPointF &end : {QPointF(12, 3.5), QPointF(12, 20.5), QPointF(4.6, 7.75), QPointF(19.4, 7.75),
                                   QPointF(4.6, 16.25), QPointF(19.4, 16.25)}) {
            // Spokes cover the stretch from 30 to 82 percent of the way out, so they touch neither
            // circle. For the top node, 8.5 units away, that is 2.55 to 6.97, between the hub's
            // radius of 2.5 and the node's near edge at 7.1.
            p.drawLine(QPointF(12, 12) + (end - QPointF(12, 12)) * 0.3, QPointF(12, 12) + (end - QPointF(12, 12)) * 0.82);
            p.drawEllipse(end, 1.4, 1.4);
        }
        break;
    case DialogIcon::GridView:
        // Four squares of 6.5 with a gap of 3 fill the span from 4 to 20, leaving an equal margin
        // on each side.
        p.drawRect(QRectF(4, 4, 6.5, 6.5));
        p.drawRect(QRectF(13.5, 4, 6.5, 6.5));
        p.drawRect(QRectF(4, 13.5, 6.5, 6.5));
        p.drawRect(QRectF(13.5, 13.5, 6.5, 6.5));
        break;
    case DialogIcon::Folder:
    case DialogIcon::NewFolder: {
        QPainterPath folder;
        folder.moveTo(3, 6);
        folder.lineTo(9, 6);
        folder.lineTo(11, 8);
        folder.lineTo(21, 8);
        folder.lineTo(21, 19);
        folder.lineTo(3, 19);
        folder.closeSubpath();
        p.drawPath(folder);
        if (icon == DialogIcon::NewFolder) {
            // The plus is centred on (12, 13.5), the middle of the folder's body between 8 and 19.
            p.drawLine(QPointF(12, 10.5), QPointF(12, 16.5));
            p.drawLine(QPointF(9, 13.5), QPointF(15, 13.5));
        }
        break;
    }
    case DialogIcon::Architecture:
        p.drawEllipse(QPointF(12, 4.5), 1.5, 1.5);
        p.drawLine(QPointF(11.2, 6), QPointF(6, 19));
        p.drawLine(QPointF(12.8, 6), QPointF(18, 19));
        p.drawLine(QPointF(4, 21), QPointF(20, 21));
        p.drawLine(QPointF(8, 14), QPointF(16, 14));
        break;
    case DialogIcon::CheckCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 9.5)}));
        break;
    }
}

} // namespace

// Draws the icon once into a pixmap of the asked size in logical pixels and wraps it as a QIcon.
// For size 20 at a ratio of 2 the pixmap has 40 by 40 real pixels, while painting still happens in
// 20 logical units.
QIcon dialogIcon(DialogIcon icon, const QColor &color, int size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit grid to the asked size. It also scales the pen: at size 20 the width of 1.8
    // comes out as 1.5 logical pixels.
    painter.scale(size / 24.0, size / 24.0);
    QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawIcon(painter, icon);
    // Painting has to end before the pixmap is copied into the icon, since a pixmap shouldn't be
    // copied while a painter is active on it.
    painter.end();
    QIcon result;
    result.addPixmap(picture, QIcon::Normal);
    // Without a picture of its own for the disabled state, QIcon would derive a greyed one; this
    // keeps the given colour.
    result.addPixmap(picture, QIcon::Disabled);
    return result;
}

} // namespace brevadine::app
