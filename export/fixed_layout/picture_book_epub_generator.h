// export/fixed_layout/picture_book_epub_generator.h: a picture book as the same fixed-layout EPUB
// as a comic book: its records are checked, converted into the export document and handed to
// the comic-book EPUB writer.
#pragma once

#include "export/fixed_layout/comic_book_epub_generator.h"
#include "export/fixed_layout/comic_book_export_document.h"
#include "export/fixed_layout/picture_book_pdf_generator.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <QCoroTask>

namespace brevadine::exporter {

class PictureBookEpubGenerator
{
public:
    // The loader of the lettering fonts (the application's asset bundle); it outlives every call.
    explicit PictureBookEpubGenerator(FontLoader &fontLoader) : m_fontLoader(fontLoader) {}

    // The picture-book checks, then the five about the whole document (spread and page -1).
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

    // StateError "Picture-book EPUB export has blocking preflight issues." on a blocking finding;
    // the comic-book writer's errors on the converted book pass through. Made on workers as the
    // comic-book EPUB is; run as it takes it.
    QCoro::Task<QByteArray> generate(QHash<QString, QByteArray> assetBytes, QHash<QString, protocol::IllustrationAsset> assetsById,
                                     protocol::PictureBookDocument document, QList<protocol::PictureBookSpread> spreads,
                                     OutputRun run = {});

    // StateError "Picture-book EPUB preview has blocking preflight issues." on a blocking finding.
    static QString previewHtml(const QHash<QString, QByteArray> &assetBytes,
                               const QHash<QString, protocol::IllustrationAsset> &assetsById,
                               const protocol::PictureBookDocument &document, const QList<protocol::PictureBookSpread> &spreads);
    // The same taking the run's decoded pictures; blocks, so for a worker.
    static QString previewHtml(const QHash<QString, QByteArray> &assetBytes,
                               const QHash<QString, protocol::IllustrationAsset> &assetsById,
                               const protocol::PictureBookDocument &document, const QList<protocol::PictureBookSpread> &spreads,
                               DecodedImages &images);
    // The same with the pictures beside the markup, not inlined (ComicBookEpubGenerator::previewParts).
    static ComicBookEpubGenerator::PreviewParts previewParts(const QHash<QString, QByteArray> &assetBytes,
                                                             const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                             const protocol::PictureBookDocument &document,
                                                             const QList<protocol::PictureBookSpread> &spreads, DecodedImages &images);

    // Pages in spread, page and element order without panels; only image and text elements.
    static ComicBookExportDocument _toExportDocument(const QHash<QString, QByteArray> &assetBytes,
                                                     const QHash<QString, protocol::IllustrationAsset> &assetsById,
                                                     const protocol::PictureBookDocument &document,
                                                     const QList<protocol::PictureBookSpread> &spreads);
    static ComicBookExportElement _element(const protocol::PictureBookPageElement &element);
    // The text inserts of a Delta, joined, without trailing white space; text that is no Delta
    // list is taken as it stands.
    static QString _plainDelta(const QString &deltaJson);

private:
    FontLoader &m_fontLoader;
};

} // namespace brevadine::exporter
