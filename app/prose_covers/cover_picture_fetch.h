// app/prose_covers/cover_picture_fetch.h: where the pictures of a print cover (older cover
// pictures, artwork, a custom scene-break picture) are fetched from. Only over HTTP or HTTPS and
// only from the permitted cover sources: a record must not make the application read a file or
// call an address of the record's choosing.
#pragma once

#include "app/components/view_helpers.h"
#include "app/export/image_download.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

// A path the server answered under its own root ("/images/uploads/illustrations/...") is read
// from that server; anything else as coverImageUrl gives it. None for any other address, or one
// that is not http or https.
[[nodiscard]] std::optional<QString> coverFetchAddress(const QString &value, const CoverImageSources &sources);

// The body of a successful GET of that address; none for a refused address or any failure.
QCoro::Task<std::optional<QByteArray>> fetchCoverPicture(QString value, CoverImageSources sources, ImageDownloadLimits limits);

} // namespace brevadine::app
