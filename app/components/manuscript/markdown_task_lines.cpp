// app/components/manuscript/markdown_task_lines.cpp
//
// Matched by hand rather than with QRegularExpression: a task line is defined by ECMAScript's \s
// and ".", while PCRE's \s is ASCII only and its "." takes a carriage return.
#include "app/components/manuscript/markdown_task_lines.h"
#include "app/components/manuscript/ecma_script_space.h"

#include <QStringList>

#include <optional>

namespace brevadine::app {

namespace {

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

// Where the mark of a task line sits, or nothing for any other line.
std::optional<qsizetype> markPosition(QStringView line)
{
    qsizetype at = 0;
    while (at < line.size() && isEcmaScriptSpace(line[at].unicode()))
        ++at;
    if (at == line.size() || (line[at] != u'-' && line[at] != u'*'))
        return std::nullopt;
    const qsizetype afterMarker = ++at;
    while (at < line.size() && isEcmaScriptSpace(line[at].unicode()))
        ++at;
    if (at == afterMarker || at + 2 >= line.size() || line[at] != u'[')
        return std::nullopt;
    const qsizetype mark = at + 1;
    if (QStringView(u" xX").indexOf(line[mark]) < 0 || line[mark + 1] != u']')
        return std::nullopt;
    for (qsizetype rest = mark + 2; rest < line.size(); ++rest)
        if (isLineBreak(line[rest].unicode()))
            return std::nullopt;
    return mark;
}

} // namespace

bool isTaskLine(QStringView line)
{
    return markPosition(line).has_value();
}

QString toggleChecklistLine(const QString &markdown, int lineIndex)
{
    QStringList lines = markdown.split(u'\n');
    if (lineIndex < 0 || lineIndex >= lines.size())
        return markdown;
    const std::optional<qsizetype> mark = markPosition(lines[lineIndex]);
    if (!mark)
        return markdown;
    QString &line = lines[lineIndex];
    line[*mark] = line[*mark].toLower() == u'x' ? u' ' : u'x';
    return lines.join(u'\n');
}

} // namespace brevadine::app
