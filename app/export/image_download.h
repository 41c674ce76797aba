// app/export/image_download.h: plain HTTP GET of the images an export puts into its file (covers,
// ornaments, cover artwork), outside the server protocol. A download has a time limit and a size
// limit, so that an export never waits on a server that stalls or fills memory with one image.
#pragma once

#include "app/providers/providers.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace brevadine::app {

struct ImageDownloadLimits
{
    std::chrono::milliseconds timeLimit{30'000};   // the whole download, not only the wait for a first byte
    qint64 maxBytes = 20 * 1024 * 1024;
};
extern const Provider<ImageDownloadLimits> imageDownloadLimitsProvider;

struct DownloadedImage
{
    QByteArray bytes;
    QString mime;   // "image/png" when the content type mentions png, else "image/jpeg"
};

// Why a download gave no image: "HTTP <status>", a limit, or the network's own text.
class ImageDownloadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The body of a GET answered with a status from 200 to 299; ImageDownloadError otherwise.
QCoro::Task<DownloadedImage> downloadImage(QString url, ImageDownloadLimits limits);
// The same, with every failure given as none: the downloads whose failures nobody is told of.
QCoro::Task<std::optional<QByteArray>> downloadImageQuietly(QString url, ImageDownloadLimits limits);

} // namespace brevadine::app
