// server/account/activity_log.cpp
#include "server/account/activity_log.h"

#include "server/storage/record_store.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;

namespace {

// Lists an author's activities newest first and, on each append, trims that author's log to 500
// entries.
constexpr size_t kKept = 500;

} // namespace

std::vector<ActivityLog> activitiesOf(const RecordStore &records, const Uuid &authorId)
{
    std::vector<ActivityLog> logged = records.ofOwner<ActivityLog>(authorId);
    std::ranges::stable_sort(logged, std::greater<>(), &ActivityLog::timestamp);
    return logged;
}

void appendActivity(RecordStore &records, ActivityLog entry)
{
    // An id the store already knows is replaced, so the entry does not share it with a record
    // already held.
    if (records.classOf(entry.id))
        entry.id = Uuid::random();
    entry.author.reset();
    records.put(entry, RecordPlace{.ownerId = entry.authorId});
    const std::vector<ActivityLog> logged = activitiesOf(records, entry.authorId);
    // The list is newest first, so the entries from index 500 on are the oldest; with 501, one
    // goes.
    for (size_t i = kKept; i < logged.size(); ++i)
        records.removeTree(logged[i].id);
}

} // namespace brevadine::server
