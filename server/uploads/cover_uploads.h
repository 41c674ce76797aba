// server/uploads/cover_uploads.h: book covers sent by "fileUpload.uploadCover": checked for size
// and image type, stored under the data folder with a name of the server's own, and served back
// by a GET of "/images/uploads/covers/<name>" from the same port.
#pragma once

#include "server/dispatch/dispatcher.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace brevadine::server {

inline constexpr qsizetype kMaxCoverBytes = 4 * 1024 * 1024;
inline constexpr char kCoverUrlPath[] = "/images/uploads/covers/";

// The image type the bytes start with: "image/png", "image/jpeg" or "image/webp"; empty otherwise.
[[nodiscard]] QByteArray imageTypeOf(const QByteArray &bytes);

// A signed-in author's cover, stored in `folder`; the call answers the stored file's name.
void addCoverUploadMethods(Dispatcher &dispatcher, QString folder);

// The answer to a GET of `path` when it names the cover folder: the file with its type, or 404
// for a name the server did not give. None for other paths.
[[nodiscard]] std::optional<CallAnswer> coverFileAnswer(const QString &folder, const QByteArray &path);

} // namespace brevadine::server
