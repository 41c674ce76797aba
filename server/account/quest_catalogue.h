// server/account/quest_catalogue.h: the quests this server offers, the periods they count in,
// and the points at which each level begins.
#pragma once

#include "protocol/records.h"

#include <QString>

#include <vector>

namespace brevadine::server {

// Fixed ids: progress and completions name their quest by it across restarts.
[[nodiscard]] const std::vector<protocol::Quest> &questCatalogue();

// The period a quest counts in at this time, UTC: "2026-12-27", "2026-W52", "2026-12".
[[nodiscard]] QString periodKey(protocol::QuestCadence cadence, protocol::Timestamp now);

// Level 1 begins at 0 points, level 2 at 100, level 3 at 300: each level 100 more than the last.
[[nodiscard]] qint64 levelStart(qint64 level);
[[nodiscard]] qint64 levelFor(qint64 points);

} // namespace brevadine::server
