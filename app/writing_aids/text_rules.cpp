// app/writing_aids/text_rules.cpp
#include "app/writing_aids/text_rules.h"

#include <algorithm>

namespace brevadine::app {

QString trimmedText(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // The two bounds close in on each other and stop when they meet, so a wholly blank text ends
    // with from == to and gives an empty string, and neither index leaves the text.
    while (from < to && isWhiteSpace(text[from]))
        ++from;
    while (to > from && isWhiteSpace(text[to - 1]))
        --to;
    return from == 0 && to == text.size() ? text : text.mid(from, to - from);
}

QString trimmedEnd(const QString &text)
{
    qsizetype to = text.size();
    while (to > 0 && isWhiteSpace(text[to - 1]))
        --to;
    return text.left(to);
}

bool isBlankText(const QString &text)
{
    return std::ranges::all_of(text, isWhiteSpace);
}

QString collapsedWhiteSpace(const QString &text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        if (isWhiteSpace(c)) {
            inRun = true;
            continue;
        }
        // The blank is written only once a visible character follows the run, so leading and
        // trailing runs leave nothing behind: "  a \n b " becomes "a b".
        if (inRun && !collapsed.isEmpty())
            collapsed += u' ';
        inRun = false;
        collapsed += c;
    }
    return collapsed;
}

qsizetype whiteSpacePieceCount(const QString &text)
{
    qsizetype pieces = 0;
    bool inPiece = false;
    for (const QChar c : text) {
        const bool space = isWhiteSpace(c);
        // A piece is counted at its first character, so a trailing run of white space adds
        // nothing.
        if (!space && !inPiece)
            ++pieces;
        inPiece = !space;
    }
    return pieces;
}

namespace {

// Where the code point after the first `count` starts, or the size when the text has no more.
qsizetype codePointEnd(const QString &text, qsizetype count)
{
    qsizetype at = 0;
    // A well-formed pair advances two units, a lone surrogate one. In "a😀b" a count of 2 gives
    // offset 3, just before the "b".
    for (qsizetype seen = 0; seen < count && at < text.size(); ++seen)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return at;
}

} // namespace

qsizetype codePointCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++count)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return count;
}

QString leftCodePoints(const QString &text, qsizetype count)
{
    return text.left(codePointEnd(text, count));
}

QString cutWithEllipsis(const QString &text, qsizetype count)
{
    const qsizetype end = codePointEnd(text, count);
    // Ending exactly at the count leaves no remainder, so such a text gets no ellipsis.
    return end >= text.size() ? text : text.left(end) + QStringLiteral("…");
}

} // namespace brevadine::app
