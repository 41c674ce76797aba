// app/components/picture_fill.cpp
#include "app/components/picture_fill.h"

#include <QRectF>

namespace brevadine::app {

// Cuts the largest centred part with the box's proportions before scaling, so the scaled image has
// just the box's size.
QImage coverFill(const QImage &picture, QSize box)
{
    if (picture.isNull() || box.isEmpty())
        return {};
    // A 400 by 300 picture for a square box gives a 300 by 300 part at (50, 0).
    const QSizeF part = QSizeF(box).scaled(QSizeF(picture.size()), Qt::KeepAspectRatio);
    const QPointF corner((picture.width() - part.width()) / 2, (picture.height() - part.height()) / 2);
    const QRect source = QRectF(corner, part).toAlignedRect() & picture.rect();
    return picture.copy(source).scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace brevadine::app
