// app/export/fixed_layout_output.cpp
#include "app/export/fixed_layout_output.h"

#include "app/components/view_helpers.h"
#include "app/export/export_file_names.h"
#include "app/local/atomic_file.h"
#include "app/providers/provider_container.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace brevadine::app {
namespace {

// Finds the asset ids a book places, turns stored paths into addresses that may be fetched,
// downloads the bytes and writes a finished file where the author chooses. The ids gathered by the
// two collectors can serve as the wanted set of fetchIllustrationBytes, which passes an asset's
// path through illustrationFetchAddress before it downloads anything. Nothing here keeps state
// between calls: server, limits and save question come from the container. An asset id is read out
// of an element's payload JSON, and a payload that does not parse or has no such key gives an
// empty string, which the collectors drop.
QString assetIdOf(const QString &payloadJson)
{
    return QJsonDocument::fromJson(payloadJson.toUtf8()).object().value(QLatin1String("assetId")).toString();
}

template<typename Document>
void addCover(QSet<QString> &ids, const Document &document)
{
    if (document.coverAssetId)
        ids.insert(document.coverAssetId->toString());
}

} // namespace

QString fixedLayoutFileBase(const QString &title, const QString &fallback)
{
    return safeTitle(title, fallback);
}

std::optional<QString> illustrationFetchAddress(const QString &storagePath, const QString &server)
{
    QUrl address(storagePath.trimmed(), QUrl::StrictMode);
    // An address that names its own scheme skips this branch and does not need the server.
    if (address.scheme().isEmpty()) {
        // Only a path under the server's own root: "//host/..." would name another host.
        if (server.isEmpty() || !storagePath.startsWith(u'/') || storagePath.startsWith(QLatin1String("//")))
            return std::nullopt;
        // A rooted path replaces whatever path the server address has: "/img/a.png" against a
        // server whose address ends in "/api/" stays "/img/a.png" and does not become
        // "/api/img/a.png".
        address = QUrl(server).resolved(address.adjusted(QUrl::NormalizePathSegments));
    }
    // Both kinds of address pass this check, so a server with another scheme is refused as well.
    // An address without a host is refused even when its scheme is http.
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    return address.toString();
}

QSet<QString> comicBookUsedAssetIds(const protocol::ComicBookDocument &document, const QList<protocol::ComicBookSpread> &spreads)
{
    QSet<QString> ids;
    addCover(ids, document);
    // A missing page or element list counts as empty. value_or gives a copy that lives as long as
    // its loop, so the references into it stay valid. The set keeps one id for a picture placed on
    // several pages.
    for (const protocol::ComicBookSpread &spread : spreads)
        for (const protocol::ComicBookPage &page : spread.pages.value_or(protocol::RecordList<protocol::ComicBookPage>()))
            for (const protocol::ComicElement &element : page.elements.value_or(protocol::RecordList<protocol::ComicElement>()))
                if (element.type == u"artwork")
                    if (const QString id = assetIdOf(element.payloadJson); !id.isEmpty())
                        ids.insert(id);
    return ids;
}

QSet<QString> pictureBookUsedAssetIds(const protocol::PictureBookDocument &document, const QList<protocol::PictureBookSpread> &spreads)
{
    QSet<QString> ids;
    addCover(ids, document);
    // The same walk as for comics, but here the placed pictures are elements of type "image", not
    // "artwork".
    for (const protocol::PictureBookSpread &spread : spreads)
        for (const protocol::PictureBookPage &page : spread.pages.value_or(protocol::RecordList<protocol::PictureBookPage>()))
            for (const protocol::PictureBookPageElement &element : page.elements.value_or(protocol::RecordList<protocol::PictureBookPageElement>()))
                if (element.type == u"image")
                    if (const QString id = assetIdOf(element.payloadJson); !id.isEmpty())
                        ids.insert(id);
    return ids;
}

// The arguments are taken by value because the coroutine still uses them after it has been
// suspended, when a caller's temporaries would be gone.
QCoro::Task<QHash<QString, QByteArray>> fetchIllustrationBytes(QList<protocol::IllustrationAsset> assets, QSet<QString> wanted,
                                                               QString server, ImageDownloadLimits limits)
{
    QHash<QString, QByteArray> bytes;
    for (const protocol::IllustrationAsset &asset : assets) {
        const QString id = asset.id.toString();
        // An id is skipped once it has bytes. When two assets share an id and the first download
        // fails, the second is still tried.
        if (!wanted.contains(id) || bytes.contains(id))
            continue;
        const std::optional<QString> address = illustrationFetchAddress(asset.storagePath, server);
        if (!address)
            continue;   // refused: the checks report the asset as unavailable
        if (std::optional<QByteArray> body = co_await downloadImageQuietly(*address, limits))
            bytes.insert(id, std::move(*body));
    }
    co_return bytes;
}

QCoro::Task<QHash<QString, QByteArray>> fetchIllustrationBytes(ProviderContainer &container, QList<protocol::IllustrationAsset> assets,
                                                               QSet<QString> wanted)
{
    // Server and limits are read before the first wait, so the container is not used while the
    // downloads run.
    const QString server = container.read(coverImageSourcesProvider).server;
    const ImageDownloadLimits limits = container.read(imageDownloadLimitsProvider);
    co_return co_await fetchIllustrationBytes(std::move(assets), std::move(wanted), server, limits);
}

QCoro::Task<bool> saveFixedLayoutFile(ProviderContainer &container, QWidget *parent, SaveFileQuestion question, QByteArray bytes)
{
    const SaveFileAsker ask = container.read(saveFileAskerProvider);
    const std::optional<QString> path = co_await ask(parent, std::move(question));
    if (!path)
        co_return false;
    // An exception from the write leaves through the task and reaches whoever awaits it; false is
    // kept for the author's cancel.
    writeFileAtomically(*path, bytes);
    co_return true;
}

std::unique_ptr<QTemporaryFile> fixedLayoutTemporaryFile(const QString &extension)
{
    // Qt replaces the six X with characters that make the name unique. The extension is passed
    // without its dot: "pdf" gives a name ending in ".pdf".
    auto file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("brevadine-XXXXXX.") + extension));
    if (!file->open())
        throw FileWriteError("cannot create a temporary file: " + file->errorString().toStdString());
    return file;
}

QCoro::Task<bool> saveFixedLayoutFile(ProviderContainer &container, QWidget *parent, SaveFileQuestion question, QIODevice &file)
{
    const SaveFileAsker ask = container.read(saveFileAskerProvider);
    const std::optional<QString> path = co_await ask(parent, std::move(question));
    // A cancel returns before anything is read from the device.
    if (!path)
        co_return false;
    writeFileAtomically(*path, file);
    co_return true;
}

} // namespace brevadine::app
