// export/fixed_layout/comic_book_preflight.h: the layout checks a comic book passes before it is
// written. Errors block the writers; warnings are shown and the author may export anyway.
#pragma once

#include "export/fixed_layout/comic_book_export_document.h"
#include "export/fixed_layout/output_run.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace brevadine::exporter {

enum class ComicBookIssueSeverity { error, warning };

QString toString(ComicBookIssueSeverity severity);   // "ComicBookIssueSeverity.error"

struct ComicBookIssue
{
    ComicBookIssueSeverity severity = ComicBookIssueSeverity::error;
    QString message;
    std::optional<QString> pageId;   // an element's issue carries its page; none for the document
    friend bool operator==(const ComicBookIssue &, const ComicBookIssue &) = default;
};

class ComicBookPreflight
{
public:
    // Every finding in the order found; never throws for bad layout data. Only placed artwork is
    // looked at, each once per run however many elements show it: a PNG or JPEG read for its
    // structure, anything else decoded (DecodedImages::check).
    static QList<ComicBookIssue> run(const ComicBookExportDocument &document);
    // The same, decoding into images for the writer that follows; progress hears of each
    // artwork, and Cancel ends the run with OutputCancelled. Blocks: for a worker.
    static QList<ComicBookIssue> run(const ComicBookExportDocument &document, DecodedImages &images,
                                     const OutputProgress *progress = nullptr);
    // The same on a worker, so that the window keeps drawing.
    static QCoro::Task<QList<ComicBookIssue>> runOnWorker(ComicBookExportDocument document, OutputRun run);
};

bool hasBlockingIssue(const QList<ComicBookIssue> &issues);

} // namespace brevadine::exporter
