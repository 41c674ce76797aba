// server/creative/creative_review_methods.cpp: the "creativeReview" endpoint. A thread or a
// revision belongs to the project its target names; its writer is the session's author.
#include "server/creative/creative_methods.h"

#include "protocol/methods.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"

#include <QCryptographicHash>

namespace brevadine::server {

using namespace protocol;
namespace creativeReview = protocol::methods::creativeReview;

namespace {

// Reads all of the project's rows of this type and keeps those whose whole target equals the one
// asked for, in the order the store gave them; a row without a target is passed over. The cost
// grows with the project, not with the target.
template<typename T>
RecordList<T> ofTarget(const RecordStore &records, const CreativeTarget &target)
{
    RecordList<T> found;
    for (T &each : records.children<T>(target.projectId))
        if (each.target && *each.target == target)
            found.push_back(std::move(each));
    return found;
}

// The shared end of createThread and reply. The fields set here overwrite whatever the draft
// brought, so a client cannot choose the author, the times or the resolved state. The thread must
// have its target, and projectPlace must be the place of that target's project.
CreativeReviewThread storedThread(RecordStore &records, CallContext &call, CreativeReviewThread thread, const RecordPlace &projectPlace)
{
    // A body of spaces alone is refused before anything is written; one that passes is stored as
    // it came, untrimmed.
    if (thread.body.trimmed().isEmpty())
        throw CallFailure::badRequest(QStringLiteral("A comment needs a text"));
    // The pen name is copied into the thread's own row, and stays empty when the profile is not
    // found or has none.
    const std::optional<AuthorProfile> profile = records.find<AuthorProfile>(call.identity().profileId);
    thread.authorProfileId = call.identity().profileId;
    thread.authorPenName = profile ? profile->penName : std::nullopt;
    // The id is settled before the put and the change notice, which both have to name the same
    // thread.
    thread.id = freeIdOr(records, thread.id);
    thread.createdAt = call.now();
    thread.updatedAt.reset();
    thread.resolvedAt.reset();
    // createdAt must be set by now, since its milliseconds go into the row's place.
    records.put(thread, placeBelow(projectPlace, thread.target->projectId, thread.createdAt.millisecondsSinceEpoch(), thread.body));
    call.projectChanged(thread.target->projectId, QStringLiteral("creativeReviewThread"), thread.id);
    return thread;
}

} // namespace

void addCreativeReviewMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<creativeReview::listThreads>([&](CallContext &call, const creativeReview::listThreads::Args &args) {
        (void)requireProject(records, call, args.target.projectId, Act::Read);
        return ofTarget<CreativeReviewThread>(records, args.target);
    });

    dispatcher.on<creativeReview::createThread>([&](CallContext &call, const creativeReview::createThread::Args &args) {
        // Commenting asks for the right to annotate, not the right to write that changing progress
        // targets needs.
        const ProjectRow project = requireProject(records, call, args.draft.target->projectId, Act::Annotate);
        CreativeReviewThread thread = args.draft;
        thread.parentId.reset();   // a reply goes through reply()
        return storedThread(records, call, std::move(thread), project.place);
    });

    dispatcher.on<creativeReview::reply>([&](CallContext &call, const creativeReview::reply::Args &args) {
        // The target is taken from the comment answered, so a reply cannot land on another place
        // or project. If B answers A and C then answers B, C gets A as its parent, which keeps
        // threads one level deep.
        const CreativeReviewThread parent = requireRecord<CreativeReviewThread>(records, call, args.parentId, Act::Annotate);
        // Replies hang on the thread's first comment, however deep the one answered.
        const CreativeReviewThread reply{.id = Uuid::random(), .target = parent.target,
                                         .parentId = parent.parentId.value_or(parent.id), .body = args.body};
        return storedThread(records, call, reply, *records.placeOf(parent.target->projectId));
    });

    dispatcher.on<creativeReview::resolve>([&](CallContext &call, const creativeReview::resolve::Args &args) {
        CreativeReviewThread thread = requireRecord<CreativeReviewThread>(records, call, args.threadId, Act::Annotate);
        // The time doubles as the mark: set means resolved, and resolving with false clears it and
        // opens the thread again. updatedAt moves in both cases.
        thread.resolvedAt = args.resolved ? std::optional(call.now()) : std::nullopt;
        thread.updatedAt = call.now();
        // Written back at its own place, so resolving does not move the thread among the others.
        records.put(thread, *records.placeOf(thread.id));
        call.projectChanged(thread.target->projectId, QStringLiteral("creativeReviewThread"), thread.id);
        return thread;
    });

    dispatcher.on<creativeReview::listRevisions>([&](CallContext &call, const creativeReview::listRevisions::Args &args) {
        (void)requireProject(records, call, args.target.projectId, Act::Read);
        return ofTarget<CreativeRevision>(records, args.target);
    });

    dispatcher.on<creativeReview::createRevision>([&](CallContext &call, const creativeReview::createRevision::Args &args) {
        const ProjectRow project = requireProject(records, call, args.target.projectId, Act::Annotate);
        // Read before the new revision is stored, so it cannot become its own parent. The last one
        // listed becomes the parent: after A and B, the third revision points to B, while the
        // first has none.
        const RecordList<CreativeRevision> earlier = ofTarget<CreativeRevision>(records, args.target);
        // The digest is taken over the payload's UTF-8 bytes and written as "sha256:" and 64 hex
        // digits, so equal payloads have equal digests whatever their titles or notes.
        const CreativeRevision revision{
            .id = Uuid::random(), .target = args.target,
            .parentId = earlier.empty() ? std::nullopt : std::optional(earlier.back().id),
            .title = requiredName(args.title, "title"), .summary = args.summary, .notes = args.notes, .payload = args.payload,
            .digest = QStringLiteral("sha256:")
                      + QString::fromLatin1(QCryptographicHash::hash(args.payload.toUtf8(), QCryptographicHash::Sha256).toHex()),
            .authorProfileId = call.identity().profileId, .kind = args.kind, .createdAt = call.now()};
        records.put(revision, placeBelow(project.place, args.target.projectId, revision.createdAt.millisecondsSinceEpoch(),
                                         revision.title));
        call.projectChanged(args.target.projectId, QStringLiteral("creativeRevision"), revision.id);
        return revision;
    });
}

} // namespace brevadine::server
