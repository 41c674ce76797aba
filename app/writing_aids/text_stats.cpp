// app/writing_aids/text_stats.cpp
#include "app/writing_aids/text_stats.h"

#include "app/writing_aids/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace brevadine::app {
namespace {

constexpr int kListedFrequencies = 12;
constexpr int kOverusedFrom = 4;
constexpr int kLongSentenceWords = 30;
constexpr int kListedLongSentences = 6;
constexpr qsizetype kLongSentenceShown = 140;
// Shorter keys enter neither tally, though they still count as words and add their syllables.
constexpr qsizetype kTalliedFrom = 4;   // characters of a key

// Constant tables, built once.
QSet<QString> wordSet(const char *words)
{
    const QStringList list = QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

const QSet<QString> &stopWords()
{
    // Looked up with keys from withoutPossessive, so the entries have to be lower case. A
    // function-local static is built at the first call and shared from then on.
    static const QSet<QString> words = wordSet(
        "the a an and or but if then so because as of at by for with about against between into through "
        "during before after above below to from up down in out on off over under again further once "
        "here there when where why how all any both each few more most other some such no nor not only "
        "own same than too very s t can will just don should now i you he she it we they me him her us "
        "them my your his its our their this that these those am is are was were be been being have has "
        "had do does did would could might must shall what which who whom while said");
    return words;
}

const QSet<QString> &formsOfBe()
{
    // Compared with the lowered words as they stand in the text, which is why the negated forms
    // are listed with their apostrophes.
    static const QSet<QString> words = wordSet(
        "is are was were be been being isn't aren't wasn't weren't");
    return words;
}

const QSet<QString> &irregularParticiples()
{
    static const QSet<QString> words = wordSet(
        "seen done gone taken given written broken chosen driven known shown thrown grown drawn worn "
        "torn born held made told sold built caught brought bought taught found kept left lost meant "
        "sent spent hidden beaten bitten forgotten frozen stolen");
    return words;
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool continuesWord(QChar c)
{
    // An apostrophe may continue a word but not start one: "don't" is one word, while an opening
    // quote before a letter stays outside it. A hyphen ends a word, so "well-known" counts as two.
    return isAsciiLetter(c) || c == u'\'' || c == u'\u2019';
}

bool isSentenceMark(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

// Calls `word` with each match of [A-Za-z][A-Za-z'’]* in the range, in order.
template<typename Each>
void forEachWord(QStringView text, Each &&word)
{
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size;) {
        if (!isAsciiLetter(text[at])) {
            ++at;
            continue;
        }
        // Both paths move `at` forward by at least one character, so the loop ends for any input.
        // The view passed on points into the caller's text and has to be used while that text
        // lives.
        const qsizetype start = at++;
        while (at < size && continuesWord(text[at]))
            ++at;
        word(text.mid(start, at - start));
    }
}

QString lowerAscii(QStringView word)
{
    // The buffer starts uninitialized. ASCII lowering keeps the length, so the loop fills each
    // position exactly once.
    QString lower(word.size(), Qt::Uninitialized);
    QChar *out = lower.data();
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        *out++ = u >= u'A' && u <= u'Z' ? QChar(char16_t(u + 32)) : c;
    }
    return lower;
}

QString withoutPossessive(QString lower)
{
    const qsizetype size = lower.size();
    // "dog's" becomes "dog", and thus shares one tally entry with the plain word. The size test
    // covers a one-letter key.
    if (size >= 2 && lower[size - 1] == u's' && (lower[size - 2] == u'\'' || lower[size - 2] == u'\u2019'))
        lower.chop(2);
    return lower;
}

// A tally that remembers the order of first appearance, which breaks ties of equal counts.
class Tally
{
public:
    void add(const QString &key)
    {
        auto at = m_index.constFind(key);
        if (at == m_index.constEnd()) {
            // The new entry's position is read before push_back, so it equals the old size. The
            // index stores positions, not pointers, because the vector may move its entries as it
            // grows.
            at = m_index.insert(key, m_entries.size());
            m_entries.push_back({key, 0});
        }
        ++m_entries[*at].count;
    }
    [[nodiscard]] int total() const
    {
        // Sums every entry, so the total is not limited by the length of the list top() returns.
        int sum = 0;
        for (const WordFrequency &entry : m_entries)
            sum += entry.count;
        return sum;
    }
    [[nodiscard]] std::vector<WordFrequency> top(int minimum) const
    {
        std::vector<WordFrequency> kept;
        for (const WordFrequency &entry : m_entries)
            if (entry.count >= minimum)
                kept.push_back(entry);
        // Sorts a copy: reordering m_entries would break the positions held in m_index. The sort
        // must be stable to keep first appearance as the tie-break, and the cut to the listed
        // number must follow it.
        std::ranges::stable_sort(kept, std::greater<>(), &WordFrequency::count);
        if (kept.size() > size_t(kListedFrequencies))
            kept.resize(kListedFrequencies);
        return kept;
    }
private:
    QHash<QString, size_t> m_index;
    std::vector<WordFrequency> m_entries;
};

bool isVowel(QChar c)
{
    switch (c.unicode()) {
    case u'a': case u'e': case u'i': case u'o': case u'u': case u'y':
        return true;
    default:
        return false;
    }
}

} // namespace

int syllableCount(const QString &key)
{
    QString letters;
    letters.reserve(key.size());
    for (const QChar c : key) {
        // Setting bit 0x20 lowers an ASCII letter. The range test below then drops apostrophes, so
        // "don't" is measured as "dont".
        const QChar lower = isAsciiLetter(c) ? QChar(char16_t(c.unicode() | 0x20)) : c;
        if (lower >= u'a' && lower <= u'z')
            letters += lower;
    }
    if (letters.isEmpty())
        return 0;
    if (letters.size() <= 3)
        return 1;
    int groups = 0;
    bool inGroup = false;
    for (const QChar c : letters) {
        const bool vowel = isVowel(c);
        // Neighbouring vowels count as one syllable: "beautiful" has the groups "eau", "i" and
        // "u", so 3.
        if (vowel && !inGroup)
            ++groups;
        inGroup = vowel;
    }
    // A final "e" is taken as silent: "make" has two groups and ends at 1. "tree" has one group
    // and would fall to 0, which the lower bound of 1 in the return corrects.
    if (letters.endsWith(u'e'))
        --groups;
    return std::max(groups, 1);
}

TextStats TextStats::analyze(const QString &text)
{
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty())
        return {};

    TextStats stats;
    std::vector<QString> lowered;   // possessives kept, for the passive scan
    Tally adverbs;
    Tally content;
    long long syllables = 0;
    forEachWord(trimmed, [&](QStringView word) {
        QString lower = lowerAscii(word);
        // The key is made from a copy, so `lower` is still whole when it is moved into the list at
        // the end of the lambda.
        const QString key = withoutPossessive(lower);
        syllables += syllableCount(key);
        // The two tests are independent: "really" goes into both tallies, while "only" is a stop
        // word and goes into the adverbs alone.
        if (key.size() >= kTalliedFrom) {
            if (key.endsWith(QLatin1String("ly")))
                adverbs.add(key);
            if (!stopWords().contains(key))
                content.add(key);
        }
        lowered.push_back(std::move(lower));
    });
    stats.wordCount = int(lowered.size());

    // Sentences: the pieces between runs of full stops, exclamation and question marks.
    int sentences = 0;
    const qsizetype size = trimmed.size();
    for (qsizetype at = 0; at <= size;) {
        qsizetype end = at;
        // Each round takes the text up to the next mark, then skips the whole run of marks, so
        // "Wait... What?" gives two pieces and not four.
        while (end < size && !isSentenceMark(trimmed[end]))
            ++end;
        const QString piece = trimmedText(trimmed.mid(at, end - at));
        if (!piece.isEmpty()) {
            ++sentences;
            int words = 0;
            forEachWord(piece, [&words](QStringView) { ++words; });
            // The piece's words are counted afresh with forEachWord, so a sentence is measured by
            // the same rule as wordCount.
            if (words >= kLongSentenceWords && stats.longSentences.size() < kListedLongSentences)
                stats.longSentences << cutWithEllipsis(piece, kLongSentenceShown);
        }
        while (end < size && isSentenceMark(trimmed[end]))
            ++end;
        if (end >= size)
            break;
        at = end;
    }
    // A text of marks alone, such as "...", has no piece. Raising the count to 1 keeps the average
    // below from dividing by zero.
    stats.sentenceCount = std::max(sentences, 1);

    stats.adverbCount = adverbs.total();
    stats.topAdverbs = adverbs.top(1);
    stats.overusedWords = content.top(kOverusedFrom);

    for (size_t i = 0; i + 1 < lowered.size(); ++i) {
        if (!formsOfBe().contains(lowered[i]))
            continue;
        // Looks at the next two words, so an adverb may stand between: "was quickly taken" counts.
        // The break makes each form of "be" count once at most.
        for (size_t next = i + 1; next <= i + 2 && next < lowered.size(); ++next) {
            const QString &candidate = lowered[next];
            // The length test keeps short words such as "red" and "bed" from passing as
            // participles.
            if ((candidate.size() >= 4 && candidate.endsWith(QLatin1String("ed"))) || irregularParticiples().contains(candidate)) {
                ++stats.passiveCount;
                break;
            }
        }
    }

    stats.avgSentenceLength = double(stats.wordCount) / double(stats.sentenceCount);
    // A text of digits alone is not blank but has no words, so its reading ease stays 0. For 100
    // words, 5 sentences and 150 syllables the ease is 206.835 - 20.3 - 126.9 = 59.635.
    if (stats.wordCount > 0) {
        const double ease = 206.835 - 1.015 * stats.avgSentenceLength - 84.6 * (double(syllables) / double(stats.wordCount));
        stats.readingEase = std::clamp(ease, 0.0, 100.0);
    }
    return stats;
}

QString readabilityBand(double readingEase)
{
    // The tests run from the highest bound down and take the value unrounded: 79.6 is "Easy",
    // although roundedWhole would give 80.
    if (readingEase >= 80)
        return QStringLiteral("Very easy");
    if (readingEase >= 70)
        return QStringLiteral("Easy");
    if (readingEase >= 60)
        return QStringLiteral("Plain");
    if (readingEase >= 50)
        return QStringLiteral("Fairly hard");
    if (readingEase >= 30)
        return QStringLiteral("Hard");
    return QStringLiteral("Very hard");
}

bool hasAdverbWarning(const TextStats &stats)
{
    // The word count is tested first to avoid dividing by zero. The bound itself does not warn: 4
    // adverbs in 100 words pass, 5 do not.
    return stats.wordCount >= 1 && double(stats.adverbCount) / double(stats.wordCount) > 0.04;
}

bool hasPassiveWarning(const TextStats &stats)
{
    // Written as a product, so the empty value compares 0 with 0 and gives no warning. One passive
    // in 4 sentences does not warn, two do.
    return double(stats.passiveCount) > 0.25 * double(stats.sentenceCount);
}

long long roundedWhole(double value)
{
    // std::llround has no defined result for a NaN or an infinity, so those give 0.
    return std::isfinite(value) ? std::llround(value) : 0;
}

} // namespace brevadine::app
