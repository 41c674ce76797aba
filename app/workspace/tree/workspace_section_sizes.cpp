// app/workspace/tree/workspace_section_sizes.cpp
#include "app/workspace/tree/workspace_section_sizes.h"

#include "app/state/preference_store.h"
#include "common/json_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace brevadine::app {
namespace {

QString keyOf(const QString &projectId) { return QStringLiteral("workspace_section_sizes_") + projectId; }

} // namespace

// The id and the shares are taken by value so that the coroutine owns them while it waits. The
// store is a reference and must outlive the task.
QCoro::Task<> WorkspaceSectionSizes::save(PreferenceStore &store, QString projectId, std::vector<double> shares)
{
    common::Json list = common::Json::array();
    for (const double share : shares)
        list.push_back(share);
    co_await store.writeText(keyOf(projectId), QString::fromStdString(common::writeJson(list)));
}

QCoro::Task<std::optional<std::vector<double>>> WorkspaceSectionSizes::load(PreferenceStore &store, QString projectId)
{
    const std::optional<QString> text = co_await store.readText(keyOf(projectId));
    if (!text)
        co_return std::nullopt;
    // The type check rejects text that is valid JSON but not a list. The number of shares and
    // their range are not checked here: weightsFromShares requires three and limits the values.
    const common::Json list = common::parseJson(text->toStdString());
    if (!list.is_array())
        throw std::runtime_error("the stored section sizes are no JSON list");
    std::vector<double> shares;
    for (const common::Json &share : list)
        shares.push_back(share.get<double>());   // throws for anything but a number
    co_return shares;
}

bool areStorableShares(const std::vector<double> &shares)
{
    if (shares.size() != 3)
        return false;
    // Zero is refused because sectionShares reports zeros while the splitter has no height.
    for (const double share : shares)
        if (!std::isfinite(share) || share <= 0 || share > 1)
            return false;
    return true;
}

std::optional<SectionWeights> weightsFromShares(const std::vector<double> &shares)
{
    if (shares.size() != 3)
        return std::nullopt;
    SectionWeights weights{};
    for (size_t index = 0; index < 3; ++index) {
        // 0.5 becomes 500, and 0.0001 rounds to 0 and is raised to 1, so a pane never gets a
        // weight of 0. Values that are not finite are caught before the cast, which has no defined
        // result for them.
        const double scaled = std::round(shares[index] * 1000);
        weights[index] = std::isfinite(scaled) ? static_cast<int>(std::clamp(scaled, 1.0, 100000.0)) : 1;
    }
    return weights;
}

} // namespace brevadine::app
