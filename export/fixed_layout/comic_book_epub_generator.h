// export/fixed_layout/comic_book_epub_generator.h: a comic book as a fixed-layout EPUB 3 file, one
// pre-paginated page per book page, and the same pages as one HTML preview page.
#pragma once

#include "export/fixed_layout/comic_book_export_document.h"
#include "export/fixed_layout/output_run.h"
#include "export/pdf/pdf_font_cache.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <QCoroTask>

namespace brevadine::exporter {

class ComicBookEpubGenerator
{
public:
    // StateError "Comic EPUB export has blocking preflight issues." when the EPUB preflight finds
    // an error, "Failed to encode comic EPUB." when the archive cannot be written; a font the
    // loader cannot read fails with the loader's error. The checks, pages and archive are made on
    // workers; run's pictures are those its preflight decoded (see pictures()), so that a
    // preflight already run decodes nothing again, and its Cancel ends the task with OutputCancelled.
    static QCoro::Task<QByteArray> generate(ComicBookExportDocument document, FontLoader &fontLoader, OutputRun run = {});

    // The cover and pages with their images inlined, and a bar of links to each: no script and
    // no outside address. StateError "Comic EPUB preview has blocking preflight issues.".
    static QString previewHtml(const ComicBookExportDocument &document);
    // The same taking the run's decoded pictures; blocks, so for a worker.
    static QString previewHtml(const ComicBookExportDocument &document, DecodedImages &images);
    // The same markup with each picture referenced as "../images/<file>" beside those files'
    // bytes, shared with the document's: for our own view, so that a long book's pictures are
    // not held a second time as text. Blocks, so for a worker.
    struct PreviewParts
    {
        QString html;
        QHash<QString, QByteArray> pictures;   // by file name
    };
    static PreviewParts previewParts(const ComicBookExportDocument &document, DecodedImages &images);

    // An empty store that knows which pictures the EPUB converts, for its preflight to decode
    // into and its writer to take from.
    [[nodiscard]] static std::shared_ptr<DecodedImages> pictures(const ComicBookExportDocument &document);
};

// A copy in which every number that is not finite holds its field's default, as the writers read it.
[[nodiscard]] ComicBookExportDocument withFiniteNumbers(ComicBookExportDocument document);

} // namespace brevadine::exporter
