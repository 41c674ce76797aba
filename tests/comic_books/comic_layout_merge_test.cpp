// tests/comic_books/comic_layout_merge_test.cpp: one comic changed on two devices from the same
// stored version, made into one. Each case changes a small page (a panel holding a balloon, and
// a caption beside it) on each side and is merged with each side preferred: what either added
// stays, a change made on one side only is taken, a delete stands where the other side left the
// item alone, and where both changed the same words neither side's are lost.
#include "comic_books/comic_layout_merge.h"
#include "tests/comic_books/comic_records.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace brevadine::comic_books {
namespace {

using namespace fixtures;
using namespace protocol;
using namespace Qt::StringLiterals;

// Sets up one stored comic, edits two copies of it, merges them and inspects the result.
// storedComic gives the base, the mine copy and the theirs copy the same ids, and those ids let an
// item be followed through the merge. The small edit helpers change a version in place; find,
// pageOf, wordsOnPage and ordersAreDistinct read the merged layout without changing it. mergeCases
// pairs two edits with a check, and the first test runs each pair under both preferences, so a
// check that ignores the preference states a result that must not depend on it.
QString balloonPayload(const QString &text)
{
    // The text goes between the quotes unescaped, so it must hold no quote or backslash; the same
    // goes for captionPayload.
    return uR"({"shape":"speech","text":")"_s + text + uR"(","tail":{"x":0.5,"y":1.0},"style":{}})"_s;
}
QString captionPayload(const QString &text) { return uR"({"text":")"_s + text + uR"(","style":{}})"_s; }
// Shared by the stored balloon and by whatever place() adds, so new items land exactly on the
// stored one and on each other unless the merge moves them.
const QString kBalloonGeometry = uR"({"x":0.1,"y":0.1,"width":0.3,"height":0.2,"rotationDegrees":0.0})"_s;
const QString kCaptionGeometry = uR"({"x":0.05,"y":0.8,"width":0.5,"height":0.1,"rotationDegrees":0.0})"_s;

// Spread 800 holding page 900: panel 10 with balloon 20 "Hello" in it, caption 21 "Meanwhile".
ComicLayoutVersion storedComic()
{
    // The panel covers the page from y 0.0 to 0.5. The balloon at 0.1 to 0.3 lies inside it, while
    // the caption at 0.8 lies below and belongs to no panel.
    const ComicPanel panel = panelRecord(10, uR"({"x":0.0,"y":0.0,"width":1.0,"height":0.5,"rotationDegrees":0.0})"_s, u"{}"_s, 0, 0);
    const ComicElement balloon = elementRecord(20, u"balloon"_s, kBalloonGeometry, balloonPayload(u"Hello"_s), 10, 0, 0);
    const ComicElement caption = elementRecord(21, u"caption"_s, kCaptionGeometry, captionPayload(u"Meanwhile"_s), std::nullopt, 1, 1);
    ComicBookSpread spread = spreadRecord(800, 0, {pageRecord(900, 0, {panel}, {balloon, caption})});
    ComicLayoutVersion version{documentRecord(), RecordList<ComicBookSpread>{spread}};
    // documentRecord leaves updatedAt unset; the case on the book's details needs a stored stamp
    // that theirs can move on from.
    version.document.updatedAt = testTime();
    return version;
}

// Returns a reference into the version, so edits through it change the version itself. The spread
// list and its pages must not be empty.
ComicBookPage &firstPage(ComicLayoutVersion &version) { return version.spreads.front().pages->front(); }
ComicElement &elementIn(ComicLayoutVersion &version, int id)
{
    RecordList<ComicElement> &elements = *firstPage(version).elements;
    // The iterator is dereferenced without a check, so the id must still be on the first page.
    return *std::ranges::find(elements, testId(id), &ComicElement::id);
}
void removeElement(ComicLayoutVersion &version, int id) { std::erase_if(*firstPage(version).elements, [&](const ComicElement &e) { return e.id == testId(id); }); }
// A new element as the studio places one: on top of the page and last in reading order.
void place(ComicLayoutVersion &version, int id, const QString &type, const QString &payload, std::optional<int> panel = std::nullopt)
{
    // The stored items hold orders 0 and 1, so 2 puts the new one last. When both sides place
    // something, both use 2, which leaves the merge a tie to break.
    firstPage(version).elements->push_back(elementRecord(id, type, kBalloonGeometry, payload, panel, 2, 2));
}

QString textOf(const ComicElement &element)
{
    // Reads the words through the JSON parser, so key order and spacing don't matter; a payload
    // without a text gives an empty string.
    return QJsonDocument::fromJson(element.payloadJson.toUtf8()).object().value(u"text"_s).toString();
}
const ComicBookPage &pageOf(const ComicLayoutMerge &merge, size_t spread = 0, size_t page = 0) { return (*merge.spreads[spread].pages)[page]; }
// Looks through all spreads and pages, so an item that was moved is still found. Gives null when
// the id is absent; the pointer is good as long as the merge it points into.
const ComicElement *find(const ComicLayoutMerge &merge, int id)
{
    for (const ComicBookSpread &spread : merge.spreads)
        for (const ComicBookPage &page : *spread.pages)
            for (const ComicElement &element : *page.elements)
                if (element.id == testId(id))
                    return &element;
    return nullptr;
}
// Every element's words on the page, in reading order.
QStringList wordsOnPage(const ComicLayoutMerge &merge)
{
    // Sorts a copy, since the merge is const and its list order need not be the reading order.
    std::vector<ComicElement> elements(pageOf(merge).elements->begin(), pageOf(merge).elements->end());
    std::ranges::stable_sort(elements, {}, &ComicElement::readingOrder);
    QStringList words;
    for (const ComicElement &element : elements)
        words << textOf(element);
    return words;
}
// Sets drop duplicates, so a repeated order makes a set smaller than the list: reading orders 0,
// 1, 2, 2 give 3 values for 4 elements and fail. Gaps are allowed.
bool ordersAreDistinct(const ComicBookPage &page)
{
    QSet<qint64> sort, reading;
    for (const ComicElement &element : *page.elements) {
        sort.insert(element.sortOrder);
        reading.insert(element.readingOrder);
    }
    return sort.size() == qsizetype(page.elements->size()) && reading.size() == qsizetype(page.elements->size());
}

// One row of the table: two edits, each applied to its own fresh copy of the stored comic, and the
// check of what the merge made of them.
struct MergeCase
{
    const char *name;
    std::function<void(ComicLayoutVersion &)> mine;
    std::function<void(ComicLayoutVersion &)> theirs;
    std::function<void(const ComicLayoutMerge &, ComicMergePreference)> check;
};

// Built once, on the first call. The lambdas capture nothing, so no state passes from one run of a
// case to the next.
const std::vector<MergeCase> &mergeCases()
{
    static const std::vector<MergeCase> cases{
        {"each side places a different item",
         [](ComicLayoutVersion &v) { place(v, 30, u"balloon"_s, balloonPayload(u"Mine"_s), 10); },
         [](ComicLayoutVersion &v) { place(v, 31, u"caption"_s, captionPayload(u"Theirs"_s)); },
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             // Stops before the pointers are used below. An ASSERT leaves just this lambda, so the
             // remaining cases still run.
             ASSERT_TRUE(find(m, 30) && find(m, 31));
             EXPECT_EQ(find(m, 30)->payloadJson, balloonPayload(u"Mine"_s));   // the stored text as written
             EXPECT_EQ(find(m, 31)->panelId, std::nullopt);
             // Two stored items and one from each side. Both new ones came in with orders 2 and 2,
             // so the next line holds only if one of them was renumbered.
             EXPECT_EQ(pageOf(m).elements->size(), 4u);
             EXPECT_TRUE(ordersAreDistinct(pageOf(m)));
             EXPECT_EQ(m.changedOnBothSides, 0);
             // Theirs lacks item 30, so the merge has something to save even though no item was
             // changed twice.
             EXPECT_TRUE(m.differsFromTheirs);
         }},
        {"items placed on both sides in the same spot step apart, the stored one staying",
         [](ComicLayoutVersion &v) { place(v, 30, u"balloon"_s, balloonPayload(u"Mine"_s), 10); },
         [](ComicLayoutVersion &v) { place(v, 31, u"caption"_s, captionPayload(u"Theirs"_s), 10); },
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             // Items 20, 30 and 31 all start at the same geometry. Theirs keeps its place and mine
             // moves, whichever side is preferred.
             EXPECT_EQ(find(m, 31)->geometryJson, kBalloonGeometry);
             EXPECT_NE(find(m, 30)->geometryJson, kBalloonGeometry);
             EXPECT_EQ(find(m, 20)->geometryJson, kBalloonGeometry);   // the stored balloon there is not moved
         }},
        {"an item changed on one side takes that side's version",
         [](ComicLayoutVersion &) {},
         [](ComicLayoutVersion &v) { elementIn(v, 20).geometryJson = kCaptionGeometry; },
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             EXPECT_EQ(find(m, 20)->geometryJson, kCaptionGeometry);
             EXPECT_FALSE(m.differsFromTheirs);   // nothing of this device's to save
         }},
        {"different fields of one item changed on each side are both kept",
         [](ComicLayoutVersion &v) { elementIn(v, 20).payloadJson = balloonPayload(u"Hello there"_s); },
         [](ComicLayoutVersion &v) { elementIn(v, 20).geometryJson = kCaptionGeometry; },
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             // The words come from mine and the place from theirs: changes are weighed field by
             // field, so two edits to one item need not clash or leave a copy.
             EXPECT_EQ(textOf(*find(m, 20)), u"Hello there"_s);
             EXPECT_EQ(find(m, 20)->geometryJson, kCaptionGeometry);
             EXPECT_EQ(m.copiesKept, 0);
             EXPECT_EQ(m.changedOnBothSides, 0);
         }},
        {"words changed on both sides: the preferred stay, the others beside them",
         [](ComicLayoutVersion &v) { elementIn(v, 20).payloadJson = balloonPayload(u"Mine now"_s); },
         [](ComicLayoutVersion &v) { elementIn(v, 20).payloadJson = balloonPayload(u"Theirs now"_s); },
         [](const ComicLayoutMerge &m, ComicMergePreference preference) {
             // With mine preferred, item 20 reads "Mine now" and the copy "Theirs now"; with
             // theirs preferred the two swap.
             const bool mine = preference == ComicMergePreference::mine;
             EXPECT_EQ(textOf(*find(m, 20)), mine ? u"Mine now"_s : u"Theirs now"_s);
             // The copy reads right after the words it stood for.
             EXPECT_EQ(wordsOnPage(m), (QStringList{mine ? u"Mine now"_s : u"Theirs now"_s, mine ? u"Theirs now"_s : u"Mine now"_s,
                                                    u"Meanwhile"_s}));
             // The copy is last in the list although it is second in reading order, so back()
             // finds it without knowing its new id.
             const ComicElement &copy = pageOf(m).elements->back();
             EXPECT_NE(copy.id, testId(20));
             EXPECT_EQ(copy.panelId, testId(10));
             EXPECT_NE(copy.geometryJson, kBalloonGeometry);   // beside, not under it
             EXPECT_EQ(m.copiesKept, 1);
             EXPECT_EQ(m.changedOnBothSides, 1);
             // Stored reading orders 0 and 1 leave no whole number between them, so fitting the
             // copy in takes a renumbering, and that must not create duplicates.
             EXPECT_TRUE(ordersAreDistinct(pageOf(m)));
         }},
        {"the same change on both sides is one change",
         [](ComicLayoutVersion &v) { elementIn(v, 21).payloadJson = captionPayload(u"Later"_s); },
         [](ComicLayoutVersion &v) { elementIn(v, 21).payloadJson = uR"({"style":{},"text":"Later"})"_s; },   // other key order
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             EXPECT_EQ(textOf(*find(m, 21)), u"Later"_s);
             // The two payloads differ as text but are equal as JSON. Compared as strings they
             // would look like a clash and leave a third element.
             EXPECT_EQ(pageOf(m).elements->size(), 2u);
             EXPECT_EQ(m.copiesKept, 0);
         }},
        {"deleted on one side and untouched on the other stays deleted",
         [](ComicLayoutVersion &v) { removeElement(v, 21); },
         [](ComicLayoutVersion &v) { place(v, 31, u"caption"_s, captionPayload(u"Theirs"_s)); },
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             // Theirs added a caption but left item 21 as stored, so work elsewhere on the page
             // doesn't undo the delete.
             EXPECT_EQ(find(m, 21), nullptr);
             EXPECT_NE(find(m, 31), nullptr);
         }},
        {"deleted on one side and changed on the other keeps the change",
         [](ComicLayoutVersion &v) { removeElement(v, 21); },
         [](ComicLayoutVersion &v) { elementIn(v, 21).payloadJson = captionPayload(u"Meanwhile, later"_s); },
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             // Here the change outweighs the delete even when the deleting side is preferred.
             ASSERT_NE(find(m, 21), nullptr);
             EXPECT_EQ(textOf(*find(m, 21)), u"Meanwhile, later"_s);
         }},
        {"a panel deleted on one side comes back with the balloon the other placed in it",
         [](ComicLayoutVersion &v) {
             firstPage(v).panels->clear();
             removeElement(v, 20);
         },
         [](ComicLayoutVersion &v) { place(v, 31, u"balloon"_s, balloonPayload(u"Still here"_s), 10); },
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             // Item 31 points at panel 10, which mine removed; without the panel's return under
             // its old id the balloon would refer to nothing.
             ASSERT_EQ(pageOf(m).panels->size(), 1u);
             EXPECT_EQ(pageOf(m).panels->front().id, testId(10));
             EXPECT_EQ(find(m, 20), nullptr);   // theirs left it alone: my delete stands
             ASSERT_NE(find(m, 31), nullptr);
         }},
        {"pages and spreads added on both sides are all kept, in distinct order",
         [](ComicLayoutVersion &v) {
             // Both sides give their new page order 1 and their new spread order 1, so each level
             // has a tie to settle.
             v.spreads.front().pages->push_back(pageRecord(901, 1, {}, {}));
             v.spreads.front().layout = u"facing"_s;
             // The page names spread 801 explicitly, because pageRecord otherwise files it under
             // 800.
             v.spreads.push_back(spreadRecord(801, 1, {pageRecord(902, 0, {}, {}, 801)}));
         },
         [](ComicLayoutVersion &v) {
             v.spreads.front().pages->push_back(pageRecord(903, 1, {}, {}));
             v.spreads.front().layout = u"facing"_s;
             v.spreads.push_back(spreadRecord(802, 1, {pageRecord(904, 0, {}, {}, 802)}));
         },
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             ASSERT_EQ(m.spreads.size(), 3u);
             // Spreads must come back in list order with no gaps: 0, 1, 2. For the pages further
             // down, distinct orders are enough.
             for (qint64 n = 0; n < 3; ++n)
                 EXPECT_EQ(m.spreads[size_t(n)].sortOrder, n);
             const RecordList<ComicBookPage> &pages = *m.spreads.front().pages;
             ASSERT_EQ(pages.size(), 3u);
             // Both sides had two pages and agreed on "facing", but the merge holds one stored and
             // two added pages, so even an agreed value has to give way.
             EXPECT_EQ(m.spreads.front().layout, u"custom"_s);   // three pages are no facing pair
             QSet<qint64> orders;
             for (const ComicBookPage &page : pages)
                 orders.insert(page.sortOrder);
             EXPECT_EQ(orders.size(), 3);
         }},
        {"the book's details changed on each side are both kept over their stamp",
         [](ComicLayoutVersion &v) { v.document.title = u"Night Shift, Revised"_s; },
         [](ComicLayoutVersion &v) {
             v.document.publisher = u"Harbour Press"_s;
             v.document.updatedAt = Timestamp::parse(u"2024-03-02T10:00:00.000Z");
         },
         [](const ComicLayoutMerge &m, ComicMergePreference) {
             EXPECT_EQ(m.document.title, u"Night Shift, Revised"_s);
             EXPECT_EQ(m.document.publisher, u"Harbour Press"_s);
             // Only theirs moved the stamp, and it is kept next to a title that came from mine.
             EXPECT_EQ(m.document.updatedAt, Timestamp::parse(u"2024-03-02T10:00:00.000Z"));
         }},
    };
    return cases;
}

TEST(ComicLayoutMergeTest, EachCaseWithEitherSidePreferred)
{
    for (const MergeCase &each : mergeCases())
        for (const ComicMergePreference preference : {ComicMergePreference::mine, ComicMergePreference::theirs}) {
            // The checks are shared by both preferences, so a failing line alone wouldn't tell
            // which run it belongs to.
            SCOPED_TRACE(std::string(each.name) + (preference == ComicMergePreference::mine ? " (mine preferred)" : " (theirs preferred)"));
            // Made anew for each run because the edits change their version in place; a reused
            // copy would carry one case's edits into the next.
            const ComicLayoutVersion base = storedComic();
            ComicLayoutVersion mine = storedComic();
            ComicLayoutVersion theirs = storedComic();
            each.mine(mine);
            each.theirs(theirs);
            // The merge is a temporary that lives until check returns, so pointers from find()
            // stay valid throughout the check.
            each.check(mergeComicLayouts(base, mine, theirs, preference), preference);
        }
}

// The same object stands for all three versions, so any difference, extra copy or counted clash
// would come from the merge itself.
TEST(ComicLayoutMergeTest, NothingChangedOnEitherSideGivesTheStoredLayoutBack)
{
    const ComicLayoutVersion stored = storedComic();
    const ComicLayoutMerge merge = mergeComicLayouts(stored, stored, stored, ComicMergePreference::mine);
    EXPECT_FALSE(merge.differsFromTheirs);
    EXPECT_EQ(merge.spreads.front().pages->front().elements->size(), 2u);
    EXPECT_EQ(merge.changedOnBothSides, 0);
}

} // namespace
} // namespace brevadine::comic_books
