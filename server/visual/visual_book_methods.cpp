// server/visual/visual_book_methods.cpp: the document and layout methods of "comicBook" and
// "pictureBook". A layout is saved whole, over the version it was read from: the document's
// `updatedAt` is that version's stamp, and a save that names an older one is refused, so that
// a layout saved meanwhile on another device is never overwritten unseen.
#include "server/visual/visual_books.h"

#include "protocol/methods.h"
#include "server/dispatch/save_stamp.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace comicBook = protocol::methods::comicBook;
namespace pictureBook = protocol::methods::pictureBook;

namespace {

// The words for the conflict message of `saveLayout`. Any type other than `ComicBookDocument`
// counts as a picture book, so a third kind of document would need its own case here and in
// `entityType`.
template<typename Document>
constexpr const char *kindName()
{
    return std::is_same_v<Document, ComicBookDocument> ? "comic book" : "picture book";
}

// The name under which a change is announced to the project; creating and saving must use the same
// one for a kind.
template<typename Document>
QString entityType()
{
    return std::is_same_v<Document, ComicBookDocument> ? QStringLiteral("comicBookDocument")
                                                       : QStringLiteral("pictureBookDocument");
}

// Works on a copy, so the embedded records cleared here stay in the caller's document, which
// clears what it doesn't want to return. The title is the search text. Creation passes the
// project's place and a layout save the document's own, but the parent is `document.projectId` in
// both cases.
template<typename Document>
void visualBookMethodsStoreDocument(RecordStore &records, Document document, const RecordPlace &projectPlace)
{
    document.project = std::nullopt;
    document.coverAsset = std::nullopt;
    document.spreads = std::nullopt;   // they live in their own rows
    const QString search = document.title;
    records.put(document, placeBelow(projectPlace, document.projectId, 0, search));
}

// The client's document supplies the content, but its id and both stamps are replaced, so a create
// can't write over an existing row by naming its id. Spreads sent along are not stored: they
// arrive with the first layout save.
template<typename Document>
Document createDocument(RecordStore &records, CallContext &call, Document document)
{
    const ProjectRow project = requireProject(records, call, document.projectId, Act::Write);
    document.id = Uuid::random();
    document.title = requiredName(document.title, "title");
    document.createdAt = call.now();
    document.updatedAt = call.now();   // the first version's stamp, for the first layout save
    // Decided at compile time, so the picture book instantiation holds no use of `revision`. Comic
    // books start at 0 and each layout save adds 1.
    if constexpr (std::is_same_v<Document, ComicBookDocument>)
        document.revision = 0;
    visualBookMethodsStoreDocument(records, document, project.place);
    call.projectChanged(document.projectId, entityType<Document>(), document.id);
    document.project = std::nullopt;
    document.spreads = std::nullopt;
    return document;
}

// The sort is stable, so spreads with equal `sortOrder` keep the order in which the store returned
// them: orders 2, 1, 1 come out as the two 1s in stored order, then the 2.
template<typename Spread>
RecordList<Spread> spreadsOf(const RecordStore &records, const Uuid &documentId)
{
    std::vector<Spread> spreads = records.children<Spread>(documentId);
    std::ranges::stable_sort(spreads, {}, &Spread::sortOrder);
    return RecordList<Spread>(std::move(spreads));
}

// All checks on the stamp, the spread ids and the title come before the first write, so a save
// refused by them leaves the stored layout whole. The returned document carries the new stamp,
// which the client must send with its next save.
template<typename Document, typename Spread>
Document saveLayout(RecordStore &records, CallContext &call, Document document, const RecordList<Spread> &spreads)
{
    const Document stored = requireRecord<Document>(records, call, document.id, Act::Write);
    // Tests for equality, not for age: any stamp but the stored one is refused. If two devices
    // open a book at stamp A and the first saves, giving B, the second still sends A and gets the
    // 409.
    if (document.updatedAt != stored.updatedAt)
        throw CallFailure(409, QStringLiteral("This %1 was changed elsewhere since it was opened")
                                   .arg(QString::fromLatin1(kindName<Document>()))
                                   .toUtf8());
    // An id without a place is a new spread, and one below this document is an old spread being
    // saved again; both pass. An id that sits below another parent is refused, since writing it
    // would reach into another book.
    for (const Spread &spread : spreads) {
        const std::optional<RecordPlace> place = records.placeOf(spread.id);
        if (place && place->parentId != stored.id)
            throw CallFailure::badRequest(QStringLiteral("A spread id belongs elsewhere"));
    }
    // Read once, before the rows are replaced; it serves the spreads and the document alike.
    const RecordPlace place = *records.placeOf(stored.id);
    document.projectId = stored.projectId;   // a book stays in its project
    document.createdAt = stored.createdAt;
    document.title = requiredName(document.title, "title");
    // The new stamp must differ from the stored one or the check above would miss a change, so the
    // stored stamp is passed along with the clock.
    document.updatedAt = nextStamp(stored.updatedAt, call.now());
    // Counts on from the stored revision and ignores the client's: stored 4 becomes 5, whatever
    // was sent.
    if constexpr (std::is_same_v<Document, ComicBookDocument>)
        document.revision = stored.revision + 1;
    // The old spreads go first, so a spread left out of the list is deleted by the save, and an
    // empty list leaves the document without spreads.
    records.removeChildren<Spread>(stored.id);
    // Each spread is copied, as the list is const. The document id is forced to this one, whatever
    // the client put there, and `sortOrder` goes into the row's place too.
    for (Spread spread : spreads) {
        spread.documentId = stored.id;
        spread.document = std::nullopt;
        records.put(spread, placeBelow(place, stored.id, spread.sortOrder));
    }
    visualBookMethodsStoreDocument(records, document, place);
    call.projectChanged(stored.projectId, entityType<Document>(), stored.id);
    document.project = std::nullopt;
    document.spreads = std::nullopt;
    return document;
}

// The document when the session's author may see it; none when there is no such document.
template<typename Document>
std::optional<Document> findDocument(const RecordStore &records, const CallContext &call, const Uuid &id)
{
    // Looks first, so that an unknown id gives an empty answer instead of reaching
    // `requireRecord`, which then applies the Read check to a document that exists.
    if (!records.find<Document>(id))
        return std::nullopt;
    return requireRecord<Document>(records, call, id, Act::Read);
}

// The check is made once on the project; the documents below it need none of their own.
template<typename Document>
RecordList<Document> documentsOf(const RecordStore &records, const CallContext &call, const Uuid &projectId)
{
    (void)requireProject(records, call, projectId, Act::Read);
    return RecordList<Document>(records.children<Document>(projectId));
}

} // namespace

// Both kinds share the templates above, so a change to one of those reaches comic books and
// picture books together. The handlers hold `records` by reference, and it must outlive the
// dispatcher.
void addVisualBookMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<comicBook::createDocument>([&](CallContext &call, const comicBook::createDocument::Args &args) {
        // The template's document type is deduced from `args.document`, which is what selects the
        // comic book branches.
        return createDocument(records, call, args.document);
    });
    dispatcher.on<comicBook::getDocument>([&](CallContext &call, const comicBook::getDocument::Args &args) {
        return findDocument<ComicBookDocument>(records, call, args.documentId);
    });
    dispatcher.on<comicBook::getDocumentsForProject>([&](CallContext &call, const comicBook::getDocumentsForProject::Args &args) {
        return documentsOf<ComicBookDocument>(records, call, args.projectId);
    });
    // Access is checked on the document, because the spreads are then read by its id alone.
    dispatcher.on<comicBook::getSpreads>([&](CallContext &call, const comicBook::getSpreads::Args &args) {
        (void)requireRecord<ComicBookDocument>(records, call, args.documentId, Act::Read);
        return spreadsOf<ComicBookSpread>(records, args.documentId);
    });
    dispatcher.on<comicBook::saveDocumentLayout>([&](CallContext &call, const comicBook::saveDocumentLayout::Args &args) {
        return saveLayout(records, call, args.document, args.spreads);
    });

    // The same rules as for comic books, save that no revision is counted.
    dispatcher.on<pictureBook::createDocument>([&](CallContext &call, const pictureBook::createDocument::Args &args) {
        return createDocument(records, call, args.document);
    });
    dispatcher.on<pictureBook::getDocument>([&](CallContext &call, const pictureBook::getDocument::Args &args) {
        return findDocument<PictureBookDocument>(records, call, args.documentId);
    });
    dispatcher.on<pictureBook::getDocumentsForProject>([&](CallContext &call, const pictureBook::getDocumentsForProject::Args &args) {
        return documentsOf<PictureBookDocument>(records, call, args.projectId);
    });
    dispatcher.on<pictureBook::getSpreads>([&](CallContext &call, const pictureBook::getSpreads::Args &args) {
        (void)requireRecord<PictureBookDocument>(records, call, args.documentId, Act::Read);
        return spreadsOf<PictureBookSpread>(records, args.documentId);
    });
    // Document and spread types are both deduced from the arguments; the stamp check applies here
    // just as for comic books.
    dispatcher.on<pictureBook::saveDocumentLayout>([&](CallContext &call, const pictureBook::saveDocumentLayout::Args &args) {
        return saveLayout(records, call, args.document, args.spreads);
    });
}

} // namespace brevadine::server
