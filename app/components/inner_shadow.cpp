// app/components/inner_shadow.cpp
#include "app/components/inner_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brevadine::app {
namespace {

// One box pass of the given radius along rows (or columns), on premultiplied ARGB.
void boxPass(QImage &image, int radius, bool horizontal)
{
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // The line is copied first because the results are written over it: the window still has to
    // subtract the old values of places already blurred.
    std::vector<QRgb> source(static_cast<size_t>(length), 0);
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        const auto pixel = [&](int at) -> QRgb & {
            return horizontal ? reinterpret_cast<QRgb *>(image.scanLine(line))[at]
                              : reinterpret_cast<QRgb *>(image.scanLine(at))[line];
        };
        for (int at = 0; at < length; ++at)
            source[size_t(at)] = pixel(at);
        // Running sums over the window, so the cost of a pixel does not grow with the radius. The
        // channels are premultiplied and can be averaged beside alpha without weighting.
        int sums[4] = {0, 0, 0, 0};
        const auto add = [&](int at, int sign) {
            if (at < 0 || at >= length)
                return;   // outside the image counts as transparent
            const QRgb value = source[size_t(at)];
            sums[0] += sign * qAlpha(value);
            sums[1] += sign * qRed(value);
            sums[2] += sign * qGreen(value);
            sums[3] += sign * qBlue(value);
        };
        for (int at = -radius; at <= radius; ++at)
            add(at, 1);
        for (int at = 0; at < length; ++at) {
            // Divided by the whole window even where part of it hangs past an end, so the picture
            // fades towards its edges.
            pixel(at) = qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
            // Moves the window one place on: with radius 2, going from 3 to 4 drops place 1 and
            // takes in place 6.
            add(at - radius, -1);
            add(at + radius + 1, 1);
        }
    }
}

} // namespace

// Works in place on the raw pixels, so sigma counts device pixels. The radius r comes from (2r +
// 1)² = 4 sigma² + 1: sigma 4 gives 3.53, rounded to 4, a window of 9. It is at least 1, so the
// smallest positive sigma still blurs.
void blurImage(QImage &image, double sigma)
{
    if (sigma <= 0 || image.isNull())
        return;
    // Three box passes of this width come close to a gaussian of the sigma.
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, radius, true);
        boxPass(image, radius, false);
    }
}

void InnerShadowPainter::paint(QPainter &painter, QSize size)
{
    if (m_values.color.alpha() == 0 || size.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The ratio is compared too, so that a device of another pixel density gets a picture drawn
    // for it.
    if (m_cache.isNull() || m_cachedValues != m_values || m_cachedSize != size || m_cachedRatio != ratio) {
        const QRectF box(QPointF(0, 0), QSizeF(size));
        QPainterPath rounded;
        rounded.addRoundedRect(box, m_values.borderRadius, m_values.borderRadius);
        const double offsetLength = std::hypot(m_values.offset.x(), m_values.offset.y());
        // The offset's length is included so that the shifted hole stays inside the frame on every
        // side: blur 4 and offset (3, 4) give 8 + 5 + 2 = 15.
        const double grow = 2 * m_values.blur + offsetLength + 2;
        QPainterPath frame;
        frame.addRect(box.adjusted(-grow, -grow, grow, grow));
        // The frame outside the box is drawn too, with a margin, so that the blur carries it in.
        const double margin = std::ceil(3 * m_values.blur) + 2;
        QImage picture((QSizeF(size.width() + 2 * margin, size.height() + 2 * margin) * ratio).toSize(),
                       QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            // This painter must end before blurImage() writes to the pixels, hence the inner
            // scope.
            QPainter shade(&picture);
            shade.setRenderHint(QPainter::Antialiasing);
            shade.setPen(Qt::NoPen);
            shade.setBrush(m_values.color);
            shade.translate(margin, margin);
            shade.drawPath(frame.subtracted(rounded.translated(m_values.offset)));
        }
        // The blur is given in logical units: 4 at ratio 2 becomes a sigma of 8 pixels.
        blurImage(picture, m_values.blur * ratio);
        // What the blur carried past the rounded edge is cut away: the shadow stays inside.
        QImage clipped(picture.size(), QImage::Format_ARGB32_Premultiplied);
        clipped.setDevicePixelRatio(ratio);
        clipped.fill(Qt::transparent);
        {
            QPainter cut(&clipped);
            cut.setRenderHint(QPainter::Antialiasing);
            cut.setClipPath(rounded);
            // Takes the margin off again, so that the box starts at the origin of the clipped
            // picture, where the final drawImage() expects it.
            cut.drawImage(QPointF(-margin, -margin), picture);
        }
        m_cache = clipped;
        m_cachedValues = m_values;
        m_cachedSize = size;
        m_cachedRatio = ratio;
        ++m_renders;
    }
    painter.drawImage(QPointF(0, 0), m_cache);
}

class InnerShadow::Overlay : public QWidget
{
public:
    Overlay(InnerShadowPainter &painter, QWidget *parent) : QWidget(parent), m_painter(painter)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_painter.paint(painter, size());
    }
private:
    InnerShadowPainter &m_painter;
};

// The overlay is made before m_painter, which is declared after it, so its constructor may only
// bind the reference and not read through it.
InnerShadow::InnerShadow(QWidget *child, const InnerShadowPainter::Values &values, QWidget *parent)
    : QWidget(parent), m_child(child), m_overlay(new Overlay(m_painter, this))
{
    m_painter.setValues(values);
    child->setParent(this);
    // The child joined after the overlay and would otherwise stand in front of it.
    m_overlay->raise();
}

void InnerShadow::setValues(const InnerShadowPainter::Values &values)
{
    if (values == m_painter.values())
        return;
    // The cached picture is not cleared here; the next paint() sees that the values differ and
    // renders anew.
    m_painter.setValues(values);
    m_overlay->update();
}

void InnerShadow::resizeEvent(QResizeEvent *event)
{
    m_child->setGeometry(rect());
    m_overlay->setGeometry(rect());
    m_overlay->raise();
    m_overlay->update();   // the shadow follows the new size
    QWidget::resizeEvent(event);
}

} // namespace brevadine::app
