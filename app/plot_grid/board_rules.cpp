// app/plot_grid/board_rules.cpp
#include "app/plot_grid/board_rules.h"

#include <algorithm>
#include <cctype>

namespace brevadine::app {

using namespace protocol;

// Turns chapters, scenes and thread cells into what the plot grid shows: ordered columns, an index
// of cells by thread and scene, and colours. The functions keep no state and work on copies, so
// the records passed in stay unchanged. Both sorts are stable, so equal sort orders keep their
// incoming sequence.
RecordList<Scene> scenesInOrder(const Chapter &chapter)
{
    RecordList<Scene> scenes = chapter.scenes.value_or(RecordList<Scene>());
    std::ranges::stable_sort(scenes, {}, &Scene::sortOrder);
    return scenes;
}

QString chapterSummaryText(const Chapter &chapter)
{
    const RecordList<Scene> scenes = chapter.scenes.value_or(RecordList<Scene>());
    qint64 words = 0;
    for (const Scene &scene : scenes)
        words += scene.wordCount;
    const qsizetype count = qsizetype(scenes.size());
    return QString::number(count) + (count == 1 ? QStringLiteral(" scene") : QStringLiteral(" scenes")) + QStringLiteral(" · ")
           + QString::number(words) + QStringLiteral(" words");
}

std::vector<PlotGridColumn> orderedSceneColumns(const RecordList<Chapter> &chapters)
{
    RecordList<Chapter> sorted = chapters;
    std::ranges::stable_sort(sorted, {}, &Chapter::sortOrder);
    std::vector<PlotGridColumn> columns;
    for (const Chapter &chapter : sorted) {
        // The list is a temporary copy that lives through the loop, so its scenes can be moved
        // out.
        for (Scene &scene : scenesInOrder(chapter))
            columns.push_back(PlotGridColumn{std::move(scene), chapter.title});
    }
    return columns;
}

// Thread first, then scene; lookups have to use the same order as indexPlotCells.
QString plotCellKey(const Uuid &threadId, const Uuid &sceneId)
{
    return threadId.toString() + u'|' + sceneId.toString();
}

PlotCellIndex indexPlotCells(const RecordList<PlotThreadCell> &cells)
{
    PlotCellIndex index;
    for (const PlotThreadCell &cell : cells)
        index.insert(plotCellKey(cell.threadId, cell.sceneId), cell);
    return index;
}

// Wraps round: with as many threads loaded as there are colours, the first colour comes again.
QString newThreadColor(qsizetype loaded)
{
    return QString::fromLatin1(kNewThreadColors[size_t(loaded) % kNewThreadColors.size()]);
}

std::optional<QColor> parseThreadColor(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString digits = *text;
    digits.remove(u'#');
    digits = digits.trimmed();
    // Six digits get full opacity: "#8A4A4A" becomes "FF8A4A4A". Eight are read alpha first.
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    // Digits only: the number reader would also take a sign or "0x".
    const bool hex = std::ranges::all_of(digits, [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()) != 0; });
    // The size check also turns away an empty string, which passes the digit test.
    if (digits.size() != 8 || !hex)
        return std::nullopt;
    return QColor::fromRgba(digits.toUInt(nullptr, 16));
}

} // namespace brevadine::app
