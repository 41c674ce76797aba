// import/markdown/markdown_parser.cpp
#include "import/markdown/markdown_parser.h"

#include "import/import_limits.h"
#include "import/text/delta_ops.h"
#include "import/text/short_title.h"
#include "richtext/markdown/markdown_tree.h"

#include <QRegularExpression>

#include <functional>
#include <optional>

namespace brevadine::importer {

namespace {

constexpr char kSceneBreak[] = "* * *";

// Compiled once per process on first use; QRegularExpression is safe to share for matching.
const QRegularExpression &frontMatterEnd()
{
    static const QRegularExpression re(QStringLiteral("\\n---\\n|\\n\\.\\.\\.\\n"));
    return re;
}
const QRegularExpression &heading1()
{
    static const QRegularExpression re(QStringLiteral("^# (.+)$"));
    return re;
}
const QRegularExpression &heading2()
{
    static const QRegularExpression re(QStringLiteral("^## (.+)$"));
    return re;
}
const QRegularExpression &heading3()
{
    static const QRegularExpression re(QStringLiteral("^#{3,} (.+)$"));
    return re;
}
// The underline of a heading written as a line of "=" (level 1) or "-" (level 2) under its text.
const QRegularExpression &setextUnderline()
{
    static const QRegularExpression re(QStringLiteral("^ {0,3}(=+|-+)\\s*$"));
    return re;
}
// A heading's optional closing run of "#".
const QRegularExpression &closingHashes()
{
    static const QRegularExpression re(QStringLiteral("\\s+#+$"));
    return re;
}
// The opening of a fenced code block: three or more backquotes or tildes.
const QRegularExpression &codeFence()
{
    static const QRegularExpression re(QStringLiteral("^ {0,3}(`{3,}|~{3,})"));
    return re;
}
// A scene break: three or more of one mark, run together ("***") or spaced ("* * *").
const QRegularExpression &horizontalRule()
{
    static const QRegularExpression re(QStringLiteral("^(?:[-*_]{3,}|([-*_])(?: \\1){2,})\\s*$"));
    return re;
}
const QRegularExpression &marksToStrip()
{
    static const QRegularExpression re(QStringLiteral("[*_~`>#\\[\\]()]"));
    return re;
}
const QRegularExpression &markdownExtension()
{
    static const QRegularExpression re(QStringLiteral("\\.md$"), QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression &chapterLikeName()
{
    static const QRegularExpression re(QStringLiteral("(chapter|ch\\.?\\s*\\d|part\\s*\\d)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString trimmedEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Follows fenced code blocks line by line: a line inside one, its fences included, is code.
class FenceTracker
{
public:
    bool isCode(const QString &line)
    {
        const QRegularExpressionMatch fence = codeFence().match(line);
        if (m_fence.isEmpty()) {
            if (fence.hasMatch())
                m_fence = fence.captured(1);
            return fence.hasMatch();
        }
        if (fence.hasMatch() && fence.captured(1).at(0) == m_fence.at(0) && fence.captured(1).size() >= m_fence.size()
            && line.trimmed() == fence.captured(1))
            m_fence.clear();
        return true;
    }

private:
    QString m_fence;   // the open fence's marks; empty outside one
};

// A pipe table's ruler row: cells of dashes, each with an optional colon either side.
const QRegularExpression &tableRuler()
{
    static const QRegularExpression re(QStringLiteral("^ {0,3}\\|?\\s*:?-+:?\\s*(?:\\|\\s*:?-+:?\\s*)*\\|?\\s*$"));
    return re;
}

// Writers put a table right under a paragraph, as GitHub shows it; the reader takes a table only
// as a block of its own, and would run its rows into the paragraph's last line. A blank line
// before the heading row makes it one.
QString tablesAsBlocks(const QString &markdown)
{
    if (!markdown.contains(u'|'))
        return markdown;
    const QStringList lines = markdown.split(u'\n');
    QStringList out;
    out.reserve(lines.size() + 4);
    FenceTracker fences;
    bool inParagraph = false;   // the line before is text that a table row would run into
    bool inTable = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        out.append(line);
        if (fences.isCode(line)) {
            inParagraph = inTable = false;
            continue;
        }
        const bool blank = line.trimmed().isEmpty();
        if (inTable && (blank || !line.contains(u'|')))
            inTable = false;
        const bool opensTable = !inTable && !blank && line.contains(u'|') && i + 1 < lines.size() && lines[i + 1].contains(u'|')
                                && tableRuler().match(lines[i + 1]).hasMatch();
        if (opensTable) {
            if (inParagraph)
                out.insert(out.size() - 1, QString());
            inTable = true;
        }
        inParagraph = !blank && !inTable;
    }
    return out.join(u'\n');
}

bool isRule(const QString &line)
{
    return horizontalRule().match(line.trimmed()).hasMatch();
}

QString titleFromContent(const QString &text, const QString &fileTitle)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fileTitle;
    const QString firstLine = trimmed.section(QLatin1Char('\n'), 0, 0).remove(marksToStrip()).trimmed();
    return firstLine.isEmpty() ? fileTitle : shortTitle(firstLine);
}


// A heading's words as the reader sees them: escapes resolved ("\#2" is "#2"), emphasis marks gone.
QString headingText(const QString &markdown)
{
    QString text;
    const std::function<void(const richtext::MarkdownNode &)> collect = [&](const richtext::MarkdownNode &node) {
        if (node.isText())
            text += node.text;
        for (const auto &child : node.children)
            collect(*child);
    };
    // Read as a paragraph: a title such as "1. The Start" or "- Aside" is no list item.
    static const QRegularExpression listMarker(QStringLiteral("^(\\d{1,9})([.)])(?=\\s|$)|^([-+*])(?=\\s|$)"));
    QString paragraph = markdown.trimmed();
    if (const QRegularExpressionMatch marker = listMarker.match(paragraph); marker.hasMatch())
        paragraph.insert(marker.hasCaptured(2) ? marker.capturedStart(2) : 0, u'\\');
    for (const auto &node : richtext::parseMarkdownDocument(paragraph, true))
        collect(*node);
    return text.simplified();
}

enum class LineKind { text, heading, underline, rule };

// Tells the lines of Markdown apart as the sections see them. Inside a fenced code block every
// line is text; a line of "=" or "-" right under a line of text underlines it as a heading.
class LineReader
{
public:
    LineKind classify(const QString &line)
    {
        if (m_fences.isCode(line))
            return remember(LineKind::text, line, true);
        if (heading3().match(line).hasMatch() || heading2().match(line).hasMatch() || heading1().match(line).hasMatch())
            return remember(LineKind::heading, line);
        if (m_afterText && setextUnderline().match(line).hasMatch())
            return remember(LineKind::underline, line);
        if (isRule(line))
            return remember(LineKind::rule, line);
        return remember(LineKind::text, line);
    }

private:
    LineKind remember(LineKind kind, const QString &line, bool code = false)
    {
        m_afterText = kind == LineKind::text && !line.trimmed().isEmpty() && !code;
        return kind;
    }

    FenceTracker m_fences;
    bool m_afterText = false;  // the line before was text of a paragraph
};

// The Markdown tree (read by md4c, as the editor's paste reads it) as the importer's inserts:
// every block a line of its own, bold, italic and strike-through kept, a numbered item with its
// number, links as their text, a soft line break as the space it stands for.
class DeltaBuilder
{
public:
    void block(const richtext::MarkdownNode &node, int depth)
    {
        if (node.isText() || isInline(node.tag)) {
            inlineNode(node, {}, depth);
            return;
        }
        const QString &tag = node.tag;
        if (tag == QLatin1String("hr"))
            return endLine();
        if (tag == QLatin1String("table")) {
            startBlock();
            tableRows(node, depth);
            return;
        }
        if (tag == QLatin1String("pre")) {
            startBlock();
            QString code;
            collectText(node, code);
            if (code.endsWith(u'\n'))
                code.chop(1);
            for (const QString &line : code.split(u'\n')) {
                if (!line.isEmpty())
                    m_line.push_back({line, {}});
                endLine(true);
            }
            return;
        }
        if (tag == QLatin1String("ol") || tag == QLatin1String("ul")) {
            startBlock();
            int number = tag == QLatin1String("ol") ? node.attribute(u"start").toInt() : -1;
            for (const auto &child : node.children) {
                if (!child->isText() && child->tag == QLatin1String("li") && number >= 0) {
                    m_line.push_back({QStringLiteral("%1. ").arg(number++), {}});
                    m_keepLine = true;   // the item's first paragraph goes on after its number
                }
                descend(*child, depth);
                endLine();
            }
            return;
        }
        startBlock();
        descend(node, depth);
        endLine();
    }

    void sceneBreak()
    {
        startBlock();
        m_line.push_back({QString::fromLatin1(kSceneBreak), {}});
        endLine();
    }

    std::vector<InsertOp> finish()
    {
        endLine();
        if (m_ops.empty() || m_ops.back().text != QLatin1String("\n"))
            m_ops.push_back({QStringLiteral("\n"), {}});
        return std::move(m_ops);
    }

private:
    static bool isInline(const QString &tag)
    {
        static const QStringList tags{QStringLiteral("em"), QStringLiteral("strong"), QStringLiteral("del"), QStringLiteral("u"),
                                      QStringLiteral("code"), QStringLiteral("a"), QStringLiteral("img"), QStringLiteral("br"),
                                      QStringLiteral("span")};
        return tags.contains(tag);
    }

    void descend(const richtext::MarkdownNode &node, int depth)
    {
        for (const auto &child : node.children) {
            if (depth < 64)
                block(*child, depth + 1);
            else
                inlineNode(*child, {}, depth);
        }
    }

    void inlineNode(const richtext::MarkdownNode &node, InlineStyle style, int depth)
    {
        if (node.isText()) {
            QString text = node.text;
            text.replace(u'\n', u' ');   // a soft line break: the paragraph goes on
            append(text, style);
            m_keepLine = false;
            return;
        }
        const QString &tag = node.tag;
        if (tag == QLatin1String("br")) {
            m_line.push_back({QStringLiteral("\n"), {}});
            return;
        }
        if (tag == QLatin1String("em"))
            style.italic = true;
        else if (tag == QLatin1String("strong"))
            style.bold = true;
        else if (tag == QLatin1String("del"))
            style.strike = true;
        else if (tag == QLatin1String("u"))
            style.underline = true;
        for (const auto &child : node.children) {
            if (depth < 64)
                inlineNode(*child, style, depth + 1);
        }
    }

    void append(const QString &text, InlineStyle style)
    {
        if (!m_line.empty() && m_line.back().style == style && m_line.back().text != QLatin1String("\n"))
            m_line.back().text += text;   // one insert per run of one style
        else if (!text.isEmpty())
            m_line.push_back({text, style});
    }

    // The editor holds no tables: a row is a line of its cells apart by " | ", the heading row's
    // cells in bold, so the table still reads as one.
    void tableRows(const richtext::MarkdownNode &table, int depth)
    {
        for (const auto &part : table.children) {
            if (part->isText())
                continue;
            const bool heading = part->tag == QLatin1String("thead");
            for (const auto &row : part->children) {
                if (row->isText() || row->tag != QLatin1String("tr"))
                    continue;
                bool first = true;
                for (const auto &cell : row->children) {
                    if (cell->isText())
                        continue;
                    if (!first)
                        append(QStringLiteral(" | "), {});
                    first = false;
                    InlineStyle style;
                    style.bold = heading;
                    for (const auto &content : cell->children)
                        inlineNode(*content, style, depth + 1);
                }
                endLine();
            }
        }
    }

    static void collectText(const richtext::MarkdownNode &node, QString &out)
    {
        if (node.isText())
            out += node.text;
        for (const auto &child : node.children)
            collectText(*child, out);
    }

    void startBlock()
    {
        if (m_keepLine)
            m_keepLine = false;
        else
            endLine();
    }

    // Ends the line being built; an empty one is kept only inside code.
    void endLine(bool keepEmpty = false)
    {
        if (m_line.empty() && !keepEmpty)
            return;
        m_ops.insert(m_ops.end(), m_line.begin(), m_line.end());
        m_ops.push_back({QStringLiteral("\n"), {}});
        m_line.clear();
        m_keepLine = false;
    }

    std::vector<InsertOp> m_ops;
    std::vector<InsertOp> m_line;
    bool m_keepLine = false;
};

} // namespace

int ParsedSection::wordCount() const
{
    const QString stripped = QString(text).remove(marksToStrip()).trimmed();
    return stripped.isEmpty() ? 0 : countWords(stripped);
}

std::vector<ParsedSection> MarkdownParser::parseFile(const QString &content, const QString &fileTitle, ParseControl *control)
{
    QString text = content;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.startsWith(QStringLiteral("---\n"))) {
        const QRegularExpressionMatch end = frontMatterEnd().match(text, 4);
        if (end.hasMatch())
            text = text.mid(end.capturedEnd());
    }

    std::vector<ParsedSection> sections;
    std::optional<QString> pendingTitle;
    int pendingLevel = 0;
    QStringList lines;
    const auto close = [&] {
        const QString joined = trimmedEnd(lines.join(QLatin1Char('\n')));
        lines.clear();
        const bool blank = joined.trimmed().isEmpty();
        const QString title = pendingTitle ? *pendingTitle : titleFromContent(joined, fileTitle);
        const bool make = !(!pendingTitle && blank) && !(title.isEmpty() && blank);
        if (make) {
            if (qsizetype(sections.size()) >= kMaxSections)
                throw ImportError(tooManySectionsMessage());
            const SectionKind kind = pendingLevel == 1 ? SectionKind::chapter : SectionKind::scene;
            sections.push_back({QString::number(sections.size()), title, joined.trimmed(), kind});
        }
        pendingTitle.reset();
        pendingLevel = 0;
    };
    const auto startHeading = [&](const QString &title, int level) {
        close();
        pendingTitle = headingText(QString(title).remove(closingHashes()));
        pendingLevel = level;
    };

    const QStringList allLines = text.split(QLatin1Char('\n'));
    LineReader reader;
    for (qsizetype i = 0; i < allLines.size(); ++i) {
        if ((i & 0xFFF) == 0)
            reportStep(control, i, allLines.size());
        const QString line = trimmedEnd(allLines[i]);
        switch (reader.classify(line)) {
        case LineKind::heading: {
            QRegularExpressionMatch match;
            int level = 1;
            if ((match = heading3().match(line)).hasMatch())
                level = 3;
            else if ((match = heading2().match(line)).hasMatch())
                level = 2;
            else
                match = heading1().match(line);
            startHeading(match.captured(1), level);
            break;
        }
        case LineKind::underline: {
            // The lines of the paragraph just above are the heading's text.
            QStringList heading;
            while (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
                heading.prepend(lines.takeLast().trimmed());
            startHeading(heading.join(QLatin1Char(' ')), line.trimmed().startsWith(u'=') ? 1 : 2);
            break;
        }
        case LineKind::rule:
            close();
            break;
        case LineKind::text:
            // Two spaces or more at the end are a line break within the paragraph: kept.
            lines.append(allLines[i].endsWith(QLatin1String("  ")) && !line.isEmpty() ? line + QStringLiteral("  ") : line);
            break;
        }
    }
    close();
    return sections;
}

std::vector<ParsedSection> MarkdownParser::parseFiles(const std::vector<MarkdownFile> &files)
{
    if (qsizetype(files.size()) > kMaxSections)
        throw ImportError(tooManySectionsMessage());
    std::vector<ParsedSection> sections;
    for (const MarkdownFile &file : files) {
        const QString name = QString(file.name).remove(markdownExtension()).trimmed();
        const SectionKind kind = chapterLikeName().match(name).hasMatch() ? SectionKind::chapter : SectionKind::scene;
        const QString title = name.isEmpty() ? QStringLiteral("Untitled") : name;
        sections.push_back({QString::number(sections.size()), title, file.content.trimmed(), kind});
    }
    return sections;
}

std::vector<QString> MarkdownParser::splitOnHr(const QString &text)
{
    std::vector<QString> pieces;
    QString piece;
    const auto keep = [&] {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.push_back(trimmed);
        piece.clear();
    };
    LineReader reader;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (reader.classify(trimmedEnd(line)) == LineKind::rule)
            keep();
        else
            piece += line + QLatin1Char('\n');
    }
    keep();
    if (pieces.empty())
        pieces.push_back(text);
    return pieces;
}

QString MarkdownParser::toRichDeltaKeepingBreaks(const QString &markdown)
{
    if (markdown.trimmed().isEmpty())
        return emptyDeltaJson();
    return deltaJson(toRichOps(markdown, true));
}

QString MarkdownParser::toRichDelta(const QString &markdown)
{
    if (markdown.trimmed().isEmpty())
        return emptyDeltaJson();
    return deltaJson(toRichOps(markdown, false));
}

std::vector<InsertOp> MarkdownParser::toRichOps(const QString &markdown, bool keepBreaks)
{
    DeltaBuilder builder;
    const std::vector<QString> pieces = keepBreaks ? splitOnHr(markdown) : std::vector<QString>();
    if (pieces.size() < 2) {
        if (!markdown.trimmed().isEmpty())
            for (const auto &node : richtext::parseMarkdownDocument(tablesAsBlocks(markdown), true))
                builder.block(*node, 0);
        return builder.finish();
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            builder.sceneBreak();
        for (const auto &node : richtext::parseMarkdownDocument(tablesAsBlocks(pieces[i]), true))
            builder.block(*node, 0);
    }
    return builder.finish();
}

} // namespace brevadine::importer
