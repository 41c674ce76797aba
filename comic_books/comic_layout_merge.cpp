// comic_books/comic_layout_merge.cpp
#include "comic_books/comic_layout_merge.h"

#include "comic_books/comic_element_data.h"
#include "comic_books/comic_json.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace brevadine::comic_books {

using namespace protocol;

namespace {

// Stored JSON texts are the same when they hold the same value, whatever their key order.
bool sameComicJsonText(const QString &a, const QString &b)
{
    // Equal texts need no parsing, and this also makes a text that cannot be parsed equal to
    // itself.
    if (a == b)
        return true;
    // When the texts differ and either cannot be parsed, they count as different, so the merge
    // treats this as a change and does not fail.
    try {
        return comicJsonDeepEquals(parseComicJson(a), parseComicJson(b));
    } catch (...) {
        return false;
    }
}

struct MergeSameValue
{
    // The default comparison of pick(), for plain fields where == is the right test.
    template<typename T>
    bool operator()(const T &a, const T &b) const { return a == b; }
};

struct MergeSameJsonText
{
    // For stored JSON: a side that only wrote its keys in another order has not changed the field.
    bool operator()(const QString &a, const QString &b) const { return sameComicJsonText(a, b); }
};

// The ids are not compared, as callers have already matched the two by id. The page id is left out
// too, because the merge sets it anew.
bool mergeSameElement(const ComicElement &a, const ComicElement &b)
{
    return a.panelId == b.panelId && a.type == b.type && a.sortOrder == b.sortOrder && a.readingOrder == b.readingOrder
        && sameComicJsonText(a.geometryJson, b.geometryJson) && sameComicJsonText(a.payloadJson, b.payloadJson);
}

// As for elements, a panel rewritten with the same values counts as untouched, which decides
// whether a deletion on the other side stands.
bool mergeSamePanel(const ComicPanel &a, const ComicPanel &b)
{
    return a.sortOrder == b.sortOrder && a.readingOrder == b.readingOrder && sameComicJsonText(a.geometryJson, b.geometryJson)
        && sameComicJsonText(a.styleJson, b.styleJson);
}

// A missing list is an empty one.
template<typename R>
const RecordList<R> &mergeListOf(const std::optional<RecordList<R>> &list)
{
    // Being static, the empty list outlives the call, so the returned reference stays valid for an
    // absent list. For a present one the reference points into the argument.
    static const RecordList<R> none;
    return list ? *list : none;
}

// Compares two lists as sets matched by id, whatever their order. It relies on ids being unique
// within a list: then equal sizes and a partner for each left item leave nothing over on the
// right.
template<typename R, typename Same>
bool mergeSameRecordLists(const RecordList<R> &left, const RecordList<R> &right, Same same)
{
    if (left.size() != right.size())
        return false;
    QHash<Uuid, const R *> byId;
    for (const R &item : right)
        byId.insert(item.id, &item);
    return std::ranges::all_of(left, [&](const R &item) {
        // An id missing on the right gives a null pointer, and so a difference.
        const R *other = byId.value(item.id);
        return other && same(item, *other);
    });
}

// Timestamps and the spread id play no part, so a page that was only stamped again counts as
// unchanged.
bool mergeSamePage(const ComicBookPage &a, const ComicBookPage &b)
{
    return a.sortOrder == b.sortOrder && a.backgroundColor == b.backgroundColor && mergeSameRecordLists(mergeListOf(a.panels), mergeListOf(b.panels), mergeSamePanel)
        && mergeSameRecordLists(mergeListOf(a.elements), mergeListOf(b.elements), mergeSameElement);
}

// Goes down through pages, panels and elements, so a change to a single element makes the whole
// spread differ. That keeps a spread alive when the other side deleted it.
bool mergeSameSpread(const ComicBookSpread &a, const ComicBookSpread &b)
{
    return a.sortOrder == b.sortOrder && a.layout == b.layout && mergeSameRecordLists(mergeListOf(a.pages), mergeListOf(b.pages), mergeSamePage);
}

// When siblings came from both sides and share an order, they are numbered again in the order
// they had, the earlier in the list first among equals.
template<typename R>
void mergeRenumberWhereShared(std::vector<R> &items, qint64 R::*field)
{
    // Only a repeated number leads to renumbering. Orders with gaps, such as 0, 5, 9, are left
    // alone, which avoids changes to items nobody touched.
    QSet<qint64> seen;
    bool shared = false;
    for (const R &item : items) {
        if (seen.contains(item.*field)) {
            shared = true;
            break;
        }
        seen.insert(item.*field);
    }
    if (!shared)
        return;
    // Positions are sorted and not the items, so the list itself keeps its order. Orders 3, 1, 3
    // sort to positions 1, 0, 2, and the items then get 1, 0, 2.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::ranges::stable_sort(order, {}, [&](size_t i) { return items[i].*field; });
    for (size_t rank = 0; rank < order.size(); ++rank)
        items[order[rank]].*field = qint64(rank);
}

// The geometry a little below and right of the one given, so that two elements there both show.
QString comicGeometryBeside(const QString &geometryJson)
{
    try {
        const Json geometry = parseComicJsonObject(geometryJson, "geometry");
        const NormalizedRect frame = comicFrame(geometry);
        // A step in the frame's normalized units, used for both directions.
        constexpr double kStep = 0.04;
        const NormalizedRect moved(frame.x() + kStep, frame.y() + kStep, frame.width(), frame.height());
        // The clamp comes after the step, as the step alone can carry a frame near the edge too
        // far. The rotation is passed on unchanged.
        return comicGeometryText(moved.clamp(), comicRotation(geometry));
    } catch (...) {
        return geometryJson;   // a geometry the studio cannot read stays as it is
    }
}

ComicElement comicElementCopyBeside(const ComicElement &element)
{
    ComicElement copy = element;
    // A new id is needed because the copy goes on the same page as the element it was made from.
    // Everything but the id and the geometry stays the same.
    copy.id = Uuid::random();
    copy.geometryJson = comicGeometryBeside(element.geometryJson);
    return copy;
}

// A null page gives an empty set, which is the case when both sides have a page the base does not.
QSet<Uuid> comicElementIds(const ComicBookPage *page)
{
    QSet<Uuid> ids;
    if (page && page->elements)
        for (const ComicElement &element : *page->elements)
            ids.insert(element.id);
    return ids;
}

// Every new element starts in the same place: one placed here that lies exactly on one the other
// side placed would hide it, so it steps aside.
void stepAsideFromTheirs(std::vector<ComicElement> &elements, const ComicBookPage *base, const ComicBookPage &theirs)
{
    const QSet<Uuid> inBase = comicElementIds(base);
    const QSet<Uuid> inTheirs = comicElementIds(&theirs);
    // These pointers go into the list that is changed below. They stay valid because no element is
    // added or removed there, and the elements they point to are skipped by the second loop.
    std::vector<const ComicElement *> placedThere;
    for (const ComicElement &element : elements)
        if (inTheirs.contains(element.id) && !inBase.contains(element.id))
            placedThere.push_back(&element);
    if (placedThere.empty())
        return;
    for (ComicElement &element : elements) {
        // Only elements known neither to the base nor to the other side may move: those added on
        // this device and the copies made for a payload clash, whose ids are new. Elements the
        // other side placed keep their place.
        if (inTheirs.contains(element.id) || inBase.contains(element.id))
            continue;
        // Both the panel and the geometry must match; the same geometry in another panel hides
        // nothing.
        const auto covers = [&] {
            return std::ranges::any_of(placedThere, [&](const ComicElement *there) {
                return there->panelId == element.panelId && sameComicJsonText(there->geometryJson, element.geometryJson);
            });
        };
        // After each step the place is tested again, since a third element may lie there. The
        // limit ends the loop when a step changes nothing, as with a geometry that cannot be read,
        // and keeps the total shift to at most 8 times 0.04, or 0.32, each way.
        for (int step = 0; step < 8 && covers(); ++step)
            element.geometryJson = comicGeometryBeside(element.geometryJson);
    }
}

// Holds the preference and the two counters for a single merge. The public calls walk from the
// document or the spreads down to pages, panels and elements: mergeList pairs the items, and pick
// settles each field of a pair. The counters add up over these calls, so a second merge needs a
// new object.
class ComicLayoutMerger
{
public:
    explicit ComicLayoutMerger(ComicMergePreference preference) : m_preferMine(preference == ComicMergePreference::mine) {}

    // Complete only after both document() and spreads() have run.
    [[nodiscard]] int changedOnBothSides() const { return m_changedOnBothSides; }
    [[nodiscard]] int copiesKept() const { return m_copiesKept; }

    // The field of `out` (a copy of the preferred side) from the side that changed it; true when
    // both changed it to different values.
    template<typename T, typename Same = MergeSameValue>
    bool pick(const T *base, const T &mine, const T &theirs, T &out, Same same = {}) const
    {
        // The field is left as the caller filled it, from the preferred side. For JSON texts that
        // are equal in value this keeps that side's key order.
        if (same(mine, theirs))
            return false;
        // Mine still has the base value, so the change is theirs: base 10, mine 10 and theirs 12
        // give 12 whichever side is preferred.
        if (base && same(*base, mine)) {
            out = theirs;
            return false;
        }
        // The mirror case: base 10, mine 12 and theirs 10 give 12.
        if (base && same(*base, theirs)) {
            out = mine;
            return false;
        }
        // Reached when both sides moved away from the base to different values, or when there is
        // no base because both hold an item it lacks. Only here does the preference decide.
        out = m_preferMine ? mine : theirs;
        return true;
    }

    // Items matched by id. The stored side's items come first, then those only this device has:
    // among siblings of equal order, what was stored first stays first.
    template<typename R, typename Same, typename Both>
    RecordList<R> mergeList(const RecordList<R> &base, const RecordList<R> &mine, const RecordList<R> &theirs, Same same, Both both)
    {
        // The index holds pointers into the lists, which must therefore stay unchanged until the
        // merge of this list is done.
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
        const auto decide = [&](const Uuid &id) -> std::optional<R> {
            const R *b = inBase.value(id);
            const R *m = inMine.value(id);
            const R *t = inTheirs.value(id);
            // Items on both sides go to the callback even when they are equal; it sorts out the
            // fields and the nested lists.
            if (m && t)
                return both(b, *m, *t);
            // The ids asked for come from mine or theirs, so when one pointer is null the other is
            // not.
            const R &only = m ? *m : *t;
            // Say the base has A and B, mine deleted A and changed B, and theirs deleted B and
            // left A alone. Then A is dropped here and B is kept below: a change outweighs a
            // deletion.
            if (b && same(*b, only))
                return std::nullopt;   // deleted on the other side, untouched on this one
            return only;   // added on this side, or changed here while the other deleted it
        };

        const RecordList<R> &first = theirs;
        const RecordList<R> &second = mine;
        std::vector<R> out;
        out.reserve(first.size() + second.size());
        // An id present on both sides is placed once, at its position in theirs.
        QSet<Uuid> placed;
        for (const RecordList<R> *list : {&first, &second})
            for (const R &item : *list) {
                if (placed.contains(item.id))
                    continue;
                // Marked before the decision, so that an item that was dropped is not decided on
                // again when the second list is read.
                placed.insert(item.id);
                if (std::optional<R> kept = decide(item.id))
                    out.push_back(std::move(*kept));
            }
        return RecordList<R>(std::move(out));
    }

    RecordList<ComicBookSpread> spreads(const ComicLayoutVersion &base, const ComicLayoutVersion &mine, const ComicLayoutVersion &theirs)
    {
        RecordList<ComicBookSpread> merged = mergeList(base.spreads, mine.spreads, theirs.spreads, mergeSameSpread, [this](const ComicBookSpread *bs, const ComicBookSpread &ms, const ComicBookSpread &ts) {
            return spread(bs, ms, ts);
        });
        // Must come before the sort, which then works on distinct numbers and puts the list in the
        // order the numbers tell.
        mergeRenumberWhereShared<ComicBookSpread>(merged, &ComicBookSpread::sortOrder);
        std::ranges::stable_sort(merged, {}, &ComicBookSpread::sortOrder);
        return merged;
    }

    ComicBookDocument document(const ComicBookDocument &base, const ComicBookDocument &mine, const ComicBookDocument &theirs)
    {
        // Fields not listed below, among them the stamp, keep the stored side's value even when
        // mine is preferred.
        ComicBookDocument out = theirs;   // the stamp a save goes over
        const ComicBookDocument &preferred = m_preferMine ? mine : theirs;
        bool clash = false;
        // The preferred value is set first because pick leaves the field alone when both sides
        // agree. The call to pick stands before the || so that it runs for every field, even after
        // a clash was found.
        const auto field = [&](auto member) {
            out.*member = preferred.*member;
            clash = pick(&(base.*member), mine.*member, theirs.*member, out.*member) || clash;
        };
        field(&ComicBookDocument::title);
        field(&ComicBookDocument::creator);
        field(&ComicBookDocument::language);
        field(&ComicBookDocument::publisher);
        field(&ComicBookDocument::isbn);
        field(&ComicBookDocument::publicationDate);
        field(&ComicBookDocument::coverAssetId);
        field(&ComicBookDocument::printCoverJson);
        field(&ComicBookDocument::trimWidthPt);
        field(&ComicBookDocument::trimHeightPt);
        field(&ComicBookDocument::bleedPt);
        field(&ComicBookDocument::safeMarginPt);
        field(&ComicBookDocument::defaultBackground);
        field(&ComicBookDocument::readingDirection);
        // The document counts once, however many of its fields clash.
        if (clash)
            ++m_changedOnBothSides;
        return out;
    }

private:
    ComicBookSpread spread(const ComicBookSpread *base, const ComicBookSpread &mine, const ComicBookSpread &theirs)
    {
        // Starting from the preferred side settles the fields that are not picked one by one.
        ComicBookSpread out = m_preferMine ? mine : theirs;
        // The result is ignored on purpose: differing orders are settled by preference but do not
        // count as a clash.
        pick(base ? &base->sortOrder : nullptr, mine.sortOrder, theirs.sortOrder, out.sortOrder);
        // The layout names the page count: a clash there follows the pages, below.
        pick(base ? &base->layout : nullptr, mine.layout, theirs.layout, out.layout);
        // A named object, so that the conditional below gives a reference to one of two lists and
        // copies neither. It stands in for the base when both sides have a spread the base lacks.
        const std::optional<RecordList<ComicBookPage>> none;
        RecordList<ComicBookPage> pages = mergeList(mergeListOf(base ? base->pages : none), mergeListOf(mine.pages), mergeListOf(theirs.pages), mergeSamePage,
                                                    [this](const ComicBookPage *bp, const ComicBookPage &mp, const ComicBookPage &tp) {
                                                        return page(bp, mp, tp);
                                                    });
        // Runs after the merge, so that each page, from whichever side, names the spread that now
        // holds it.
        for (ComicBookPage &each : pages)
            each.spreadId = out.id;
        mergeRenumberWhereShared<ComicBookPage>(pages, &ComicBookPage::sortOrder);
        const size_t count = pages.size();
        // Counted before the choice of layout, which goes to the side whose page count the merged
        // spread has.
        const size_t mineCount = mine.pages ? mine.pages->size() : 0;
        const size_t theirsCount = theirs.pages ? theirs.pages->size() : 0;
        // With 2 pages in mine, 1 in theirs and 2 merged, the layout is taken from mine. When both
        // sides have the merged count, the layout picked above stands. If each side adds its own
        // page to a spread of two, the counts are 3 and 3 but 4 are merged, so neither layout fits
        // and it becomes "custom".
        if (count == mineCount && count != theirsCount)
            out.layout = mine.layout;
        else if (count == theirsCount && count != mineCount)
            out.layout = theirs.layout;
        else if (count != mineCount && count != theirsCount)
            out.layout = count == 2 ? QStringLiteral("facing") : QStringLiteral("custom");   // as after a page edit
        out.pages = std::move(pages);
        return out;
    }

    ComicBookPage page(const ComicBookPage *base, const ComicBookPage &mine, const ComicBookPage &theirs)
    {
        ComicBookPage out = m_preferMine ? mine : theirs;
        pick(base ? &base->sortOrder : nullptr, mine.sortOrder, theirs.sortOrder, out.sortOrder);
        // Unlike the order, a background changed on both sides to different colours is counted.
        if (pick(base ? &base->backgroundColor : nullptr, mine.backgroundColor, theirs.backgroundColor, out.backgroundColor))
            ++m_changedOnBothSides;
        const std::optional<RecordList<ComicPanel>> noPanels;
        const std::optional<RecordList<ComicElement>> noElements;
        RecordList<ComicPanel> panels = mergeList(mergeListOf(base ? base->panels : noPanels), mergeListOf(mine.panels), mergeListOf(theirs.panels), mergeSamePanel,
                                                  [this](const ComicPanel *bp, const ComicPanel &mp, const ComicPanel &tp) {
                                                      return panel(bp, mp, tp);
                                                  });
        // Copies are gathered apart while the list is being merged. They get their order only once
        // the highest order on the page is known.
        std::vector<ComicElement> copies;
        RecordList<ComicElement> elements = mergeList(mergeListOf(base ? base->elements : noElements), mergeListOf(mine.elements),
                                                      mergeListOf(theirs.elements), mergeSameElement,
                                                      [this, &copies](const ComicElement *be, const ComicElement &me, const ComicElement &te) {
                                                          return element(be, me, te, copies);
                                                      });
        // One above the highest order in use: orders 0, 4, 2 give 5, so two copies get 5 and 6. On
        // a page without elements it stays 0.
        qint64 top = 0;
        for (const ComicElement &each : elements)
            top = std::max(top, each.sortOrder + 1);
        for (ComicElement &copy : copies) {
            copy.sortOrder = top++;   // over the page: the author sees both
            elements.push_back(std::move(copy));
        }
        // Called after the copies are in the list, so that they give way too, and before any panel
        // is looked up, as it moves elements only within their panel.
        stepAsideFromTheirs(elements, base, theirs);
        // A panel deleted on one side that still holds an element the other placed or changed
        // comes back: an element whose panel is gone shows nowhere.
        for (const ComicElement &each : elements) {
            // Elements without a panel lie on the page itself and need none. A panel brought back
            // for one element is found here for the next, so it is not added twice.
            if (!each.panelId || std::ranges::find(panels, *each.panelId, &ComicPanel::id) != panels.end())
                continue;
            // The panel may be left on either side, so both are searched, and the break takes the
            // first one found.
            for (const ComicBookPage *side : {&mine, &theirs}) {
                if (!side->panels)
                    continue;
                const auto found = std::ranges::find(*side->panels, *each.panelId, &ComicPanel::id);
                if (found != side->panels->end()) {
                    panels.push_back(*found);
                    break;
                }
            }
        }
        // Items can come from either side or be fresh copies; all are tied to the page that now
        // holds them.
        for (ComicPanel &each : panels)
            each.pageId = out.id;
        for (ComicElement &each : elements)
            each.pageId = out.id;
        // Must follow the copies and the panels brought back, as either can repeat a number in
        // use. The drawing and reading orders are checked apart, so a clash in one leaves the
        // other as it is.
        mergeRenumberWhereShared<ComicPanel>(panels, &ComicPanel::sortOrder);
        mergeRenumberWhereShared<ComicPanel>(panels, &ComicPanel::readingOrder);
        mergeRenumberWhereShared<ComicElement>(elements, &ComicElement::sortOrder);
        mergeRenumberWhereShared<ComicElement>(elements, &ComicElement::readingOrder);
        out.panels = std::move(panels);
        out.elements = std::move(elements);
        return out;
    }

    ComicPanel panel(const ComicPanel *base, const ComicPanel &mine, const ComicPanel &theirs)
    {
        ComicPanel out = m_preferMine ? mine : theirs;
        // Both orders are settled silently, as for spreads and pages; only geometry and style can
        // make a panel count as a clash.
        pick(base ? &base->sortOrder : nullptr, mine.sortOrder, theirs.sortOrder, out.sortOrder);
        pick(base ? &base->readingOrder : nullptr, mine.readingOrder, theirs.readingOrder, out.readingOrder);
        bool clash = pick(base ? &base->geometryJson : nullptr, mine.geometryJson, theirs.geometryJson, out.geometryJson, MergeSameJsonText{});
        // pick is written before the || because it also sets the field; the other way round, a
        // geometry clash would skip the merge of the style.
        clash = pick(base ? &base->styleJson : nullptr, mine.styleJson, theirs.styleJson, out.styleJson, MergeSameJsonText{}) || clash;
        if (clash)
            ++m_changedOnBothSides;
        return out;
    }

    ComicElement element(const ComicElement *base, const ComicElement &mine, const ComicElement &theirs, std::vector<ComicElement> &copies)
    {
        // The element keeps its id, shared by both sides, so only the extra copy made below needs
        // a new one.
        ComicElement out = m_preferMine ? mine : theirs;
        pick(base ? &base->sortOrder : nullptr, mine.sortOrder, theirs.sortOrder, out.sortOrder);
        pick(base ? &base->readingOrder : nullptr, mine.readingOrder, theirs.readingOrder, out.readingOrder);
        // Panel, type and geometry are picked independently, so a move on one side and a new type
        // on the other both survive without a clash.
        bool clash = pick(base ? &base->panelId : nullptr, mine.panelId, theirs.panelId, out.panelId);
        clash = pick(base ? &base->type : nullptr, mine.type, theirs.type, out.type) || clash;
        clash = pick(base ? &base->geometryJson : nullptr, mine.geometryJson, theirs.geometryJson, out.geometryJson, MergeSameJsonText{}) || clash;
        // Kept apart from the other clashes because only a payload clash makes a copy. A lost
        // position can be set again by hand, but a lost payload would be gone.
        const bool contentClash =
            pick(base ? &base->payloadJson : nullptr, mine.payloadJson, theirs.payloadJson, out.payloadJson, MergeSameJsonText{});
        // An element with both kinds of clash still counts once.
        if (clash || contentClash)
            ++m_changedOnBothSides;
        if (contentClash) {
            // The words or picture the other side gave it stay, beside it.
            copies.push_back(comicElementCopyBeside(m_preferMine ? theirs : mine));
            // Counts the copies themselves, so one element with a payload clash raises both
            // counters by 1.
            ++m_copiesKept;
        }
        return out;
    }

    // Fixed for the whole merge, so that all clashes are decided for the same side.
    bool m_preferMine;
    int m_changedOnBothSides = 0;
    int m_copiesKept = 0;
};

} // namespace

// Merges two versions that both started from base. The inputs are only read, and the result is
// built from copies. Swapping mine and theirs is not the same as swapping the preference, since
// list order, the document's stamp and which elements step aside also depend on the side.
ComicLayoutMerge mergeComicLayouts(const ComicLayoutVersion &base, const ComicLayoutVersion &mine, const ComicLayoutVersion &theirs,
                                   ComicMergePreference preference)
{
    ComicLayoutMerger merger(preference);
    ComicLayoutMerge result;
    result.document = merger.document(base.document, mine.document, theirs.document);
    result.spreads = merger.spreads(base, mine, theirs);
    // Read after both merges above, as each of them can raise this count.
    result.changedOnBothSides = merger.changedOnBothSides();
    result.copiesKept = merger.copiesKept();
    // Tells whether the merge holds anything the stored side does not. Spreads are compared
    // without regard to list order, JSON key order or page timestamps, so such differences alone
    // do not set it. The document is compared by its whole JSON form.
    result.differsFromTheirs =
        !mergeSameRecordLists(result.spreads, theirs.spreads, mergeSameSpread) || result.document.toJson() != theirs.document.toJson();
    return result;
}

} // namespace brevadine::comic_books
