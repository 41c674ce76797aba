// server/account/activity_log.h: adding to an author's activity log, which keeps only the latest
// entries so that it never grows without bound. The application logs its own acts through a
// call; the server logs what it does for the author unseen (a backup run).
#pragma once

#include "protocol/records.h"

#include <vector>

namespace brevadine::server {

class RecordStore;

// The author's entries, newest first.
[[nodiscard]] std::vector<protocol::ActivityLog> activitiesOf(const RecordStore &records, const protocol::Uuid &authorId);
// Stores the entry under its author (a fresh id when its own is taken) and drops the oldest beyond the limit.
void appendActivity(RecordStore &records, protocol::ActivityLog entry);

} // namespace brevadine::server
