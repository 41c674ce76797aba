// tests/comic_books/comic_book_editing_test.cpp: the edit operations: layers, owners, reading
// orders, duplication, asset replacement and detaching with renumbering, script-line payloads.
#include "comic_books/comic_book_editing.h"

#include "protocol/errors.h"
#include "tests/comic_books/comic_records.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSet>

#include <stdexcept>
#include <string>

namespace brevadine::comic_books {
namespace {

using namespace fixtures;
using protocol::ComicBookPage;
using protocol::ComicBookSpread;
using protocol::ComicElement;

// Frames are given in fractions of their owner, so this one covers the whole page or panel, with
// no rotation.
const QString kWhole = R"({"x":0,"y":0,"width":1,"height":1,"rotationDegrees":0})";

// ids by layer, and the (sortOrder, readingOrder) of each.
std::vector<int> idsOf(const std::vector<ComicElement> &elements)
{
    // The number is read back from the last twelve characters of the id, its final group. They are
    // taken as decimal, so a group with letters in it would come out as 0.
    std::vector<int> ids;
    for (const ComicElement &element : elements)
        ids.push_back(element.id.toString().right(12).toInt());
    return ids;
}

// Gives the pairs in the order of the list, so a test can check the numbering together with the
// order the operation returned.
std::vector<std::pair<qint64, qint64>> ordersOf(const std::vector<ComicElement> &elements)
{
    std::vector<std::pair<qint64, qint64>> orders;
    for (const ComicElement &element : elements)
        orders.emplace_back(element.sortOrder, element.readingOrder);
    return orders;
}

// --- layers ---

struct LayerCase
{
    const char *name;
    int moved;
    // A layer index that may lie outside the list on either side; the operation has to bring it
    // back to the nearest end.
    qint64 target;
    // The ids from the bottom layer to the top one after the move.
    std::vector<int> expected;
};

class MoveElementLayer : public ::testing::TestWithParam<LayerCase>
{
};

TEST_P(MoveElementLayer, RenumbersTheLayersOnly)
{
    // Stored out of order; 2 and 3 share a layer, so their id texts order them.
    const std::vector<ComicElement> elements{elementRecord(3, "caption", kWhole, "{}", std::nullopt, 1, 9),
                                             elementRecord(1, "caption", kWhole, "{}", std::nullopt, 0, 8),
                                             elementRecord(2, "caption", kWhole, "{}", std::nullopt, 1, 7)};
    // The starting order by layer is 1, 2, 3. The results are those of taking the element out and
    // putting it back at the target: moving 1 to 1 leaves 2, 3 and then gives 2, 1, 3.
    const std::vector<ComicElement> moved =
        ComicBookEditing::moveElementLayer(elements, testId(GetParam().moved), GetParam().target);
    EXPECT_EQ(idsOf(moved), GetParam().expected);
    // Renumbered when the element was found; an unknown id leaves every record as it was.
    const std::vector<qint64> layers = GetParam().moved == 99 ? std::vector<qint64>{0, 1, 1} : std::vector<qint64>{0, 1, 2};
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i].sortOrder, layers[i]);
    // Gathered in a set because the elements come back in a new order; what matters is that the
    // stored values 7, 8 and 9 are all still there.
    QSet<qint64> readingOrders;
    for (const ComicElement &element : moved)
        readingOrders.insert(element.readingOrder);
    EXPECT_EQ(readingOrders, QSet<qint64>({7, 8, 9}));   // reading order untouched
}

// Target 5 ends at the top and -3 at the bottom instead of failing. The names become part of the
// test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveElementLayer,
    ::testing::Values(LayerCase{"bottomBeyondTheTop", 1, 5, {2, 3, 1}}, LayerCase{"topBelowTheBottom", 3, -3, {3, 1, 2}},
                      LayerCase{"oneStepForward", 1, 1, {2, 1, 3}}, LayerCase{"inPlace", 2, 1, {1, 2, 3}},
                      LayerCase{"unknownIdOnlySorts", 99, 0, {1, 2, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- owners ---

TEST(ReparentElementOwner, CarriesTheFrameBetweenPageAndPanels)
{
    // The element starts on the page, without a panel id, and its frame begins exactly at the
    // corner of panel p, which makes the converted numbers easy to follow.
    ComicElementData element;
    element.id = "e";
    element.frame = NormalizedRect(0.5, 0.5, 0.1, 0.1);
    element.rotationDegrees = 30;
    element.sortOrder = 4;
    ComicPanelData panel;
    panel.id = "p";
    panel.frame = NormalizedRect(0.5, 0.5, 0.5, 0.5);
    ComicPanelData other;
    other.id = "q";
    other.frame = NormalizedRect(0, 0, 0.5, 1);

    // A null owner stands for the page. Into the panel, positions are shifted and scaled: x is
    // (0.5 - 0.5) / 0.5 = 0, and the width 0.1 / 0.5 = 0.2.
    const ComicElementData inPanel = ComicBookEditing::reparentElementOwner(element, nullptr, &panel);
    EXPECT_EQ(inPanel.panelId, "p");
    EXPECT_DOUBLE_EQ(inPanel.frame.x(), 0);
    EXPECT_DOUBLE_EQ(inPanel.frame.y(), 0);
    EXPECT_DOUBLE_EQ(inPanel.frame.width(), 0.2);
    EXPECT_DOUBLE_EQ(inPanel.frame.height(), 0.2);
    // Only the owner and the frame change; rotation and layer are carried over as they are.
    EXPECT_EQ(inPanel.rotationDegrees, 30);
    EXPECT_EQ(inPanel.sortOrder, 4);

    // The way back reverses it: x is 0.5 + 0 * 0.5 = 0.5 and the width 0.2 * 0.5 = 0.1, so a round
    // trip leaves the element where it was.
    const ComicElementData back = ComicBookEditing::reparentElementOwner(inPanel, &panel, nullptr);
    EXPECT_EQ(back.panelId, std::nullopt);
    EXPECT_DOUBLE_EQ(back.frame.x(), 0.5);
    EXPECT_DOUBLE_EQ(back.frame.width(), 0.1);

    // Outside the target panel: pulled inside by the clamp.
    const ComicElementData across = ComicBookEditing::reparentElementOwner(inPanel, &panel, &other);
    // By way of the page the frame is 0.5, 0.5, 0.1, 0.1 again. In the target, half as wide as the
    // page, x would be 0.5 / 0.5 = 1 with a width of 0.2, so it is pulled back to 0.8. The target
    // has the page's full height, so y and height keep their page values.
    EXPECT_EQ(across.panelId, "q");
    EXPECT_DOUBLE_EQ(across.frame.x(), 0.8);   // 1 - the width 0.2 it has in the narrower panel
    EXPECT_DOUBLE_EQ(across.frame.width(), 0.2);
    EXPECT_DOUBLE_EQ(across.frame.y(), 0.5);
    EXPECT_DOUBLE_EQ(across.frame.height(), 0.1);
    EXPECT_EQ(across.frame, reparentFrame(inPanel.frame, panel.frame, other.frame));

    ComicPanelData samePanelAgain = panel;
    samePanelAgain.frame = NormalizedRect(0, 0, 1, 1);   // same id: same owner, nothing moves
    // Owners are compared by id and not by frame. Converting here would change the element,
    // because the second frame differs from the first.
    EXPECT_EQ(ComicBookEditing::reparentElementOwner(inPanel, &panel, &samePanelAgain), inPanel);
    EXPECT_EQ(ComicBookEditing::reparentElementOwner(element, nullptr, nullptr), element);
}

// --- reading order and new orders ---

TEST(ApplyReadingOrder, TakesTheDecodedOrdersAndChangesNothingElse)
{
    // Three kinds of owner are present: element 10 lies in panel 1, element 11 on the page, and
    // element 12 names panel 99, which the page does not have.
    const ComicBookPage page = pageRecord(900, 2, {panelRecord(1, kWhole, "{}", 0, 0), panelRecord(2, kWhole, "{}", 1, 1)},
                                          {elementRecord(10, "caption", kWhole, R"({"text":"a"})", 1, 0, 0),
                                           elementRecord(11, "sfx", kWhole, R"({"text":"b"})", std::nullopt, 1, 1),
                                           elementRecord(12, "caption", "{}", "{}", 99, 2, 2)});
    // The record keeps all elements in one flat list, while the decoded page puts those of a panel
    // inside it. So panels[0].elements[0] is record 10 and elements[0] is record 11.
    ComicPageData decoded = ComicPageData::fromRecord(page);
    decoded.panels[0] = decoded.panels[0].copyWith({.readingOrder = 1});
    decoded.panels[1] = decoded.panels[1].copyWith({.readingOrder = 0});
    decoded.panels[0].elements[0] = decoded.panels[0].elements[0].copyWith({.readingOrder = 5});
    decoded.elements[0] = decoded.elements[0].copyWith({.readingOrder = 4});

    // The new orders are written into the stored records instead of encoding the decoded page
    // again; the texts checked below would not survive byte for byte otherwise.
    const ComicBookPage applied = ComicBookEditing::applyReadingOrder(page, decoded);
    EXPECT_EQ((*applied.panels)[0].readingOrder, 1);
    EXPECT_EQ((*applied.panels)[1].readingOrder, 0);
    EXPECT_EQ((*applied.elements)[0].readingOrder, 5);
    EXPECT_EQ((*applied.elements)[1].readingOrder, 4);
    EXPECT_EQ((*applied.elements)[2].readingOrder, 2);   // an orphan keeps its own
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*applied.elements)[i].payloadJson, (*page.elements)[i].payloadJson);
        EXPECT_EQ((*applied.elements)[i].geometryJson, (*page.elements)[i].geometryJson);
        EXPECT_EQ((*applied.elements)[i].sortOrder, (*page.elements)[i].sortOrder);
    }
    EXPECT_EQ(applied.sortOrder, 2);
    EXPECT_EQ((*page.panels)[0].readingOrder, 0);   // the input is untouched
}

TEST(NextElementOrders, OneAboveTheLargestAndNeverNegative)
{
    // The first member is the reading order and the second the layer, the other way round from the
    // arguments of elementRecord.
    EXPECT_EQ(ComicBookEditing::nextElementOrders({}), (ComicElementOrders{0, 0}));
    // Each maximum is taken by itself, here from two different elements: reading order 7 + 1 = 8
    // and layer 5 + 1 = 6.
    EXPECT_EQ(ComicBookEditing::nextElementOrders({elementRecord(1, "text", "{}", "{}", std::nullopt, 3, 7),
                                                   elementRecord(2, "text", "{}", "{}", std::nullopt, 5, 2)}),
              (ComicElementOrders{8, 6}));
    // One above the largest would be -8 and -3 here; both are raised to 0.
    EXPECT_EQ(ComicBookEditing::nextElementOrders({elementRecord(1, "text", "{}", "{}", std::nullopt, -4, -9)}),
              (ComicElementOrders{0, 0}));
    const qint64 largest = std::numeric_limits<qint64>::max();
    // Adding one to the largest 64-bit value would overflow, so it stays where it is, and a new
    // element then shares that order with the old one.
    EXPECT_EQ(ComicBookEditing::nextElementOrders({elementRecord(1, "text", "{}", "{}", std::nullopt, largest, largest)}),
              (ComicElementOrders{largest, largest}));   // no overflow
}

// --- assets ---

const QString kAsset = "00000000-0000-4000-8000-0000000000a1";
const QString kOtherAsset = "00000000-0000-4000-8000-0000000000a2";

// Holds keys that an artwork does not need, and the number 0.10, whose spelling shows whether a
// payload was encoded again or kept as text.
QString artworkPayload(const QString &asset)
{
    return R"({"note":"n","assetId":")" + asset + R"(","crop":{"x":0.10,"y":0,"width":1,"height":1},"k":[1,2.0]})";
}

// The asset is shown twice, by element 10 in a panel on the first spread and element 20 on the
// page of the second. The layer numbers have gaps, and the reading orders disagree with them, so
// renumbering can be seen.
std::vector<ComicBookSpread> bookShowingTheAssetTwice()
{
    return {spreadRecord(800, 0,
                         {pageRecord(900, 0, {panelRecord(1, kWhole)},
                                     {elementRecord(10, "artwork", kWhole, artworkPayload(kAsset), 1, 4, 9),
                                      elementRecord(11, "caption", kWhole, R"({"text":"x"})", std::nullopt, 2, 0),
                                      elementRecord(12, "artwork", kWhole, artworkPayload(kOtherAsset), std::nullopt, 7, 3)})}),
            spreadRecord(801, 1,
                         {pageRecord(901, 0, {},
                                     {elementRecord(20, "artwork", kWhole, artworkPayload(kAsset), std::nullopt, 3, 1, 901),
                                      // Not artwork: never counted or replaced, however it spells the id.
                                      elementRecord(21, "caption", kWhole, R"({"assetId":")" + kAsset + "\"}", std::nullopt, 5, 0, 901)})})};
}

TEST(AssetReferences, CountedOverTheGivenSpreadsOnly)
{
    const std::vector<ComicBookSpread> book = bookShowingTheAssetTwice();
    // Elements 10 and 20 count; caption 21 carries the same id in its payload but is not artwork.
    EXPECT_EQ(ComicBookEditing::countAssetReferences(book, protocol::Uuid::parse(kAsset)), 2);
    EXPECT_EQ(ComicBookEditing::countAssetReferences(book, protocol::Uuid::parse(kOtherAsset)), 1);
    EXPECT_EQ(ComicBookEditing::countAssetReferences(book, testId(5)), 0);
    // With the first spread left out one use remains, so the caller decides how much of the book
    // is counted.
    EXPECT_EQ(ComicBookEditing::countAssetReferences({book[1]}, protocol::Uuid::parse(kAsset)), 1);
}

TEST(AssetReferences, ReplacedInPlaceWithEveryOtherKeyKept)
{
    // Artwork that shows the old asset gets the new id. The elements of each page are then put in
    // layer order and numbered from 0, even where no artwork on the page changed its place.
    const std::vector<ComicBookSpread> replaced =
        ComicBookEditing::replaceAssetReferences(bookShowingTheAssetTwice(), protocol::Uuid::parse(kAsset), testId(0xb1));
    const QString newId = testId(0xb1).toString();
    const std::vector<ComicElement> first(*(*replaced[0].pages)[0].elements);
    const std::vector<ComicElement> second(*(*replaced[1].pages)[0].elements);
    // Renumbered by layer: caption (2), artwork (4), other artwork (7).
    EXPECT_EQ(idsOf(first), (std::vector<int>{11, 10, 12}));
    // The reading order is numbered along the layers and not kept: element 10 was read after 12 (9
    // against 3) and now comes before it.
    EXPECT_EQ(ordersOf(first), (std::vector<std::pair<qint64, qint64>>{{0, 0}, {1, 1}, {2, 2}}));
    // The changed payload has been encoded again, so 0.10 has become 0.1, while the order of the
    // keys, the extra ones and 2.0 are kept.
    EXPECT_EQ(first[1].payloadJson, R"({"note":"n","assetId":")" + newId + R"(","crop":{"x":0.1,"y":0,"width":1,"height":1},"k":[1,2.0]})");
    EXPECT_EQ(first[2].payloadJson, artworkPayload(kOtherAsset));   // not rewritten
    EXPECT_EQ(second[0].payloadJson, R"({"note":"n","assetId":")" + newId + R"(","crop":{"x":0.1,"y":0,"width":1,"height":1},"k":[1,2.0]})");
    EXPECT_EQ(second[1].payloadJson, R"({"assetId":")" + kAsset + "\"}");
    EXPECT_EQ(first[1].panelId, testId(1));
    EXPECT_EQ(ComicBookEditing::countAssetReferences(replaced, protocol::Uuid::parse(kAsset)), 0);
}

TEST(AssetReferences, RemovedAndEveryPageRenumbered)
{
    // Without a new id the matching artwork is taken out of the pages altogether, instead of
    // staying with an empty reference.
    const std::vector<ComicBookSpread> removed =
        ComicBookEditing::replaceAssetReferences(bookShowingTheAssetTwice(), protocol::Uuid::parse(kAsset), std::nullopt);
    const std::vector<ComicElement> first(*(*removed[0].pages)[0].elements);
    const std::vector<ComicElement> second(*(*removed[1].pages)[0].elements);
    EXPECT_EQ(idsOf(first), (std::vector<int>{11, 12}));
    // The layers 2 and 7 that remain close up to 0 and 1.
    EXPECT_EQ(ordersOf(first), (std::vector<std::pair<qint64, qint64>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(idsOf(second), (std::vector<int>{21}));
    EXPECT_EQ(ordersOf(second), (std::vector<std::pair<qint64, qint64>>{{0, 0}}));
    // Panel 1 stays although its one artwork has gone; removing an asset does not remove panels.
    EXPECT_EQ((*removed[0].pages)[0].panels->size(), 1u);
    EXPECT_EQ(removed[1].sortOrder, 1);
}

TEST(AssetReferences, BrokenPayloadsFailTheWholeOperation)
{
    std::vector<ComicBookSpread> book = bookShowingTheAssetTwice();
    (*(*book[1].pages)[0].elements)[1].payloadJson = "[1]";   // a caption's payload as a list
    // Counting reads the payloads of artwork only, so the broken caption does not disturb it.
    EXPECT_EQ(ComicBookEditing::countAssetReferences(book, protocol::Uuid::parse(kAsset)), 2);
    try {
        (void)ComicBookEditing::replaceAssetReferences(book, protocol::Uuid::parse(kAsset), std::nullopt);
        // Replacing fails on that same caption, although a caption would not be changed. The
        // exception leaves no half-edited book behind, since the result would have been the return
        // value.
        FAIL() << "replaced";
    } catch (const protocol::FormatError &error) {
        EXPECT_EQ(error.message(), "payload must be a JSON object.");
    }
    (*(*book[0].pages)[0].elements)[0].payloadJson = "[1]";   // now an artwork's
    // Valid JSON of the wrong kind gives FormatError, while text that is not JSON at all gives
    // JsonTextError below. A caller that wants to catch both has to handle both types.
    EXPECT_THROW((void)ComicBookEditing::countAssetReferences(book, protocol::Uuid::parse(kAsset)), protocol::FormatError);
    (*(*book[0].pages)[0].elements)[0].payloadJson = "{";
    EXPECT_THROW((void)ComicBookEditing::countAssetReferences(book, protocol::Uuid::parse(kAsset)), common::JsonTextError);
}

// --- detaching ---

TEST(DetachPanelElements, MovesThemOntoThePageAndRenumbersAll)
{
    // Only element 10 belongs to the panel being detached. Its rotation is too large for a double,
    // and its payload uses the key kind for the shape and has no tail or style.
    const std::vector<ComicElement> elements{
        elementRecord(10, "balloon", R"({"x":0,"y":0,"width":1,"height":0.5,"rotationDegrees":1e999})",
                      R"({"kind":"shout","text":"Hey","z":1})", 1, 5, 0),
        elementRecord(11, "caption", kWhole, R"({"text":"page"})", std::nullopt, 1, 3),
        elementRecord(12, "sfx", R"({"x":0.5})", R"({"text":"other panel"})", 2, 3, 1)};
    const std::vector<ComicElement> detached =
        ComicBookEditing::detachPanelElements(elements, NormalizedRect(0.5, 0, 0.5, 1), testId(1));
    // Ordered by the layers 1, 3 and 5 from before. The moved element keeps its place among the
    // others and does not jump to the top.
    EXPECT_EQ(idsOf(detached), (std::vector<int>{11, 12, 10}));
    EXPECT_EQ(ordersOf(detached), (std::vector<std::pair<qint64, qint64>>{{0, 0}, {1, 1}, {2, 2}}));
    const ComicElement &moved = detached[2];
    EXPECT_EQ(moved.panelId, std::nullopt);
    // Converted from the panel, the right half of the page: x is 0.5 + 0 * 0.5, the width 1 * 0.5
    // and the height 0.5 * 1. The rotation that is not finite becomes 0.
    EXPECT_EQ(moved.geometryJson, R"({"x":0.5,"y":0.0,"width":0.5,"height":0.5,"rotationDegrees":0.0})");
    // The moved payload goes through decoding and encoding: kind is written as shape, the tail and
    // style that were missing are filled in, and the unknown key z is kept and comes first.
    EXPECT_EQ(moved.payloadJson, R"({"z":1,"shape":"shout","text":"Hey","tail":{"x":0.5,"y":1.0},"style":{}})");
    EXPECT_EQ(moved.createdAt, testTime());
    EXPECT_EQ(moved.pageId, testId(900));
    EXPECT_EQ(detached[1].panelId, testId(2));            // another panel's element stays in it
    EXPECT_EQ(detached[1].geometryJson, R"({"x":0.5})");  // with its texts untouched
}

TEST(DetachPanelElements, FailsWithoutResultOnABrokenElement)
{
    // The geometry is a list where an object is needed, so converting the frame has to fail.
    const std::vector<ComicElement> elements{elementRecord(10, "caption", "[]", "{}", 1)};
    EXPECT_THROW((void)ComicBookEditing::detachPanelElements(elements, NormalizedRect(0, 0, 1, 1), testId(1)), protocol::FormatError);
    // An element of another panel is not decoded, so its text cannot fail the detach.
    EXPECT_NO_THROW((void)ComicBookEditing::detachPanelElements(elements, NormalizedRect(0, 0, 1, 1), testId(2)));
}

// --- duplication ---

TEST(DuplicatePage, NewIdsEverywhereAndTheTextsByteForByte)
{
    // Element 11 refers to panel 77, which is not on this page, and both the panels and the
    // elements have reading orders that differ from their layers, so a renumbering would show.
    ComicBookPage page = pageRecord(900, 0, {panelRecord(1, kWhole, R"({"shadow":1})", 0, 1), panelRecord(2, "{}", "{}", 1, 0)},
                                    {elementRecord(10, "caption", R"({"x":0.1})", R"({"scriptLineId":"s1","text":"a"})", 1, 0, 2),
                                     elementRecord(11, "sfx", "{}", "{}", 77, 1, 1), elementRecord(12, "text", "{}", "{}", std::nullopt, 2, 0)});
    page.backgroundColor = "#102030";
    page.updatedAt = testTime();
    // Taken before the copy is made, so the creation time can be tested as "not earlier" without
    // knowing the exact moment.
    const protocol::Timestamp before = protocol::Timestamp::now();
    // The caller gives the copy its place and its spread; both differ from those of the source.
    const ComicBookPage copy = ComicBookEditing::duplicatePage(page, 4, testId(801));

    EXPECT_NE(copy.id, page.id);
    EXPECT_EQ(copy.spreadId, testId(801));
    EXPECT_EQ(copy.sortOrder, 4);
    EXPECT_EQ(copy.backgroundColor, "#102030");
    EXPECT_GE(copy.createdAt, before);
    // The copy has not been edited yet, so it does not take over the source's time of change.
    EXPECT_EQ(copy.updatedAt, std::nullopt);
    ASSERT_EQ(copy.panels->size(), 2u);
    ASSERT_EQ(copy.elements->size(), 3u);
    // No copied record may reuse any id of the source, not even one belonging to another kind of
    // record.
    QSet<protocol::Uuid> sourceIds{page.id, testId(1), testId(2), testId(10), testId(11), testId(12)};
    for (size_t i = 0; i < 2; ++i) {
        const protocol::ComicPanel &panel = (*copy.panels)[i];
        EXPECT_FALSE(sourceIds.contains(panel.id));
        EXPECT_EQ(panel.pageId, copy.id);
        EXPECT_EQ(panel.geometryJson, (*page.panels)[i].geometryJson);
        EXPECT_EQ(panel.styleJson, (*page.panels)[i].styleJson);
        EXPECT_EQ(panel.readingOrder, (*page.panels)[i].readingOrder);
        EXPECT_EQ(panel.updatedAt, std::nullopt);
    }
    for (size_t i = 0; i < 3; ++i) {
        const ComicElement &element = (*copy.elements)[i];
        EXPECT_FALSE(sourceIds.contains(element.id));
        EXPECT_EQ(element.pageId, copy.id);
        // Compared as text, so the link to script line s1 stays too: the element and its copy then
        // point to the same line.
        EXPECT_EQ(element.payloadJson, (*page.elements)[i].payloadJson);
        EXPECT_EQ(element.geometryJson, (*page.elements)[i].geometryJson);
        EXPECT_EQ(element.sortOrder, (*page.elements)[i].sortOrder);
        EXPECT_EQ(element.readingOrder, (*page.elements)[i].readingOrder);
    }
    // Panel ids have to be mapped from the old panel to its copy; taken over unchanged, the
    // element would point into the page it was copied from.
    EXPECT_EQ((*copy.elements)[0].panelId, (*copy.panels)[0].id);   // follows its panel's copy
    EXPECT_EQ((*copy.elements)[1].panelId, std::nullopt);           // its panel was not on the page
    EXPECT_EQ((*copy.elements)[2].panelId, std::nullopt);
}

// --- script lines ---

struct ScriptLineCase
{
    const char *name;
    ComicElementType type;
    QString line;
    // Left out of the payload when it is not given and also when it is blank; otherwise it is
    // written without the spaces around it.
    std::optional<QString> id;
    QString written;
};

class ScriptLinePayload : public ::testing::TestWithParam<ScriptLineCase>
{
};

TEST_P(ScriptLinePayload, KeysInOrder)
{
    // The whole text is compared, so the order of the keys counts and not just their values.
    EXPECT_EQ(comicJsonText(comicScriptLinePayload(GetParam().type, GetParam().line, GetParam().id)), GetParam().written);
}

// Spaces and tabs around a line are dropped. For the text type the line gets a closing newline and
// goes into a delta that is itself a string of JSON, so a quote is escaped twice: once in the
// delta and again in the payload.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLinePayload,
    ::testing::Values(
        ScriptLineCase{"balloon", ComicElementType::balloon, "  Run!\t", QString("  l-1 "),
                       R"({"scriptLineId":"l-1","shape":"speech","text":"Run!","tail":{"x":0.7,"y":1.15},"style":{}})"},
        ScriptLineCase{"caption", ComicElementType::caption, "Later.", std::nullopt, R"({"text":"Later.","style":{}})"},
        ScriptLineCase{"soundEffect", ComicElementType::soundEffect, "BOOM", QString("s"),
                       R"({"scriptLineId":"s","text":"BOOM","style":{"fontSize":36,"bold":true}})"},
        ScriptLineCase{"textBlankId", ComicElementType::text, "  Dialogue  ", QString(" "),
                       R"({"delta":"[{\"insert\":\"Dialogue\\n\"}]","style":{},"color":"#000000","alignment":"center"})"},
        ScriptLineCase{"textQuotes", ComicElementType::text, "Say \"hi\"", std::nullopt,
                       R"({"delta":"[{\"insert\":\"Say \\\"hi\\\"\\n\"}]","style":{},"color":"#000000","alignment":"center"})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScriptLinePayload, ArtworkIsRefusedAndEveryPayloadDecodes)
{
    // Called without an id, which is optional. Artwork has no line of text to carry, so asking for
    // it is an error of the caller and not of stored data, hence std::invalid_argument.
    try {
        (void)comicScriptLinePayload(ComicElementType::artwork, "x");
        FAIL() << "artwork accepted";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Artwork is not a script line.");
    }
    // Takes the payload the whole way through its text and back into an element, so what is
    // written here must be what the decoder reads.
    const ComicElementData text = ComicElementData::fromStorage(
        "e", std::nullopt, "text", 0, 0, "{}", comicJsonText(comicScriptLinePayload(ComicElementType::text, "One", QString("l"))));
    EXPECT_EQ(text.delta, R"([{"insert":"One\n"}])");
    EXPECT_EQ(text.alignment, "center");
    // The script line id is not a field of a text element, so it must survive among the extras;
    // lost there, the element would no longer know its line.
    EXPECT_EQ(text.extras.json(), Json::object({{"scriptLineId", "l"}}));
}

} // namespace
} // namespace brevadine::comic_books
