// app/spell_check/spell_words.cpp
#include "app/spell_check/spell_words.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace brevadine::app {
namespace {

// Letters with their combining marks; without \p{M} a decomposed accent would split a word in two.
const QRegularExpression &wordPattern()
{
    // An apostrophe is taken only together with a letter after it: "don't" is one match, while
    // "dogs'" gives "dogs".
    static const QRegularExpression pattern(QStringLiteral("\\p{L}[\\p{L}\\p{M}]*(?:['\u2019]\\p{L}[\\p{L}\\p{M}]*)*"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

SpellRanges findWords(const QString &text)
{
    SpellRanges words;
    QRegularExpressionMatchIterator it = wordPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        words.append({int(match.capturedStart()), int(match.capturedLength())});
    }
    return words;
}

QString normalizeWord(const QString &word)
{
    QString normalized = word.normalized(QString::NormalizationForm_C).toLower();
    normalized.replace(QChar(0x2019), QChar(u'\''));
    return normalized;
}

std::optional<QString> possessiveBase(const QString &normalized)
{
    // A bare "'s" leaves an empty base here, which isCorrect turns down before any lookup.
    if (normalized.endsWith(u"'s"))
        return normalized.chopped(2);
    if (normalized.endsWith(u'\''))
        return normalized.chopped(1);   // "dogs'" and a bare trailing apostrophe
    return std::nullopt;
}

bool WordJudge::isCorrect(const QString &word) const
{
    const QString normalized = normalizeWord(word);
    if (ignored.contains(normalized) || known(normalized))
        return true;
    // Only known is asked about the base, so with "zorg" merely ignored, "zorg's" is still
    // flagged.
    const std::optional<QString> base = possessiveBase(normalized);
    return base && !base->isEmpty() && known(*base);
}

SpellRanges misspelledRanges(const QString &text, const std::function<bool(const QString &word)> &isCorrect)
{
    SpellRanges ranges;
    for (const SpellRange &word : findWords(text)) {
        // The length counts code units: "a" is skipped, but a decomposed "é" has two and is
        // checked.
        if (word.length < 2)
            continue;
        if (!isCorrect(text.mid(word.start, word.length)))
            ranges.append(word);
    }
    return ranges;
}

// Fills the distance table row by row and keeps only three rows, since a cell needs no more than
// the row above and, for a transposition, the one above that.
int boundedEditDistance(QStringView a, QStringView b)
{
    constexpr int bound = 2;
    // Each insertion or deletion changes the length by one, so a gap of 3 already costs 3.
    if (std::abs(a.size() - b.size()) > bound)
        return bound + 1;
    const qsizetype width = b.size() + 1;
    std::vector<int> beforeLast(width, 0), last(width), current(width);
    for (qsizetype j = 0; j < width; ++j)
        last[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        int smallest = current[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            int cost = std::min({last[j] + 1, current[j - 1] + 1, last[j - 1] + (a[i - 1] != b[j - 1] ? 1 : 0)});
            // For "teh" and "the" the last cell takes beforeLast[1], which is 0, plus 1, where two
            // substitutions would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                cost = std::min(cost, beforeLast[j - 2] + 1);
            current[j] = cost;
            smallest = std::min(smallest, cost);
        }
        // A row's minimum is at most one above that of the row before. With 3 here the row before
        // had at least 2, so even a transposition reaching back to it costs 3.
        if (smallest > bound)
            return bound + 1;
        // Rotates the rows: the finished one ends up in last, and the oldest becomes current, to
        // be overwritten.
        std::swap(beforeLast, last);
        std::swap(last, current);
    }
    return last[b.size()];
}

} // namespace brevadine::app
