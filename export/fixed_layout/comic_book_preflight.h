// export/fixed_layout/comic_book_preflight.h: the layout checks a comic book passes before it is
// written. Errors block the writers; warnings are shown and the author may export anyway.
#pragma once

#include "export/fixed_layout/comic_book_export_document.h"

#include <QList>
#include <QString>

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
    // Every finding in the order found; never throws for bad layout data. Each artwork's bytes
    // are decoded once per run, however many elements show them.
    static QList<ComicBookIssue> run(const ComicBookExportDocument &document);
};

bool hasBlockingIssue(const QList<ComicBookIssue> &issues);

} // namespace brevadine::exporter
