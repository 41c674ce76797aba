// app/components/cover_image.cpp
#include "app/components/cover_image.h"

#include "app/components/view_helpers.h"
#include "app/shell/asset_paths.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace brevadine::app {

CoverImageView::CoverImageView(QWidget *parent) : QWidget(parent), m_network(new QNetworkAccessManager(this)) {}

void CoverImageView::setFallback(QPixmap fallback)
{
    m_fallback = std::move(fallback);
    update();
}

void CoverImageView::setAddress(const std::optional<QString> &address)
{
    if (address == m_address)
        return;
    m_address = address;
    m_image = QPixmap();
    const quint64 request = ++m_request;
    update();
    if (!address)
        return;
    QNetworkReply *reply = m_network->get(QNetworkRequest(QUrl(*address)));
    connect(reply, &QNetworkReply::finished, this, [this, reply, request] {
        reply->deleteLater();
        if (request != m_request || reply->error() != QNetworkReply::NoError)
            return;
        QPixmap image;
        if (!image.loadFromData(reply->readAll()))
            return;
        m_image = std::move(image);
        update();
        emit imageLoaded();
    });
}

void CoverImageView::paintEvent(QPaintEvent *)
{
    const QPixmap &shown = m_image.isNull() ? m_fallback : m_image;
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
