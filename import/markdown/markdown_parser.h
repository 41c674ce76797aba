// import/markdown/markdown_parser.h: Markdown files as the sections of an import, and a
// section's Markdown as stored rich text. A small subset on purpose: three heading levels,
// rules, front matter, paragraphs and bold, italic and strike-through; the rest stays literal.
#pragma once

#include "import/section_kind.h"

#include <QString>

#include <vector>

namespace brevadine::importer {

struct ParsedSection
{
    QString id;      // position among the sections of one parse, in decimal
    QString title;
    QString text;    // the section's Markdown, trimmed
    SectionKind kind = SectionKind::scene;

    // Words of the text with the Markdown marks removed.
    [[nodiscard]] int wordCount() const;
};

struct MarkdownFile
{
    QString name;     // with its extension
    QString content;
};

class MarkdownParser
{
public:
    // Level-1 headings start chapters; deeper headings, rules and text before the first
    // heading start scenes. fileTitle names a section that has no heading and no text to name it.
    [[nodiscard]] static std::vector<ParsedSection> parseFile(const QString &content, const QString &fileTitle);

    // One section per file, titled and kinded by its name; the content is kept whole.
    [[nodiscard]] static std::vector<ParsedSection> parseFiles(const std::vector<MarkdownFile> &files);

    // The non-empty pieces between rule lines, or the text itself when there are none.
    [[nodiscard]] static std::vector<QString> splitOnHr(const QString &text);

    // Paragraphs with inline emphasis as Delta JSON, always ending with a "\n" insert.
    [[nodiscard]] static QString toRichDelta(const QString &markdown);
};

} // namespace brevadine::importer
