// comic_books/comic_layout_cache.cpp
#include "comic_books/comic_layout_cache.h"

#include "protocol/definitions/comic_book.h"

namespace brevadine::comic_books {

// The page record as it was decoded, less what the view does not read. Texts are implicitly
// shared with the working copy, so comparing an unchanged text costs a pointer compare.
struct ComicLayoutCache::Entry
{
    // What the next call compares the incoming record with; it holds only the fields keptFields
    // copies.
    protocol::ComicBookPage record;
    // The view decoded from that record, handed out by copy.
    ComicPageData page;
};

namespace {

bool samePanels(const std::optional<protocol::RecordList<protocol::ComicPanel>> &a,
                const std::optional<protocol::RecordList<protocol::ComicPanel>> &b)
{
    // A missing list and an empty one count as different here, which costs at most one more
    // decoding.
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    // The form of std::equal with both ends also compares the lengths. Panels are compared
    // position by position, so a mere change of their order decodes the page again.
    return std::equal(a->begin(), a->end(), b->begin(), b->end(), [](const protocol::ComicPanel &x, const protocol::ComicPanel &y) {
        return x.id == y.id && x.sortOrder == y.sortOrder && x.readingOrder == y.readingOrder
               && x.geometryJson == y.geometryJson && x.styleJson == y.styleJson;
    });
}

bool sameElements(const std::optional<protocol::RecordList<protocol::ComicElement>> &a,
                  const std::optional<protocol::RecordList<protocol::ComicElement>> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return std::equal(a->begin(), a->end(), b->begin(), b->end(),
                      [](const protocol::ComicElement &x, const protocol::ComicElement &y) {
                          // This list, the one in keptFields and the fields the view is decoded
                          // from must stay in step. A field that is decoded but not compared would
                          // leave an outdated view in use after it changed.
                          return x.id == y.id && x.panelId == y.panelId && x.sortOrder == y.sortOrder
                                 && x.readingOrder == y.readingOrder && x.type == y.type
                                 && x.geometryJson == y.geometryJson && x.payloadJson == y.payloadJson;
                      });
}

bool samePage(const protocol::ComicBookPage &a, const protocol::ComicBookPage &b)
{
    return a.id == b.id && a.sortOrder == b.sortOrder && a.backgroundColor == b.backgroundColor
           && a.createdAt == b.createdAt && a.updatedAt == b.updatedAt && samePanels(a.panels, b.panels)
           && sameElements(a.elements, b.elements);
}

// Only the fields the view reads: the nested parent copies would cost a deep copy each.
protocol::ComicBookPage keptFields(const protocol::ComicBookPage &page)
{
    // Fields that are not copied keep their defaults, so this record is good for samePage but not
    // for saving.
    protocol::ComicBookPage kept;
    kept.id = page.id;
    kept.sortOrder = page.sortOrder;
    kept.backgroundColor = page.backgroundColor;
    kept.createdAt = page.createdAt;
    kept.updatedAt = page.updatedAt;
    // An absent list stays absent in the copy; turned into an empty one it would never match its
    // source again.
    if (page.panels) {
        protocol::RecordList<protocol::ComicPanel> panels;
        for (const protocol::ComicPanel &panel : *page.panels) {
            protocol::ComicPanel copy;
            copy.id = panel.id;
            copy.sortOrder = panel.sortOrder;
            copy.readingOrder = panel.readingOrder;
            copy.geometryJson = panel.geometryJson;
            copy.styleJson = panel.styleJson;
            panels.push_back(std::move(copy));
        }
        kept.panels = std::move(panels);
    }
    // Elements follow the same rule, with panelId and type kept as well because sameElements
    // compares them.
    if (page.elements) {
        protocol::RecordList<protocol::ComicElement> elements;
        for (const protocol::ComicElement &element : *page.elements) {
            protocol::ComicElement copy;
            copy.id = element.id;
            copy.panelId = element.panelId;
            copy.type = element.type;
            copy.sortOrder = element.sortOrder;
            copy.readingOrder = element.readingOrder;
            copy.geometryJson = element.geometryJson;
            copy.payloadJson = element.payloadJson;
            elements.push_back(std::move(copy));
        }
        kept.elements = std::move(elements);
    }
    return kept;
}

} // namespace

ComicBookLayout ComicLayoutCache::layout(const protocol::ComicBookDocument &document,
                                         const std::vector<protocol::ComicBookSpread> &spreads)
{
    // The new table is built beside the old one. If a page fails to decode, the exception leaves
    // m_pages untouched, and pages no longer in any spread drop out because they are never carried
    // over.
    QHash<protocol::Uuid, std::shared_ptr<const Entry>> used;
    qsizetype decoded = 0;
    ComicBookLayout layout;
    layout.id = document.id.toString();
    layout.title = document.title;
    layout.spreads.reserve(qsizetype(spreads.size()));
    for (const protocol::ComicBookSpread &spreadRecord : spreads) {
        ComicSpreadData spread;
        spread.id = spreadRecord.id.toString();
        spread.sortOrder = spreadRecord.sortOrder;
        if (spreadRecord.pages) {
            for (const protocol::ComicBookPage &page : *spreadRecord.pages) {
                // value() gives a null pointer for an unknown page, which the test below takes as
                // a page to decode.
                std::shared_ptr<const Entry> entry = m_pages.value(page.id);
                if (!entry || !samePage(entry->record, page)) {
                    entry = std::make_shared<const Entry>(Entry{keptFields(page), ComicPageData::fromRecord(page)});
                    ++decoded;
                }
                // The view is copied out before the entry is moved into the table; after the move
                // the pointer is null.
                spread.pages.append(entry->page);
                used.insert(page.id, std::move(entry));
            }
        }
        layout.spreads.append(std::move(spread));
    }
    // From here on nothing decodes, so the table and the count change together or not at all.
    m_pages = std::move(used);
    // With three known pages of which one was edited, this becomes 1; with none edited, 0.
    m_decodedPages = decoded;
    return layout;
}

ComicPageData ComicLayoutCache::page(const protocol::ComicBookPage &record)
{
    // The entry is held by a shared pointer for the length of the test and the return, and a match
    // costs no decoding.
    if (const std::shared_ptr<const Entry> entry = m_pages.value(record.id); entry && samePage(entry->record, record))
        return entry->page;
    ComicPageData decoded = ComicPageData::fromRecord(record);   // may throw: the cache stays as it was
    // This replaces an older entry of the same page and leaves the others alone. The next layout()
    // reuses it if the record is still the same, or drops it if the page is gone.
    m_pages.insert(record.id, std::make_shared<const Entry>(Entry{keptFields(record), decoded}));
    return decoded;
}

} // namespace brevadine::comic_books
