// app/state/scene_annotations.cpp
#include "app/state/scene_annotations.h"

#include "app/events/state_events.h"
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

// Loads a scene's comments and tags and carries out the author's changes to them. Every action
// checks the connection, awaits the server and only then invalidates the providers that show the
// result, so a call that throws leaves the views and the activity events untouched. Nothing is
// patched locally: the views get the change by loading again. Comment actions also report their
// failures and, except for reopening, fire an event; tag actions do neither. The container is held
// by reference across the awaits and must outlive the task, while the ids and texts are taken by
// value.
constexpr char kCommentRefusal[] = "Comments need a connection. Try again when you are online.";
constexpr char kTagRefusal[] = "Tags need a connection. Try again when you are online.";

// Throws instead of returning an empty author, so a caller can use the id and pen name without a
// check.
const AuthorProfile &signedInAuthor(ProviderContainer &container)
{
    const std::optional<AuthorProfile> &profile = appContext(container).authorProfile;
    if (!profile)
        throw StateError("No author is signed in");
    return *profile;
}

void commentsChanged(ProviderContainer &container, const Uuid &sceneId)
{
    container.invalidate(sceneCommentsProvider(sceneId));
}

void tagsChanged(ProviderContainer &container, const Uuid &sceneId)
{
    // The family is keyed by an optional id, so the scene's id is wrapped to reach the same
    // instance that a panel watches.
    container.invalidate(sceneTagsProvider(std::optional(sceneId)));
}

} // namespace

const Family<FutureProvider<RecordList<SceneComment>>, Uuid> sceneCommentsProvider = futureFamily<RecordList<SceneComment>, Uuid>(
    QStringLiteral("sceneCommentsProvider"), [](Ref ref, Uuid sceneId) -> QCoro::Task<RecordList<SceneComment>> {
        co_return co_await ref.read(clientProvider)->comment.getCommentsForScene(sceneId);
    });

const Family<FutureProvider<RecordList<SceneTag>>, std::optional<Uuid>> sceneTagsProvider =
    futureFamily<RecordList<SceneTag>, std::optional<Uuid>>(
        QStringLiteral("sceneTagsProvider"), [](Ref ref, std::optional<Uuid> sceneId) -> QCoro::Task<RecordList<SceneTag>> {
            // No scene chosen is an ordinary state for this family and gives an empty list, not an
            // error.
            if (!sceneId)
                co_return RecordList<SceneTag>();
            co_return co_await ref.read(clientProvider)->sceneTags.getTagsForScene(*sceneId);
        });

const Family<FutureProvider<RecordList<SceneTag>>, Uuid> projectTagsProvider = futureFamily<RecordList<SceneTag>, Uuid>(
    QStringLiteral("projectTagsProvider"), [](Ref ref, Uuid projectId) -> QCoro::Task<RecordList<SceneTag>> {
        co_return co_await ref.read(clientProvider)->sceneTags.getAllTags(projectId);
    });

QCoro::Task<SceneComment> CommentActions::createComment(ProviderContainer &container, Uuid sceneId, CommentAnchor anchor, QString body)
{
    // With neither an author nor a connection, the missing author is the error the caller sees.
    const AuthorProfile &author = signedInAuthor(container);   // before the check: no author is no call at all
    requireConnection(container, kCommentRefusal);
    // The id and the time are set here, before the call. Without a selection the three anchor
    // fields go out as none, and the comment belongs to the scene as a whole.
    const SceneComment draft{.id = Uuid::random(), .sceneId = sceneId, .authorProfileId = author.id,
                             .authorPenName = author.penName, .body = body, .anchorIndex = anchor.index,
                             .anchorLength = anchor.length, .anchorQuote = anchor.quote,
                             .createdAt = actionTime(container)};
    // The caller gets the server's record and not the draft, so anything the server changed is in
    // it.
    const SceneComment stored = co_await reportingFailure("Error creating comment: ",
                                                          serverClient(container).comment.createComment(draft));
    commentsChanged(container, sceneId);
    AppEvent::fire<SceneCommentCreatedEvent>(container);
    co_return stored;
}

// The server call takes the parent comment only; sceneId serves the refresh, so it must be the
// scene that holds the parent or the new reply will not show up.
QCoro::Task<SceneComment> CommentActions::reply(ProviderContainer &container, Uuid parentId, QString body, Uuid sceneId)
{
    // Here the connection comes first, the reverse of createComment: offline without an author,
    // the caller sees the refusal.
    requireConnection(container, kCommentRefusal);
    const std::optional<AuthorProfile> author = appContext(container).authorProfile;
    if (!author) {
        // Made as an exception_ptr so that the very same error is both reported and thrown,
        // matching how a failed call below is treated.
        const std::exception_ptr failure = std::make_exception_ptr(StateError("No author is signed in"));
        reportActionFailure("Error replying to comment: ", failure);
        std::rethrow_exception(failure);
    }
    const SceneComment stored = co_await reportingFailure(
        "Error replying to comment: ", serverClient(container).comment.replyToComment(parentId, body, author->id, author->penName));
    commentsChanged(container, sceneId);
    // Replies share the event of new comments, so a listener cannot tell the two apart by its
    // type.
    AppEvent::fire<SceneCommentCreatedEvent>(container);
    co_return stored;
}

QCoro::Task<bool> CommentActions::remove(ProviderContainer &container, SceneComment comment)
{
    requireConnection(container, kCommentRefusal);
    const bool deleted = co_await reportingFailure("Error deleting comment: ",
                                                   serverClient(container).comment.deleteComment(comment.id));
    // A false answer is a normal result and not a failure: it is returned without being reported.
    if (deleted) {
        commentsChanged(container, comment.sceneId);
        AppEvent::fire<SceneCommentDeletedEvent>(container);
    }
    co_return deleted;
}

// Does not look at the comment's current state first, so a call on one already resolved still goes
// to the server and, if it succeeds, fires the event. Only the id and sceneId of the passed
// comment are used.
QCoro::Task<SceneComment> CommentActions::resolve(ProviderContainer &container, SceneComment comment)
{
    requireConnection(container, kCommentRefusal);
    const SceneComment stored = co_await reportingFailure("Error resolving comment: ",
                                                          serverClient(container).comment.resolveComment(comment.id));
    commentsChanged(container, comment.sceneId);
    AppEvent::fire<SceneCommentResolvedEvent>(container);
    co_return stored;
}

QCoro::Task<SceneComment> CommentActions::unresolve(ProviderContainer &container, SceneComment comment)
{
    requireConnection(container, kCommentRefusal);
    const SceneComment stored = co_await reportingFailure("Error unresolving comment: ",
                                                          serverClient(container).comment.unresolveComment(comment.id));
    commentsChanged(container, comment.sceneId);   // reopening records no activity
    co_return stored;
}

QCoro::Task<> SceneTagActions::addTagToScene(ProviderContainer &container, Uuid sceneId, Uuid tagId)
{
    requireConnection(container, kTagRefusal);
    // A failure goes to the caller as it is, without a report, and skips both refreshes below.
    co_await serverClient(container).sceneTags.linkTagToScene(sceneId, tagId);
    tagsChanged(container, sceneId);
    container.invalidate(initialLoadProvider);
}

// Two calls in a fixed order: the tag must exist before it can be linked. Three things are
// refreshed, against two for a plain link, because the project's own tag list has grown as well.
QCoro::Task<> SceneTagActions::createAndLinkTag(ProviderContainer &container, Uuid projectId, Uuid sceneId, QString name)
{
    requireConnection(container, kTagRefusal);
    const SceneTag draft{.id = Uuid::random(), .projectId = projectId, .name = name, .createdAt = actionTime(container)};
    const SceneTag stored = co_await serverClient(container).sceneTags.createTag(draft);
    // Links by the id in the server's answer, not the draft's, so the link holds even if the
    // server returned a different one.
    co_await serverClient(container).sceneTags.linkTagToScene(sceneId, stored.id);
    tagsChanged(container, sceneId);
    container.invalidate(projectTagsProvider(projectId));
    container.invalidate(initialLoadProvider);
}

// Removes the link only; the tag stays in the project, which is why projectTagsProvider is not
// invalidated.
QCoro::Task<> SceneTagActions::removeTagFromScene(ProviderContainer &container, Uuid sceneId, Uuid tagId)
{
    requireConnection(container, kTagRefusal);
    co_await serverClient(container).sceneTags.unlinkTagFromScene(sceneId, tagId);
    tagsChanged(container, sceneId);
    container.invalidate(initialLoadProvider);
}

} // namespace brevadine::app
