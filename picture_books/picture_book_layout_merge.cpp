// picture_books/picture_book_layout_merge.cpp
#include "picture_books/picture_book_layout_merge.h"

#include "comic_books/comic_element_data.h"
#include "comic_books/comic_json.h"
#include "picture_books/picture_book_editing.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace brevadine::picture_books {

using namespace protocol;

namespace {

// Stored JSON texts are the same when they hold the same value, whatever their key order.
bool samePictureJsonText(const QString &a, const QString &b)
{
    // Saves two parses in the common case, and lets two identical texts count as the same even
    // when they are not JSON.
    if (a == b)
        return true;
    try {
        return comic_books::comicJsonDeepEquals(comic_books::parseComicJson(a), comic_books::parseComicJson(b));
    } catch (...) {
        // Texts that differ and cannot both be parsed count as different, so the merge treats them
        // as a change and does not drop one side's version.
        return false;
    }
}

// The default comparison of pick, for fields whose own equality is enough.
struct PictureMergeSameValue
{
    template<typename T>
    bool operator()(const T &a, const T &b) const { return a == b; }
};

// Passed to pick for geometry and payload, so that a text written again with its keys in another
// order is not taken for a change.
struct PictureMergeSameJsonText
{
    bool operator()(const QString &a, const QString &b) const { return samePictureJsonText(a, b); }
};

// The id and pageId are left out: callers have already matched the elements by id, and page()
// writes pageId anew.
bool pictureMergeSameElement(const PictureBookPageElement &a, const PictureBookPageElement &b)
{
    return a.type == b.type && a.sortOrder == b.sortOrder && samePictureJsonText(a.geometryJson, b.geometryJson)
        && samePictureJsonText(a.payloadJson, b.payloadJson);
}

// A missing list is an empty one.
template<typename R>
const RecordList<R> &pictureMergeListOf(const std::optional<RecordList<R>> &list)
{
    // Static, because the function returns a reference that has to stay valid after the call.
    static const RecordList<R> none;
    return list ? *list : none;
}

// Compares two lists as sets keyed by id, so the position of an item in its list does not matter.
// Ids must be unique within each list: equal sizes plus a match for every left item is what rules
// out an extra item on the right.
template<typename R, typename Same>
bool pictureMergeSameLists(const RecordList<R> &left, const RecordList<R> &right, Same same)
{
    if (left.size() != right.size())
        return false;
    QHash<Uuid, const R *> byId;
    for (const R &item : right)
        byId.insert(item.id, &item);
    return std::ranges::all_of(left, [&](const R &item) {
        const R *other = byId.value(item.id);
        return other && same(item, *other);
    });
}

// Looks down into the elements, so a page with one edited element counts as changed. mergeList
// relies on this: a page deleted on one side comes back if the other side edited anything on it.
bool pictureMergeSamePage(const PictureBookPage &a, const PictureBookPage &b)
{
    return a.sortOrder == b.sortOrder && a.backgroundColor == b.backgroundColor
        && pictureMergeSameLists(pictureMergeListOf(a.elements), pictureMergeListOf(b.elements), pictureMergeSameElement);
}

// Reaches through the pages to their elements, so an edit at any depth keeps a spread from being
// dropped as untouched.
bool pictureMergeSameSpread(const PictureBookSpread &a, const PictureBookSpread &b)
{
    return a.sortOrder == b.sortOrder && a.layout == b.layout
        && pictureMergeSameLists(pictureMergeListOf(a.pages), pictureMergeListOf(b.pages), pictureMergeSamePage);
}

// When siblings came from both sides and share an order, they are numbered again in the order
// they had, the earlier in the list first among equals.
template<typename R>
void pictureRenumberWhereShared(std::vector<R> &items, qint64 R::*field)
{
    QSet<qint64> seen;
    bool shared = false;
    for (const R &item : items) {
        if (seen.contains(item.*field)) {
            shared = true;
            break;
        }
        seen.insert(item.*field);
    }
    // Without a shared number nothing is rewritten, gaps included, so a merge that brought no
    // collision does not differ from the stored version through new numbers alone.
    if (!shared)
        return;
    // Indices are sorted instead of the items, so the items keep their places in the list and only
    // their numbers change. Orders 2, 0, 2 give the index order 1, 0, 2, and the items are then
    // numbered 1, 0, 2.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::ranges::stable_sort(order, {}, [&](size_t i) { return items[i].*field; });
    for (size_t rank = 0; rank < order.size(); ++rank)
        items[order[rank]].*field = qint64(rank);
}

// The element a little below and right of where it was, so that two elements there both show.
PictureBookPageElement pictureElementMovedBeside(const PictureBookPageElement &element)
{
    try {
        const Json geometry = comic_books::parseComicJsonObject(element.geometryJson, "geometry");
        const NormalizedRect frame = comic_books::comicFrame(geometry);
        // A fraction of the page, as the frame is: a corner at 0.10, 0.20 is sent to 0.14, 0.24
        // with size and rotation kept.
        constexpr double kStep = 0.04;
        const NormalizedRect moved(frame.x() + kStep, frame.y() + kStep, frame.width(), frame.height());
        return PictureBookEditing::setFrame(element, moved, comic_books::comicRotation(geometry));
    } catch (...) {
        return element;   // a geometry the studio cannot read stays as it is
    }
}

// A null page, as for one that the base does not have, gives an empty set.
QSet<Uuid> pictureElementIds(const PictureBookPage *page)
{
    QSet<Uuid> ids;
    if (page && page->elements)
        for (const PictureBookPageElement &element : *page->elements)
            ids.insert(element.id);
    return ids;
}

// Every new text block starts in the same place: one added here that lies exactly on one the
// other side added would hide it, so it steps aside.
void pictureStepAsideFromTheirs(std::vector<PictureBookPageElement> &elements, const PictureBookPage *base, const PictureBookPage &theirs)
{
    const QSet<Uuid> inBase = pictureElementIds(base);
    const QSet<Uuid> inTheirs = pictureElementIds(&theirs);
    // These pointers go into the list that is changed below. They hold because the loop replaces
    // elements in place without resizing the list, and never replaces one that is pointed at.
    std::vector<const PictureBookPageElement *> placedThere;
    for (const PictureBookPageElement &element : elements)
        if (inTheirs.contains(element.id) && !inBase.contains(element.id))
            placedThere.push_back(&element);
    if (placedThere.empty())
        return;
    for (PictureBookPageElement &element : elements) {
        // Only elements new on this side may move. Copies kept from a clash have fresh ids that
        // are in neither set, so they are checked here too.
        if (inTheirs.contains(element.id) || inBase.contains(element.id))
            continue;
        // Reads the element through a reference, so each call tests the geometry that the last
        // step gave it.
        const auto covers = [&] {
            return std::ranges::any_of(placedThere, [&](const PictureBookPageElement *there) {
                return samePictureJsonText(there->geometryJson, element.geometryJson);
            });
        };
        // The limit ends the loop when a step changes nothing, as with a geometry that cannot be
        // read. Eight steps of 0.04 move an element by at most 0.32 of the page each way.
        for (int step = 0; step < 8 && covers(); ++step)
            element = pictureElementMovedBeside(element);
    }
}

class PictureBookLayoutMerger
{
public:
    explicit PictureBookLayoutMerger(PictureBookMergePreference preference) : m_preferMine(preference == PictureBookMergePreference::mine) {}

    [[nodiscard]] int changedOnBothSides() const { return m_changedOnBothSides; }
    [[nodiscard]] int copiesKept() const { return m_copiesKept; }

    // The field of `out` (a copy of the preferred side) from the side that changed it; true when
    // both changed it to different values.
    template<typename T, typename Same = PictureMergeSameValue>
    bool pick(const T *base, const T &mine, const T &theirs, T &out, Same same = {}) const
    {
        // Leaves out as the caller set it. For JSON fields the two texts may still differ in key
        // order, and the preferred side's text is then the one that stays.
        if (same(mine, theirs))
            return false;
        // This side left the field as it was, so the other side's value is the only change. With
        // base "A", mine "A" and theirs "B" the result is "B", whichever side is preferred.
        if (base && same(*base, mine)) {
            out = theirs;
            return false;
        }
        if (base && same(*base, theirs)) {
            out = mine;
            return false;
        }
        // Reached when both sides changed the field, or when there is no base to tell who did. An
        // item that both sides hold but the base lacks therefore clashes on every field that
        // differs.
        out = m_preferMine ? mine : theirs;
        return true;
    }

    // Items matched by id. The stored side's items come first, then those only this device has:
    // among siblings of equal order, what was stored first stays first.
    template<typename R, typename Same, typename Both>
    RecordList<R> mergeList(const RecordList<R> &base, const RecordList<R> &mine, const RecordList<R> &theirs, Same same, Both both)
    {
        // The maps hold pointers into the three lists, which must stay unchanged until the merge
        // returns.
        const auto index = [](const RecordList<R> &list) {
            QHash<Uuid, const R *> byId;
            byId.reserve(qsizetype(list.size()));
            for (const R &item : list)
                byId.insert(item.id, &item);
            return byId;
        };
        const QHash<Uuid, const R *> inBase = index(base);
        const QHash<Uuid, const R *> inMine = index(mine);
        const QHash<Uuid, const R *> inTheirs = index(theirs);
        // Called only with ids taken from mine or theirs, so at least one of m and t is set and
        // the dereference below is valid. The base item may be null, and the both callback has to
        // cope with that.
        const auto decide = [&](const Uuid &id) -> std::optional<R> {
            const R *b = inBase.value(id);
            const R *m = inMine.value(id);
            const R *t = inTheirs.value(id);
            if (m && t)
                return both(b, *m, *t);
            const R &only = m ? *m : *t;
            // If this side deleted an item and theirs still equals the base, it goes; if theirs
            // was edited meanwhile, it comes back in the edited form.
            if (b && same(*b, only))
                return std::nullopt;   // deleted on the other side, untouched on this one
            return only;   // added on this side, or changed here while the other deleted it
        };
        std::vector<R> out;
        out.reserve(theirs.size() + mine.size());
        QSet<Uuid> placed;
        // The base is not walked, so an item deleted on both sides never comes up.
        for (const RecordList<R> *side : {&theirs, &mine}) {
            for (const R &item : *side) {
                if (placed.contains(item.id))
                    continue;
                // Marked before the decision, so an id is judged once, at its place in theirs if
                // it is there.
                placed.insert(item.id);
                if (std::optional<R> kept = decide(item.id))
                    out.push_back(std::move(*kept));
            }
        }
        return RecordList<R>(std::move(out));
    }

    RecordList<PictureBookSpread> spreads(const PictureBookLayoutVersion &base, const PictureBookLayoutVersion &mine,
                                          const PictureBookLayoutVersion &theirs)
    {
        RecordList<PictureBookSpread> merged =
            mergeList(base.spreads, mine.spreads, theirs.spreads, pictureMergeSameSpread,
                      [this](const PictureBookSpread *bs, const PictureBookSpread &ms, const PictureBookSpread &ts) { return spread(bs, ms, ts); });
        // Renumbering changes the numbers but not the places in the list, so the sort has to
        // follow it.
        pictureRenumberWhereShared<PictureBookSpread>(merged, &PictureBookSpread::sortOrder);
        std::ranges::stable_sort(merged, {}, &PictureBookSpread::sortOrder);
        return merged;
    }

    // Starting from theirs keeps its value in every field not listed below. The whole document
    // adds at most one to the count of clashes, however many fields differ.
    PictureBookDocument document(const PictureBookDocument &base, const PictureBookDocument &mine, const PictureBookDocument &theirs)
    {
        PictureBookDocument out = theirs;   // the stamp a save goes over
        const PictureBookDocument &preferred = m_preferMine ? mine : theirs;
        bool clash = false;
        const auto field = [&](auto member) {
            out.*member = preferred.*member;
            // pick must stand before the "||": the other way round, the first clash would
            // short-circuit the calls after it and the remaining fields would not be merged.
            clash = pick(&(base.*member), mine.*member, theirs.*member, out.*member) || clash;
        };
        field(&PictureBookDocument::title);
        field(&PictureBookDocument::creator);
        field(&PictureBookDocument::language);
        field(&PictureBookDocument::publisher);
        field(&PictureBookDocument::isbn);
        field(&PictureBookDocument::publicationDate);
        field(&PictureBookDocument::coverAssetId);
        field(&PictureBookDocument::printCoverJson);
        field(&PictureBookDocument::trimWidthPt);
        field(&PictureBookDocument::trimHeightPt);
        field(&PictureBookDocument::bleedPt);
        field(&PictureBookDocument::safeMarginPt);
        field(&PictureBookDocument::defaultBackground);
        if (clash)
            ++m_changedOnBothSides;
        return out;
    }

private:
    // Fields not merged here come from the preferred side. The results of the two picks are
    // dropped, so a clash of order or layout is settled without being counted.
    PictureBookSpread spread(const PictureBookSpread *base, const PictureBookSpread &mine, const PictureBookSpread &theirs)
    {
        PictureBookSpread out = m_preferMine ? mine : theirs;
        pick(base ? &base->sortOrder : nullptr, mine.sortOrder, theirs.sortOrder, out.sortOrder);
        // The layout names the page count: a clash there follows the pages, below.
        pick(base ? &base->layout : nullptr, mine.layout, theirs.layout, out.layout);
        // A named empty value of the same type lets the conditional below yield a reference
        // instead of copying the page list.
        const std::optional<RecordList<PictureBookPage>> none;
        RecordList<PictureBookPage> pages =
            mergeList(pictureMergeListOf(base ? base->pages : none), pictureMergeListOf(mine.pages), pictureMergeListOf(theirs.pages),
                      pictureMergeSamePage,
                      [this](const PictureBookPage *bp, const PictureBookPage &mp, const PictureBookPage &tp) { return page(bp, mp, tp); });
        // Pages may come from either side, so each is tied to the spread that now holds it.
        for (PictureBookPage &each : pages)
            each.spreadId = out.id;
        pictureRenumberWhereShared<PictureBookPage>(pages, &PictureBookPage::sortOrder);
        // The layout has to fit the pages that came out. With one page in mine, two in theirs and
        // two merged, theirs' layout is taken; with two on each side and three merged, neither
        // fits and one is derived from the count. If all three counts agree, the layout picked
        // above stands.
        const size_t count = pages.size();
        const size_t mineCount = mine.pages ? mine.pages->size() : 0;
        const size_t theirsCount = theirs.pages ? theirs.pages->size() : 0;
        if (count == mineCount && count != theirsCount)
            out.layout = mine.layout;
        else if (count == theirsCount && count != mineCount)
            out.layout = theirs.layout;
        else if (count != mineCount && count != theirsCount)
            out.layout = layoutForPageCount(qsizetype(count));   // as after a page edit
        out.pages = std::move(pages);
        return out;
    }

    // The steps depend on their order: elements are merged first, then the copies are added, then
    // overlaps are resolved over the full list, and shared order numbers are settled last.
    PictureBookPage page(const PictureBookPage *base, const PictureBookPage &mine, const PictureBookPage &theirs)
    {
        PictureBookPage out = m_preferMine ? mine : theirs;
        pick(base ? &base->sortOrder : nullptr, mine.sortOrder, theirs.sortOrder, out.sortOrder);
        if (pick(base ? &base->backgroundColor : nullptr, mine.backgroundColor, theirs.backgroundColor, out.backgroundColor))
            ++m_changedOnBothSides;
        const std::optional<RecordList<PictureBookPageElement>> none;
        // Filled by element() during the merge and added afterwards, because mergeList takes just
        // one record back for each id.
        std::vector<PictureBookPageElement> copies;
        RecordList<PictureBookPageElement> elements =
            mergeList(pictureMergeListOf(base ? base->elements : none), pictureMergeListOf(mine.elements), pictureMergeListOf(theirs.elements),
                      pictureMergeSameElement,
                      [this, &copies](const PictureBookPageElement *be, const PictureBookPageElement &me, const PictureBookPageElement &te) {
                          return element(be, me, te, copies);
                      });
        // One above the highest order in use, or 0 on an empty page. Elements at 0, 1 and 4 give
        // 5, so two copies get 5 and 6.
        qint64 top = 0;
        for (const PictureBookPageElement &each : elements)
            top = std::max(top, each.sortOrder + 1);
        for (PictureBookPageElement &copy : copies) {
            copy.sortOrder = top++;   // over the page: the author sees both
            elements.push_back(std::move(copy));
        }
        pictureStepAsideFromTheirs(elements, base, theirs);
        // Covers elements from the other side and copies as well, whose pageId may name another
        // page.
        for (PictureBookPageElement &each : elements)
            each.pageId = out.id;
        pictureRenumberWhereShared<PictureBookPageElement>(elements, &PictureBookPageElement::sortOrder);
        out.elements = std::move(elements);
        return out;
    }

    // Merges order, type, geometry and payload separately, so a move on one side and a text edit
    // on the other both survive without a clash.
    PictureBookPageElement element(const PictureBookPageElement *base, const PictureBookPageElement &mine, const PictureBookPageElement &theirs,
                                   std::vector<PictureBookPageElement> &copies)
    {
        PictureBookPageElement out = m_preferMine ? mine : theirs;
        pick(base ? &base->sortOrder : nullptr, mine.sortOrder, theirs.sortOrder, out.sortOrder);
        bool clash = pick(base ? &base->type : nullptr, mine.type, theirs.type, out.type);
        clash = pick(base ? &base->geometryJson : nullptr, mine.geometryJson, theirs.geometryJson, out.geometryJson, PictureMergeSameJsonText{})
             || clash;
        // Kept apart from the other clashes because only a payload clash produces a copy. When
        // both sides moved an element, the preferred place simply wins.
        const bool contentClash =
            pick(base ? &base->payloadJson : nullptr, mine.payloadJson, theirs.payloadJson, out.payloadJson, PictureMergeSameJsonText{});
        // Counts the element once, even if both its place and its content clash.
        if (clash || contentClash)
            ++m_changedOnBothSides;
        if (contentClash) {
            // The words or picture the other side gave it stay, beside it.
            PictureBookPageElement copy = pictureElementMovedBeside(m_preferMine ? theirs : mine);
            // The copy needs an id of its own, since later merges match elements by id and the
            // original still carries the old one. Its order and pageId are set in page().
            copy.id = Uuid::random();
            copies.push_back(std::move(copy));
            ++m_copiesKept;
        }
        return out;
    }

    bool m_preferMine;
    // Counts the document, pages and elements; spreads add nothing of their own.
    int m_changedOnBothSides = 0;
    int m_copiesKept = 0;
};

} // namespace

PictureBookLayoutMerge mergePictureBookLayouts(const PictureBookLayoutVersion &base, const PictureBookLayoutVersion &mine,
                                               const PictureBookLayoutVersion &theirs, PictureBookMergePreference preference)
{
    PictureBookLayoutMerger merger(preference);
    PictureBookLayoutMerge result;
    // Both calls add to the same counters of the merger, so these are read only after the spreads
    // are done.
    result.document = merger.document(base.document, mine.document, theirs.document);
    result.spreads = merger.spreads(base, mine, theirs);
    result.changedOnBothSides = merger.changedOnBothSides();
    result.copiesKept = merger.copiesKept();
    // Spreads are compared by id and content, so another list order or key order alone asks for no
    // save.
    result.differsFromTheirs = !pictureMergeSameLists(result.spreads, theirs.spreads, pictureMergeSameSpread)
                            || result.document.toJson() != theirs.document.toJson();
    return result;
}

} // namespace brevadine::picture_books
