// app/components/cover_image.cpp
#include "app/components/cover_image.h"

#include "app/components/view_helpers.h"
#include "app/export/image_download.h"
#include "app/platform/asset_paths.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace brevadine::app {

// Paints one picture scaled to fill its box, or a fallback while there is none. setAddress clears
// the old picture, raises the request number and starts either a deferred file read or a download.
// Both compare their number with m_request before they store a picture, so a late answer cannot
// replace that of a newer address. A failure leaves m_image null, which is what makes paintEvent
// choose the fallback.
CoverImageView::CoverImageView(QWidget *parent) : QWidget(parent) {}

void CoverImageView::setFallback(QPixmap fallback)
{
    m_fallback = std::move(fallback);
    update();
}

void CoverImageView::setAddress(const std::optional<QString> &address)
{
    // Setting the same address again does nothing, so a failed load is not retried that way.
    if (address == m_address)
        return;
    m_address = address;
    m_image = QPixmap();
    // Raised even when the address is none, so that a load still running is dropped too.
    const quint64 request = ++m_request;
    update();
    if (!address)
        return;
    if (const QUrl url(*address); url.isLocalFile()) {   // a picture the author chose on this machine
        // Read from the event loop, so imageLoaded never fires inside setAddress; with this as
        // context, the timer dies with the view.
        QTimer::singleShot(0, this, [this, request, path = url.toLocalFile()] {
            QPixmap image(path);
            if (request != m_request || image.isNull())
                return;
            m_image = std::move(image);
            update();
            emit imageLoaded();
        });
        return;
    }
    load(*address, request);   // runs on by itself
}

// Within the limits of every image download: a server that stalls or never ends its answer
// leaves the fallback, not a load that grows for ever.
QCoro::Task<> CoverImageView::load(QString address, quint64 request)
{
    const QPointer<CoverImageView> self(this);
    const std::optional<QByteArray> bytes = co_await downloadImageQuietly(std::move(address), ImageDownloadLimits{});
    // The view may be gone after the wait, so self is tested before any member is read.
    if (!self || request != m_request || !bytes)
        co_return;
    QPixmap image;
    if (!image.loadFromData(*bytes))
        co_return;
    m_image = std::move(image);
    update();
    emit imageLoaded();
}

void CoverImageView::paintEvent(QPaintEvent *)
{
    const QPixmap &shown = m_image.isNull() ? m_fallback : m_image;
    // With neither picture there is nothing to draw, and the ratios below would divide by zero.
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    // Cover the box: scale to the larger ratio, centre, crop what overflows.
    const QSizeF box = size();
    const QSizeF image = shown.size() / shown.devicePixelRatio();
    // A 200x200 picture in a 100x150 box gets max(0.5, 0.75) = 0.75, is drawn 150x150 from x =
    // -25, and loses 25 on each side to the clip.
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    const QSizeF drawn = image * scale;
    const QRectF target(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn);
    painter.drawPixmap(target, shown, QRectF(shown.rect()));
}

QPixmap defaultCoverFront()
{
    return QPixmap(assetPath(QStringLiteral("images/default_cover_front.png")));
}

QCoro::Task<QByteArray> defaultCoverBytes()
{
    QFile file(assetPath(QStringLiteral("images/default_cover_front.png")));
    co_return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

BookCoverImage::BookCoverImage(const std::optional<QString> &path, const CoverImageSources &sources, QWidget *parent)
    : CoverImageView(parent)
{
    setFallback(defaultCoverFront());
    setAddress(coverImageUrl(path, sources));
}

} // namespace brevadine::app
