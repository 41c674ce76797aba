// import/docx/docx_parser.h: a Word document as the sections of an import, one per heading
// paragraph and one for any text before the first heading, each body as stored rich text with
// bold, italic, underline and strike. Bad input gives an empty list, never an error.
#pragma once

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
    [[nodiscard]] static std::vector<DocxSection> parse(const QByteArray &bytes);
};

} // namespace brevadine::importer
