// app/workspace/book/book_details_icons.cpp
#include "app/workspace/book/book_details_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace brevadine::app {
namespace {

// Draws on a 24-unit grid, as the icon sets of the toolkits do.
void drawIcon(QPainter &p, BookDetailsIcon icon, const QColor &color)
{
    // The caller has already set a round-capped pen in the icon's colour, no brush and a scale
    // under which these coordinates span the picture. There is no default case: a value without a
    // case draws nothing and its icon comes out fully transparent.
    switch (icon) {
    case BookDetailsIcon::Star: {
        QPolygonF star;
        for (int n = 0; n < 10; ++n) {
            // Even n give the outer points, odd n the notches between them. At n = 0 the angle is
            // -90 degrees and y grows downwards, so the star starts at its top, (12, 3); n = 5 is
            // the lowest notch, (12, 16.5). The centre sits at 12.5, not 12, because the lower
            // points reach less far down than the top one reaches up.
            const double radius = n % 2 == 0 ? 9.5 : 4;
            const double angle = -M_PI / 2 + n * M_PI / 5;
            star << QPointF(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
        }
        p.drawPolygon(star);
        break;
    }
    case BookDetailsIcon::EditNote:
        p.drawLine(QPointF(3, 6), QPointF(14, 6));
        p.drawLine(QPointF(3, 10), QPointF(14, 10));
        p.drawLine(QPointF(3, 14), QPointF(9, 14));
        p.drawPolygon(QPolygonF({QPointF(18, 9), QPointF(21, 12), QPointF(14, 19), QPointF(11, 19), QPointF(11, 16)}));
        break;
    case BookDetailsIcon::RateReview: {
        QPainterPath bubble;
        bubble.moveTo(4, 4);
        bubble.lineTo(20, 4);
        bubble.lineTo(20, 16);
        bubble.lineTo(8, 16);
        bubble.lineTo(4, 20);
        bubble.closeSubpath();
        p.drawPath(bubble);
        p.drawLine(QPointF(8, 12.5), QPointF(13, 7.5));
        p.drawLine(QPointF(12, 12.5), QPointF(16, 12.5));
        break;
    }
    case BookDetailsIcon::Eye: {
        QPainterPath eye;
        eye.moveTo(2, 12);
        // Both control points lie above the corners, so the lid peaks halfway at y = (12 + 3·5 +
        // 3·5 + 12) / 8 = 6.75. The second curve mirrors it down to 17.25 and ends at the start,
        // which closes the outline.
        eye.cubicTo(6, 5, 18, 5, 22, 12);
        eye.cubicTo(18, 19, 6, 19, 2, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case BookDetailsIcon::PersonAdd:
        p.drawEllipse(QPointF(9, 8), 3.5, 3.5);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this is the upper half of the ellipse. The rectangle runs to y = 26, past the grid, but
        // the drawn half ends at y = 20.
        p.drawArc(QRectF(2, 14, 14, 12), 0, 180 * 16);
        p.drawLine(QPointF(19, 7), QPointF(19, 13));
        p.drawLine(QPointF(16, 10), QPointF(22, 10));
        break;
    case BookDetailsIcon::Group:
        p.drawEllipse(QPointF(8, 8), 3, 3);
        p.drawEllipse(QPointF(16, 8), 3, 3);
        p.drawArc(QRectF(2, 14, 12, 10), 0, 180 * 16);
        p.drawArc(QRectF(10, 14, 12, 10), 0, 180 * 16);
        break;
    case BookDetailsIcon::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case BookDetailsIcon::Edit:
        p.drawPolygon(QPolygonF({QPointF(16, 4), QPointF(20, 8), QPointF(8, 20), QPointF(4, 20), QPointF(4, 16)}));
        p.drawLine(QPointF(13.5, 6.5), QPointF(17.5, 10.5));
        break;
    case BookDetailsIcon::Badge:
        p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
        p.drawRect(QRectF(10, 4, 4, 5));
        p.drawEllipse(QPointF(8.5, 13), 2, 2);
        p.drawLine(QPointF(13, 12), QPointF(18, 12));
        p.drawLine(QPointF(13, 15.5), QPointF(17, 15.5));
        break;
    case BookDetailsIcon::Brush: {
        p.drawLine(QPointF(20, 4), QPointF(11, 13));
        QPainterPath tip;
        tip.moveTo(10, 12);
        tip.cubicTo(6, 12, 6, 16, 5, 19);
        tip.cubicTo(9, 19, 13, 18, 12, 14);
        tip.closeSubpath();
        p.drawPath(tip);
        break;
    }
    case BookDetailsIcon::Preview:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawLine(QPointF(3, 8), QPointF(21, 8));
        p.drawEllipse(QPointF(12, 14), 2.5, 2);
        break;
    case BookDetailsIcon::ArrowDropDown:
        // This is the only shape that is filled. The brush need not be put back, since each icon
        // gets a painter of its own.
        p.setBrush(color);
        p.drawPolygon(QPolygonF({QPointF(7, 10), QPointF(17, 10), QPointF(12, 15)}));
        break;
    case BookDetailsIcon::Genre:
        p.drawEllipse(QPointF(7.5, 16.5), 3.5, 3.5);
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(17, 10), QPointF(7, 10)}));
        p.drawRect(QRectF(13.5, 13, 7, 7));
        break;
    case BookDetailsIcon::Flag:
        p.drawLine(QPointF(5, 3), QPointF(5, 21));
        p.drawPolygon(QPolygonF({QPointF(5, 4), QPointF(19, 4), QPointF(16, 8.5), QPointF(19, 13), QPointF(5, 13)}));
        break;
    case BookDetailsIcon::Calendar:
        p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.drawLine(QPointF(3, 10), QPointF(21, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        break;
    case BookDetailsIcon::Barcode:
        for (const double x : {4.0, 7.0, 12.0, 15.0, 20.0})
            p.drawLine(QPointF(x, 5), QPointF(x, 19));
        p.drawLine(QPointF(9.5, 5), QPointF(9.5, 19));
        break;
    case BookDetailsIcon::Target:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        p.drawEllipse(QPointF(12, 12), 1, 1);
        break;
    }
}

} // namespace

// Colour and pixel ratio are fixed in the picture when it is made; a change of either needs a new
// icon.
QIcon bookDetailsIcon(BookDetailsIcon icon, const QColor &color, int size)
{
    // The application's ratio is the highest among its screens, so the picture has enough pixels
    // for each of them.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The size in device pixels is rounded: 18 at a ratio of 1.5 gives 27. With the ratio set on
    // the pixmap before painting starts, the painter works in logical pixels.
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it must be cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawIcon(painter, icon, color);
    painter.end();
    QIcon result;
    result.addPixmap(picture, QIcon::Normal);
    // Without a pixmap for the disabled state, Qt would derive a greyed one; this keeps the given
    // colour there too.
    result.addPixmap(picture, QIcon::Disabled);
    return result;
}

} // namespace brevadine::app
