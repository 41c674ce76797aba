// tests/picture_books/picture_book_layout_merge_test.cpp: one picture book changed on two devices
// from the same stored version, made into one. Each case changes a small page (a text block and
// an illustration) on each side and is merged with each side preferred: what either added stays,
// a change made on one side only is taken, a delete stands where the other side left the item
// alone, and where both changed the same story text neither side's words are lost.
#include "picture_books/picture_book_editing.h"
#include "picture_books/picture_book_layout_merge.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace brevadine::picture_books {
namespace {

using namespace protocol;
using namespace Qt::StringLiterals;

// Numbers are padded to twelve digits. By habit here 20s and 30s are elements, 500s assets, 800s
// spreads and 900s pages, so ids of different kinds do not collide.
Uuid mergeTestId(int n) { return Uuid::parse(u"00000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QLatin1Char('0'))); }
const Timestamp kStoredAt = Timestamp::parse(u"2024-03-01T09:00:00.000Z");
const QString kImageGeometry = uR"({"x":0.1,"y":0.1,"width":0.8,"height":0.5,"rotationDegrees":0.0})"_s;
const QString kMovedGeometry = uR"({"x":0.2,"y":0.3,"width":0.6,"height":0.3,"rotationDegrees":0.0})"_s;

// Each block is made for page 900 with the geometry a new text block starts with. The optional can
// be dereferenced because newTextElement writes a payload that setPlainText can read.
PictureBookPageElement textBlock(int id, const QString &words, qint64 sortOrder)
{
    const PictureBookPageElement made = PictureBookEditing::newTextElement(mergeTestId(900), mergeTestId(id), sortOrder, kStoredAt);
    return *PictureBookEditing::setPlainText(made, words);
}
// The asset id appears only in the payload, so two pictures with the same id and layer but
// different assets differ in that one field.
PictureBookPageElement picture(int id, int asset, qint64 sortOrder)
{
    return PictureBookPageElement{.id = mergeTestId(id), .pageId = mergeTestId(900), .type = u"image"_s, .sortOrder = sortOrder,
                                  .geometryJson = kImageGeometry,
                                  .payloadJson = uR"({"assetId":")"_s + mergeTestId(asset).toString() + uR"("})"_s, .createdAt = kStoredAt};
}
// Without elements the page gets a list that is present but empty, so helpers such as find can
// dereference it.
PictureBookPage pageRecord(int id, int spread, qint64 sortOrder, RecordList<PictureBookPageElement> elements = {})
{
    return PictureBookPage{.id = mergeTestId(id), .spreadId = mergeTestId(spread), .sortOrder = sortOrder, .createdAt = kStoredAt,
                           .elements = std::move(elements)};
}
PictureBookSpread spreadRecord(int id, qint64 sortOrder, RecordList<PictureBookPage> pages)
{
    // Must be worked out before the return statement, which moves the pages away; the layout then
    // always fits the number of pages given.
    const QString layout = layoutForPageCount(qsizetype(pages.size()));
    return PictureBookSpread{.id = mergeTestId(id), .documentId = mergeTestId(1), .sortOrder = sortOrder, .layout = layout,
                             .createdAt = kStoredAt, .pages = std::move(pages)};
}

// Spread 800 holding page 900: picture 21 under text block 20 "Once upon a time".
PictureBookLayoutVersion storedBook()
{
    // Built anew on each call with the same ids, times and texts. Two results are therefore equal
    // until a case edits one, and whatever then differs from the base is that side's change.
    const PictureBookPageElement image = picture(21, 500, 0);
    const PictureBookPageElement text = textBlock(20, u"Once upon a time"_s, 1);
    const PictureBookPage page = pageRecord(900, 800, 0, {image, text});
    PictureBookLayoutVersion version{PictureBookDocument{.id = mergeTestId(1), .projectId = mergeTestId(2), .title = u"Moon Boat"_s,
                                                         .trimWidthPt = 576, .trimHeightPt = 720, .createdAt = kStoredAt,
                                                         .updatedAt = kStoredAt},
                                     RecordList<PictureBookSpread>{spreadRecord(800, 0, {page})}};
    return version;
}

// Needs a spread with a page in it, so it cannot be used on a version after its pages have been
// cleared.
PictureBookPage &firstPage(PictureBookLayoutVersion &version) { return version.spreads.front().pages->front(); }
// The id must be on the first page, since the result of the search is dereferenced without a
// check. The reference points into the list and does not outlive adding or removing an element
// there.
PictureBookPageElement &elementIn(PictureBookLayoutVersion &version, int id)
{
    RecordList<PictureBookPageElement> &elements = *firstPage(version).elements;
    return *std::ranges::find(elements, mergeTestId(id), &PictureBookPageElement::id);
}
// The other elements keep their layer numbers, so the deletion is the only change the merge sees
// on this side.
void removeElement(PictureBookLayoutVersion &version, int id)
{
    std::erase_if(*firstPage(version).elements, [&](const PictureBookPageElement &e) { return e.id == mergeTestId(id); });
}
// Changes the payload and leaves geometry and layer alone, which lets a case pair it with a move
// on the other side.
void reword(PictureBookLayoutVersion &version, int id, const QString &words)
{
    elementIn(version, id) = *PictureBookEditing::setPlainText(elementIn(version, id), words);
}
// "Add text" as the studio does it: a new block on top, where every new block starts.
void addText(PictureBookLayoutVersion &version, int id, const QString &words) { firstPage(version).elements->push_back(textBlock(id, words, 2)); }

const PictureBookPage &pageOf(const PictureBookLayoutMerge &merge, size_t spread = 0, size_t page = 0)
{
    return (*merge.spreads[spread].pages)[page];
}
// Searches all pages of all spreads, as an element may end up anywhere, and returns null when it
// is gone. The pointer is good only as long as the merge result lives.
const PictureBookPageElement *find(const PictureBookLayoutMerge &merge, int id)
{
    for (const PictureBookSpread &spread : merge.spreads)
        for (const PictureBookPage &page : *spread.pages)
            for (const PictureBookPageElement &element : *page.elements)
                if (element.id == mergeTestId(id))
                    return &element;
    return nullptr;
}
// Every text block's words on the first page, bottom layer first.
QStringList wordsOnPage(const PictureBookLayoutMerge &merge)
{
    // Pictures are skipped, so positions in this list count text blocks and are not layer numbers.
    QStringList words;
    for (const PictureBookPageElement &element : sortedByLayer(*pageOf(merge).elements))
        if (element.type == QLatin1String(kTextType))
            words << storyTextOf(element.payloadJson);
    return words;
}
bool layersAreDistinct(const PictureBookPage &page)
{
    // A set drops repeats: layers 0, 1, 1 give a size of 2 against 3 elements.
    QSet<qint64> layers;
    for (const PictureBookPageElement &element : *page.elements)
        layers.insert(element.sortOrder);
    return layers.size() == qsizetype(page.elements->size());
}

// One scenario. "mine" and "theirs" each edit their own copy of the stored book, and "check" sees
// the merged result. It runs once for each preference, so a check that ignores its second argument
// claims the outcome is the same either way.
struct PictureMergeCase
{
    const char *name;
    std::function<void(PictureBookLayoutVersion &)> mine;
    std::function<void(PictureBookLayoutVersion &)> theirs;
    std::function<void(const PictureBookLayoutMerge &, PictureBookMergePreference)> check;
};

const std::vector<PictureMergeCase> &pictureMergeCases()
{
    static const std::vector<PictureMergeCase> cases{
        {"each side adds a text block: both stay, the one added here stepping aside",
         [](PictureBookLayoutVersion &v) { addText(v, 30, u"Mine"_s); },
         [](PictureBookLayoutVersion &v) { addText(v, 31, u"Theirs"_s); },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // The lines below dereference both pointers, so a missing block has to end the check
             // here.
             ASSERT_TRUE(find(m, 30) && find(m, 31));
             // Both blocks were added on layer 2. Theirs keeps the lower place and mine goes above
             // it, whichever side is preferred.
             EXPECT_EQ(wordsOnPage(m), (QStringList{u"Once upon a time"_s, u"Theirs"_s, u"Mine"_s}));
             EXPECT_EQ(find(m, 31)->geometryJson, textBlock(31, u""_s, 0).geometryJson);   // the stored one stays put
             // New blocks start at the same spot, so without a shift one would exactly cover the
             // other.
             EXPECT_NE(find(m, 30)->geometryJson, find(m, 31)->geometryJson);
             EXPECT_TRUE(layersAreDistinct(pageOf(m)));
             // Two additions are not a conflict; this counts items that both sides changed in
             // different ways.
             EXPECT_EQ(m.changedOnBothSides, 0);
             EXPECT_TRUE(m.differsFromTheirs);
         }},
        {"a block changed on one side takes that side's words",
         [](PictureBookLayoutVersion &) {},
         [](PictureBookLayoutVersion &v) { reword(v, 20, u"Once upon a night"_s); },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // Only theirs changed the block, so its words win even when mine is preferred.
             EXPECT_EQ(storyTextOf(find(m, 20)->payloadJson), u"Once upon a night"_s);
             EXPECT_FALSE(m.differsFromTheirs);   // nothing of this device's to save
         }},
        {"different fields of one block changed on each side are both kept",
         [](PictureBookLayoutVersion &v) { reword(v, 20, u"Once upon a night"_s); },
         [](PictureBookLayoutVersion &v) { elementIn(v, 20).geometryJson = kMovedGeometry; },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // Words sit in the payload and position in the geometry. Fields are merged one by
             // one, so the block takes the first from mine and the second from theirs with no copy
             // needed.
             EXPECT_EQ(storyTextOf(find(m, 20)->payloadJson), u"Once upon a night"_s);
             EXPECT_EQ(find(m, 20)->geometryJson, kMovedGeometry);
             EXPECT_EQ(m.copiesKept, 0);
             EXPECT_EQ(m.changedOnBothSides, 0);
         }},
        {"words changed on both sides: the preferred stay, the others in a copy beside them",
         [](PictureBookLayoutVersion &v) { reword(v, 20, u"Mine now"_s); },
         [](PictureBookLayoutVersion &v) { reword(v, 20, u"Theirs now"_s); },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference preference) {
             // The preference decides only which words stay under id 20; the others must survive
             // in both runs.
             const bool mine = preference == PictureBookMergePreference::mine;
             const QString kept = mine ? u"Mine now"_s : u"Theirs now"_s;
             const QString other = mine ? u"Theirs now"_s : u"Mine now"_s;
             EXPECT_EQ(storyTextOf(find(m, 20)->payloadJson), kept);
             // The copy comes after the block it was made from, so it lies on a higher layer.
             EXPECT_EQ(wordsOnPage(m), (QStringList{kept, other}));
             // The last element by layer is the top one, which the line above shows to be the
             // copy.
             const PictureBookPageElement copy = sortedByLayer(*pageOf(m).elements).back();
             // The copy needs an id of its own, or the page would hold two elements with id 20.
             EXPECT_NE(copy.id, mergeTestId(20));
             EXPECT_EQ(copy.pageId, mergeTestId(900));
             EXPECT_NE(copy.geometryJson, find(m, 20)->geometryJson);   // beside, not under it
             EXPECT_EQ(m.copiesKept, 1);
             EXPECT_EQ(m.changedOnBothSides, 1);
             EXPECT_TRUE(layersAreDistinct(pageOf(m)));
         }},
        {"the same words on both sides are one change",
         [](PictureBookLayoutVersion &v) { reword(v, 20, u"Later"_s); },
         [](PictureBookLayoutVersion &v) { reword(v, 20, u"Later"_s); },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // Still the picture and one text block: equal edits leave nothing to copy, and
             // nothing to save over theirs.
             EXPECT_EQ(pageOf(m).elements->size(), 2u);
             EXPECT_EQ(m.copiesKept, 0);
             EXPECT_FALSE(m.differsFromTheirs);
         }},
        {"a picture swapped on both sides keeps the other one beside it",
         [](PictureBookLayoutVersion &v) { elementIn(v, 21) = picture(21, 501, 0); },
         [](PictureBookLayoutVersion &v) { elementIn(v, 21) = picture(21, 502, 0); },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // Text block 20, picture 21 with the preferred asset, and a copy with the other
             // asset.
             EXPECT_EQ(pageOf(m).elements->size(), 3u);
             EXPECT_EQ(m.copiesKept, 1);
         }},
        {"deleted on one side and untouched on the other stays deleted",
         [](PictureBookLayoutVersion &v) { removeElement(v, 21); },
         [](PictureBookLayoutVersion &v) { addText(v, 31, u"Theirs"_s); },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // Theirs did change the page, by adding block 31, but did not touch picture 21, so
             // the deletion holds.
             EXPECT_EQ(find(m, 21), nullptr);
             EXPECT_NE(find(m, 31), nullptr);
         }},
        {"deleted on one side and reworded on the other comes back with the words",
         [](PictureBookLayoutVersion &v) { removeElement(v, 20); },
         [](PictureBookLayoutVersion &v) { reword(v, 20, u"Once upon a time, later"_s); },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // An edit outweighs a deletion, even in the run where the deleting side is preferred.
             ASSERT_NE(find(m, 20), nullptr);
             EXPECT_EQ(storyTextOf(find(m, 20)->payloadJson), u"Once upon a time, later"_s);
         }},
        {"a page deleted on one side comes back with the block the other added on it",
         [](PictureBookLayoutVersion &v) { v.spreads.front().pages->clear(); },
         [](PictureBookLayoutVersion &v) { addText(v, 31, u"Still here"_s); },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // Mine left spread 800 in place with no pages. Page 900 must return to it, since
             // block 31 was added on that page and has nowhere else to go.
             ASSERT_EQ(m.spreads.size(), 1u);
             ASSERT_NE(find(m, 31), nullptr);
             EXPECT_EQ(storyTextOf(find(m, 31)->payloadJson), u"Still here"_s);
         }},
        {"pages and spreads added on both sides are all kept, in distinct order",
         [](PictureBookLayoutVersion &v) {
             // Both sides add a page with order 1 to spread 800 and a spread with order 1 to the
             // book, so each pair clashes in order though not in id.
             v.spreads.front().pages->push_back(pageRecord(901, 800, 1));
             // Set by hand because pushing a page does not update the layout that spreadRecord
             // worked out for one page.
             v.spreads.front().layout = u"facing"_s;
             v.spreads.push_back(spreadRecord(801, 1, {pageRecord(902, 801, 0)}));
         },
         [](PictureBookLayoutVersion &v) {
             v.spreads.front().pages->push_back(pageRecord(903, 800, 1));
             v.spreads.front().layout = u"facing"_s;
             v.spreads.push_back(spreadRecord(802, 1, {pageRecord(904, 802, 0)}));
         },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // Spread 800 from the base, 801 from mine and 802 from theirs.
             ASSERT_EQ(m.spreads.size(), 3u);
             // The two spreads that both had order 1 must come out numbered 0, 1, 2 without a gap,
             // in list order.
             for (qint64 n = 0; n < 3; ++n)
                 EXPECT_EQ(m.spreads[size_t(n)].sortOrder, n);
             const RecordList<PictureBookPage> &pages = *m.spreads.front().pages;
             // Page 900 with 901 and 903, one added on each side.
             ASSERT_EQ(pages.size(), 3u);
             EXPECT_EQ(m.spreads.front().layout, u"custom"_s);   // three pages are no facing pair
             QSet<qint64> orders;
             for (const PictureBookPage &page : pages)
                 orders.insert(page.sortOrder);
             // Only distinctness is asked of the pages, not which of the two added ones comes
             // first.
             EXPECT_EQ(orders.size(), 3);
         }},
        {"the book's details changed on each side are both kept over their stamp",
         [](PictureBookLayoutVersion &v) { v.document.title = u"Moon Boat, Revised"_s; },
         [](PictureBookLayoutVersion &v) {
             v.document.publisher = u"Harbour Press"_s;
             v.document.updatedAt = Timestamp::parse(u"2024-03-02T10:00:00.000Z");
         },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference) {
             // Title and publisher are separate fields, each changed on one side only, so both are
             // taken whichever side is preferred.
             EXPECT_EQ(m.document.title, u"Moon Boat, Revised"_s);
             EXPECT_EQ(m.document.publisher, u"Harbour Press"_s);
             // The time comes from theirs, the version already stored, although the title came
             // from mine.
             EXPECT_EQ(m.document.updatedAt, Timestamp::parse(u"2024-03-02T10:00:00.000Z"));
             // The revised title is not in theirs yet, so there is something to save.
             EXPECT_TRUE(m.differsFromTheirs);
         }},
        {"a page colour changed on both sides follows the preferred side",
         [](PictureBookLayoutVersion &v) { firstPage(v).backgroundColor = u"#112233"_s; },
         [](PictureBookLayoutVersion &v) { firstPage(v).backgroundColor = u"#445566"_s; },
         [](const PictureBookLayoutMerge &m, PictureBookMergePreference preference) {
             // A page has one colour, so unlike words or pictures the losing value cannot be kept
             // in a copy. It is still counted as changed on both sides.
             EXPECT_EQ(pageOf(m).backgroundColor, preference == PictureBookMergePreference::mine ? u"#112233"_s : u"#445566"_s);
             EXPECT_EQ(m.changedOnBothSides, 1);
             EXPECT_EQ(m.copiesKept, 0);
         }},
    };
    return cases;
}

TEST(PictureBookLayoutMergeTest, EachCaseWithEitherSidePreferred)
{
    for (const PictureMergeCase &each : pictureMergeCases())
        for (const PictureBookMergePreference preference : {PictureBookMergePreference::mine, PictureBookMergePreference::theirs}) {
            // The checks are shared lambdas, so a failure's line alone would not tell which case
            // ran or which side was preferred.
            SCOPED_TRACE(std::string(each.name) + (preference == PictureBookMergePreference::mine ? " (mine preferred)" : " (theirs preferred)"));
            // All three versions are built again for each run, because the edits change them in
            // place and would otherwise carry over into the next preference.
            const PictureBookLayoutVersion base = storedBook();
            PictureBookLayoutVersion mine = storedBook();
            PictureBookLayoutVersion theirs = storedBook();
            each.mine(mine);
            each.theirs(theirs);
            each.check(mergePictureBookLayouts(base, mine, theirs, preference), preference);
        }
}

TEST(PictureBookLayoutMergeTest, NothingChangedOnEitherSideGivesTheStoredLayoutBack)
{
    const PictureBookLayoutVersion stored = storedBook();
    // The same object serves as base, mine and theirs, so any difference reported would be made by
    // the merge itself.
    const PictureBookLayoutMerge merge = mergePictureBookLayouts(stored, stored, stored, PictureBookMergePreference::mine);
    EXPECT_FALSE(merge.differsFromTheirs);
    EXPECT_EQ(merge.spreads.front().pages->front().elements->size(), 2u);
    EXPECT_EQ(merge.changedOnBothSides, 0);
}

} // namespace
} // namespace brevadine::picture_books
