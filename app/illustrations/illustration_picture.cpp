// app/illustrations/illustration_picture.cpp
#include "app/illustrations/illustration_picture.h"

#include "app/picture_studio/picture_book_images.h"
#include "common/icons/icon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brevadine::app {

// Paints an asset's picture scaled to cover a box, or a grey placeholder with an icon when the
// image store has no picture to give. The widget keeps no decoded picture: each paint asks the
// store again, and the store's arrived signal triggers the next paint. Rounded corners come from
// the clip the widget sets before it calls the free function.
void paintIllustrationCover(QPainter &painter, const QRect &box, const protocol::IllustrationAsset &asset, PictureBookImages &images,
                            double devicePixelRatio)
{
    if (box.isEmpty())
        return;
    QImage picture;
    QRectF target;
    if (asset.pixelWidth > 0 && asset.pixelHeight > 0) {
        // The larger ratio makes the picture fill both directions. A 200 × 100 asset in a 100 ×
        // 100 box has ratios 0.5 and 1, so it is drawn at 200 × 100 from 50 to the left of the
        // box, and the overhang is clipped.
        const double scale = std::max(box.width() / double(asset.pixelWidth), box.height() / double(asset.pixelHeight));
        const QSizeF drawn(asset.pixelWidth * scale, asset.pixelHeight * scale);
        target = QRectF(box.left() + (box.width() - drawn.width()) / 2, box.top() + (box.height() - drawn.height()) / 2, drawn.width(), drawn.height());
        // The size asked for is in device pixels, rounded to the nearest and at least 1, so
        // high-density screens get a sharp picture.
        picture = images.picture(asset.storagePath, QSize(std::max(1, int(drawn.width() * devicePixelRatio + 0.5)),
                                                          std::max(1, int(drawn.height() * devicePixelRatio + 0.5))));
    }
    if (!picture.isNull()) {
        painter.save();
        // Intersecting keeps the clip the caller has set; replacing it would bring back square
        // corners.
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
        painter.restore();
        return;
    }
    painter.fillRect(box, QColor(0xEE, 0xEF, 0xF5));
    const bool broken = images.state(asset.storagePath) == PictureBookImages::State::failed;
    // The icon shrinks with small boxes: a 26 × 26 thumbnail gets a 26 pixel icon.
    const int icon = std::min(28, std::min(box.width(), box.height()));
    common::Icon(broken ? QStringLiteral("broken_image_outlined") : QStringLiteral("image_outlined"), QColor(0x9A, 0x9C, 0xAE), icon)
        .paint(painter, QRectF(box.center().x() - icon / 2.0, box.center().y() - icon / 2.0, icon, icon));
}

IllustrationPicture::IllustrationPicture(protocol::IllustrationAsset asset, PictureBookImages *images, double radius, QWidget *parent)
    : QWidget(parent), m_asset(std::move(asset)), m_images(images), m_radius(radius)
{
    setObjectName(QStringLiteral("illustrationPicture"));
    // An arrival of any picture repaints this widget, since the signal is not filtered by path.
    connect(m_images, &PictureBookImages::arrived, this, qOverload<>(&QWidget::update));
}

void IllustrationPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    paintIllustrationCover(painter, rect(), m_asset, *m_images, devicePixelRatioF());
}

} // namespace brevadine::app

#include "moc_illustration_picture.cpp"
