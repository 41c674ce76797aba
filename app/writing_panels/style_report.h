// app/writing_panels/style_report.h: how the style panel reads a scene's figures: the four
// metric tiles with their flags, the pills' texts, and where a tapped word or sentence lies in the
// scene's text. Pure functions of their arguments, so the panel and its tests read the same rows.
#pragma once

#include "app/writing_panels/manuscript_search.h"
#include "app/writing_aids/text_stats.h"

#include <array>
#include <optional>

namespace brevadine::app {

struct StyleTile
{
    QString label;    // "Readability", "Avg sentence", "Adverbs", "Passive"
    QString value;
    QString suffix;   // only Readability has one: the score out of 100
    bool flagged = false;
    friend bool operator==(const StyleTile &, const StyleTile &) = default;
};

[[nodiscard]] std::array<StyleTile, 4> styleTiles(const TextStats &stats);

// "word ×3"; with `countOnce` false a word used once reads alone.
[[nodiscard]] QString stylePillText(const WordFrequency &entry, bool countOnce);

// The first place, ignoring case and also inside a longer word, where the tapped text stands in
// the scene's text, in offsets of that text as it is. The "…" that ends a cut sentence is not
// looked for; one inside the sentence is. None for a text that is blank or no longer there.
[[nodiscard]] std::optional<TextMatch> styleJumpTarget(const QString &sceneText, const QString &tapped);

} // namespace brevadine::app
