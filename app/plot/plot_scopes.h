// app/plot/plot_scopes.h: how the outline and the beat grid cut one scope (a plot book,
// or the chapters in no book) into its parts, and the point-of-view columns of the beat grid
// with their colours. Pure functions of their arguments.
#pragma once

#include "app/plot/plot_outline.h"

#include <QColor>
#include <QStringList>

namespace brevadine::app {

struct PartScope
{
    protocol::PlotPart part;
    PlotChapters chapters;   // those naming the part, in the scope's order
};

struct ScopeSplit
{
    std::vector<PartScope> parts;
    // Without parts every chapter; with parts those naming none, and those naming a part the
    // scope does not hold, so that no chapter drops out of sight.
    PlotChapters loose;
};

[[nodiscard]] ScopeSplit splitScope(const PlotChapters &chapters, const PlotParts &parts);

// Every POV name set on a scene, each exact text once, in order of first appearance.
[[nodiscard]] QStringList povColumns(const PlotChapters &allChapters);

// A name's colour from a palette of six, the last being the accent; the hash is fixed, so a name
// keeps its colour from one run to the next.
[[nodiscard]] QColor povColor(const QString &name, const QColor &accent);
[[nodiscard]] quint32 povHash(const QString &name);

} // namespace brevadine::app
