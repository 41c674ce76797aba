// app/workspace/tree/workspace_section_sizes.h: how the tree's three panes share the sidebar's
// height, per project: stored as their shares, read back as the weights the panes take.
#pragma once

#include "app/workspace/tree/ws_node.h"

#include <QCoroTask>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace brevadine::app {

class PreferenceStore;

using SectionWeights = std::array<int, 3>;   // books, world, planning
inline constexpr SectionWeights kDefaultSectionWeights{100, 100, 100};

class WorkspaceSectionSizes
{
public:
    // The JSON list of the shares under "workspace_section_sizes_" + project id.
    static QCoro::Task<> save(PreferenceStore &store, QString projectId, std::vector<double> shares);
    // None when nothing is stored; throws when the text is no JSON list of numbers.
    static QCoro::Task<std::optional<std::vector<double>>> load(PreferenceStore &store, QString projectId);
};

// Shares worth storing: exactly three, each finite, above 0 and at most 1.
[[nodiscard]] bool areStorableShares(const std::vector<double> &shares);
// Each share times 1000, rounded and held to 1 … 100000; none unless there are exactly three.
[[nodiscard]] std::optional<SectionWeights> weightsFromShares(const std::vector<double> &shares);

} // namespace brevadine::app
