// server/planning/planning_access.h: the checks every planning method shares. A planning record
// lives in one project and belongs to that project's author, as the manuscript does; a record
// that names another record (a chapter its book level, an event its scenes) may name only one
// of the same plot, timeline or project.
#pragma once

#include "server/dispatch/save_stamp.h"
#include "server/manuscript/access.h"

#include <optional>

namespace brevadine::server {

// The project, checked against the session, and the place of a record directly below it.
struct ProjectRow
{
    protocol::Project project;
    RecordPlace place;
};
[[nodiscard]] ProjectRow requireProject(const RecordStore &records, const CallContext &call, const Uuid &projectId, Act act);

// A name as stored: trimmed; empty is a bad request (`what` names it in the answer).
[[nodiscard]] QString requiredName(const QString &name, const char *what);

// The record, checked against the session for the act, when `holds(record)` says it belongs
// where the caller's record does; a bad request otherwise (`what` names it in the answer). A
// record that is only named needs reading; the one changed is checked for its own act.
template<protocol::ProtocolRecord T, typename Holds>
T requireRelated(const RecordStore &records, const CallContext &call, const Uuid &id, Act act, Holds holds, const char *what)
{
    T record = requireRecord<T>(records, call, id, act);
    if (!holds(record))
        throw CallFailure::badRequest(QStringLiteral("The %1 belongs elsewhere").arg(QString::fromLatin1(what)));
    return record;
}

// A client-chosen id that no record has yet: the lanes and events of a timeline keep theirs, as
// the records that name them were made offline with them. Otherwise a new id.
[[nodiscard]] Uuid freeIdOr(const RecordStore &records, const Uuid &wanted);

// The stamp a next save of the record is based on: its last change, or its making if never changed.
template<typename T>
[[nodiscard]] protocol::Timestamp versionOf(const T &record)
{
    return record.updatedAt.value_or(record.createdAt);
}

// A save based on an older version than the stored one would write over work its author has not
// seen: refused, nothing written. One naming no version (older callers, the offline queue) is not
// checked. `entityType` names the record in the answer.
template<typename T>
void refuseStaleSave(const T &stored, const std::optional<QString> &expected, const char *entityType)
{
    if (expected && versionOf(stored) > parseBasedOn(*expected))
        throw CallFailure(409, QByteArrayLiteral("The ") + entityType + QByteArrayLiteral(" was changed elsewhere"));
}

} // namespace brevadine::server
