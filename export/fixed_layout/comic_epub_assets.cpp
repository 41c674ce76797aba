// export/fixed_layout/comic_epub_assets.cpp
#include "export/fixed_layout/comic_epub_assets.h"

#include "export/fixed_layout/comic_epub_text.h"
#include "export/fixed_layout/image_probe.h"

#include <QBuffer>
#include <QImage>
#include <QSet>

namespace brevadine::exporter::comic_epub {
namespace {

// Turns the document's image assets into the records the EPUB package stores. prepare walks the
// list once: bytes that begin with a PNG or JPEG signature pass unchanged, other bytes are decoded
// and written again as PNG, and an asset that yields no bytes is skipped. Each kept image gets a
// file name not used before in the run, and an index from export id to list slot serves find. The
// same slot addresses the parallel list of export ids, so the two lists and the index must grow
// together.
bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> signature)
{
    if (bytes.size() < qsizetype(signature.size()))
        return false;
    qsizetype at = 0;
    for (const unsigned char byte : signature)
        if (static_cast<unsigned char>(bytes[at++]) != byte)
            return false;
    return true;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save gives an empty array, not partial bytes; prepare takes empty as the sign to
    // leave the asset out.
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

bool isPng(const QByteArray &bytes) { return startsWith(bytes, {137, 80, 78, 71, 13, 10, 26, 10}); }
bool isJpeg(const QByteArray &bytes) { return startsWith(bytes, {255, 216, 255}); }

} // namespace

bool keptAsItIs(const QByteArray &bytes) { return isPng(bytes) || isJpeg(bytes); }

QString EpubAsset::dataUri() const
{
    return QLatin1String("data:") + mediaType + QLatin1String(";base64,") + QString::fromLatin1(bytes.toBase64());
}

EpubAssets EpubAssets::prepare(const QList<ComicBookExportAsset> &assets, DecodedImages *images)
{
    EpubAssets prepared;
    QSet<QString> takenNames;
    for (qsizetype position = 0; position < assets.size(); ++position) {
        const ComicBookExportAsset &asset = assets[position];
        // Counts positions in the input, skipped assets included: if the second of three has no
        // bytes, the ids are image-1 and image-3.
        const QString n = QString::number(position + 1);
        if (!asset.bytes || asset.bytes->isEmpty())
            continue;
        QByteArray bytes = *asset.bytes;
        QString mediaType = QStringLiteral("image/png");
        QString extension = QStringLiteral("png");
        if (isPng(bytes)) {
        } else if (isJpeg(bytes)) {
            mediaType = QStringLiteral("image/jpeg");
            extension = QStringLiteral("jpg");
        } else {
            const QImage image = images ? images->use(asset.id, bytes) : decodeRaster(bytes);
            bytes = image.isNull() ? QByteArray() : pngOf(image);
            if (bytes.isEmpty())
                continue;
        }
        const QString base = _safeId(asset.id, QLatin1String("asset-") + n);
        QString fileName = base + u'.' + extension;
        for (int suffix = 2; takenNames.contains(fileName); ++suffix)
            fileName = base + u'-' + QString::number(suffix) + u'.' + extension;
        takenNames.insert(fileName);
        EpubAsset made{QLatin1String("image-") + n, fileName, mediaType, bytes, asset.altText, asset.pixelWidth, asset.pixelHeight};
        // Skipped assets never get here, so a repeated id replaces the earlier image only when the
        // later one is usable. Slot and export id stay, but the earlier file name remains taken:
        // if both come out as a.png, the replacement becomes a-2.png.
        if (const auto earlier = prepared.m_index.constFind(asset.id); earlier != prepared.m_index.cend()) {
            prepared.m_assets[*earlier] = std::move(made);
            continue;
        }
        prepared.m_index.insert(asset.id, prepared.m_assets.size());
        prepared.m_assets.append(std::move(made));
        prepared.m_exportIds.append(asset.id);
    }
    return prepared;
}

const EpubAsset *EpubAssets::find(const QString &assetId) const
{
    const auto found = m_index.constFind(assetId);
    return found == m_index.cend() ? nullptr : &m_assets[*found];
}

} // namespace brevadine::exporter::comic_epub
