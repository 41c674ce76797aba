// app/plot/plot_scopes.cpp
#include "app/plot/plot_scopes.h"

#include <algorithm>
#include <array>

namespace brevadine::app {

// Splits a scope's chapters among its parts and works out the point-of-view names and their
// colours. Each chapter lands under the part it names or in the loose list, and both keep the
// order of the input. The colour of a name depends on its text and the accent alone, not on its
// column.
ScopeSplit splitScope(const PlotChapters &chapters, const PlotParts &parts)
{
    ScopeSplit split;
    if (parts.empty()) {
        split.loose = chapters;
        return split;
    }
    for (const protocol::PlotPart &part : parts) {
        PartScope scope{part, {}};
        std::ranges::copy_if(chapters, std::back_inserter(scope.chapters),
                             [&](const protocol::PlotChapter &chapter) { return chapter.plotPartId == part.id; });
        // A part that no chapter names still gets its entry, with an empty list.
        split.parts.push_back(std::move(scope));
    }
    std::ranges::copy_if(chapters, std::back_inserter(split.loose), [&](const protocol::PlotChapter &chapter) {
        return !chapter.plotPartId || std::ranges::none_of(parts, [&](const protocol::PlotPart &part) { return part.id == *chapter.plotPartId; });
    });
    return split;
}

QStringList povColumns(const PlotChapters &allChapters)
{
    QStringList names;
    for (const protocol::PlotChapter &chapter : allChapters)
        if (chapter.scenes)
            for (const protocol::PlotScene &scene : *chapter.scenes)
                if (scene.povCharacter && !names.contains(*scene.povCharacter, Qt::CaseSensitive))
                    names << *scene.povCharacter;
    return names;
}

quint32 povHash(const QString &name)
{
    // FNV-1a over the UTF-16 units: unsigned arithmetic wraps by definition, and no seed varies it.
    quint32 hash = 2166136261u;
    for (const QChar unit : name) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QColor povColor(const QString &name, const QColor &accent)
{
    static constexpr std::array<QRgb, 5> kPalette{0xFF6D8EAD, 0xFFAD6D6D, 0xFF6DAD8E, 0xFFADA06D, 0xFF8E6DAD};
    // Remainders 0 to 4 pick from the palette and 5 gives the accent, so with more than six names
    // some must share a colour.
    const quint32 index = povHash(name) % 6;
    return index < kPalette.size() ? QColor::fromRgba(kPalette[index]) : accent;
}

} // namespace brevadine::app
