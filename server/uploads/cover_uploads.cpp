// server/uploads/cover_uploads.cpp
#include "server/uploads/cover_uploads.h"

#include "protocol/methods.h"
#include "server/dispatch/call_failure.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

namespace brevadine::server {

namespace fileUpload = protocol::methods::fileUpload;

namespace {

QString extensionOf(const QByteArray &type)
{
    if (type == "image/png")
        return QStringLiteral(".png");
    if (type == "image/jpeg")
        return QStringLiteral(".jpg");
    return QStringLiteral(".webp");
}

// Only names of the form the server hands out; nothing else is looked up on disk.
bool isStoredName(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\.(png|jpg|webp)$"));
    return form.match(name).hasMatch();
}

} // namespace

QByteArray imageTypeOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    return {};
}

QString storeUploadedImage(const QString &folder, const QByteArray &bytes, qsizetype maxBytes, const QString &what)
{
    if (bytes.size() > maxBytes)
        throw CallFailure::tooLarge(QStringLiteral("%1 may be at most %2 MB").arg(what).arg(maxBytes / (1024 * 1024)));
    const QByteArray type = imageTypeOf(bytes);
    if (type.isEmpty())
        throw CallFailure::badRequest(QStringLiteral("%1 must be a PNG, JPEG or WebP image").arg(what));
    if (!QDir().mkpath(folder))
        throw CallFailure::internal();
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + extensionOf(type);
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CallFailure::internal();
    return name;
}

void addCoverUploadMethods(Dispatcher &dispatcher, QString folder)
{
    dispatcher.on<fileUpload::uploadCover>([folder](CallContext &call, const fileUpload::uploadCover::Args &args) {
        (void)call.identity();   // signed-in authors only
        return storeUploadedImage(folder, args.fileBytes, kMaxCoverBytes, QStringLiteral("A cover"));
    });
}

void addAvatarUploadMethods(Dispatcher &dispatcher, QString folder)
{
    dispatcher.on<fileUpload::uploadAvatar>([folder](CallContext &call, const fileUpload::uploadAvatar::Args &args) {
        (void)call.identity();
        return QString::fromLatin1(kAvatarUrlPath) + storeUploadedImage(folder, args.fileBytes, kMaxAvatarBytes, QStringLiteral("A profile picture"));
    });
}

void addPlanningThumbnailUploadMethods(Dispatcher &dispatcher, QString folder)
{
    dispatcher.on<fileUpload::uploadPlanningThumbnail>([folder](CallContext &call, const fileUpload::uploadPlanningThumbnail::Args &args) {
        (void)call.identity();
        return QString::fromLatin1(kPlanningThumbnailUrlPath)
               + storeUploadedImage(folder, args.fileBytes, kMaxPlanningThumbnailBytes, QStringLiteral("A thumbnail"));
    });
}

std::optional<CallAnswer> storedImageAnswer(const QString &folder, const QByteArray &urlPath, const QByteArray &path)
{
    if (!path.startsWith(urlPath))
        return std::nullopt;
    const QString name = QString::fromUtf8(path.mid(urlPath.size()));
    if (!isStoredName(name))
        return CallAnswer{404, {}};
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return CallAnswer{404, {}};
    QByteArray bytes = file.readAll();
    QByteArray type = imageTypeOf(bytes);
    return CallAnswer{200, std::move(bytes), std::move(type)};
}

} // namespace brevadine::server
