// app/home/cover_thumbnails.cpp
#include "app/home/cover_thumbnails.h"

#include "app/components/cover_image.h"
#include "app/export/image_download.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace brevadine::app {

CoverThumbnails::CoverThumbnails(CoverImageSources sources, QObject *parent)
    : QObject(parent), m_sources(std::move(sources)), m_fallback(defaultCoverFront())
{
}

QPixmap CoverThumbnails::cover(const std::optional<QString> &path)
{
    const std::optional<QString> address = coverImageUrl(path, m_sources);
    if (!address)
        return m_fallback;
    if (const auto it = m_loaded.constFind(*address); it != m_loaded.cend())
        return *it;
    if (!m_asked.contains(*address)) {
        m_asked.insert(*address);   // asked once: a failed load keeps the default
        fetch(*address);   // runs on by itself
    }
    return m_fallback;
}

// Within the limits of every image download: a server that stalls or never ends its answer
// leaves the default cover, not a load that grows for ever.
QCoro::Task<> CoverThumbnails::fetch(QString address)
{
    const QPointer<CoverThumbnails> self(this);
    const std::optional<QByteArray> bytes = co_await downloadImageQuietly(address, ImageDownloadLimits{});
    QPixmap image;
    if (!self || !bytes || !image.loadFromData(*bytes))
        co_return;
    m_loaded.insert(address, image);
    emit loaded();
}

void paintCover(QPainter &painter, const QRectF &box, const QPixmap &picture, double radius)
{
    if (picture.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    painter.setClipPath(clip, Qt::IntersectClip);
    const QSizeF image = picture.size() / picture.devicePixelRatio();
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    const QSizeF drawn = image * scale;
    painter.drawPixmap(QRectF(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), picture, QRectF(picture.rect()));
    painter.restore();
}

} // namespace brevadine::app

#include "moc_cover_thumbnails.cpp"
