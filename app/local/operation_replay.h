// app/local/operation_replay.h: what the write queue sends to the server for each kind of queued
// write: the server call, or calls, made from the entry's payload. A create answers the id the
// server gave the item, so the queue can put it in place of the temporary one.
#pragma once

#include "app/local/operation_entry.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace brevadine::protocol { class Client; }

namespace brevadine::app {

class ProviderContainer;

// A queued scene save whose scene was changed on the server after the author's offline edit
// began: nothing was saved, and the author chooses which version stays.
class SceneConflictError : public std::runtime_error
{
public:
    explicit SceneConflictError(QString sceneId)
        : std::runtime_error("the scene changed on the server"), m_sceneId(std::move(sceneId)) {}
    [[nodiscard]] const QString &sceneId() const { return m_sceneId; }
private:
    QString m_sceneId;
};

// A payload that the replay cannot perform (a key missing or of the wrong type), or a book
// replay without the project it belongs to.
class ReplayError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Performs one entry through the container's client; the new id text for the creates that have
// one, else none. Throws the server call's failure, SceneConflictError or ReplayError.
QCoro::Task<std::optional<QString>> replayOperation(ProviderContainer &container, OperationEntry entry);

// The two timeline-event kinds; the record the server sent back.
QCoro::Task<protocol::TimelineEvent> replayTimelineEventOperation(protocol::Client &client, OperationEntry entry);

} // namespace brevadine::app
