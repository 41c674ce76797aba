// app/state/matter_pages.h: a book's front and back matter pages in their one fixed order, split
// into the two sections, and the actions that change them. Online only: a write made without a
// connection is refused before any call.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

namespace brevadine::app {

struct BookMatterSections
{
    protocol::RecordList<protocol::FrontMatterPage> front;
    protocol::RecordList<protocol::FrontMatterPage> back;
};

// Front before back, then sort order, creation time and id text: total for distinct ids, so the
// order the server sent does not matter. The book export splits matter pages the same way.
[[nodiscard]] protocol::RecordList<protocol::FrontMatterPage> orderBookMatterPages(protocol::RecordList<protocol::FrontMatterPage> pages);

extern const Family<FutureProvider<protocol::RecordList<protocol::FrontMatterPage>>, protocol::Uuid> frontMatterPagesProvider;
// Two empty lists while the pages load; disabled pages stay in their section.
extern const Family<Provider<BookMatterSections>, protocol::Uuid> bookMatterSectionsProvider;

class FrontMatterActions
{
public:
    static QCoro::Task<protocol::FrontMatterPage> createPage(ProviderContainer &container, protocol::FrontMatterPage page, QString bookTitle);
    static QCoro::Task<protocol::FrontMatterPage> updatePage(ProviderContainer &container, protocol::FrontMatterPage page, QString bookTitle);
    // False when the server deleted nothing: then nothing is refreshed or fired.
    static QCoro::Task<bool> deletePage(ProviderContainer &container, protocol::FrontMatterPage page, QString bookTitle);
};

} // namespace brevadine::app
