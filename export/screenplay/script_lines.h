// export/screenplay/script_lines.h: what the script readers share about the lines of a text:
// line ends of any kind, trailing white space, and the start of a scene heading.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace brevadine::screenplay {

// The text's lines, whether it ends them with CR LF, CR or LF.
[[nodiscard]] inline QStringList scriptLines(const QString &text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    return normalised.split(u'\n');
}

[[nodiscard]] inline QString trimmedEnd(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    return line.left(end);
}

// INT, EXT, EST, INT./EXT or I/E, with or without its full stop, in any case: how both the
// Fountain and the Word readers know a scene heading by its text.
[[nodiscard]] inline bool startsLikeSceneHeading(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(INT|EXT|EST|INT\\.\\/EXT|I\\/E)\\.?\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

} // namespace brevadine::screenplay
