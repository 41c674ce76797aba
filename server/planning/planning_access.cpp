// server/planning/planning_access.cpp
#include "server/planning/planning_access.h"

namespace brevadine::server {

// Holds the checks planning methods run before they store: access to the project, a usable name
// and an unused id. The first two throw on failure, which ends the call.
ProjectRow requireProject(const RecordStore &records, const CallContext &call, const Uuid &projectId, Act act)
{
    protocol::Project project = requireRecord<protocol::Project>(records, call, projectId, act);
    RecordPlace place = *records.placeOf(project.id);
    return ProjectRow{std::move(project), std::move(place)};
}

QString requiredName(const QString &name, const char *what)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw CallFailure::badRequest(QStringLiteral("A %1 cannot be empty").arg(QString::fromLatin1(what)));
    return trimmed;
}

// A nil or already used id is replaced, so callers must go on with the returned one.
Uuid freeIdOr(const RecordStore &records, const Uuid &wanted)
{
    if (!wanted.isNil() && !records.classOf(wanted))
        return wanted;
    return Uuid::random();
}

} // namespace brevadine::server
