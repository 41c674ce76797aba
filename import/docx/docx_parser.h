// import/docx/docx_parser.h: a Word document as the sections of an import, one per heading
// paragraph and one for any text before the first heading, each body as stored rich text with
// bold, italic, underline and strike (through styles too) and footnotes. Every paragraph of the
// body is read in document order: those in tables (a row is a line, its cells apart by a tab)
// and in content controls too, text boxes after the paragraph that holds them, numbered headings
// and list items with the numbers Word shows; deleted text, a table of contents or an index
// (page numbers of what the book holds), headers and footers are not.
#pragma once

#include "import/import_limits.h"
#include "import/section_kind.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace brevadine::importer {

struct DocxSection
{
    QString id;          // position among the sections of one parse, in decimal
    QString title;       // never empty
    QString deltaJson;   // always ends with a "\n" insert
    SectionKind kind = SectionKind::scene;

    // Computed from deltaJson on every call; 0 when it cannot be read.
    [[nodiscard]] int wordCount() const;
    [[nodiscard]] int charCount() const;
};

class DocxParser
{
public:
    // Level-1 headings start chapters, deeper ones and the text before the first heading scenes.
    // A document without text gives an empty list. ImportError with the reason for a file that
    // is no archive, a damaged or oversized one, one without a document part or whose document
    // is no XML, and past kMaxSections; ImportCancelled when the control says so.
    [[nodiscard]] static std::vector<DocxSection> parse(const QByteArray &bytes, ParseControl *control = nullptr);
};

} // namespace brevadine::importer
