// app/picture_studio/picture_book_images.h: the illustrations of one open picture-book studio,
// fetched once each by plain HTTP GET from their storage addresses and decoded at the size they
// are drawn at (the rail's tiles at tile size). Only http and https addresses are fetched, each
// download has the export's time and size limits, and a picture larger than kMaxPixels is not
// decoded at all, so that a hostile address cannot stall the studio or fill its memory.
#pragma once

#include "app/export/image_download.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>

#include <memory>

namespace brevadine::app {

class PictureBookImages : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxPixels = 40'000'000;
    enum class State { loading, loaded, failed };

    // `server` resolves the relative paths the local server stores.
    PictureBookImages(ImageDownloadLimits limits, QString server, QObject *parent = nullptr);
    ~PictureBookImages() override;

    // The address a storage path is fetched from; empty for one that is not http or https.
    [[nodiscard]] QString addressOf(const QString &storagePath) const;
    // Starts the download on first ask; failed at once for an address that may not be fetched.
    State state(const QString &storagePath);
    // The picture scaled to `size` pixels (stretched), decoded from the stored bytes at that size;
    // a null image until it has arrived or when it failed.
    QImage picture(const QString &storagePath, QSize size);

signals:
    void arrived();   // a download ended, well or not: views repaint

private:
    struct Entry;
    QCoro::Task<> fetch(QString address);
    Entry &entryFor(const QString &storagePath);

    ImageDownloadLimits m_limits;
    QString m_server;
    QHash<QString, std::shared_ptr<Entry>> m_entries;   // by address
    QHash<QString, std::shared_ptr<Entry>> m_byPath;    // the same entries by the storage paths asked for
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);   // a weak copy tells a download the loader went
};

} // namespace brevadine::app
