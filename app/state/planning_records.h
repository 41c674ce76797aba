// app/state/planning_records.h: a planning item's record as this device holds it and as the
// server has it now, in one written form, so that the stream's catch-up tells a real change
// from none for a tab whose edits are not all saved.
#pragma once

#include "protocol/values/uuid.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <string>

namespace brevadine::protocol { class Client; }

namespace brevadine::app {

class CacheStore;

// The tab kinds whose items are compared: timelines, mind maps, research boards, notes and
// world nodes, each kept in a cached list of its project, and plots, each cached on its own.
[[nodiscard]] bool comparesPlanningRecord(const QString &kind);

// The item as its kind's cached list holds it: the latest this device read or saved. None when
// the kind is not compared, or the list or the item is not there.
[[nodiscard]] std::optional<std::string> cachedPlanningRecord(const CacheStore &store, const QString &kind,
                                                              const protocol::Uuid &projectId, const protocol::Uuid &id);

// The item as the server has it, read from the server itself; none when the server holds no
// such item. Throws when the list cannot be read: a fallback to the cached copy would pass for
// "unchanged".
[[nodiscard]] QCoro::Task<std::optional<std::string>> serverPlanningRecord(const protocol::Client &client, QString kind,
                                                                           protocol::Uuid projectId, protocol::Uuid id);

} // namespace brevadine::app
