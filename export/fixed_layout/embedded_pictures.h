// export/fixed_layout/embedded_pictures.h: the pictures one PDF already holds. QPdfWriter embeds
// an image once per QImage identity (its cacheKey) and reads its pixels only that first time, so
// after a picture's first drawing its identity is kept and its pixels given back: every later use
// names the same image object without the picture being decoded again or held in memory, however
// many pictures the book has. One per PDF: a kept image draws only into the file that holds it.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <functional>

namespace brevadine::exporter {

class EmbeddedPictures
{
public:
    EmbeddedPictures() = default;
    EmbeddedPictures(const EmbeddedPictures &) = delete;
    EmbeddedPictures &operator=(const EmbeddedPictures &) = delete;

    [[nodiscard]] bool contains(const QString &key) const { return m_drawn.contains(key); }
    // The image to draw for key: the one drawn before, or a copy of what make() gives, in memory
    // whose pixels drawn() gives back. Valid until the next call.
    [[nodiscard]] const QImage &image(const QString &key, const std::function<QImage()> &make);
    // The image of key is in the file now: its pixels go, its identity stays.
    void drawn(const QString &key);

private:
    struct Copy
    {
        QImage image;
        const uchar *mapped = nullptr;   // the pixels' mapping of their own, whose pages can be given back
    };
    [[nodiscard]] static Copy releasable(const QImage &image);

    QHash<QString, QImage> m_drawn;
    QString m_pendingKey;
    Copy m_pending;
};

} // namespace brevadine::exporter
