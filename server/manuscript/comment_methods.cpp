// server/manuscript/comment_methods.cpp: comments on scenes, threaded by parentId. The writer
// of a comment is the session's author, whatever the sent record names.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

namespace brevadine::server {

using namespace protocol;
namespace comment = protocol::methods::comment;

namespace {

// The common last step of createComment and replyToComment. The caller has already checked access
// to the scene; this sets the fields the server decides itself, whatever was sent, and returns the
// comment as stored.
SceneComment stored(RecordStore &records, CallContext &call, SceneComment note, const RecordPlace &scenePlace)
{
    // Trimming is for this test only: the body is stored with its spaces as sent.
    if (note.body.trimmed().isEmpty())
        throw CallFailure::badRequest(QStringLiteral("A comment needs a text"));
    const Identity &who = call.identity();
    const std::optional<AuthorProfile> profile = records.find<AuthorProfile>(who.profileId);
    note.authorProfileId = who.profileId;
    // The pen name is copied into the comment as it stands at the time of writing; an author
    // without a profile record gets none.
    note.authorPenName = profile ? profile->penName : std::nullopt;
    note.scene = std::nullopt;
    note.createdAt = call.now();
    note.updatedAt.reset();
    // The sent id is kept unless some record of whatever class already has it; then the comment
    // gets a new one, so that it does not land on a stored record.
    if (records.classOf(note.id))
        note.id = Uuid::random();
    records.put(note, placeBelow(scenePlace, note.sceneId, note.createdAt.millisecondsSinceEpoch(), note.body));
    if (scenePlace.projectId)
        call.projectChanged(*scenePlace.projectId, QStringLiteral("sceneComment"), note.id);
    return note;
}

// Anyone who may annotate the scene's comments can resolve or reopen them, not only their writer.
// Resolving a resolved comment again replaces the earlier time.
SceneComment setResolved(RecordStore &records, CallContext &call, const Uuid &id, bool resolved)
{
    SceneComment note = requireRecord<SceneComment>(records, call, id, Act::Annotate);
    const RecordPlace place = *records.placeOf(id);
    note.resolvedAt = resolved ? std::optional(call.now()) : std::nullopt;
    note.updatedAt = call.now();
    records.put(note, place);
    if (place.projectId)
        call.projectChanged(*place.projectId, QStringLiteral("sceneComment"), id);
    return note;
}

// Replies are siblings of the comment under the scene, tied to it by parentId alone, so each level
// searches the scene's comments again. The deepest go first: with B answering A and C answering B,
// the order is C, B, A.
void removeThread(RecordStore &records, const Uuid &sceneId, const Uuid &id)
{
    for (const SceneComment &reply : records.children<SceneComment>(sceneId)) {
        if (reply.parentId == id)
            removeThread(records, sceneId, reply.id);
    }
    records.removeTree(id);
}

} // namespace

void addCommentMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<comment::getCommentsForScene>([&](CallContext &call, const comment::getCommentsForScene::Args &args) {
        (void)requireRecord<Scene>(records, call, args.sceneId, Act::Read);
        // The list is flat, replies included; parentId is what tells the threads apart.
        return RecordList<SceneComment>(records.children<SceneComment>(args.sceneId));
    });

    dispatcher.on<comment::createComment>([&](CallContext &call, const comment::createComment::Args &args) {
        (void)requireRecord<Scene>(records, call, args.comment.sceneId, Act::Annotate);
        SceneComment note = args.comment;
        if (note.parentId) {
            const SceneComment parent = requireRecord<SceneComment>(records, call, *note.parentId, Act::Annotate);
            // removeThread looks for replies only among the comments of one scene, so a reply on
            // another scene would outlive the comment it answers.
            if (parent.sceneId != note.sceneId)
                throw CallFailure::badRequest(QStringLiteral("The comment replied to is on another scene"));
        }
        // A new comment starts unresolved, even if the sent record carries a time.
        note.resolvedAt.reset();
        return stored(records, call, std::move(note), *records.placeOf(args.comment.sceneId));
    });

    dispatcher.on<comment::replyToComment>([&](CallContext &call, const comment::replyToComment::Args &args) {
        call.requireAuthor(args.authorProfileId);
        const SceneComment parent = requireRecord<SceneComment>(records, call, args.parentId, Act::Annotate);
        // The scene comes from the parent, so a reply cannot end up on a different one.
        const SceneComment reply{.sceneId = parent.sceneId, .authorProfileId = args.authorProfileId,
                                 .parentId = parent.id, .body = args.body, .createdAt = call.now()};
        return stored(records, call, reply, *records.placeOf(parent.sceneId));
    });

    dispatcher.on<comment::resolveComment>([&](CallContext &call, const comment::resolveComment::Args &args) {
        return setResolved(records, call, args.commentId, true);
    });
    dispatcher.on<comment::unresolveComment>([&](CallContext &call, const comment::unresolveComment::Args &args) {
        return setResolved(records, call, args.commentId, false);
    });

    dispatcher.on<comment::deleteComment>([&](CallContext &call, const comment::deleteComment::Args &args) {
        // An id that is missing or belongs to another class answers false instead of failing. It
        // also ensures that the find below has a comment to read.
        if (records.classOf(args.commentId) != u"SceneComment")
            return false;
        // Their own comment for whoever may comment; another's for those who write the book.
        const bool own = records.find<SceneComment>(args.commentId)->authorProfileId == call.identity().profileId;
        const SceneComment note = requireRecord<SceneComment>(records, call, args.commentId, own ? Act::Annotate : Act::Write);
        // The place must be read before the removal; afterwards there is no record left to give
        // the project for the report.
        const RecordPlace place = *records.placeOf(note.id);
        removeThread(records, note.sceneId, note.id);   // replies go with the comment they answer
        if (place.projectId)
            call.projectChanged(*place.projectId, QStringLiteral("sceneComment"), note.id);
        return true;
    });
}

} // namespace brevadine::server
