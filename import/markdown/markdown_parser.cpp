// import/markdown/markdown_parser.cpp
#include "import/markdown/markdown_parser.h"

#include "import/text/delta_ops.h"
#include "import/text/short_title.h"

#include <QRegularExpression>

#include <optional>

namespace brevadine::importer {

namespace {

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
const QRegularExpression &horizontalRule()
{
    static const QRegularExpression re(QStringLiteral("^[-*_]{3,}\\s*$"));
    return re;
}
const QRegularExpression &marksToStrip()
{
    static const QRegularExpression re(QStringLiteral("[*_~`>#\\[\\]()]"));
    return re;
}
const QRegularExpression &blockSeparator()
{
    static const QRegularExpression re(QStringLiteral("\\n{2,}"));
    return re;
}
const QRegularExpression &lineStartMarker()
{
    static const QRegularExpression re(QStringLiteral("^[>#+\\-*] ?"), QRegularExpression::MultilineOption);
    return re;
}
const QRegularExpression &inlineEmphasis()
{
    static const QRegularExpression re(QStringLiteral(
        "\\*\\*\\*(.+?)\\*\\*\\*|___(.+?)___|\\*\\*(.+?)\\*\\*|__(.+?)__|~~(.+?)~~|\\*([^*\\n]+?)\\*|_([^_\\n]+?)_"));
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

void appendInlineOps(const QString &block, std::vector<InsertOp> &ops)
{
    qsizetype at = 0;
    auto matches = inlineEmphasis().globalMatch(block);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > at)
            ops.push_back({block.mid(at, match.capturedStart() - at), {}});
        int group = 1;
        while (group < 7 && match.capturedStart(group) < 0)
            ++group;
        InlineStyle style;
        style.bold = group <= 4;
        style.italic = group <= 2 || group >= 6;
        style.strike = group == 5;
        ops.push_back({match.captured(group), style});
        at = match.capturedEnd();
    }
    if (at < block.size())
        ops.push_back({block.mid(at), {}});
}

} // namespace

int ParsedSection::wordCount() const
{
    const QString stripped = QString(text).remove(marksToStrip()).trimmed();
    return stripped.isEmpty() ? 0 : countWords(stripped);
}

std::vector<ParsedSection> MarkdownParser::parseFile(const QString &content, const QString &fileTitle)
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
            const SectionKind kind = pendingLevel == 1 ? SectionKind::chapter : SectionKind::scene;
            sections.push_back({QString::number(sections.size()), title, joined.trimmed(), kind});
        }
        pendingTitle.reset();
        pendingLevel = 0;
    };

    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = trimmedEnd(rawLine);
        int level = 0;
        QRegularExpressionMatch match;
        if ((match = heading3().match(line)).hasMatch())
            level = 3;
        else if ((match = heading2().match(line)).hasMatch())
            level = 2;
        else if ((match = heading1().match(line)).hasMatch())
            level = 1;
        if (level > 0) {
            close();
            pendingTitle = match.captured(1).trimmed();
            pendingLevel = level;
        } else if (isRule(line)) {
            close();
        } else {
            lines.append(line);
        }
    }
    close();
    return sections;
}

std::vector<ParsedSection> MarkdownParser::parseFiles(const std::vector<MarkdownFile> &files)
{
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
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (isRule(line))
            keep();
        else
            piece += line + QLatin1Char('\n');
    }
    keep();
    if (pieces.empty())
        pieces.push_back(text);
    return pieces;
}

QString MarkdownParser::toRichDelta(const QString &markdown)
{
    if (markdown.trimmed().isEmpty())
        return emptyDeltaJson();
    std::vector<InsertOp> ops;
    for (const QString &rawBlock : markdown.split(blockSeparator())) {
        QString block = rawBlock.trimmed();
        if (block.isEmpty())
            continue;
        block = block.remove(lineStartMarker()).trimmed();
        appendInlineOps(block, ops);
        ops.push_back({QStringLiteral("\n"), {}});
    }
    if (ops.empty() || ops.back().text != QLatin1String("\n") || ops.back().style.any())
        ops.push_back({QStringLiteral("\n"), {}});
    return deltaJson(ops);
}

} // namespace brevadine::importer
