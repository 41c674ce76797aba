// server/uploads/cover_uploads.h: book covers sent by "fileUpload.uploadCover", profile pictures
// and the thumbnails of planning items: checked for size and image type, stored under the data
// folder with a name of the server's own, and served back by a GET of their folder's address
// ("/images/uploads/covers/<name>") from the same port.
#pragma once

#include "server/dispatch/dispatcher.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace brevadine::server {

// As for illustrations: the wire's byte encoding grows a file several times over, so a larger
// limit would sit behind the request body limit and the author would never read it.
inline constexpr qsizetype kMaxCoverBytes = 2 * 1024 * 1024;
inline constexpr char kCoverUrlPath[] = "/images/uploads/covers/";
inline constexpr qsizetype kMaxAvatarBytes = 2 * 1024 * 1024;
inline constexpr char kAvatarUrlPath[] = "/images/uploads/avatars/";
inline constexpr qsizetype kMaxPlanningThumbnailBytes = 2 * 1024 * 1024;
inline constexpr char kPlanningThumbnailUrlPath[] = "/images/uploads/thumbnails/";

// The image type the bytes start with: "image/png", "image/jpeg" or "image/webp"; empty otherwise.
[[nodiscard]] QByteArray imageTypeOf(const QByteArray &bytes);

// An uploaded image checked for size and type and stored in `folder` under a name of the
// server's own, which is answered; `what` opens the refusals ("A cover").
[[nodiscard]] QString storeUploadedImage(const QString &folder, const QByteArray &bytes, qsizetype maxBytes, const QString &what);
// The answer to a GET of `path` when it starts with `urlPath`: the file of that name stored in
// `folder` with its type, or 404 for a name the server did not give. None for other paths.
[[nodiscard]] std::optional<CallAnswer> storedImageAnswer(const QString &folder, const QByteArray &urlPath, const QByteArray &path);

// A signed-in author's cover, stored in `folder`; the call answers the stored file's name.
void addCoverUploadMethods(Dispatcher &dispatcher, QString folder);
// A signed-in author's profile picture, stored in `folder`; the call answers the address it is
// served at, relative to the server's base (the profile keeps it as its avatarUrl).
void addAvatarUploadMethods(Dispatcher &dispatcher, QString folder);
// A signed-in author's picture of a planning item, stored in `folder`; the call answers its
// address relative to the server's base, which the item keeps as its thumbnailPath. The item id
// names nothing on disk.
void addPlanningThumbnailUploadMethods(Dispatcher &dispatcher, QString folder);


} // namespace brevadine::server
