// server/uploads/cover_uploads.cpp
#include "server/uploads/cover_uploads.h"

#include "protocol/methods.h"
#include "server/dispatch/call_failure.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace brevadine::server {

namespace fileUpload = protocol::methods::fileUpload;

namespace {

// Only names of the form the server hands out; nothing else is looked up on disk. The extension
// was given by the image's check, so it is the type served.
QByteArray storedTypeOf(const QString &name)
{
    // The pattern leaves no room for a slash or a second dot, so a name such as "../x.png" gets no
    // match and no path outside the folder is formed from it.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\.(png|jpg|webp)$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return {};
    const QString extension = match.captured(2);
    // The last branch stands for webp alone, since the pattern admits just three extensions.
    return extension == u"png" ? "image/png" : extension == u"jpg" ? "image/jpeg" : "image/webp";
}

} // namespace

void addCoverUploadMethods(Dispatcher &dispatcher, UploadStore &uploads)
{
    addUploadMethod<fileUpload::uploadCover>(dispatcher, uploads, UploadFolder::Covers, kMaxCoverBytes,
                                             QStringLiteral("A cover"),
                                             [](CallContext &, const fileUpload::uploadCover::Args &, const StoredUpload &stored) {
                                                 // The answer is the bare name, without
                                                 // kCoverUrlPath; the avatar and thumbnail methods
                                                 // below put their address in front.
                                                 return stored.name;
                                             });
}

void addAvatarUploadMethods(Dispatcher &dispatcher, UploadStore &uploads)
{
    addUploadMethod<fileUpload::uploadAvatar>(
        dispatcher, uploads, UploadFolder::Avatars, kMaxAvatarBytes, QStringLiteral("A profile picture"),
        [](CallContext &, const fileUpload::uploadAvatar::Args &, const StoredUpload &stored) {
            return QString::fromLatin1(kAvatarUrlPath) + stored.name;
        });
}

void addPlanningThumbnailUploadMethods(Dispatcher &dispatcher, UploadStore &uploads)
{
    addUploadMethod<fileUpload::uploadPlanningThumbnail>(
        dispatcher, uploads, UploadFolder::Thumbnails, kMaxPlanningThumbnailBytes, QStringLiteral("A thumbnail"),
        [](CallContext &, const fileUpload::uploadPlanningThumbnail::Args &, const StoredUpload &stored) {
            return QString::fromLatin1(kPlanningThumbnailUrlPath) + stored.name;
        });
}

std::optional<CallAnswer> storedImageAnswer(const QString &folder, const QByteArray &urlPath, const QByteArray &path)
{
    // No answer at all means the path lies outside this address, which the caller can tell apart
    // from the 404 for a bad or missing name inside it.
    if (!path.startsWith(urlPath))
        return std::nullopt;
    // All that follows the prefix counts as the name: "/images/uploads/covers/a/b.png" gives
    // "a/b.png", which fails the pattern.
    const QString name = QString::fromUtf8(path.mid(urlPath.size()));
    QByteArray type = storedTypeOf(name);
    // This test comes before the path is built, so a refused name costs no disk access.
    if (type.isEmpty())
        return CallAnswer{404, {}};
    QFile file(QDir(folder).filePath(name));
    // A well-formed name whose file has been removed gets the same 404 as a malformed one.
    if (!file.open(QIODevice::ReadOnly))
        return CallAnswer{404, {}};
    return CallAnswer{200, file.readAll(), std::move(type)};
}

} // namespace brevadine::server
