// app/state/creative_state.h: the review threads and saved revisions of a place in a creative
// document (screenplay, comic book, picture book) and the document's progress with its targets,
// and the actions that write them. Online only: a write made without a connection is refused
// before any call.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <tuple>

namespace brevadine::protocol {
// Targets are family keys: equal fields are one key, whichever object the screen built.
[[nodiscard]] inline bool operator<(const CreativeTarget &a, const CreativeTarget &b)
{
    const auto fields = [](const CreativeTarget &t) {
        return std::tie(t.projectId, t.assetType, t.assetId, t.nodeType, t.nodeId, t.anchorJson, t.revisionToken);
    };
    return fields(a) < fields(b);
}
} // namespace brevadine::protocol

namespace brevadine::app {

// The key of a document's progress: the same id under another type is another document.
struct CreativeProgressTarget
{
    protocol::CreativeDocumentType documentType;
    protocol::Uuid documentId;

    friend bool operator==(const CreativeProgressTarget &, const CreativeProgressTarget &) = default;
    friend bool operator<(const CreativeProgressTarget &a, const CreativeProgressTarget &b)
    {
        return std::tie(a.documentType, a.documentId) < std::tie(b.documentType, b.documentId);
    }
};

extern const Family<FutureProvider<protocol::RecordList<protocol::CreativeReviewThread>>, protocol::CreativeTarget> creativeThreadsProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::CreativeRevision>>, protocol::CreativeTarget> creativeRevisionsProvider;
extern const Family<FutureProvider<protocol::CreativeProgressSnapshot>, CreativeProgressTarget> creativeProgressProvider;

class CreativeReviewActions
{
public:
    // The writer is the signed-in author of the app context; none fails before any call.
    static QCoro::Task<protocol::CreativeReviewThread> createThread(ProviderContainer &container, QString body,
                                                                    protocol::CreativeTarget target);
    static QCoro::Task<protocol::CreativeReviewThread> reply(ProviderContainer &container, QString body, protocol::Uuid parentId,
                                                             protocol::CreativeTarget target);
    // Resolves the thread, or reopens it when `resolved` is false.
    static QCoro::Task<protocol::CreativeReviewThread> resolve(ProviderContainer &container, protocol::Uuid threadId, bool resolved,
                                                               protocol::CreativeTarget target);
    static QCoro::Task<protocol::CreativeRevision> createRevision(ProviderContainer &container, QString payload,
                                                                  protocol::CreativeTarget target, QString title);
};

class CreativeProgressActions
{
public:
    // Refreshes the document's progress, the full project list and the project's word count.
    static QCoro::Task<protocol::CreativeProgressSnapshot> updateTargets(ProviderContainer &container, CreativeProgressTarget target,
                                                                         protocol::CreativeUnitKind unitKind,
                                                                         std::optional<qint64> unitTarget,
                                                                         std::optional<qint64> wordTarget);
};

} // namespace brevadine::app
