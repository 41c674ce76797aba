// app/home/cover_thumbnails.h: the book covers that painted cards show, fetched once per address
// from the permitted cover sources and kept; until one arrives, and when it cannot be had, the
// default front cover stands in.
#pragma once

#include "app/components/view_helpers.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>

namespace brevadine::app {

class CoverThumbnails : public QObject
{
    Q_OBJECT
public:
    explicit CoverThumbnails(CoverImageSources sources, QObject *parent = nullptr);
    // The cover of the stored path (the whole path, as every cover view takes it).
    [[nodiscard]] QPixmap cover(const std::optional<QString> &path);

signals:
    void loaded();

private:
    QCoro::Task<> fetch(QString address);

    CoverImageSources m_sources;
    QPixmap m_fallback;
    QHash<QString, QPixmap> m_loaded;
    QSet<QString> m_asked;
};

// Draws the picture to cover the box, cropped and rounded.
void paintCover(class QPainter &painter, const QRectF &box, const QPixmap &picture, double radius);

} // namespace brevadine::app
