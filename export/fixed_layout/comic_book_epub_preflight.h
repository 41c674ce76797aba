// export/fixed_layout/comic_book_epub_preflight.h: what an EPUB edition needs beyond a sound
// layout: a title, a language tag, a page and a cover a reading system can show.
#pragma once

#include "export/fixed_layout/comic_book_preflight.h"

namespace brevadine::exporter {

class ComicBookEpubPreflight
{
public:
    // The layout issues first, then the document's own, which carry no page.
    static QList<ComicBookIssue> run(const ComicBookExportDocument &document);
    // The same decoding into images, with progress and Cancel as the layout checks have them.
    static QList<ComicBookIssue> run(const ComicBookExportDocument &document, DecodedImages &images,
                                     const OutputProgress *progress = nullptr);
    static QCoro::Task<QList<ComicBookIssue>> runOnWorker(ComicBookExportDocument document, OutputRun run);
};

// The shape of a BCP 47 tag (primary subtag of two to eight letters), not a registry lookup.
bool isLanguageTagShape(const QString &language);

} // namespace brevadine::exporter
