// app/writing_aids/text_stats.h: a style report of a piece of prose, measured on the device with
// no AI: words, sentences, Flesch reading ease, adverbs ending in "ly", passive constructions,
// overused words and over-long sentences. A pure function of the text: the AI Editor's report
// and the manuscript's style panel show the same figures for the same text.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace brevadine::app {

struct WordFrequency
{
    QString word;   // lower case, a possessive "'s" or "’s" removed
    int count = 0;
    friend bool operator==(const WordFrequency &, const WordFrequency &) = default;
};

struct TextStats
{
    int wordCount = 0;
    int sentenceCount = 0;            // at least 1 for any text that is not blank
    double avgSentenceLength = 0.0;
    double readingEase = 0.0;         // 0 to 100
    int adverbCount = 0;              // every occurrence
    std::vector<WordFrequency> topAdverbs;      // at most 12, most frequent first
    int passiveCount = 0;
    std::vector<WordFrequency> overusedWords;   // used 4 times or more, at most 12
    QStringList longSentences;        // 30 words or more, at most 6, each cut to 140 characters and "…"

    [[nodiscard]] bool isEmpty() const { return wordCount == 0; }
    friend bool operator==(const TextStats &, const TextStats &) = default;

    // Any text, the empty one included; a blank text gives the empty value.
    [[nodiscard]] static TextStats analyze(const QString &text);
};

// The readings every view of the figures shares.
[[nodiscard]] QString readabilityBand(double readingEase);   // "Very easy" ... "Very hard"
[[nodiscard]] bool hasAdverbWarning(const TextStats &stats);   // more than 4 % of the words
[[nodiscard]] bool hasPassiveWarning(const TextStats &stats);  // more than a quarter of the sentences
[[nodiscard]] long long roundedWhole(double value);            // halves away from zero

// Syllables of a lower-case word as the reading ease counts them.
[[nodiscard]] int syllableCount(const QString &key);

} // namespace brevadine::app
