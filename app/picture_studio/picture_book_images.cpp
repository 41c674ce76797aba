// app/picture_studio/picture_book_images.cpp
#include "app/picture_studio/picture_book_images.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QImageReader>
#include <QUrl>

namespace brevadine::app {

struct PictureBookImages::Entry
{
    State state = State::loading;
    QByteArray bytes;
    QSize fullSize;
    QImage preview;                   // at most kPreviewSide a side, decoded beside the interface thread
    QImage thumb;                     // at most kThumbSide a side, scaled from the preview there too
    QHash<quint64, QImage> decoded;   // by the size asked for
};

namespace {

constexpr qsizetype kSizesKept = 6;   // a zoom through a few sizes; then decoded afresh
constexpr int kPreviewSide = 512;     // what a small canvas is scaled from
// What the rail's tiles (even at two pixels a point) are scaled from: a tile made from the 512
// preview averages ten times the pixels, which made a frame of new tiles miss its 16 ms.
constexpr int kThumbSide = 160;

quint64 sizeKey(QSize size) { return (quint64(quint32(size.width())) << 32) | quint32(size.height()); }

struct Decoded
{
    QSize fullSize;
    QImage preview;
    QImage thumb;
};

// A picture's size is read from its header first: one larger than kMaxPixels is never decoded.
Decoded decodePreview(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > PictureBookImages::kMaxPixels)
        return {};
    reader.setScaledSize(size.scaled(QSize(kPreviewSide, kPreviewSide), Qt::KeepAspectRatio).boundedTo(size));
    QImage preview = reader.read();
    if (preview.isNull())
        return {};
    preview.convertTo(QImage::Format_ARGB32_Premultiplied);
    QImage thumb = preview.size().boundedTo(QSize(kThumbSide, kThumbSide)) == preview.size()
                       ? preview
                       : preview.scaled(QSize(kThumbSide, kThumbSide), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Decoded{size, std::move(preview), std::move(thumb)};
}

} // namespace

PictureBookImages::PictureBookImages(ImageDownloadLimits limits, QString server, QObject *parent)
    : QObject(parent), m_limits(limits), m_server(std::move(server))
{}

PictureBookImages::~PictureBookImages() = default;

QString PictureBookImages::addressOf(const QString &storagePath) const
{
    QUrl address(storagePath);
    if (address.scheme().isEmpty() && !m_server.isEmpty())
        address = QUrl(m_server).resolved(address);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https") || address.host().isEmpty())
        return QString();
    return address.toString();
}

PictureBookImages::Entry &PictureBookImages::entryFor(const QString &storagePath)
{
    // Every miniature and canvas frame asks by storage path: the address is worked out once a path.
    if (const auto known = m_byPath.constFind(storagePath); known != m_byPath.constEnd())
        return **known;
    const QString address = addressOf(storagePath);
    const QString key = address.isEmpty() ? QStringLiteral("refused:") + storagePath : address;
    std::shared_ptr<Entry> &entry = m_entries[key];
    if (!entry) {
        entry = std::make_shared<Entry>();
        if (address.isEmpty())
            entry->state = State::failed;
        else
            fetch(address);   // runs on by itself
    }
    m_byPath.insert(storagePath, entry);
    return *entry;
}

PictureBookImages::State PictureBookImages::state(const QString &storagePath) { return entryFor(storagePath).state; }

QImage PictureBookImages::picture(const QString &storagePath, QSize size)
{
    Entry &entry = entryFor(storagePath);
    if (entry.state != State::loaded || size.isEmpty())
        return QImage();
    const quint64 key = sizeKey(size);
    if (const auto found = entry.decoded.constFind(key); found != entry.decoded.constEnd())
        return *found;
    QImage image;
    if (size.width() <= entry.thumb.width() && size.height() <= entry.thumb.height()) {
        image = entry.thumb.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (size.width() <= entry.preview.width() && size.height() <= entry.preview.height()) {
        image = entry.preview.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        QBuffer buffer(&entry.bytes);
        QImageReader reader(&buffer);
        // Never more pixels than the picture has: a small picture drawn large is scaled when drawn.
        reader.setScaledSize(size.boundedTo(entry.fullSize));
        image = reader.read();
    }
    if (image.isNull())
        return QImage();
    if (entry.decoded.size() >= kSizesKept)
        entry.decoded.clear();
    entry.decoded.insert(key, image);
    return image;
}

QCoro::Task<> PictureBookImages::fetch(QString address)
{
    const std::weak_ptr<int> alive = m_alive;
    std::optional<QByteArray> bytes = co_await downloadImageQuietly(address, m_limits);
    if (alive.expired())   // the studio closed while the picture came
        co_return;
    const std::shared_ptr<Entry> entry = m_entries.value(address);
    if (!entry)
        co_return;
    entry->state = State::failed;
    if (bytes) {
        const QByteArray kept = *bytes;
        Decoded decoded = co_await QtConcurrent::run(&decodePreview, kept);
        if (alive.expired())
            co_return;
        if (!decoded.preview.isNull()) {
            entry->bytes = kept;
            entry->fullSize = decoded.fullSize;
            entry->preview = std::move(decoded.preview);
            entry->thumb = std::move(decoded.thumb);
            entry->state = State::loaded;
        }
    }
    emit arrived();
}

} // namespace brevadine::app

#include "moc_picture_book_images.cpp"
