// app/spell_check/spell_words.h: what both checkers, the built-in one and the host's, agree a word
// is and when a word counts as correct, so that they flag the same ranges of the same text.
#pragma once

#include "app/spell_check/spell_range.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace brevadine::app {

// The words of a text, in order: runs of letters, each letter possibly followed by combining
// marks (a decomposed "é" stays one word), joined by single apostrophes (U+0027 or U+2019).
// Digits, hyphens and a trailing apostrophe end a word.
[[nodiscard]] SpellRanges findWords(const QString &text);

// The form words are compared in: composed (NFC), lower case, U+2019 as U+0027.
[[nodiscard]] QString normalizeWord(const QString &word);

// "zorg's" -> "zorg", "dogs'" and "dog'" -> without the apostrophe; other words have none.
[[nodiscard]] std::optional<QString> possessiveBase(const QString &normalized);

// The words that are ignored for now and a lookup of known words, in normalised form.
struct WordJudge
{
    QSet<QString> ignored;
    std::function<bool(const QString &normalized)> known;

    // Ignoring matches the word itself only; a known word also covers its possessive.
    [[nodiscard]] bool isCorrect(const QString &word) const;
};

// The ranges of text's words of two or more code units that isCorrect does not accept; isCorrect
// gets each word as it stands in the text.
[[nodiscard]] SpellRanges misspelledRanges(const QString &text, const std::function<bool(const QString &word)> &isCorrect);

// The optimal-string-alignment distance on UTF-16 code units (insertions, deletions,
// substitutions, adjacent transpositions), bounded: 3 stands for anything above 2.
[[nodiscard]] int boundedEditDistance(QStringView a, QStringView b);

} // namespace brevadine::app
