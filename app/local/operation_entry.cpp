// app/local/operation_entry.cpp
#include "app/local/operation_entry.h"

#include "protocol/errors.h"
#include "protocol/record_support.h"
#include "protocol/records.h"

#include <algorithm>

namespace brevadine::app {
namespace {

QString textOf(const Json &json)
{
    return QString::fromStdString(json.get<std::string>());
}

} // namespace

Json OperationEntry::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["type"] = std::string(opTypeName(type));
    json["payload"] = payload;
    json["createdAt"] = createdAt;
    return json;
}

bool OperationEntry::savesScene(const std::string &sceneId) const
{
    // The kind is tested first, so no other kind's payload is searched. A save without the key
    // compares as empty text instead of failing.
    return type == OpType::saveSceneContent && payload.value(SceneSavePayload::kKeys.sceneId, std::string()) == sceneId;
}

OperationEntry OperationEntry::fromJson(const Json &json)
{
    if (!json.is_object())
        throw protocol::TypeError(QStringLiteral("an operation entry must be an object"));
    const auto field = [&](const char *key) -> const Json & {
        const auto it = json.find(key);
        if (it == json.end())
            throw protocol::TypeError(QStringLiteral("an operation entry needs \"%1\"").arg(QLatin1String(key)));
        return *it;
    };
    // All four keys are looked up before any type is checked: {"id": 5} is reported as lacking
    // "type", not as the wrong shape.
    const Json &id = field("id");
    const Json &type = field("type");
    const Json &payload = field("payload");
    const Json &createdAt = field("createdAt");
    // Checked before the get calls below, which rely on these types. A fractional createdAt such
    // as 1.5 is refused; of the payload only that it is an object is asked.
    if (!id.is_string() || !type.is_string() || !payload.is_object() || !createdAt.is_number_integer())
        throw protocol::TypeError(QStringLiteral("an operation entry of the wrong shape"));
    const std::optional<OpType> kind = opTypeFromName(type.get<std::string>());
    // One unknown name costs more than its entry: OperationQueue::readQueueFile catches the throw
    // and sets the whole file aside.
    if (!kind)
        throw protocol::ArgumentError(QStringLiteral("unknown operation kind \"%1\"").arg(textOf(type)));
    return OperationEntry{textOf(id), *kind, payload, createdAt.get<qint64>()};
}

OperationEntry OperationEntry::timelineEvent(QString id, OpType type, const protocol::TimelineEvent &event,
                                             const std::vector<protocol::Uuid> &sceneIds,
                                             const std::vector<protocol::Uuid> &worldNodeIds, qint64 createdAt)
{
    if (type != OpType::createTimelineEvent && type != OpType::updateTimelineEvent)
        throw protocol::ArgumentError(QStringLiteral("type: Must be a timeline event write"));
    TimelineEventPayload payload;
    // The replay sends a create without the event's id, so tempId is what still names the local
    // event beside the id the server answers.
    if (type == OpType::createTimelineEvent)
        payload.tempId = event.id;
    // Nested as JSON text, not as an object; replayTimelineEvent parses it back.
    payload.eventJson = protocol::recordText(event.toJson());
    payload.sceneIds = sceneIds;
    payload.worldNodeIds = worldNodeIds;
    return OperationEntry{std::move(id), type, payload.toJson(), createdAt};
}

std::vector<protocol::Uuid> timelineEventSceneIds(const protocol::TimelineEvent &event)
{
    std::vector<protocol::Uuid> ids;
    // The linear search keeps first-seen order: a sceneId A with links to B, A and B gives A, B.
    const auto add = [&](const protocol::Uuid &id) {
        if (std::ranges::find(ids, id) == ids.end())
            ids.push_back(id);
    };
    if (event.sceneId)
        add(*event.sceneId);
    if (event.sceneLinks)
        for (const protocol::TimelineEventSceneLink &link : *event.sceneLinks)
            add(link.sceneId);
    return ids;
}

} // namespace brevadine::app
