// app/workspace/tree/tree_images.cpp
#include "app/workspace/tree/tree_images.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace brevadine::app {
namespace {

constexpr int kStallMs = 30'000;
constexpr qint64 kMaxBytes = 20 * 1024 * 1024;

} // namespace

TreeImages::TreeImages(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

const QPixmap *TreeImages::image(const QString &address) const
{
    const auto known = m_images.constFind(address);
    if (known != m_images.constEnd())
        return known->isNull() ? nullptr : &*known;
    m_images.insert(address, QPixmap());
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty())
        return nullptr;   // no address to load: the badge stays
    // A row's picture is small: a server that stalls, or sends more than any such picture, is let go.
    QNetworkRequest request(url);
    request.setTransferTimeout(kStallMs);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxBytes || total > kMaxBytes)
            reply->abort();
    });
    QPointer self(const_cast<TreeImages *>(this));
    connect(reply, &QNetworkReply::finished, reply, [self, reply, address] {
        reply->deleteLater();
        if (!self || reply->error() != QNetworkReply::NoError)
            return;
        QPixmap image;
        if (image.loadFromData(reply->readAll())) {
            self->m_images.insert(address, image);
            emit self->arrived();
        }
    });
    return nullptr;
}

} // namespace brevadine::app
