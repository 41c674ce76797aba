// server/manuscript/word_goals.h: an author's words per day (UTC) against the profile's daily
// goal. Saving a scene adds its word difference to today's entry.
#pragma once

#include "protocol/records.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

void addWordsToday(RecordStore &records, const Uuid &authorId, qint64 words, protocol::Timestamp now);
// Today's entry, when there is one, takes the new target.
void setTodaysTarget(RecordStore &records, const Uuid &authorId, qint64 target, protocol::Timestamp now);
[[nodiscard]] std::optional<protocol::AuthorWordGoal> todaysGoal(const RecordStore &records, const Uuid &authorId,
                                                                 protocol::Timestamp now);
// Oldest day first.
[[nodiscard]] protocol::RecordList<protocol::AuthorWordGoal> goalHistory(const RecordStore &records, const Uuid &authorId);

} // namespace brevadine::server
