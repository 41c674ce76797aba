// app/export/image_download.cpp
#include "app/export/image_download.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <QCoroNetworkReply>

#include <memory>

namespace brevadine::app {

const Provider<ImageDownloadLimits> imageDownloadLimitsProvider(QStringLiteral("imageDownloadLimitsProvider"),
                                                                [](Ref &) { return ImageDownloadLimits{}; });

namespace {

// Deletes later what is still there when it goes: the application may have taken it already. Not
// at once: an abort finishes the reply inside its own signal, and the download resumes there.
template<typename T>
class ReleasedLater
{
public:
    explicit ReleasedLater(T *object) : m_object(object) {}
    ~ReleasedLater()
    {
        if (m_object)
            m_object->deleteLater();
    }
    ReleasedLater(const ReleasedLater &) = delete;
    ReleasedLater &operator=(const ReleasedLater &) = delete;

private:
    QPointer<T> m_object;
};

QString sizeText(qint64 bytes)
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMegabyte);
    return QStringLiteral("%1 KB").arg(bytes / 1024);
}

} // namespace

QCoro::Task<DownloadedImage> downloadImage(QString url, ImageDownloadLimits limits)
{
    const QUrl address(url);
    if (!address.isValid() || address.scheme().isEmpty())
        throw ImageDownloadError("Invalid image address: " + url.toStdString());
    // The application's child: a download still waiting when the author quits goes with the
    // application, its reply and the manager's network thread with it, instead of running on
    // through the program's exit. This coroutine is then never resumed.
    const QPointer<QNetworkAccessManager> network(new QNetworkAccessManager(QCoreApplication::instance()));
    const ReleasedLater<QNetworkAccessManager> ownedNetwork(network);
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    const ReleasedLater<QNetworkReply> owned(reply);
    auto timedOut = std::make_shared<bool>(false);
    auto tooLarge = std::make_shared<bool>(false);
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    deadline->start(limits.timeLimit);
    // Checked as the bytes come, and against the announced length before they come.
    const auto checkSize = [reply, tooLarge, max = limits.maxBytes](qint64 size) {
        if (size > max && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize] {
        checkSize(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [checkSize](qint64 received, qint64) { checkSize(received); });
    co_await reply;
    deadline->stop();
    if (*tooLarge)
        throw ImageDownloadError(QStringLiteral("the image is larger than %1").arg(sizeText(limits.maxBytes)).toStdString());
    if (*timedOut)
        throw ImageDownloadError(QStringLiteral("no answer within %1 seconds").arg(double(limits.timeLimit.count()) / 1000.0).toStdString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        throw ImageDownloadError(reply->errorString().toStdString());
    if (status < 200 || status > 299)
        throw ImageDownloadError("HTTP " + std::to_string(status));
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    DownloadedImage image{reply->readAll(), type.contains(u"png") ? QStringLiteral("image/png") : QStringLiteral("image/jpeg")};
    co_return image;
}

QCoro::Task<std::optional<QByteArray>> downloadImageQuietly(QString url, ImageDownloadLimits limits)
{
    try {
        DownloadedImage image = co_await downloadImage(std::move(url), limits);
        co_return std::optional<QByteArray>(std::move(image.bytes));
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

} // namespace brevadine::app
