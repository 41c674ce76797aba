// tests/fuzz/writing_aids_fuzzer.cpp: libFuzzer target for the text statistics and the readers of
// model replies, on arbitrary text. The first byte chooses how the rest is read: as UTF-8, or as
// raw UTF-16 units, which may hold halves of surrogate pairs. The figures must stay in their
// ranges and limits, and no cut may part a pair the text held whole; each reader must answer or
// fail with its one format error. Anything else aborts.
#include "app/writing_aids/editor_review.h"
#include "app/writing_aids/text_rules.h"
#include "app/writing_aids/text_stats.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brevadine::app;

namespace {

[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "%s:\n%s\n", what, text.toUtf8().constData());
    std::abort();
}

// Halves of surrogate pairs that stand alone.
qsizetype loneHalves(const QString &text)
{
    qsizetype lone = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            ++lone;
    }
    return lone;
}

template<typename Read>
void readOrFormatError(Read read, const QString &text)
{
    try {
        read();
    } catch (const AiReplyFormatError &) {
    } catch (...) {
        fail("a reply reader failed with something else than its format error", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const QString text = data[0] % 2 == 0 ? QString::fromUtf8(bytes, qsizetype(size - 1))
                                          : QString(reinterpret_cast<const QChar *>(bytes), qsizetype((size - 1) / 2));

    const TextStats stats = TextStats::analyze(text);
    if (stats.isEmpty() != (stats.wordCount == 0) || (stats.sentenceCount == 0) != isBlankText(text))
        fail("blank texts and only they have no sentence", text);
    if (!(stats.readingEase >= 0 && stats.readingEase <= 100) || !std::isfinite(stats.avgSentenceLength))
        fail("reading ease out of 0..100 or average not finite", text);
    if (stats.topAdverbs.size() > 12 || stats.overusedWords.size() > 12 || stats.longSentences.size() > 6)
        fail("a list is over its limit", text);
    int adverbs = 0;
    for (const WordFrequency &entry : stats.topAdverbs)
        adverbs += entry.count;
    if (adverbs > stats.adverbCount || stats.passiveCount > stats.wordCount)
        fail("counts disagree", text);
    for (const WordFrequency &entry : stats.overusedWords)
        if (entry.count < 4 || entry.word.size() < 4)
            fail("an overused word is short or rare", text);
    const qsizetype loneInText = loneHalves(text);
    for (const QString &sentence : stats.longSentences) {
        if (codePointCount(sentence) > 141)
            fail("a long sentence is longer than its cut", text);
        if (loneHalves(sentence) > loneInText)
            fail("a cut parted a surrogate pair", text);
    }
    if (TextStats::analyze(text) != stats)
        fail("the same text gave other figures", text);

    readOrFormatError([&] { (void)AiPrompts::parseNames(text); }, text);
    readOrFormatError([&] { (void)AiPrompts::extractJsonObject(text); }, text);
    readOrFormatError([&] { (void)EditorReview::fromJsonText(text); }, text);
    readOrFormatError([&] { (void)EditorReview::fromJsonText(AiPrompts::extractJsonObject(text)); }, text);
    if (loneHalves(AiPrompts::truncate(text)) > loneInText)
        fail("the note cut parted a surrogate pair", text);
    return 0;
}
