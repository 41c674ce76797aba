// app/local/operation_entry.h: one queued write: its kind, what the replay needs, when it was
// made. Immutable once made; the JSON form is what the queue file holds.
#pragma once

#include "app/local/op_type.h"
#include "common/json_text.h"
#include "protocol/values/uuid.h"

#include <QString>

#include <vector>

namespace brevadine::protocol { struct TimelineEvent; }

namespace brevadine::app {

using common::Json;

struct OperationEntry
{
    QString id;          // microseconds since the epoch, "_" and a suffix; compared whole, never parsed
    OpType type = OpType::saveSceneContent;
    // The JSON form of the kind's payload record, kept as read: an entry whose payload does not
    // decode still loads, and fails only when it is replayed.
    Json payload = Json::object();
    qint64 createdAt = 0;            // milliseconds since the epoch

    // An entry of the kind, with the payload record the schema gives that kind.
    template<OpType Kind>
    static OperationEntry of(QString id, const OpTypeRecordOf<Kind> &payload, qint64 createdAt)
    {
        return OperationEntry{std::move(id), Kind, payload.toJson(), createdAt};
    }

    [[nodiscard]] Json toJson() const;
    // Whether this is a save of the text of the scene with this id text.
    [[nodiscard]] bool savesScene(const std::string &sceneId) const;
    // Throws protocol::TypeError or protocol::ArgumentError for anything but the exact form.
    static OperationEntry fromJson(const Json &json);

    // A timeline-event create (with the event's id as its "tempId") or update. Any other kind is
    // an ArgumentError.
    static OperationEntry timelineEvent(QString id, OpType type, const protocol::TimelineEvent &event,
                                        const std::vector<protocol::Uuid> &sceneIds,
                                        const std::vector<protocol::Uuid> &worldNodeIds, qint64 createdAt);

    friend bool operator==(const OperationEntry &, const OperationEntry &) = default;
};

// The event's own sceneId first, then those of its scene links, without repeats.
[[nodiscard]] std::vector<protocol::Uuid> timelineEventSceneIds(const protocol::TimelineEvent &event);

} // namespace brevadine::app
