// export/fixed_layout/picture_book_pdf_generator.h: a picture book printed as a PDF with bleed,
// images, text and crop marks, and the checks it passes first, on the studio's own records.
#pragma once

#include "export/errors.h"
#include "export/fixed_layout/output_run.h"
#include "export/pdf/pdf_font_cache.h"
#include "protocol/definitions/illustration.h"
#include "protocol/definitions/picture_book.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>

#include <QCoroTask>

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

// A book with a blocking finding: nothing was drawn. The findings let the caller name the
// illustration that is unavailable or corrupt.
class PictureBookExportRefused : public ExportError
{
public:
    explicit PictureBookExportRefused(QList<PictureBookPreflightIssue> findings)
        : ExportError(QStringLiteral("Picture-book export has unavailable illustrations.")), m_findings(std::move(findings)) {}
    [[nodiscard]] const QList<PictureBookPreflightIssue> &findings() const { return m_findings; }
private:
    QList<PictureBookPreflightIssue> m_findings;
};

class PictureBookPdfGenerator
{
public:
    // Both outlive every call; the cache is shared by every PDF its owner makes.
    PictureBookPdfGenerator(FontLoader &loader, PdfFontCache &fonts) : m_loader(loader), m_fonts(fonts) {}

    // One page per picture-book page, each the trim grown by the document's bleed on every side.
    // Crop marks only with includeBleed. PictureBookExportRefused on a blocking finding;
    // ExportError when a font cannot be loaded. The checks and the pages are made on workers;
    // run's pictures are those its preflight decoded (see pictures()), and its Cancel ends the
    // task with OutputCancelled.
    QCoro::Task<QByteArray> generate(QHash<QString, QByteArray> assetBytes,
                                     QHash<QString, protocol::IllustrationAsset> assetsById,
                                     protocol::PictureBookDocument document, bool includeBleed,
                                     QList<protocol::PictureBookSpread> spreads, OutputRun run = {});
    // The same written into target as it is made, so that its pictures never sit in memory as a
    // PDF; target stays open until the task ends and is written from a worker meanwhile.
    // ExportError also when target cannot be written.
    QCoro::Task<> generate(QHash<QString, QByteArray> assetBytes, QHash<QString, protocol::IllustrationAsset> assetsById,
                           protocol::PictureBookDocument document, bool includeBleed, QList<protocol::PictureBookSpread> spreads,
                           QIODevice &target, OutputRun run = {});

    // An empty store that knows which pictures the PDF of these spreads draws, for its preflight
    // to decode into and its writer to take from.
    [[nodiscard]] static std::shared_ptr<DecodedImages> pictures(const QList<protocol::PictureBookSpread> &spreads);

    // assetBytes holds only the images that were fetched; assetsById the asset records. Only
    // placed illustrations are decoded.
    static QList<PictureBookPreflightIssue> preflight(const QHash<QString, QByteArray> &assetBytes,
                                                      const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                      const protocol::PictureBookDocument &document,
                                                      const QList<protocol::PictureBookSpread> &spreads);
    // The same decoding into images, with progress and Cancel; blocks, so for a worker.
    static QList<PictureBookPreflightIssue> preflight(const QHash<QString, QByteArray> &assetBytes,
                                                      const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                      const protocol::PictureBookDocument &document,
                                                      const QList<protocol::PictureBookSpread> &spreads, DecodedImages &images,
                                                      const OutputProgress *progress = nullptr);
    static QCoro::Task<QList<PictureBookPreflightIssue>> preflightOnWorker(QHash<QString, QByteArray> assetBytes,
                                                                          QHash<QString, protocol::IllustrationAsset> assetsById,
                                                                          protocol::PictureBookDocument document,
                                                                          QList<protocol::PictureBookSpread> spreads, OutputRun run);

private:
    QCoro::Task<QByteArray> write(QHash<QString, QByteArray> assetBytes, QHash<QString, protocol::IllustrationAsset> assetsById,
                                  protocol::PictureBookDocument document, bool includeBleed, QList<protocol::PictureBookSpread> spreads,
                                  QIODevice *target, OutputRun run);

    FontLoader &m_loader;
    PdfFontCache &m_fonts;
};

} // namespace brevadine::exporter
