// app/workspace/tree/tree_images.h: the pictures some rows show in place of their badge (a
// planning item's thumbnail, a book's cover), loaded once per address and kept for the
// sidebar's life. Until an image arrives, and when it cannot be had, the row shows its badge.
#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>

class QNetworkAccessManager;

namespace brevadine::app {

class TreeImages final : public QObject
{
    Q_OBJECT
public:
    explicit TreeImages(QObject *parent = nullptr);
    // The image at the address once loaded; null before, and after a failure. The first ask
    // starts the load.
    [[nodiscard]] const QPixmap *image(const QString &address) const;

signals:
    void arrived();

private:
    QNetworkAccessManager *m_network;
    mutable QHash<QString, QPixmap> m_images;   // a null pixmap: asked for, not (yet) had
};

} // namespace brevadine::app
