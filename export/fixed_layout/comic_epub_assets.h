// export/fixed_layout/comic_epub_assets.h: the images and fonts a fixed-layout EPUB carries, made
// ready once per run for the package, the pages and the preview.
#pragma once

#include "export/fixed_layout/comic_book_export_document.h"
#include "export/fixed_layout/decoded_images.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace brevadine::exporter::comic_epub {

// One image as the package holds it under "images/".
struct EpubAsset
{
    QString id;         // manifest id, "image-" + the 1-based position in the document's asset list
    QString fileName;
    QString mediaType;  // "image/png" or "image/jpeg"
    QByteArray bytes;
    std::optional<QString> altText;
    int pixelWidth = 0;
    int pixelHeight = 0;
    [[nodiscard]] QString dataUri() const;   // the bytes inlined, for the preview
};

struct EpubFont
{
    QString fileName;
    QByteArray bytes;
};

// The faces of the lettering family "Brevadine Comic": regular, bold, italic, bold italic.
inline constexpr std::array<const char *, 4> kEpubFontFiles{
    "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};

// PNG or JPEG bytes, which the package carries as they are; anything else is converted.
[[nodiscard]] bool keptAsItIs(const QByteArray &bytes);

// Prepared images by export asset id, in the order of the document's asset list; a later asset
// with the same id takes the earlier one's place.
class EpubAssets
{
public:
    // PNG and JPEG bytes are kept as they are; anything else that decodes is stored as PNG;
    // assets without bytes or that do not decode are left out. With images, what is converted
    // is taken from there, decoded once for the whole run.
    static EpubAssets prepare(const QList<ComicBookExportAsset> &assets, DecodedImages *images = nullptr);

    [[nodiscard]] const EpubAsset *find(const QString &assetId) const;
    [[nodiscard]] const QList<EpubAsset> &list() const { return m_assets; }
    [[nodiscard]] const QString &exportIdAt(qsizetype index) const { return m_exportIds[index]; }

private:
    QList<EpubAsset> m_assets;
    QList<QString> m_exportIds;   // the export asset id of each prepared asset
    QHash<QString, qsizetype> m_index;
};

} // namespace brevadine::exporter::comic_epub
