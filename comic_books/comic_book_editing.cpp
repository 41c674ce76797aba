// comic_books/comic_book_editing.cpp
#include "comic_books/comic_book_editing.h"

#include "protocol/definitions/comic_book.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace brevadine::comic_books {
namespace {

using protocol::ComicBookPage;
using protocol::ComicBookSpread;
using protocol::ComicElement;
using protocol::ComicPanel;
using protocol::Uuid;

// The id decides between equal sort orders, so elements with different ids have one fixed order,
// whatever order the list arrives in.
bool layerBefore(const ComicElement &a, const ComicElement &b)
{
    if (a.sortOrder != b.sortOrder)
        return a.sortOrder < b.sortOrder;
    return a.id.toString() < b.id.toString();
}

// Sorted by layer and numbered from 0 in both orders.
void renumber(std::vector<ComicElement> &elements)
{
    // Unlike layerBefore, equal sort orders keep their order in the list here. Orders 5, 2, 5
    // become 1, 0, 2. The reading order is overwritten with the layer position, so an earlier,
    // different reading order is lost.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const ComicElement &a, const ComicElement &b) { return a.sortOrder < b.sortOrder; });
    qint64 position = 0;
    for (ComicElement &element : elements) {
        element.sortOrder = position;
        element.readingOrder = position;
        ++position;
    }
}

// Stays at the largest value instead of adding to it, since signed overflow is undefined.
qint64 oneAbove(qint64 value) { return value == std::numeric_limits<qint64>::max() ? value : value + 1; }

// A page without an element list counts as an empty one; the caller gets its own copy to change.
std::vector<ComicElement> elementsOf(const ComicBookPage &page)
{
    return page.elements ? std::vector<ComicElement>(*page.elements) : std::vector<ComicElement>();
}

} // namespace

std::vector<ComicElement> ComicBookEditing::moveElementLayer(const std::vector<ComicElement> &elements,
                                                             const Uuid &elementId, qint64 target)
{
    std::vector<ComicElement> sorted = elements;
    std::stable_sort(sorted.begin(), sorted.end(), layerBefore);
    const auto found = std::find_if(sorted.begin(), sorted.end(), [&](const ComicElement &e) { return e.id == elementId; });
    if (found == sorted.end())
        return sorted;
    // The element is taken out before the target is clamped, so the target is a position among the
    // others. With A B C D, moving A to 2 leaves B C D and gives B C A D; a target of 9 is clamped
    // to 3, the end.
    ComicElement moved = std::move(*found);
    sorted.erase(found);
    const qint64 at = std::clamp<qint64>(target, 0, qint64(sorted.size()));
    sorted.insert(sorted.begin() + at, std::move(moved));
    qint64 position = 0;
    for (ComicElement &element : sorted)
        element.sortOrder = position++;
    return sorted;
}

NormalizedRect reparentFrame(const NormalizedRect &frame, const NormalizedRect &source, const NormalizedRect &target)
{
    return frame.toParent(source).fromParent(target);
}

ComicElementData ComicBookEditing::reparentElementOwner(const ComicElementData &element, const ComicPanelData *from,
                                                        const ComicPanelData *to)
{
    // From page to page, or within one panel, the element comes back as it was, without a trip
    // through other coordinates. Panels are compared by id only: a changed frame under the same id
    // does not move the element.
    if ((!from && !to) || (from && to && from->id == to->id))
        return element;
    NormalizedRect frame = element.frame;
    if (!from)
        frame = element.frame.fromParent(to->frame);
    else if (!to)
        frame = element.frame.toParent(from->frame);
    else
        frame = reparentFrame(element.frame, from->frame, to->frame);
    ComicElementPatch patch;
    if (to)
        patch.panelId = to->id;
    // Set exactly when panelId above is left empty, so the patch names either a new panel or the
    // removal of the old one.
    patch.clearPanelId = !to;
    patch.frame = frame;
    return element.copyWith(patch);
}

ComicBookPage ComicBookEditing::applyReadingOrder(const ComicBookPage &page, const ComicPageData &decoded)
{
    QHash<QString, qint64> panelOrders;
    // The decoded page holds elements in two places, its own list and each panel's, while the
    // record has one flat list. Both go into this one map; for an id found in both, the panel's
    // entry is inserted later and wins.
    QHash<QString, qint64> elementOrders;
    for (const ComicPanelData &panel : decoded.panels)
        panelOrders.insert(panel.id, panel.readingOrder);
    for (const ComicElementData &element : decoded.elements)
        elementOrders.insert(element.id, element.readingOrder);
    for (const ComicPanelData &panel : decoded.panels) {
        for (const ComicElementData &element : panel.elements)
            elementOrders.insert(element.id, element.readingOrder);
    }
    ComicBookPage result = page;
    if (result.panels) {
        // The second argument is the fallback: a record whose id is not in the map is assigned its
        // own order again. The lookup is by text, so the decoded ids must be spelled as toString
        // writes them.
        for (ComicPanel &panel : *result.panels)
            panel.readingOrder = panelOrders.value(panel.id.toString(), panel.readingOrder);
    }
    if (result.elements) {
        for (ComicElement &element : *result.elements)
            element.readingOrder = elementOrders.value(element.id.toString(), element.readingOrder);
    }
    return result;
}

ComicElementOrders ComicBookEditing::nextElementOrders(const std::vector<ComicElement> &elements)
{
    ComicElementOrders next;
    for (const ComicElement &element : elements) {
        // The two orders are followed separately and start from 0. Reading orders 0, 4, 2 give 5;
        // an empty list gives 0, and so does one with only negative orders. At the largest
        // possible value the result equals that value instead of passing it.
        next.readingOrder = std::max(next.readingOrder, oneAbove(element.readingOrder));
        next.sortOrder = std::max(next.sortOrder, oneAbove(element.sortOrder));
    }
    return next;
}

int ComicBookEditing::countAssetReferences(const std::vector<ComicBookSpread> &spreads, const Uuid &assetId)
{
    const std::string wanted = assetId.toUtf8();
    int count = 0;
    for (const ComicBookSpread &spread : spreads) {
        if (!spread.pages)
            continue;
        for (const ComicBookPage &page : *spread.pages) {
            if (!page.elements)
                continue;
            for (const ComicElement &element : *page.elements) {
                // The type is checked before decoding, so a broken payload on another kind of
                // element does not fail the count, whereas replaceAssetReferences decodes them
                // all.
                if (element.type != QLatin1String("artwork"))
                    continue;
                const Json payload = parseComicJsonObject(element.payloadJson, "payload");
                const Json *shown = comicMapValue(&payload, "assetId");
                // An artwork with no assetId, or with one that is not a string, is passed over
                // without an error.
                if (shown && shown->is_string() && shown->get_ref<const std::string &>() == wanted)
                    ++count;
            }
        }
    }
    return count;
}

std::vector<ComicBookSpread> ComicBookEditing::replaceAssetReferences(const std::vector<ComicBookSpread> &spreads,
                                                                      const Uuid &assetId,
                                                                      const std::optional<Uuid> &replacementId)
{
    const std::string wanted = assetId.toUtf8();
    std::vector<ComicBookSpread> result;
    result.reserve(spreads.size());
    for (const ComicBookSpread &spread : spreads) {
        std::vector<ComicBookPage> pages;
        if (spread.pages) {
            for (const ComicBookPage &page : *spread.pages) {
                std::vector<ComicElement> elements;
                for (const ComicElement &element : elementsOf(page)) {
                    // Every payload is decoded, so that a broken one fails the whole operation
                    // before anything of the author's is dropped.
                    Json payload = parseComicJsonObject(element.payloadJson, "payload");
                    const Json *shown = comicMapValue(&payload, "assetId");
                    const bool showsAsset = element.type == QLatin1String("artwork") && shown && shown->is_string()
                                            && shown->get_ref<const std::string &>() == wanted;
                    // Elements that do not show the asset keep their payload text as it was; only
                    // replaced ones are written anew from the decoded value.
                    if (!showsAsset) {
                        elements.push_back(element);
                        continue;
                    }
                    // With no replacement the element is simply not carried over, and the
                    // renumbering below closes the gap.
                    if (!replacementId)
                        continue;
                    payload["assetId"] = replacementId->toUtf8();   // keeps its place among the keys
                    ComicElement replaced = element;
                    replaced.payloadJson = comicJsonText(payload);
                    elements.push_back(std::move(replaced));
                }
                renumber(elements);
                ComicBookPage copy = page;
                // Lists absent from the input come back present but empty, here for panels and
                // elements and below for a spread's pages.
                copy.panels = page.panels ? *page.panels : protocol::RecordList<ComicPanel>();
                copy.elements = protocol::RecordList<ComicElement>(std::move(elements));
                pages.push_back(std::move(copy));
            }
        }
        ComicBookSpread copy = spread;
        copy.pages = protocol::RecordList<ComicBookPage>(std::move(pages));
        result.push_back(std::move(copy));
    }
    return result;
}

std::vector<ComicElement> ComicBookEditing::detachPanelElements(const std::vector<ComicElement> &elements,
                                                                const NormalizedRect &panelFrame, const Uuid &panelId)
{
    std::vector<ComicElement> result;
    result.reserve(elements.size());
    for (const ComicElement &element : elements) {
        // An element owned by the page itself has no panel id, so it differs too and passes
        // through unchanged.
        if (element.panelId != panelId) {
            result.push_back(element);
            continue;
        }
        const ComicElementData decoded = ComicElementData::fromRecord(element);
        // Built field by field so that panelId stays unset, which makes the page the owner. A
        // field added to the record has to be copied here as well, or detaching loses it.
        ComicElement detached;
        detached.id = element.id;
        detached.pageId = element.pageId;
        detached.type = element.type;
        detached.sortOrder = element.sortOrder;
        detached.readingOrder = element.readingOrder;
        detached.createdAt = element.createdAt;
        detached.updatedAt = element.updatedAt;
        // The frame was relative to the panel, so it is converted with the panel's frame; the
        // rotation carries over as it is.
        detached.geometryJson = comicGeometryText(decoded.frame.toParent(panelFrame), decoded.rotationDegrees);
        detached.payloadJson = decoded.payloadText();
        result.push_back(std::move(detached));
    }
    // Detached elements kept their old sort orders, so they are sorted in among the page's own by
    // those numbers, and equal ones stay in list order.
    renumber(result);
    return result;
}

ComicBookPage ComicBookEditing::duplicatePage(const ComicBookPage &page, qint64 sortOrder, const Uuid &spreadId)
{
    // Taken once, so the page, its panels and its elements all carry the same creation time.
    const protocol::Timestamp now = protocol::Timestamp::now();
    ComicBookPage copy;
    copy.id = Uuid::random();
    copy.spreadId = spreadId;
    copy.sortOrder = sortOrder;
    copy.backgroundColor = page.backgroundColor;
    copy.createdAt = now;
    // Maps old panel ids to new ones. The panels must be copied first, because the elements look
    // up their new owner here.
    QHash<Uuid, Uuid> newPanelIds;
    if (page.panels) {
        protocol::RecordList<ComicPanel> panels;
        for (const ComicPanel &source : *page.panels) {
            ComicPanel panel;
            panel.id = Uuid::random();
            panel.pageId = copy.id;
            panel.sortOrder = source.sortOrder;
            panel.readingOrder = source.readingOrder;
            panel.geometryJson = source.geometryJson;
            panel.styleJson = source.styleJson;
            panel.createdAt = now;
            newPanelIds.insert(source.id, panel.id);
            panels.push_back(std::move(panel));
        }
        copy.panels = std::move(panels);
    }
    if (page.elements) {
        protocol::RecordList<ComicElement> elements;
        for (const ComicElement &source : *page.elements) {
            ComicElement element;
            element.id = Uuid::random();
            element.pageId = copy.id;
            // An element whose panel is not among the page's panels gets no panel id, so in the
            // copy it belongs to the page.
            if (source.panelId && newPanelIds.contains(*source.panelId))
                element.panelId = newPanelIds.value(*source.panelId);
            element.type = source.type;
            element.sortOrder = source.sortOrder;
            element.readingOrder = source.readingOrder;
            element.geometryJson = source.geometryJson;
            element.payloadJson = source.payloadJson;
            element.createdAt = now;
            elements.push_back(std::move(element));
        }
        copy.elements = std::move(elements);
    }
    return copy;
}

Json comicScriptLinePayload(ComicElementType type, const QString &line, const std::optional<QString> &scriptLineId)
{
    if (type == ComicElementType::artwork)
        throw std::invalid_argument("Artwork is not a script line.");
    const QString trimmed = line.trimmed();
    Json payload = Json::object();
    auto &entries = payload.get_ref<Json::object_t &>();
    // A missing or blank id adds no key at all, rather than an empty string.
    if (scriptLineId && !scriptLineId->trimmed().isEmpty())
        entries.append("scriptLineId", comicJson(scriptLineId->trimmed()));
    switch (type) {
    case ComicElementType::balloon: {
        entries.append("shape", "speech");
        entries.append("text", comicJson(trimmed));
        Json tail = Json::object();
        tail.get_ref<Json::object_t &>().append("x", 0.7);
        tail.get_ref<Json::object_t &>().append("y", 1.15);
        entries.append("tail", std::move(tail));
        entries.append("style", Json::object());
        break;
    }
    case ComicElementType::caption:
        entries.append("text", comicJson(trimmed));
        entries.append("style", Json::object());
        break;
    case ComicElementType::soundEffect: {
        entries.append("text", comicJson(trimmed));
        Json style = Json::object();
        style.get_ref<Json::object_t &>().append("fontSize", 36);   // an integer, written without a point
        style.get_ref<Json::object_t &>().append("bold", true);
        entries.append("style", std::move(style));
        break;
    }
    case ComicElementType::text: {
        Json insert = Json::object();
        // The delta is JSON text held in a string, not a nested array. The line "Run" becomes an
        // array of one insert, "Run" followed by a line break.
        insert.get_ref<Json::object_t &>().append("insert", comicJson(trimmed + QLatin1Char('\n')));
        entries.append("delta", common::writeJson(Json::array({std::move(insert)})));
        entries.append("style", Json::object());
        entries.append("color", "#000000");
        entries.append("alignment", "center");
        break;
    }
    // Never reached, since artwork has thrown above; it only completes the switch.
    case ComicElementType::artwork: break;
    }
    return payload;
}

} // namespace brevadine::comic_books
