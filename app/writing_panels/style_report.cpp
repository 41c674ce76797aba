// app/writing_panels/style_report.cpp
#include "app/writing_panels/style_report.h"

#include <QCoreApplication>

namespace brevadine::app {
namespace {

// Turns measured figures into the texts and flags the style panel shows, and finds tapped text in
// a scene, keeping no state between calls. The labels go through this tr(), which looks them up
// under the "StylePanel" context.
QString tr(const char *text)
{
    return QCoreApplication::translate("StylePanel", text);
}

} // namespace

std::array<StyleTile, 4> styleTiles(const TextStats &stats)
{
    return {StyleTile{tr("Readability"), readabilityBand(stats.readingEase), QString::number(roundedWhole(stats.readingEase)) + QStringLiteral("/100"), false},
            StyleTile{tr("Avg sentence"), QString::number(roundedWhole(stats.avgSentenceLength)) + tr(" words"), {}, false},
            StyleTile{tr("Adverbs"), QString::number(stats.adverbCount), {}, hasAdverbWarning(stats)},
            StyleTile{tr("Passive"), QString::number(stats.passiveCount), {}, hasPassiveWarning(stats)}};
}

QString stylePillText(const WordFrequency &entry, bool countOnce)
{
    // A count of 1 gives "softly" with countOnce false and "softly ×1" with it true.
    if (!countOnce && entry.count == 1)
        return entry.word;
    return entry.word + QStringLiteral(" \u00D7") + QString::number(entry.count);
}

std::optional<TextMatch> styleJumpTarget(const QString &sceneText, const QString &tapped)
{
    QString needle = tapped;
    // The ellipsis goes before the trimming, so a space left in front of it goes too: "He ran …"
    // is searched as "He ran".
    if (needle.endsWith(u'\u2026'))
        needle.chop(1);
    needle = needle.trimmed();
    if (needle.isEmpty())
        return std::nullopt;
    const QList<TextMatch> found = findTextMatches(sceneText, needle, false);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

} // namespace brevadine::app
