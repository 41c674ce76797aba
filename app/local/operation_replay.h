// app/local/operation_replay.h: each kind of queued write, once: whether a later entry for the
// same item supersedes it, and its replay, the server call or calls made from its payload. A
// create answers the id the server gave the item, so the queue can put it in place of the
// temporary one. The kinds and their payload records are declared in queued_writes.schema.
#pragma once

#include "app/local/operation_entry.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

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

// A queued screenplay block save made over blocks that another client has since replaced: the
// server refused it and nothing was saved.
class ScreenplayConflictError : public std::runtime_error
{
public:
    explicit ScreenplayConflictError(QString documentId)
        : std::runtime_error("the screenplay changed on the server"), m_documentId(std::move(documentId)) {}
    [[nodiscard]] const QString &documentId() const { return m_documentId; }
private:
    QString m_documentId;
};

// A payload that lacks a key its record requires, or a book replay without the project it
// belongs to. A value of the wrong type fails with the decoder's own error.
class ReplayError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a replay of one entry learns before it completes, and what earlier replays learned: a
// create of several calls (a timeline, then its lanes and events) records the id the server
// gave its item at once, so that a replay stopped half-way and run again creates it once.
struct ReplayMemory
{
    // Called with the temporary id and the server's as soon as the server answered.
    std::function<void(const QString &temporary, const QString &server)> learn;
    // Whether the id text is one the server gave an item of this queue before.
    std::function<bool(const QString &id)> isServerId;
    // A text for the author about what the replay did with their words.
    std::function<void(const QString &text)> tell;
    // The version the server stored the item at, for the entries queued behind based on the one
    // before: this device's own write is no change made elsewhere.
    std::function<void(const QString &version)> stored;
    // The drafts, chapters and scenes a book's or draft's delete took with it, once it was sent.
    std::function<void(const QString &id)> deletedWith;
};

// What a replay reaches the server and the application's state through.
struct ReplayContext
{
    ProviderContainer &container;
    protocol::Client &client;
    ReplayMemory memory = {};
};

// The id text the server gave a created item, for the creates that have one.
using ReplayTask = QCoro::Task<std::optional<QString>>;

// The row of one kind (operation_replay.cpp holds them all).
struct OpKind
{
    OpType type;
    // A compacted kind: the payload key of the item of which only the last entry is sent.
    // Empty: every entry is sent.
    std::string_view compactedBy;
    // Decodes the payload as the kind's record (ReplayError for a key missing), then replays it.
    ReplayTask (*replay)(ReplayContext &context, const Json &payload);
    // The "tempId" under which the item of a create stands in the cache; none for other kinds.
    std::optional<QString> (*temporaryId)(const Json &payload);
};

[[nodiscard]] const OpKind &opKind(OpType type);
// The kinds whose later entry for one item supersedes the earlier ones.
[[nodiscard]] inline bool isCompactedKind(OpType type) { return !opKind(type).compactedBy.empty(); }

// Performs one entry through the container's client; the new id text for the creates that have
// one, else none. Throws the server call's failure (a delete answered "not found" is done; a
// scene save refused for good is done too, its words kept in a new scene or the recovery copy),
// SceneConflictError or ReplayError.
QCoro::Task<std::optional<QString>> replayOperation(ProviderContainer &container, OperationEntry entry,
                                                    ReplayMemory memory = {});

// The two timeline-event kinds; the record the server sent back.
QCoro::Task<protocol::TimelineEvent> replayTimelineEventOperation(protocol::Client &client, OperationEntry entry);

} // namespace brevadine::app
