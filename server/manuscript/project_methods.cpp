// server/manuscript/project_methods.cpp: the "projects" endpoint's tree: projects, books,
// drafts, chapters and scenes, with ownership checks, ordering and cascading deletes.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/dispatch/removal_in_pieces.h"
#include "server/manuscript/access.h"
#include "server/manuscript/draft_tree_answers.h"
#include "server/manuscript/manuscript_tree.h"

namespace brevadine::server {

using namespace protocol;
namespace projects = protocol::methods::projects;

namespace {

// Announces a change to the project named in the record's place. A record whose place has no
// project is changed silently, because there is no project to tell. Callers that remove the record
// must read the place first and pass it here afterwards.
void changed(CallContext &call, const RecordPlace &place, const char *entityType, const Uuid &id)
{
    if (place.projectId)
        call.projectChanged(*place.projectId, QString::fromLatin1(entityType), id);
}

// A record of the tree under a new title, stored and announced.
template<typename T, typename Store>
std::optional<T> retitled(RecordStore &records, CallContext &call, const Uuid &id, QString T::*title,
                          const QString &newTitle, const char *entityType, Store store)
{
    // The access check comes before the title check, so a caller without write access is turned
    // away whatever title was sent.
    T record = requireRecord<T>(records, call, id, Act::Write);
    // Dereferenced without a test: the record was just found by this id, so its place is expected
    // to exist too.
    const RecordPlace place = *records.placeOf(record.id);
    // The member pointer picks the field, so one body serves records that call it title and those
    // that call it name. requiredTitle runs before the store call, so a refused title leaves the
    // stored record as it was.
    record.*title = requiredTitle(newTitle);
    record.updatedAt = call.now();
    store(records, record, place);
    changed(call, place, entityType, record.id);
    return record;
}

// The author's stored profile; its privileges are the server's, never what a client sends.
AuthorProfile storedProfile(const RecordStore &records, const CallContext &call, const Uuid &profileId)
{
    // Checked before the lookup, so a caller who is not this author never learns from the answer
    // whether the profile exists.
    call.requireAuthor(profileId);
    std::optional<AuthorProfile> profile = records.find<AuthorProfile>(profileId);
    if (!profile)
        throw CallFailure::notFound();
    return std::move(*profile);
}

// Answers with a bool where requireRecord would fail the call, so lists can be filtered quietly.
// An id with no stored place counts as unreadable.
bool mayRead(const RecordStore &records, const CallContext &call, const Uuid &id)
{
    const std::optional<RecordPlace> place = records.placeOf(id);
    return place && allows(roleAt(records, call.identity(), id, *place), Act::Read);
}

// The books of a project that the session's author may open: a collaborator on one book of
// another author's project sees that book alone.
RecordList<Book> readableBooks(const RecordStore &records, const CallContext &call, RecordList<Book> books)
{
    // Each book is judged by its own place and role, not by the project's. With books A, B and C
    // and read access to B alone, the list comes back as just B.
    std::erase_if(books, [&](const Book &book) { return !mayRead(records, call, book.id); });
    return books;
}

// Builds the whole tree first and then drops the books the caller may not open. Drafts, chapters
// and scenes need no filter of their own here, since they go away with the book that holds them.
Project readableTree(const RecordStore &records, const CallContext &call, Project project)
{
    Project tree = withTree(records, std::move(project));
    if (tree.books)
        tree.books = readableBooks(records, call, std::move(*tree.books));
    return tree;
}

// After a move or a delete among siblings: the scene list of the chapter.
RecordList<Scene> scenesOf(const RecordStore &records, const Uuid &chapterId)
{
    return RecordList<Scene>(records.children<Scene>(chapterId));
}

// The handlers keep a reference to records, so the store must outlive the dispatcher they are
// registered with. The handlers below share one order: check access to the parent, validate the
// title, store, announce, then answer with the new record.
void addCreation(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<projects::createProject>([&](CallContext &call, const projects::createProject::Args &args) {
        // The client sends a whole profile, but only its id is used. storedProfile then proves
        // that the id is the caller's own and that the profile exists; its result is dropped on
        // purpose.
        const Uuid authorId = args.req.authorProfile->id;
        (void)storedProfile(records, call, authorId);
        // requiredTitle is evaluated while the project is being built, so a bad name ends the call
        // before anything is stored.
        const Project project{.name = requiredTitle(args.req.name), .type = args.req.type, .createdAt = call.now(),
                              .authorId = authorId};
        storeProject(records, project);
        call.projectChanged(project.id, QStringLiteral("project"), project.id);
        return withTree(records, project);
    });

    dispatcher.on<projects::createBook>([&](CallContext &call, const projects::createBook::Args &args) {
        const Project project = requireRecord<Project>(records, call, args.req.project->id, Act::Write);
        const RecordPlace projectPlace = *records.placeOf(project.id);
        // sortOrder counts from 0, so the number of existing books is the next free position: with
        // books at 0, 1 and 2 the new one gets 3. This holds because deleteBook closes the gap it
        // leaves.
        const Book book{.projectId = project.id, .title = requiredTitle(args.req.title), .subtitle = args.req.subtitle,
                        .genre = args.req.genre, .status = QStringLiteral("Draft"),
                        .sortOrder = qint64(records.children<Book>(project.id).size()), .createdAt = call.now()};
        storeBook(records, book, projectPlace);
        // An absent flag counts as false, so a book gets its first draft unless the client asks
        // otherwise. The book is stored before its draft is created under it.
        if (!args.req.skipInitialDraft.value_or(false))
            createDraftIn(records, book, placeBelow(projectPlace, book.id, 0), QStringLiteral("First Draft"),
                          call.now());
        call.projectChanged(project.id, QStringLiteral("book"), book.id);
        return withTree(records, book);
    });

    dispatcher.on<projects::createDraft>([&](CallContext &call, const projects::createDraft::Args &args) {
        const Book book = requireRecord<Book>(records, call, args.req.bookId, Act::Write);
        const RecordPlace bookPlace = *records.placeOf(book.id);
        std::optional<Draft> source;
        if (args.req.sourceDraftId) {
            // Copying from a draft asks for write access to the source as well as to the target
            // book. Both checks, and the same-book check, come before the new draft is created, so
            // a refusal leaves no empty draft behind.
            source = requireRecord<Draft>(records, call, *args.req.sourceDraftId, Act::Write);
            if (source->bookId != book.id)
                throw CallFailure::badRequest(QStringLiteral("The source draft belongs to another book"));
        }
        const Draft draft =
            createDraftIn(records, book, placeBelow(bookPlace, book.id, 0), requiredTitle(args.req.name), call.now());
        // Content is copied only when a source was named and the client did not opt out. Without a
        // source the flag has no effect.
        if (source && !args.req.skipInitialContent.value_or(false))
            copyDraftContent(records, *source, draft, placeBelow(bookPlace, book.id, 0), call.now());
        changed(call, bookPlace, "draft", draft.id);
        // Read again instead of answering with the local draft, which was taken before the copy
        // and would miss whatever the copy changed in the stored record.
        return withTree(records, *records.find<Draft>(draft.id));
    });

    dispatcher.on<projects::createChapter>([&](CallContext &call, const projects::createChapter::Args &args) {
        const Draft draft = requireRecord<Draft>(records, call, args.req.draftId, Act::Write);
        // The part id comes from the client and is optional. An unknown part and a part of another
        // draft get the same refusal; without this check a chapter could point at a part outside
        // its own draft.
        if (args.req.partId) {
            const std::optional<BookPart> part = records.find<BookPart>(*args.req.partId);
            if (!part || part->draftId != draft.id)
                throw CallFailure::badRequest(QStringLiteral("The part belongs to another draft"));
        }
        const RecordPlace draftPlace = *records.placeOf(draft.id);
        // The client's flag says skip while the parameter says create, hence the negation: an
        // absent flag becomes false and then true, so the chapter starts with a scene.
        const Chapter chapter = createChapterIn(records, draft, placeBelow(draftPlace, draft.id, 0),
                                                requiredTitle(args.req.title), args.req.partId,
                                                !args.req.skipInitialScene.value_or(false), call.now());
        changed(call, draftPlace, "chapter", chapter.id);
        return withTree(records, chapter);
    });

    dispatcher.on<projects::createScene>([&](CallContext &call, const projects::createScene::Args &args) {
        const Chapter chapter = requireRecord<Chapter>(records, call, args.req.chapterId, Act::Write);
        const RecordPlace chapterPlace = *records.placeOf(chapter.id);
        const Scene scene = createSceneIn(records, chapter, placeBelow(chapterPlace, chapter.id, 0),
                                          requiredTitle(args.req.name), args.req.notes, call.now());
        changed(call, chapterPlace, "scene", scene.id);
        return std::optional<Scene>(scene);
    });
}

void addReading(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<projects::getAuthorCurrentProject>(
        [&](CallContext &call, const projects::getAuthorCurrentProject::Args &args) -> std::optional<Project> {
            // The current project is read from the stored profile, not from the client's copy,
            // after checking that the profile is the caller's.
            const AuthorProfile profile = storedProfile(records, call, args.profileId);
            if (!profile.currentProjectId)
                return std::nullopt;
            // The stored id may outlive its project or the caller's access to it: deleteProject
            // clears it on the owner's profile alone. Both cases answer with no project rather
            // than an error, and the stale id stays in the profile.
            std::optional<Project> project = records.find<Project>(*profile.currentProjectId);
            // A project shared with the author stays current only while it is still shared.
            if (!project || !mayRead(records, call, project->id))
                return std::nullopt;
            return readableTree(records, call, std::move(*project));
        });

    dispatcher.on<projects::getFullProjectsForAuthor>(
        [&](CallContext &call, const projects::getFullProjectsForAuthor::Args &args) {
            call.requireAuthor(args.profileId);
            RecordList<Project> projects;
            // Asks for projects by owner, so ones shared with the author are not listed. That is
            // also why the books are not filtered here as they are in getAuthorCurrentProject.
            for (Project &project : records.ofOwner<Project>(args.profileId))
                projects.push_back(withTree(records, std::move(project)));
            return projects;
        });

    dispatcher.on<projects::getProjectsForAuthor>([&](CallContext &call, const projects::getProjectsForAuthor::Args &args) {
        // Only the profile's id counts; the rest of the record is the client's copy.
        call.requireAuthor(args.profile.id);
        // The light variant of the listing above: project records without withTree, so no books
        // are loaded for them here.
        return RecordList<Project>(records.ofOwner<Project>(args.profile.id));
    });

    dispatcher.on<projects::getBooksForProject>([&](CallContext &call, const projects::getBooksForProject::Args &args) {
        (void)requireRecord<Project>(records, call, args.projectId, Act::Read);
        RecordList<Book> books;
        for (Book &book : records.children<Book>(args.projectId))
            books.push_back(withTree(records, std::move(book)));
        // The filter comes last because access to the project does not imply access to each of its
        // books. Returning the list unfiltered would show a collaborator on one book the others
        // too.
        return readableBooks(records, call, std::move(books));
    });

    // Read access to the book decides for all of its drafts; they are not checked one by one.
    dispatcher.on<projects::getDraftsForBook>([&](CallContext &call, const projects::getDraftsForBook::Args &args) {
        (void)requireRecord<Book>(records, call, args.bookId, Act::Read);
        RecordList<Draft> drafts;
        for (Draft &draft : records.children<Draft>(args.bookId))
            drafts.push_back(withTree(records, std::move(draft)));
        return drafts;
    });

    // Many sessions on one long draft read its tree after each other's saves: kept encoded by
    // chapter, a read after a save encodes one chapter again, not the draft.
    auto trees = std::make_shared<DraftTreeAnswers>();
    // The handler owns the cache through the captured shared pointer, so it lives as long as the
    // registration and is shared by the calls of all sessions.
    dispatcher.onEncoded<projects::getChaptersAndScenesForDraft>(
        [&records, trees](CallContext &call, const projects::getChaptersAndScenesForDraft::Args &args) {
            // Access is checked on every call, before the shared cache is asked. The cache is
            // given no caller, so it could not refuse anyone by itself.
            const RecordPlace place = requirePlace(records, call, args.draftId, Act::Read);
            // requirePlace is given only an id, not a record type. This lookup under the draft
            // class turns away the id of, say, a chapter that the caller may read.
            if (!records.findText(Draft::kClassName, args.draftId))
                throw CallFailure::notFound();
            // A place without a project falls back to the draft's own id, so there is always an id
            // to pass as the first key.
            return trees->chaptersOf(records, place.projectId.value_or(args.draftId), args.draftId);
        });
}

void addChanges(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<projects::setAuthorCurrentProject>(
        [&](CallContext &call, const projects::setAuthorCurrentProject::Args &args) {
            AuthorProfile profile = storedProfile(records, call, args.profile.id);
            // The author's own project or one shared with them through a team.
            const Project project = requireRecord<Project>(records, call, args.projectId, Act::Read);
            profile.currentProjectId = project.id;
            profile.updatedAt = call.now();
            // Written back under the place it already has; only the current project and the stamp
            // differ. No project is announced as changed, since the choice belongs to the profile.
            records.put(profile, *records.placeOf(profile.id));
        });

    dispatcher.on<projects::togglePinProject>([&](CallContext &call, const projects::togglePinProject::Args &args) {
        // Pinning asks for ownership, while updateProject below is content with write access. The
        // flag is flipped from its stored value, so the same call sent twice ends where it began.
        Project project = requireRecord<Project>(records, call, args.projectId, Act::Own);
        project.isPinned = !project.isPinned;
        project.updatedAt = call.now();
        storeProject(records, project);
        call.projectChanged(project.id, QStringLiteral("project"), project.id);
        return std::optional<Project>(project);
    });

    dispatcher.on<projects::updateProject>([&](CallContext &call, const projects::updateProject::Args &args) {
        Project project = requireRecord<Project>(records, call, args.req.projectId, Act::Write);
        project.name = requiredTitle(args.req.name);
        // An absent type keeps the stored one, unlike the name, which must be sent each time.
        if (args.req.type)
            project.type = *args.req.type;
        project.updatedAt = call.now();
        storeProject(records, project);
        call.projectChanged(project.id, QStringLiteral("project"), project.id);
        return std::optional<Project>(project);
    });

    dispatcher.on<projects::updateBook>([&](CallContext &call, const projects::updateBook::Args &args) {
        // Starts from the stored book and copies chosen fields over it, so projectId, sortOrder
        // and createdAt cannot be changed by what the client sends.
        Book book = requireRecord<Book>(records, call, args.book.id, Act::Write);
        const RecordPlace place = *records.placeOf(book.id);
        // The book's place in the tree stays the server's; its details are the author's.
        const Book &sent = args.book;
        book.title = requiredTitle(sent.title);
        // From here on a field is overwritten even when the client left it empty, so a caller has
        // to send the full details, not just the ones it changed.
        book.subtitle = sent.subtitle;
        book.description = sent.description;
        book.genre = sent.genre;
        book.isbn = sent.isbn;
        book.yearPublished = sent.yearPublished;
        book.frontCoverPath = sent.frontCoverPath;
        book.backCoverPath = sent.backCoverPath;
        book.printCoverJson = sent.printCoverJson;
        book.status = sent.status;
        // Checked only when given. Without a target the next line clears the stored one.
        if (sent.targetWordCount)
            checkCount(*sent.targetWordCount, "target word");
        book.targetWordCount = sent.targetWordCount;
        book.formatId = sent.formatId;
        book.updatedAt = call.now();
        storeBook(records, book, place);
        changed(call, place, "book", book.id);
        return std::optional<Book>(withTree(records, book));
    });

    dispatcher.on<projects::renameBook>([&](CallContext &call, const projects::renameBook::Args &args) {
        return retitled(records, call, args.bookId, &Book::title, args.newTitle, "book", storeBook);
    });

    dispatcher.on<projects::renameDraft>([&](CallContext &call, const projects::renameDraft::Args &args) {
        return retitled(records, call, args.draftId, &Draft::name, args.newTitle, "draft", storeDraft);
    });

    dispatcher.on<projects::renameChapter>([&](CallContext &call, const projects::renameChapter::Args &args) {
        return retitled(records, call, args.chapterId, &Chapter::title, args.newTitle, "chapter", storeChapter);
    });

    dispatcher.on<projects::renameScene>([&](CallContext &call, const projects::renameScene::Args &args) {
        return retitled(records, call, args.sceneId, &Scene::title, args.newName, "scene", storeScene);
    });

    dispatcher.on<projects::updateSceneSynopsis>([&](CallContext &call, const projects::updateSceneSynopsis::Args &args) {
        Scene scene = requireRecord<Scene>(records, call, args.sceneId, Act::Write);
        const RecordPlace place = *records.placeOf(scene.id);
        // Here an absent value means keep, in contrast to updateBook: sending only a status leaves
        // the summary alone.
        if (args.summary)
            scene.summary = *args.summary;
        if (args.status)
            scene.status = *args.status;
        scene.updatedAt = call.now();
        storeScene(records, scene, place);
        changed(call, place, "scene", scene.id);
        return std::optional<Scene>(scene);
    });

    dispatcher.on<projects::setDraftActive>([&](CallContext &call, const projects::setDraftActive::Args &args) {
        const Draft chosen = requireRecord<Draft>(records, call, args.draftId, Act::Write);
        std::optional<Draft> answer;
        // Every draft of the book is rewritten, not just the chosen one, so exactly one ends up
        // active whatever was stored before. As a side effect all of them get a new updatedAt.
        for (Draft draft : records.children<Draft>(chosen.bookId)) {
            const RecordPlace place = *records.placeOf(draft.id);
            draft.isActive = draft.id == chosen.id;
            draft.updatedAt = call.now();
            storeDraft(records, draft, place);
            if (draft.isActive)
                answer = draft;
        }
        changed(call, *records.placeOf(chosen.id), "draft", chosen.id);
        return answer;
    });

    dispatcher.on<projects::reorderScene>([&](CallContext &call, const projects::reorderScene::Args &args) {
        const Scene scene = requireRecord<Scene>(records, call, args.sceneId, Act::Write);
        std::vector<Scene> siblings = records.children<Scene>(scene.chapterId);
        // Kept as a signed distance: moving the first scene up gives 0 - 1 = -1, which the range
        // check below can then catch.
        const auto at = std::ranges::find(siblings, scene.id, &Scene::id) - siblings.begin();
        const auto other = args.moveUp ? at - 1 : at + 1;
        // Moving the first scene up or the last one down is no error: nothing is stored or
        // announced, and the answer is the unchanged list.
        if (other >= 0 && other < qsizetype(siblings.size())) {
            std::swap(siblings[size_t(at)], siblings[size_t(other)]);
            const RecordPlace place = *records.placeOf(scene.id);
            // All siblings are renumbered, which also repairs gaps left by earlier changes. Moving
            // C up in A, B, C gives A, C, B with sortOrder 0, 1, 2 and sceneNumber 1, 2, 3. They
            // share one chapter, so the moved scene's place serves for each.
            for (size_t i = 0; i < siblings.size(); ++i) {
                siblings[i].sortOrder = qint64(i);
                siblings[i].sceneNumber = qint64(i) + 1;
                storeScene(records, siblings[i], place);
            }
            changed(call, place, "scene", scene.id);
        }
        return scenesOf(records, scene.chapterId);
    });
}

void addDeletion(Dispatcher &dispatcher, RecordStore &records)
{
    // The arguments are taken by value because this is a coroutine: they must still be there after
    // it has been suspended.
    dispatcher.onSteps<projects::deleteProject>([&records](CallSteps &steps, projects::deleteProject::Args args) -> QCoro::Task<> {
        const Uuid projectId = args.projectId;
        // The first callback only checks that the caller may delete, and the second does the final
        // removal in its own call context. The second checks again, so the removal rests on the
        // record and the rights as they are at that moment.
        co_await removeInPieces(
            steps, records, projectId, [&records, projectId](CallContext &call) { (void)requireRecord<Project>(records, call, projectId, Act::Own); },
            [&records, projectId](CallContext &call) {
                const Project project = requireRecord<Project>(records, call, projectId, Act::Own);
                records.removeTree(project.id);
                // Clears the owner's current project if it was this one. Other authors' profiles
                // are left alone; getAuthorCurrentProject answers them with none once the project
                // cannot be found.
                if (std::optional<AuthorProfile> profile = records.find<AuthorProfile>(project.authorId);
                    profile && profile->currentProjectId == project.id) {
                    profile->currentProjectId.reset();
                    records.put(*profile, *records.placeOf(profile->id));
                }
                call.projectChanged(project.id, QStringLiteral("project"), project.id);
            });
    });

    dispatcher.onSteps<projects::deleteBook>([&records](CallSteps &steps, projects::deleteBook::Args args) -> QCoro::Task<> {
        const Uuid bookId = args.bookId;
        co_await removeInPieces(
            steps, records, bookId, [&records, bookId](CallContext &call) { (void)requireRecord<Book>(records, call, bookId, Act::Own); },
            [&records, bookId](CallContext &call) {
                const Book book = requireRecord<Book>(records, call, bookId, Act::Own);
                // Must be read before removeTree, since the book's place cannot be looked up
                // afterwards. It is used both for the siblings and for the announcement.
                const RecordPlace place = *records.placeOf(book.id);
                records.removeTree(book.id);
                // Closes the gap so that positions run from 0 again: with books at 0, 1 and 2,
                // deleting the one at 1 leaves 0 and 2, which become 0 and 1. createBook relies on
                // this when it uses the count as the next position.
                qint64 position = 0;
                for (Book sibling : records.children<Book>(book.projectId)) {
                    sibling.sortOrder = position++;
                    storeBook(records, sibling, place);
                }
                changed(call, place, "book", book.id);
            });
    });

    dispatcher.on<projects::deleteDraft>([&](CallContext &call, const projects::deleteDraft::Args &args) {
        const Draft draft = requireRecord<Draft>(records, call, args.draftId, Act::Write);
        const RecordPlace place = *records.placeOf(draft.id);
        records.removeTree(draft.id);
        // Read after the removal, so the deleted draft is not among the candidates. If the deleted
        // draft was inactive, the active one is another draft and nothing needs storing.
        std::vector<Draft> rest = records.children<Draft>(draft.bookId);
        if (draft.isActive && !rest.empty()) {   // a book with drafts always has an active one
            rest.front().isActive = true;
            storeDraft(records, rest.front(), place);
        }
        changed(call, place, "draft", draft.id);
    });

    dispatcher.on<projects::deleteChapter>([&](CallContext &call, const projects::deleteChapter::Args &args) {
        const Chapter chapter = requireRecord<Chapter>(records, call, args.chapterId, Act::Write);
        const RecordPlace place = *records.placeOf(chapter.id);
        records.removeTree(chapter.id);
        // Both steps work from the draft's remaining chapters, so they must follow the removal;
        // run earlier, they would still include the deleted chapter.
        renumberChapters(records, chapter.draftId);
        recountDraft(records, chapter.draftId, call.now());
        changed(call, place, "chapter", chapter.id);
    });

    dispatcher.on<projects::deleteScene>([&](CallContext &call, const projects::deleteScene::Args &args) {
        const Scene scene = requireRecord<Scene>(records, call, args.sceneId, Act::Write);
        const RecordPlace place = *records.placeOf(scene.id);
        records.removeTree(scene.id);
        // The same order as for a chapter, one level down: remove, close the numbering, then
        // recount the chapter without the scene's words.
        renumberScenes(records, scene.chapterId);
        recountChapter(records, scene.chapterId, call.now());
        changed(call, place, "scene", scene.id);
    });
}

} // namespace

void addProjectMethods(Dispatcher &dispatcher, RecordStore &records)
{
    addCreation(dispatcher, records);
    addReading(dispatcher, records);
    addChanges(dispatcher, records);
    addDeletion(dispatcher, records);
}

} // namespace brevadine::server
