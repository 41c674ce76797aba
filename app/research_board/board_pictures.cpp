// app/research_board/board_pictures.cpp
#include "app/research_board/board_pictures.h"

#include "app/dialogs/file_dialog_awaiter.h"
#include "app/state/action_support.h"
#include "protocol/client/client.h"
#include "protocol/values/uuid.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QNetworkReply>
#include <QUrl>
#include <QtConcurrent>

#include <QCoroFuture>
#include <qcoro/qcoronetworkreply.h>

namespace brevadine::app {

namespace {

// Brings pictures in from a file, the clipboard or a network address and sends picked ones to the
// server. Local sources end in bytes with a file name, which the upload sends under a fresh id.
// The size limit is enforced by throwing BoardPictureRefused, while an empty result means there
// was no picture, so callers can tell the two apart. Loading a stored picture runs the other way:
// the address is checked, the reply is awaited and the bytes are decoded on a worker thread.
constexpr int kPictureTimeoutMs = 15000;
constexpr int kPictureAllocationMb = 128;   // Qt's own default: a picture beyond it is not decoded

QString limitText()
{
    return QObject::tr("the picture is larger than %1 MB").arg(kMaxBoardImageBytes / (1024 * 1024));
}

void refuseIfTooLarge(qint64 size)
{
    // A picture of exactly the limit passes; one byte more is refused.
    if (size > kMaxBoardImageBytes)
        throw BoardPictureRefused(limitText().toStdString());
}

// Takes the bytes by value: they travel to the worker with it.
QImage decodeBoardPicture(QByteArray bytes)
{
    // The buffer reads straight from the parameter, which therefore has to live until decoding
    // ends. The reader is given no file name, so the format is found from the content.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    // 2048 x 1000 becomes 1024 x 500, and narrower pictures are not enlarged. A failed read leaves
    // a null image of width 0, which skips this and is returned as it is.
    if (image.width() > 1024)   // a card is never drawn wider: keep memory small
        image = image.scaledToWidth(1024, Qt::SmoothTransformation);
    return image;
}

} // namespace

QString boardDropName(const QString &path)
{
    // Both separators count on every platform, so "pics\a.png" and "pics/a.png" both give "a.png".
    // A path ending in a separator gives an empty name.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? path : path.mid(cut + 1);
}

bool isBoardPictureName(const QString &name)
{
    const QString lower = name.toLower();
    for (const char *ending : {".png", ".jpg", ".jpeg", ".gif", ".webp"})
        if (lower.endsWith(QLatin1String(ending)))
            return true;
    return false;
}

QByteArray readBoardPictureFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened throws a plain runtime_error, not BoardPictureRefused;
    // imageFromMimeData relies on the difference to skip the one and pass on the other.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    refuseIfTooLarge(file.size());
    // Asking for one byte beyond the limit makes growth visible; reading just the limit would
    // return a cut-off file as if it were whole.
    QByteArray bytes = file.read(kMaxBoardImageBytes + 1);
    refuseIfTooLarge(bytes.size());   // a file that grew while it was read
    return bytes;
}

std::optional<PickedImage> imageFromMimeData(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    const std::pair<const char *, const char *> formats[] = {{"image/png", "png"}, {"image/jpeg", "jpg"}};
    // Each format is tried as raw bytes and then as a local file before the next one, so a PNG
    // file wins over JPEG bytes. A file found here gets the clipboard name, not its own.
    for (const auto &[type, extension] : formats) {
        const QString name = QStringLiteral("clipboard_image.") + QLatin1String(extension);
        if (data->hasFormat(QLatin1String(type))) {
            QByteArray bytes = data->data(QLatin1String(type));
            if (!bytes.isEmpty()) {
                refuseIfTooLarge(bytes.size());
                return PickedImage{std::move(bytes), name};
            }
        }
        for (const QUrl &url : data->urls()) {
            if (!url.isLocalFile())
                continue;
            const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
            // The string_view makes this compare the text; two const char pointers would compare
            // addresses.
            const bool matches = extension == std::string_view("png") ? suffix == u"png" : suffix == u"jpg" || suffix == u"jpeg";
            if (!matches)
                continue;
            QByteArray bytes;
            try {
                bytes = readBoardPictureFile(url.toLocalFile());
            } catch (const BoardPictureRefused &) {
                // This handler has to stand before the general one, which would otherwise catch
                // the refusal too, as it derives from std::exception, and the author would not
                // learn that the picture is too large.
                throw;
            } catch (const std::exception &) {
                continue;   // a read error counts as no data
            }
            if (!bytes.isEmpty())
                return PickedImage{std::move(bytes), name};
        }
    }
    if (data->hasImage()) {   // a picture the clipboard holds only decoded: sent as PNG
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG")) {
            // The limit applies to the encoded PNG, not to the decoded pixels.
            refuseIfTooLarge(bytes.size());
            return PickedImage{std::move(bytes), QStringLiteral("clipboard_image.png")};
        }
    }
    return std::nullopt;
}

std::optional<PickedImage> imageFromClipboard()
{
    return imageFromMimeData(QApplication::clipboard()->mimeData());
}

QCoro::Task<std::optional<PickedImage>> pickImageFile(std::shared_ptr<FileDialogFolder> folder, QWidget *parent)
{
    QCoro::Task<QStringList> asked = askOpenPaths(std::move(folder), parent, QObject::tr("Choose a picture"),
                                                  QObject::tr("Images (*.png *.jpg *.jpeg *.gif *.webp)"), QFileDialog::ExistingFile);
    const QStringList paths = co_await std::move(asked);
    if (paths.isEmpty() || paths.constFirst().isEmpty())
        co_return std::nullopt;
    const QString path = paths.constFirst();
    QByteArray bytes = readBoardPictureFile(path);
    // An empty file ends like a cancelled choice, while a read error or a refusal reaches the
    // awaiting caller as an exception.
    if (bytes.isEmpty())
        co_return std::nullopt;
    co_return PickedImage{std::move(bytes), boardDropName(path)};
}

// The board id and picture are taken by value because the coroutine outlasts the call expression;
// the container is a reference and must live until the upload is done.
QCoro::Task<UploadedBoardImage> uploadBoardImage(ProviderContainer &container, QString boardId, PickedImage image)
{
    const QString imageId = protocol::Uuid::random().toString();
    protocol::Client &client = serverClient(container);
    QString url = co_await client.fileUpload.uploadResearchBoardImage(image.bytes, boardId, imageId, image.fileName);
    if (url.startsWith(u'/')) {   // the server answers its own path; the board keeps a whole address
        // Trailing slashes are dropped from the base because the answered path brings its own.
        QString base = client.baseUrl();
        while (base.endsWith(u'/'))
            base.chop(1);
        url = base + url;
    }
    UploadedBoardImage uploaded{imageId, url};
    co_return uploaded;
}

QCoro::Task<std::optional<UploadedBoardImage>> pickAndUploadBoardImage(ProviderContainer &container, QWidget *parent, QString boardId)
{
    QCoro::Task<std::optional<PickedImage>> picking = pickImageFile(container.read(fileDialogFolderProvider), parent);
    std::optional<PickedImage> picked = co_await std::move(picking);
    if (!picked)
        co_return std::nullopt;
    UploadedBoardImage uploaded = co_await uploadBoardImage(container, std::move(boardId), std::move(*picked));
    co_return uploaded;
}

bool isLoadableBoardPictureAddress(const QString &address)
{
    const QUrl url(address);
    // QUrl lowercases the scheme, so an address typed with "HTTPS" passes as well.
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QCoro::Task<std::optional<QImage>> fetchBoardPicture(QNetworkAccessManager &network, QString address)
{
    if (!isLoadableBoardPictureAddress(address))
        co_return std::nullopt;
    QNetworkRequest request{QUrl(address)};
    // The timeout runs while no data arrives, so a slow but steady download may take longer than
    // 15 seconds in all.
    request.setTransferTimeout(kPictureTimeoutMs);
    QNetworkReply *reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The cut-off is 8 MB, four times the upload limit. The total is -1 when the server does
        // not announce a size, so the received count is checked too. Aborting finishes the reply
        // with an error, which ends the wait below with no picture.
        if (received > 4 * kMaxBoardImageBytes || total > 4 * kMaxBoardImageBytes)
            reply->abort();   // no board picture is that large
    });
    co_await qCoro(reply).waitForFinished();
    // Deletion waits for the event loop, so the reply can still be read below. That holds only up
    // to the next co_await, so the bytes must be taken out before it.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    QByteArray bytes = reply->readAll();
    // This limit is shared by the whole process and has to be set before the worker starts
    // decoding.
    QImageReader::setAllocationLimit(kPictureAllocationMb);
    // A large photo takes long to decode and scale: on a worker, so the board keeps answering.
    QFuture<QImage> decoding = QtConcurrent::run(&decodeBoardPicture, std::move(bytes));
    QImage image = co_await decoding;
    if (image.isNull())
        co_return std::nullopt;
    co_return image;
}

} // namespace brevadine::app
