// app/components/shadow_box.cpp
#include "app/components/shadow_box.h"

#include "app/components/inner_shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brevadine::app {

// Paints a rounded background with a blurred inner shadow and keeps the result as an image. New
// values only schedule a repaint; the next paint event compares values, size and pixel ratio with
// those the image was made for, and renders again if one differs. Otherwise it just copies the
// image.
InnerShadowContainer::InnerShadowContainer(const Values &values, QWidget *parent) : QWidget(parent), m_values(values)
{
    setAttribute(Qt::WA_OpaquePaintEvent, values.borderRadius == 0 && values.backgroundColor.alpha() == 255);
}

void InnerShadowContainer::setValues(const Values &values)
{
    if (values == m_values)
        return;
    m_values = values;
    update();
}

void InnerShadowContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (m_cache.isNull() || m_cachedValues != m_values || m_cachedSize != size() || m_cachedRatio != ratio) {
        const QRectF box(QPointF(0, 0), QSizeF(size()));
        QPainterPath outer;
        outer.addRoundedRect(box, m_values.borderRadius, m_values.borderRadius);
        const double spread = m_values.spread;
        // The corner shrinks with the inset: radius 12 and spread 4 give 8, spread 20 gives 0.
        const double innerRadius = std::clamp(m_values.borderRadius - spread, 0.0, m_values.borderRadius);
        QPainterPath inner;
        // With spread 2 and offset (0, 3) the hole starts 5 units below the top and ends 1 past
        // the bottom, so the shade gathers at the top.
        inner.addRoundedRect(box.adjusted(spread, spread, -spread, -spread).translated(m_values.offset), innerRadius,
                             innerRadius);
        QImage shadow((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        shadow.setDevicePixelRatio(ratio);
        shadow.fill(Qt::transparent);
        if (!shadow.isNull()) {
            QPainter shade(&shadow);
            shade.setRenderHint(QPainter::Antialiasing);
            shade.setPen(Qt::NoPen);
            shade.setBrush(m_values.shadowColor);
            shade.drawPath(outer.subtracted(inner));
        }
        // The sigma is in logical units, the image in device pixels: 6 at ratio 2 becomes 12.
        blurImage(shadow, m_values.blur * ratio);
        QImage layer(shadow.size(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        if (!layer.isNull()) {
            QPainter paint(&layer);
            paint.setRenderHint(QPainter::Antialiasing);
            paint.setClipPath(outer);
            paint.fillPath(outer, m_values.backgroundColor);
            paint.drawImage(QPointF(0, 0), shadow);
        }
        m_cache = layer;
        m_cachedValues = m_values;
        m_cachedSize = size();
        m_cachedRatio = ratio;
        ++m_renders;
    }
    painter.drawImage(QPointF(0, 0), m_cache);
}

} // namespace brevadine::app
