// app/state/creative_state.cpp
#include "app/state/creative_state.h"

#include "app/state/action_support.h"
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/online_only.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// Loads review threads, revisions and progress through provider families keyed by target, and
// writes them through static actions. An action checks the connection first, awaits the server
// call, then invalidates the family entry of the same target, so the next load asks the server
// again. The caller gets the record the server answered with, not the one that was sent. A call
// that throws skips the invalidation, and the lists already loaded stay as they are. The actions
// are coroutines, so a refusal reaches the caller when it awaits the task.
constexpr char kReviewRefusal[] = "Review comments need a connection. Try again when you are online.";

} // namespace

// The lambda captures nothing and takes its target by value: the coroutine frame then owns the key
// while the call is out, where a reference could dangle.
const Family<FutureProvider<RecordList<CreativeReviewThread>>, CreativeTarget> creativeThreadsProvider =
    futureFamily<RecordList<CreativeReviewThread>, CreativeTarget>(
        QStringLiteral("creativeThreadsProvider"), [](Ref ref, CreativeTarget target) -> QCoro::Task<RecordList<CreativeReviewThread>> {
            co_return co_await ref.read(clientProvider)->creativeReview.listThreads(target);
        });

const Family<FutureProvider<RecordList<CreativeRevision>>, CreativeTarget> creativeRevisionsProvider =
    futureFamily<RecordList<CreativeRevision>, CreativeTarget>(
        QStringLiteral("creativeRevisionsProvider"), [](Ref ref, CreativeTarget target) -> QCoro::Task<RecordList<CreativeRevision>> {
            co_return co_await ref.read(clientProvider)->creativeReview.listRevisions(target);
        });

const Family<FutureProvider<CreativeProgressSnapshot>, CreativeProgressTarget> creativeProgressProvider =
    futureFamily<CreativeProgressSnapshot, CreativeProgressTarget>(
        QStringLiteral("creativeProgressProvider"), [](Ref ref, CreativeProgressTarget target) -> QCoro::Task<CreativeProgressSnapshot> {
            co_return co_await ref.read(clientProvider)->creativeProgress.getCreativeProgress(target.documentType, target.documentId);
        });

QCoro::Task<CreativeReviewThread> CreativeReviewActions::createThread(ProviderContainer &container, QString body, CreativeTarget target)
{
    // The author is checked before the connection, so someone signed out and offline gets the
    // StateError and not the refusal text.
    const std::optional<AuthorProfile> author = appContext(container).authorProfile;
    if (!author)
        throw StateError("No author is signed in");
    requireConnection(container, kReviewRefusal);
    // The id and the creation time are set on this device; what the caller gets back is the
    // server's answer to this draft.
    const CreativeReviewThread draft{.id = Uuid::random(), .target = target, .authorProfileId = author->id,
                                     .authorPenName = author->penName, .body = body, .createdAt = actionTime(container)};
    const CreativeReviewThread stored = co_await serverClient(container).creativeReview.createThread(draft);
    // The key compares all seven target fields, so a list held for the same node under another
    // revisionToken is another entry and is not refreshed here.
    container.invalidate(creativeThreadsProvider(target));
    co_return stored;
}

QCoro::Task<CreativeReviewThread> CreativeReviewActions::reply(ProviderContainer &container, QString body, Uuid parentId,
                                                               CreativeTarget target)
{
    requireConnection(container, kReviewRefusal);
    // The server gets just the parent's id and the text. The target serves to pick the list to
    // refresh, so it must be the one the parent's thread was listed under.
    const CreativeReviewThread stored = co_await serverClient(container).creativeReview.reply(parentId, body);
    container.invalidate(creativeThreadsProvider(target));
    co_return stored;
}

QCoro::Task<CreativeReviewThread> CreativeReviewActions::resolve(ProviderContainer &container, Uuid threadId, bool resolved,
                                                                 CreativeTarget target)
{
    requireConnection(container, kReviewRefusal);
    // The wanted state is sent, not a toggle: passing true twice asks for a resolved thread both
    // times.
    const CreativeReviewThread stored = co_await serverClient(container).creativeReview.resolve(threadId, resolved);
    container.invalidate(creativeThreadsProvider(target));
    co_return stored;
}

QCoro::Task<CreativeRevision> CreativeReviewActions::createRevision(ProviderContainer &container, QString payload, CreativeTarget target,
                                                                    QString title)
{
    requireConnection(container, "Saving a revision needs a connection. Try again when you are online.");
    // The client takes title before payload, the reverse of this method's own order. Both are
    // QString, so a swap would compile and store the text as the title.
    const CreativeRevision stored = co_await reportingFailure("Error creating creative revision: ",
                                                              serverClient(container).creativeReview.createRevision(target, title, payload));
    container.invalidate(creativeRevisionsProvider(target));
    co_return stored;
}

QCoro::Task<CreativeProgressSnapshot> CreativeProgressActions::updateTargets(ProviderContainer &container, CreativeProgressTarget target,
                                                                             CreativeUnitKind unitKind, std::optional<qint64> unitTarget,
                                                                             std::optional<qint64> wordTarget)
{
    requireConnection(container, "Changing targets needs a connection. Try again when you are online.");
    // The word target goes before the unit target here, the reverse of the parameters above, and
    // both have the same type. With unitTarget 120 and wordTarget 50000 the call ends in 50000,
    // 120, unitKind.
    const CreativeProgressSnapshot snapshot = co_await serverClient(container).creativeProgress.updateCreativeProgressTargets(
        target.documentType, target.documentId, wordTarget, unitTarget, unitKind);
    container.invalidate(creativeProgressProvider(target));
    // The target names a document and no project, so these two are invalidated without a key.
    invalidateAll(container, projectFullListProvider, projectWordCountProvider);
    co_return snapshot;
}

} // namespace brevadine::app
