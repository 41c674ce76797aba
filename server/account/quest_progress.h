// server/account/quest_progress.h: an author's progress towards the quests on offer. Actions the
// application reports and words the server counts itself (a scene's saved words) both go here;
// points and levels change only here, and an author with quests switched off earns nothing.
#pragma once

#include "protocol/records.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

// Adds `amount` to every offered quest of that goal the author may take in the current period;
// the completions it makes are stored unacknowledged and returned.
protocol::RecordList<protocol::QuestCompletion> recordQuestProgress(RecordStore &records, const Uuid &authorId,
                                                                    protocol::QuestGoalType goalType, qint64 amount,
                                                                    protocol::Timestamp now);

// The author's progress on that quest in that period; a fresh one when there is none yet.
[[nodiscard]] protocol::QuestProgress questProgressOf(const RecordStore &records, const Uuid &authorId,
                                                      const protocol::Quest &offered, const QString &period);

} // namespace brevadine::server
