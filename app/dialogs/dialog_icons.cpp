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
    switch (icon) {
    case DialogIcon::Book:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawLine(QPointF(8, 3), QPointF(8, 21));
        p.drawLine(QPointF(11, 8), QPointF(16, 8));
        break;
    case DialogIcon::OpenBook:
    case DialogIcon::AutoStories: {
        QPainterPath pages;
        pages.moveTo(12, 7);
        pages.cubicTo(9, 5, 5, 5, 3, 6);
        pages.lineTo(3, 19);
        pages.cubicTo(5, 18, 9, 18, 12, 20);
        pages.cubicTo(15, 18, 19, 18, 21, 19);
        pages.lineTo(21, 6);
        pages.cubicTo(19, 5, 15, 5, 12, 7);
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
        ribbon.lineTo(10.5, 18);
        ribbon.lineTo(6, 21);
        ribbon.closeSubpath();
        p.drawPath(ribbon);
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
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
        if (icon == DialogIcon::Description) {
            p.drawLine(QPointF(9, 13), QPointF(16, 13));
            p.drawLine(QPointF(9, 17), QPointF(16, 17));
        }
        break;
    }
    case DialogIcon::Category:
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(17, 10.5), QPointF(7, 10.5)}));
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
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(5, 3), QPointF(16, 3)}));
        break;
    case DialogIcon::PenAndScroll:
        p.drawPolyline(QPolygonF({QPointF(15, 21), QPointF(5, 21), QPointF(5, 3), QPointF(17, 3), QPointF(17, 9)}));
        p.drawLine(QPointF(8, 8), QPointF(13, 8));
        p.drawLine(QPointF(8, 12), QPointF(11, 12));
        p.drawPolygon(QPolygonF({QPointF(20.5, 10.5), QPointF(22, 12), QPointF(15, 19), QPointF(13, 19.5), QPointF(13.5, 17.5)}));
        break;
    case DialogIcon::EditNote:
        p.drawLine(QPointF(3, 6), QPointF(15, 6));
        p.drawLine(QPointF(3, 10), QPointF(15, 10));
        p.drawLine(QPointF(3, 14), QPointF(9, 14));
        p.drawPolygon(QPolygonF({QPointF(19, 11), QPointF(21, 13), QPointF(14, 20), QPointF(12, 20), QPointF(12, 18)}));
        break;
    case DialogIcon::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
}

} // namespace

QIcon dialogIcon(DialogIcon icon, const QColor &color, int size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawIcon(painter, icon);
    painter.end();
    QIcon result;
    result.addPixmap(picture, QIcon::Normal);
    result.addPixmap(picture, QIcon::Disabled);
    return result;
}

} // namespace brevadine::app
