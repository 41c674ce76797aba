// import/markdown/markdown_parser.h: Markdown files as the sections of an import, and a
// section's Markdown as stored rich text. Sections are split on headings of three levels (written
// with "#" or underlined), rules and front matter; the text of each is read as CommonMark by the
// same reader as the editor's Markdown paste, keeping bold, italic and strike-through.
#pragma once

#include "import/import_limits.h"
#include "import/section_kind.h"
#include "import/text/delta_ops.h"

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
    // ImportError past kMaxSections, ImportCancelled when the control says so.
    [[nodiscard]] static std::vector<ParsedSection> parseFile(const QString &content, const QString &fileTitle,
                                                              ParseControl *control = nullptr);

    // One section per file, titled and kinded by its name; the content is kept whole.
    // ImportError past kMaxSections files.
    [[nodiscard]] static std::vector<ParsedSection> parseFiles(const std::vector<MarkdownFile> &files);

    // The non-empty pieces between rule lines, or the text itself when there are none.
    [[nodiscard]] static std::vector<QString> splitOnHr(const QString &text);

    // Every block a line with its emphasis, as Delta JSON always ending with a "\n" insert; a
    // table's rows are lines of their cells.
    [[nodiscard]] static QString toRichDelta(const QString &markdown);

    // The same for a text saved whole rather than split on its rules: each rule that splitOnHr
    // splits on stays as a "* * *" line, the author's scene break.
    [[nodiscard]] static QString toRichDeltaKeepingBreaks(const QString &markdown);

    // The insert operations of toRichDelta (keepBreaks false) or toRichDeltaKeepingBreaks, before
    // they are written as JSON: what counts a text's words reads them as they are.
    [[nodiscard]] static std::vector<InsertOp> toRichOps(const QString &markdown, bool keepBreaks);
};

} // namespace brevadine::importer
