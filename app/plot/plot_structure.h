// app/plot/plot_structure.h: the structure templates a plot is outlined against, the
// grouping of chapters into acts, the label of a scene card's status and the compact number
// format of the plot views. Pure functions of their arguments.
#pragma once

#include "protocol/records.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace brevadine::app {

struct BrevadineColors;

// In the order of the template menu; the stored text is the value's name.
enum class StructureTemplate { threeAct, saveTheCat, herosJourney, custom };

inline constexpr std::array kStructureTemplates{StructureTemplate::threeAct, StructureTemplate::saveTheCat,
                                                StructureTemplate::herosJourney, StructureTemplate::custom};

[[nodiscard]] QString templateName(StructureTemplate value);          // "threeAct"
[[nodiscard]] QString templateDisplayName(StructureTemplate value);   // "Three-Act Structure"
[[nodiscard]] QString templateDescription(StructureTemplate value);
[[nodiscard]] QStringList actLabels(StructureTemplate value);
// Any text but the four names, and none, gives threeAct.
[[nodiscard]] StructureTemplate templateFromString(const std::optional<QString> &text);

// One act as shown: its chapters in the order they were given.
struct ActGroup
{
    QString label;
    QString description;
    std::vector<protocol::PlotChapter> chapters;
};

// By act label when any chapter has one ("Unassigned" for the others), else by the template's
// fixed fractions; every group of the template is returned, empty ones included.
[[nodiscard]] std::vector<ActGroup> groupIntoActs(const std::vector<protocol::PlotChapter> &chapters, StructureTemplate value);

// "—" for the empty text; otherwise the first character upper-cased, the rest as stored.
[[nodiscard]] QString plotStatusLabel(const QString &status);

// Below 1000 the digits; then thousands with one decimal below 10000, none above: 1.5k, 12k.
[[nodiscard]] QString compactCount(qint64 n);

} // namespace brevadine::app
