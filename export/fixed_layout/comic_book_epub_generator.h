// export/fixed_layout/comic_book_epub_generator.h: a comic book as a fixed-layout EPUB 3 file, one
// pre-paginated page per book page, and the same pages as one HTML preview page.
#pragma once

#include "export/fixed_layout/comic_book_export_document.h"
#include "export/pdf/pdf_font_cache.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

namespace brevadine::exporter {

class ComicBookEpubGenerator
{
public:
    // StateError "Comic EPUB export has blocking preflight issues." when the EPUB preflight finds
    // an error, "Failed to encode comic EPUB." when the archive cannot be written; a font the
    // loader cannot read fails with the loader's error.
    static QCoro::Task<QByteArray> generate(ComicBookExportDocument document, FontLoader &fontLoader);

    // The cover and pages with their images inlined, and a bar of links to each: no script and
    // no outside address. StateError "Comic EPUB preview has blocking preflight issues.".
    static QString previewHtml(const ComicBookExportDocument &document);
};

// A copy in which every number that is not finite holds its field's default, as the writers read it.
[[nodiscard]] ComicBookExportDocument withFiniteNumbers(ComicBookExportDocument document);

} // namespace brevadine::exporter
