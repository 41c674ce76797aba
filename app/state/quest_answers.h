// app/state/quest_answers.h: the quest board and the quest history read item by item, so that a
// value this client does not know yet (a new cadence or goal, from a newer server) costs at most
// the entry that holds it, never the whole screen.
#pragma once

#include "protocol/records.h"
#include "protocol/registry.h"

namespace brevadine::app {

// An entry whose goal is unknown is kept (the goal is not shown); one whose cadence is unknown is
// left out, as it belongs to no period shown. The board's own figures must be readable.
[[nodiscard]] protocol::QuestBoard readQuestBoard(const protocol::Protocol &protocol, const protocol::Json &answer);
// A completion whose quest cannot be read is kept without it (the history shows only the name).
[[nodiscard]] protocol::RecordList<protocol::QuestCompletion> readQuestHistory(const protocol::Protocol &protocol,
                                                                                 const protocol::Json &answer);

} // namespace brevadine::app
