// comic_books/comic_book_layout.cpp
#include "comic_books/comic_book_layout.h"

#include "protocol/definitions/comic_book.h"

namespace brevadine::comic_books {

// Stricter than the export adapter, where a style of [] merely gives defaults: here it throws. The
// frame is clamped while it is read, so it can differ from the stored numbers, which the adapter
// passes on as they are.
ComicPanelData ComicPanelData::fromRecord(const protocol::ComicPanel &record)
{
    const Json geometry = parseComicJsonObject(record.geometryJson, "panel geometry");
    const Json style = parseComicJsonObject(record.styleJson, "panel style");
    ComicPanelData panel;
    panel.id = record.id.toString();
    panel.sortOrder = record.sortOrder;
    panel.readingOrder = record.readingOrder;
    panel.frame = comicFrame(geometry);
    panel.rotationDegrees = comicRotation(geometry);
    panel.style = ComicPanelStyle::fromJson(style);
    return panel;
}

// Style and elements are replaced whole, not merged, so a caller changing one style value must
// start from the panel's current style.
ComicPanelData ComicPanelData::copyWith(const ComicPanelPatch &patch) const
{
    ComicPanelData copy = *this;
    copy.id = patch.id.value_or(id);
    copy.sortOrder = patch.sortOrder.value_or(sortOrder);
    copy.readingOrder = patch.readingOrder.value_or(readingOrder);
    if (patch.frame)
        copy.frame = patch.frame->clamp();
    copy.rotationDegrees = patch.rotationDegrees.value_or(rotationDegrees);
    if (patch.style)
        copy.style = *patch.style;
    if (patch.elements)
        copy.elements = *patch.elements;
    return copy;
}

ComicPageData ComicPageData::fromRecord(const protocol::ComicBookPage &record)
{
    // Decoded before the panels so that each panel can pick out its own. An element that ends up
    // shown nowhere is decoded as well and can still fail the page.
    QList<ComicElementData> elements;
    if (record.elements) {
        elements.reserve(qsizetype(record.elements->size()));
        for (const protocol::ComicElement &element : *record.elements)
            elements.append(ComicElementData::fromRecord(element));
    }
    ComicPageData page;
    page.id = record.id.toString();
    page.sortOrder = record.sortOrder;
    page.backgroundColor = record.backgroundColor;
    page.createdAt = record.createdAt;
    page.updatedAt = record.updatedAt;
    if (record.panels) {
        page.panels.reserve(qsizetype(record.panels->size()));
        for (const protocol::ComicPanel &panelRecord : *record.panels) {
            ComicPanelData panel = ComicPanelData::fromRecord(panelRecord);
            // Ids are compared as texts, and an element without a panelId equals no panel. With
            // panels P1 and P2 and elements a (P1), b (none), c (P2) and d (P1), P1 gets a and d,
            // P2 gets c, and b is left for the page.
            for (const ComicElementData &element : elements) {
                if (element.panelId == panel.id)
                    panel.elements.append(element);
            }
            page.panels.append(std::move(panel));
        }
    }
    // An element that names a panel not on its page is shown nowhere; its record stays as it is.
    for (const ComicElementData &element : elements) {
        if (!element.panelId)
            page.elements.append(element);
    }
    return page;
}

// Nothing is sorted here, whereas the export adapter orders spreads and pages by sortOrder; a
// caller that needs the reading sequence has to sort first.
ComicBookLayout ComicBookLayout::fromStorage(const protocol::ComicBookDocument &document,
                                             const std::vector<protocol::ComicBookSpread> &spreads)
{
    ComicBookLayout layout;
    layout.id = document.id.toString();
    layout.title = document.title;
    layout.spreads.reserve(qsizetype(spreads.size()));
    for (const protocol::ComicBookSpread &spreadRecord : spreads) {
        ComicSpreadData spread;
        spread.id = spreadRecord.id.toString();
        spread.sortOrder = spreadRecord.sortOrder;
        if (spreadRecord.pages) {
            for (const protocol::ComicBookPage &page : *spreadRecord.pages)
                spread.pages.append(ComicPageData::fromRecord(page));
        }
        layout.spreads.append(std::move(spread));
    }
    return layout;
}

} // namespace brevadine::comic_books
