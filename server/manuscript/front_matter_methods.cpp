// server/manuscript/front_matter_methods.cpp: a book's front and back matter pages, listed by
// placement, then sort order, creation time and id.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

#include <tuple>

namespace brevadine::server {

using namespace protocol;
namespace frontMatter = protocol::methods::frontMatter;

namespace {

// Creating and updating both store through here. The page is taken by value, so clearing its
// nested book leaves the caller's copy, which is what gets answered, as it was. From bookPlace
// only the owner and project are used; the parent comes from page.bookId, which is why updatePage
// may hand in the page's own place.
void storePage(RecordStore &records, FrontMatterPage page, const RecordPlace &bookPlace)
{
    page.book = std::nullopt;
    records.put(page, placeBelow(bookPlace, page.bookId, page.sortOrder, page.title.value_or(QString())));
}

// Told as a change of the book: other devices read a book's matter pages again with the book.
void changed(CallContext &call, const RecordPlace &place, const Uuid &bookId)
{
    // A place without a project has no one to tell, so nothing is sent.
    if (place.projectId)
        call.projectChanged(*place.projectId, QStringLiteral("book"), bookId);
}

} // namespace

void addFrontMatterMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<frontMatter::getPagesForBook>([&](CallContext &call, const frontMatter::getPagesForBook::Args &args) {
        (void)requireRecord<Book>(records, call, args.bookId, Act::Read);
        std::vector<FrontMatterPage> pages = records.children<FrontMatterPage>(args.bookId);
        // The placement compares by its enum value, so reordering that enum reorders the answer.
        // Creation time and id settle equal sort orders, which keeps the list the same from one
        // read to the next.
        std::ranges::stable_sort(pages, {}, [](const FrontMatterPage &page) {
            return std::make_tuple(int(page.placement), page.sortOrder, page.createdAt, page.id.toString());
        });
        return RecordList<FrontMatterPage>(std::move(pages));
    });

    dispatcher.on<frontMatter::createPage>([&](CallContext &call, const frontMatter::createPage::Args &args) {
        const Book book = requireRecord<Book>(records, call, args.page.bookId, Act::Write);
        FrontMatterPage page = args.page;
        // A record of any class counts as taken, not only a page, so a client has to go by the id
        // in the answer rather than the one it sent.
        if (records.classOf(page.id))
            page.id = Uuid::random();   // an id that is taken is never overwritten
        page.createdAt = call.now();
        page.updatedAt.reset();
        const RecordPlace bookPlace = *records.placeOf(book.id);
        storePage(records, page, bookPlace);
        changed(call, bookPlace, page.bookId);
        return page;
    });

    dispatcher.on<frontMatter::updatePage>([&](CallContext &call, const frontMatter::updatePage::Args &args) {
        // Access is checked on the stored page, found by its id. The book named in the arguments
        // plays no part and is replaced below.
        const FrontMatterPage stored = requireRecord<FrontMatterPage>(records, call, args.page.id, Act::Write);
        FrontMatterPage page = args.page;
        page.bookId = stored.bookId;        // a page stays in its book
        page.createdAt = stored.createdAt;
        page.updatedAt = call.now();
        const RecordPlace place = *records.placeOf(page.id);
        storePage(records, page, place);
        changed(call, place, page.bookId);
        return page;
    });

    dispatcher.on<frontMatter::deletePage>([&](CallContext &call, const frontMatter::deletePage::Args &args) {
        // An id of another class of record answers false and removes nothing.
        if (records.classOf(args.pageId) != u"FrontMatterPage")
            return false;
        const RecordPlace place = requirePlace(records, call, args.pageId, Act::Write);
        // The book's id and the place are read before the removal, because the row that holds them
        // is gone afterwards and the change still has to be told.
        const Uuid bookId = records.find<FrontMatterPage>(args.pageId)->bookId;
        records.removeTree(args.pageId);
        changed(call, place, bookId);
        return true;
    });
}

} // namespace brevadine::server
