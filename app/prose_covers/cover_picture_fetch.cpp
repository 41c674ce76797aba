// app/prose_covers/cover_picture_fetch.cpp
#include "app/prose_covers/cover_picture_fetch.h"

#include <QUrl>

namespace brevadine::app {

// Turns a picture reference into an address and downloads it: a path under the root is joined to
// the server, anything else goes through coverImageUrl, and both results must then have a host and
// an http or https scheme before fetchCoverPicture requests them.
std::optional<QString> coverFetchAddress(const QString &value, const CoverImageSources &sources)
{
    std::optional<QString> address;
    if (value.startsWith(u'/') && !value.startsWith(QLatin1String("//")) && !sources.server.isEmpty()) {
        const QUrl resolved = QUrl(sources.server).resolved(QUrl(value).adjusted(QUrl::NormalizePathSegments));
        address = resolved.toString();
    } else {
        address = coverImageUrl(value, sources);
    }
    if (!address)
        return std::nullopt;
    const QUrl url(*address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    return address;
}

QCoro::Task<std::optional<QByteArray>> fetchCoverPicture(QString value, CoverImageSources sources, ImageDownloadLimits limits)
{
    const std::optional<QString> address = coverFetchAddress(value, sources);
    if (!address)
        co_return std::nullopt;
    co_return co_await downloadImageQuietly(*address, limits);
}

} // namespace brevadine::app
