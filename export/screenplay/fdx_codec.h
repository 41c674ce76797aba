// export/screenplay/fdx_codec.h: Final Draft (FDX) scripts. Reading lists the paragraphs whose
// Final Draft type has no element type here, for the author to choose one before the import;
// writing lists every element FDX cannot hold exactly, for the export dialog to show.
#pragma once

#include "export/screenplay/screenplay_title_page.h"
#include "export/screenplay/script_file_error.h"
#include "export/screenplay/script_model.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace brevadine::screenplay {

struct FdxUnresolvedParagraph
{
    QString style;   // the Final Draft type as written in the file
    QString text;
    QString id;      // the id of the paragraph's block: the author's choice is keyed by it

    friend bool operator==(const FdxUnresolvedParagraph &, const FdxUnresolvedParagraph &) = default;
};

struct FdxImportReview
{
    ScriptDocument document;
    QList<FdxUnresolvedParagraph> unresolved;   // in file order
};

struct FdxExportWarning
{
    QString message;
    friend bool operator==(const FdxExportWarning &, const FdxExportWarning &) = default;
};

struct FdxExportResult
{
    QString xml;
    QList<FdxExportWarning> warnings;   // in block order
};

class FdxCodec
{
public:
    // Paragraph ids are their "Number", or counted for those without one; an id met twice is
    // made unique ("7", "7-2"), the same way on every side that reads the file. The title
    // page's paragraphs are no script blocks. Throws ScriptFileError for a file that is no
    // safe, well-formed XML.
    [[nodiscard]] static FdxImportReview decodeWithReview(const QByteArray &xml);
    [[nodiscard]] static FdxExportResult encodeWithWarnings(const ScriptDocument &document, const ScreenplayTitlePageData &titlePage);
    // The title page's paragraphs by their type as this writer names them; those of other
    // programs, which carry none, by their alignment (the first centred one the title, the
    // other centred ones the credit, left the contact, right the draft date).
    [[nodiscard]] static ScreenplayTitlePageData titlePageOf(const QByteArray &xml);
    // The file, with a title page that names `title` when its own names none.
    [[nodiscard]] static QString titledAs(const QString &xml, const QString &title);
};

} // namespace brevadine::screenplay
