// server/manuscript/book_part_methods.cpp: the parts of a draft that group its chapters. A
// chapter names its part; deleting a part leaves its chapters under the draft.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

#include <set>

namespace brevadine::server {

using namespace protocol;
namespace bookPart = protocol::methods::bookPart;

namespace {

// Called once at the end of a change to parts, with a single id, however many parts were stored. A
// place outside any project reports nothing.
void bookPartMethodsChanged(CallContext &call, const RecordPlace &place, const Uuid &id)
{
    if (place.projectId)
        call.projectChanged(*place.projectId, QStringLiteral("bookPart"), id);
}

} // namespace

void addBookPartMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<bookPart::createPart>([&](CallContext &call, const bookPart::createPart::Args &args) {
        // The part does not exist yet, so the right to write is checked on the draft. That check
        // has also found the draft's place, which is why placeOf below is dereferenced without a
        // test.
        const Draft draft = requireRecord<Draft>(records, call, args.draftId, Act::Write);
        const RecordPlace draftPlace = *records.placeOf(draft.id);
        // The number of parts is the next free position: with parts at 0, 1 and 2 the new one gets
        // 3. This holds because deletePart and reorderParts number the parts from 0 without gaps.
        const BookPart part{.draftId = draft.id, .title = requiredTitle(args.title),
                            .sortOrder = qint64(records.children<BookPart>(draft.id).size()), .createdAt = call.now()};
        storePart(records, part, draftPlace);
        bookPartMethodsChanged(call, draftPlace, part.id);
        return part;
    });

    dispatcher.on<bookPart::renamePart>([&](CallContext &call, const bookPart::renamePart::Args &args) {
        BookPart part = requireRecord<BookPart>(records, call, args.partId, Act::Write);
        const RecordPlace place = *records.placeOf(part.id);
        part.title = requiredTitle(args.title);
        // A subtitle of nothing but spaces is stored as none.
        part.subtitle = args.subtitle.trimmed().isEmpty() ? std::nullopt : std::optional(args.subtitle.trimmed());
        part.updatedAt = call.now();
        storePart(records, part, place);
        bookPartMethodsChanged(call, place, part.id);
        return part;
    });

    dispatcher.on<bookPart::deletePart>([&](CallContext &call, const bookPart::deletePart::Args &args) {
        const BookPart part = requireRecord<BookPart>(records, call, args.partId, Act::Write);
        const RecordPlace place = *records.placeOf(part.id);
        // Chapters are children of the draft and only name their part, so they are found through
        // the draft. Their partId is cleared before the part is removed, so that none is left
        // naming a part that is gone.
        for (Chapter chapter : records.children<Chapter>(part.draftId)) {
            if (chapter.partId == part.id) {
                chapter.partId.reset();
                chapter.updatedAt = call.now();
                storeChapter(records, chapter, place);
            }
        }
        records.removeTree(part.id);
        // The parts are read again after the removal, so the deleted one is neither counted nor
        // stored back. Parts left at 0, 2 and 3 become 0, 1 and 2.
        qint64 position = 0;
        for (BookPart sibling : records.children<BookPart>(part.draftId)) {
            sibling.sortOrder = position++;
            storePart(records, sibling, place);
        }
        bookPartMethodsChanged(call, place, part.id);
    });

    dispatcher.on<bookPart::reorderParts>([&](CallContext &call, const bookPart::reorderParts::Args &args) {
        if (args.orderedPartIds.empty())
            return;
        // One access check serves the whole list, because the loop below accepts an id only if it
        // is a part of this same draft.
        const BookPart first = requireRecord<BookPart>(records, call, args.orderedPartIds.front(), Act::Write);
        std::vector<BookPart> parts = records.children<BookPart>(first.draftId);
        std::set<Uuid> seen;
        for (const Uuid &id : args.orderedPartIds) {
            // An unknown id, a part of another draft or a repeated id fails the call here, before
            // anything has been stored.
            if (std::ranges::find(parts, id, &BookPart::id) == parts.end() || !seen.insert(id).second)
                throw CallFailure::badRequest(QStringLiteral("The list must hold parts of one draft, each once"));
        }
        // Listed parts take the front in the given order; any others keep theirs behind them.
        std::ranges::stable_sort(parts, {}, [&](const BookPart &part) {
            // The sort key of a listed part is its index in the list; an unlisted one gets the
            // list's length plus its old position. With A, B, C, D at 0 to 3 and the list C, A,
            // the keys are C 0, A 1, B 3 and D 5, so the order becomes C, A, B, D.
            const auto at = std::ranges::find(args.orderedPartIds, part.id);
            return at == args.orderedPartIds.end() ? qsizetype(args.orderedPartIds.size()) + part.sortOrder
                                                   : at - args.orderedPartIds.begin();
        });
        const RecordPlace place = *records.placeOf(first.id);
        for (size_t i = 0; i < parts.size(); ++i) {
            parts[i].sortOrder = qint64(i);
            storePart(records, parts[i], place);
        }
        bookPartMethodsChanged(call, place, first.id);
    });

    dispatcher.on<bookPart::assignChapterToPart>([&](CallContext &call, const bookPart::assignChapterToPart::Args &args) {
        Chapter chapter = requireRecord<Chapter>(records, call, args.chapterId, Act::Write);
        // Without a partId the chapter is taken out of its part. With one, the part needs the same
        // right as the chapter and must be in the chapter's draft.
        if (args.partId) {
            const BookPart part = requireRecord<BookPart>(records, call, *args.partId, Act::Write);
            if (part.draftId != chapter.draftId)
                throw CallFailure::badRequest(QStringLiteral("The part belongs to another draft"));
        }
        const RecordPlace place = *records.placeOf(chapter.id);
        chapter.partId = args.partId;
        chapter.updatedAt = call.now();
        storeChapter(records, chapter, place);
        if (place.projectId)
            call.projectChanged(*place.projectId, QStringLiteral("chapter"), chapter.id);
        return withTree(records, chapter);
    });
}

} // namespace brevadine::server
