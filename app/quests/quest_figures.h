// app/quests/quest_figures.h: the figures the quest screens draw: how full the level bar and a
// quest's bar are, and the texts beside them. Level and next level are the server's; a span or
// goal the server gets wrong draws an empty or full bar, never an undefined one.
#pragma once

#include "protocol/records.h"

#include <QString>

#include <optional>

namespace brevadine::app {

struct LevelProgress
{
    double fill = 0;          // 0 to 1
    qint64 remaining = 0;     // points to the next level, 0 to 2^30
};

// Level L starts at 50 × L × (L − 1) points.
[[nodiscard]] LevelProgress levelProgress(qint64 level, qint64 points, qint64 nextLevelAt);

struct QuestProgress
{
    bool done = false;
    double fill = 0;   // 0 to 1
};
[[nodiscard]] QuestProgress questProgress(const protocol::QuestBoardEntry &entry);

// "Daily", "Weekly", "Monthly".
[[nodiscard]] QString cadenceLabel(protocol::QuestCadence cadence);
// The Material icon of a quest's icon name; a trophy for none or a name it does not know.
[[nodiscard]] QString questIconName(const std::optional<QString> &iconName);

} // namespace brevadine::app
