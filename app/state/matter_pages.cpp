// app/state/matter_pages.cpp
#include "app/state/matter_pages.h"

#include "app/events/event_texts.h"
#include "app/events/state_events.h"
#include "app/state/action_support.h"
#include "app/state/online_only.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include <algorithm>
#include <tuple>

namespace brevadine::app {

using namespace protocol;

// Loads, orders and splits a book's matter pages through two chained providers, and changes them
// through three actions. frontMatterPagesProvider fetches and sorts; bookMatterSectionsProvider
// watches it and divides the result. Each action checks the connection, awaits the server,
// invalidates the first provider for that book, which makes the second compute again, and fires
// its event last.
RecordList<FrontMatterPage> orderBookMatterPages(RecordList<FrontMatterPage> pages)
{
    // Tuples compare field by field, so a later field counts only on a tie. Two front pages with
    // sort order 2 fall back to creation time, and then to id text. The placement ranks by its
    // enum value, so reordering the enumerators would swap the sections.
    std::ranges::sort(pages, {}, [](const FrontMatterPage &page) {
        return std::make_tuple(int(page.placement), page.sortOrder, page.createdAt,
                               page.id.toString());
    });
    return pages;
}

const Family<FutureProvider<RecordList<FrontMatterPage>>, Uuid> frontMatterPagesProvider =
    futureFamily<RecordList<FrontMatterPage>, Uuid>(
        QStringLiteral("frontMatterPagesProvider"), [](Ref ref, Uuid bookId) -> QCoro::Task<RecordList<FrontMatterPage>> {
            RecordList<FrontMatterPage> pages = co_await ref.read(clientProvider)->frontMatter.getPagesForBook(bookId);
            co_return orderBookMatterPages(std::move(pages));
        });

const Family<Provider<BookMatterSections>, Uuid> bookMatterSectionsProvider = valueFamily<BookMatterSections, Uuid>(
    QStringLiteral("bookMatterSectionsProvider"), [](Ref &ref, const Uuid &bookId) {
        // Watched, not read, so the sections are computed again whenever the pages change.
        const AsyncValue<RecordList<FrontMatterPage>> loaded = ref.watch(frontMatterPagesProvider(bookId));
        // An error is passed on only when no pages are held. After a failed reload that still has
        // earlier pages, those are shown instead.
        if (loaded.hasError() && !loaded.hasValue())
            std::rethrow_exception(loaded.errorPtr());
        BookMatterSections sections;
        if (!loaded.hasValue())
            return sections;
        // Pages are appended in sorted order, so each section comes out sorted without a sort of
        // its own.
        for (const FrontMatterPage &page : orderBookMatterPages(*loaded.valueOrNull()))
            (page.placement == BookMatterPlacement::front ? sections.front : sections.back).push_back(page);
        return sections;
    });

QCoro::Task<FrontMatterPage> FrontMatterActions::createPage(ProviderContainer &container, FrontMatterPage page, QString bookTitle)
{
    requireConnection(container, "Adding a matter page needs a connection. Try again when you are online.");
    const FrontMatterPage stored = co_await reportingFailure("Error creating front matter page: ",
                                                             serverClient(container).frontMatter.createPage(page));
    // Uses the book id from the server's answer, not from the page passed in.
    container.invalidate(frontMatterPagesProvider(stored.bookId));
    AppEvent::fire<FrontMatterPageCreatedEvent>(container, stored, bookTitle);
    co_return stored;
}

QCoro::Task<FrontMatterPage> FrontMatterActions::updatePage(ProviderContainer &container, FrontMatterPage page, QString bookTitle)
{
    requireConnection(container, "Saving a matter page needs a connection. Try again when you are online.");
    const FrontMatterPage stored = co_await reportingFailure("Error updating front matter page: ",
                                                             serverClient(container).frontMatter.updatePage(page));
    container.invalidate(frontMatterPagesProvider(stored.bookId));
    AppEvent::fire<FrontMatterPageUpdatedEvent>(container, stored, bookTitle);
    co_return stored;
}

// The server answers with a bool only, so the book id and the title for the event are taken from
// the page the caller passed.
QCoro::Task<bool> FrontMatterActions::deletePage(ProviderContainer &container, FrontMatterPage page, QString bookTitle)
{
    requireConnection(container, "Deleting a matter page needs a connection. Try again when you are online.");
    const bool deleted = co_await reportingFailure("Error deleting front matter page: ",
                                                   serverClient(container).frontMatter.deletePage(page.id));
    if (deleted) {
        container.invalidate(frontMatterPagesProvider(page.bookId));
        AppEvent::fire<FrontMatterPageDeletedEvent>(container, pageTitle(page), bookTitle);
    }
    co_return deleted;
}

} // namespace brevadine::app
