// export/fixed_layout/picture_book_pdf_generator.h: the checks a picture book passes before it
// is printed, run on the studio's own records.
#pragma once

#include "protocol/definitions/illustration.h"
#include "protocol/definitions/picture_book.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace brevadine::exporter {

struct PictureBookPreflightIssue
{
    QString code;   // "invalid_geometry", "missing_asset", ...: callers select findings by it
    QString message;
    int spreadIndex = -1;   // among the spreads sorted by sortOrder; -1: the whole document
    int pageIndex = -1;     // counted over the whole book, not restarting at a spread
    bool blocking = false;
    std::optional<QString> elementId;
    friend bool operator==(const PictureBookPreflightIssue &, const PictureBookPreflightIssue &) = default;
};

class PictureBookPdfGenerator
{
public:
    // assetBytes holds only the images that were fetched; assetsById the asset records.
    static QList<PictureBookPreflightIssue> preflight(const QHash<QString, QByteArray> &assetBytes,
                                                      const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                      const protocol::PictureBookDocument &document,
                                                      const QList<protocol::PictureBookSpread> &spreads);
};

} // namespace brevadine::exporter
