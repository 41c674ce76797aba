// tests/picture_books/picture_book_editing_test.cpp: the edit operations on records: text style
// rules, frames and crops rewritten with the other payload keys in place, page removal touching
// only the page's spread, illustrations inserted on renumbered layers, and asset references.
#include "picture_books/picture_book_editing.h"
#include "protocol/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brevadine::picture_books {
namespace {

using protocol::PictureBookPage;
using protocol::PictureBookPageElement;
using protocol::PictureBookSpread;
using protocol::Uuid;

// Pads n to twelve decimal digits, so fixedId(7) ends in 000000000007 and ids sort as text in the
// order of their numbers. shapeOf reads back just the last three digits, so keep n below 1000
// where its output is compared.
Uuid fixedId(int n) { return Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// A record with no page id set; tests that care about the page check it on what the edit returns.
// The payload defaults to an empty object, which reads as valid for either type.
PictureBookPageElement element(int id, const char *type, qint64 sortOrder, const QString &payload = QStringLiteral("{}"))
{
    PictureBookPageElement made;
    made.id = fixedId(id);
    made.type = QString::fromLatin1(type);
    made.sortOrder = sortOrder;
    // The extra key "z" is there on purpose: setFrame writes the geometry anew and must drop it,
    // while edits to the payload must hand this text back untouched.
    made.geometryJson = QStringLiteral(R"({"x":0.1,"y":0.2,"width":0.3,"height":0.4,"rotationDegrees":5,"z":1})");
    made.payloadJson = payload;
    return made;
}

PictureBookElementData decoded(const PictureBookPageElement &e) { return PictureBookElementData::fromRecord(e); }

// One style change and the exact payload it must leave. Fields not named in the change's
// initializer stay unset, and an unset field must not be written.
struct StyleCase
{
    const char *name;
    TextStyleChange change;
    const char *payload;   // after, from {"sourceRef":1,"color":"#111111"}
};

class TextStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(TextStyles, SetWhatIsValidAndKeepOtherKeysInPlace)
{
    // The payload starts without a "style" key, so each case also shows where a new key goes:
    // after the ones already there.
    const PictureBookPageElement before = element(1, "text", 0, QStringLiteral(R"({"sourceRef":1,"color":"#111111"})"));
    const PictureBookPageElement after = PictureBookEditing::setTextStyle(before, GetParam().change);
    // Compared as text, not as parsed JSON, so key order and number form count: 200.0 would not
    // match 200.
    EXPECT_EQ(after.payloadJson, QString::fromLatin1(GetParam().payload));
    EXPECT_EQ(after.geometryJson, before.geometryJson);
}

// Sizes are held to 4 to 200, so 300 gives 200.0 and 2 gives 4.0, while NaN falls back to 18.0.
// Colour and alignment sit beside "style", not in it, and a value that is not accepted leaves the
// old one: "#abc" keeps "#111111". The style object is written even when it stays empty.
INSTANTIATE_TEST_SUITE_P(
    Changes, TextStyles,
    ::testing::Values(StyleCase{"nothing_gives_an_empty_style", {}, R"({"sourceRef":1,"color":"#111111","style":{}})"},
                      StyleCase{"size_clamped_high", {.fontSize = 300}, R"({"sourceRef":1,"color":"#111111","style":{"fontSize":200.0}})"},
                      StyleCase{"size_clamped_low", {.fontSize = 2}, R"({"sourceRef":1,"color":"#111111","style":{"fontSize":4.0}})"},
                      StyleCase{"size_not_a_number", {.fontSize = std::numeric_limits<double>::quiet_NaN()},
                                R"({"sourceRef":1,"color":"#111111","style":{"fontSize":18.0}})"},
                      StyleCase{"flags", {.bold = true, .italic = false}, R"({"sourceRef":1,"color":"#111111","style":{"bold":true,"italic":false}})"},
                      StyleCase{"mixed_case_colour", {.color = QStringLiteral("#aBcDeF")}, R"({"sourceRef":1,"color":"#aBcDeF","style":{}})"},
                      StyleCase{"three_digits_ignored", {.color = QStringLiteral("#abc")}, R"({"sourceRef":1,"color":"#111111","style":{}})"},
                      StyleCase{"colour_name_ignored", {.color = QStringLiteral("red")}, R"({"sourceRef":1,"color":"#111111","style":{}})"},
                      StyleCase{"trailing_space_ignored", {.color = QStringLiteral("#abcdef ")}, R"({"sourceRef":1,"color":"#111111","style":{}})"},
                      StyleCase{"alignment_appended", {.alignment = QStringLiteral("justify")},
                                R"({"sourceRef":1,"color":"#111111","style":{},"alignment":"justify"})"},
                      StyleCase{"middle_ignored", {.alignment = QStringLiteral("middle")}, R"({"sourceRef":1,"color":"#111111","style":{}})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureBookEditing, EditsForAnotherTypeAreRefusedAndChangeNothing)
{
    const PictureBookPageElement image = element(1, "image", 0, QStringLiteral(R"({"assetId":"a"})"));
    const PictureBookPageElement text = element(2, "text", 0);
    // EXPECT_THROW would only prove the type of the exception; the catch is needed to read what it
    // carries.
    try {
        PictureBookEditing::setTextStyle(image, {.bold = true});
        FAIL();
    } catch (const ElementTypeError &error) {
        // The message names the type the edit needs, while type() gives the type the element
        // really has.
        EXPECT_STREQ(error.what(), "Must be text.");
        EXPECT_EQ(error.type(), QStringLiteral("image"));
    }
    EXPECT_THROW(PictureBookEditing::setCrop(text, NormalizedCrop(0, 0, 1, 1)), ElementTypeError);
    // Here the type is right but the payload is a list, so the failure is a FormatError and not an
    // ElementTypeError.
    EXPECT_THROW(PictureBookEditing::setCrop(element(3, "image", 0, QStringLiteral("[]")), NormalizedCrop(0, 0, 1, 1)), protocol::FormatError);
}

TEST(PictureBookEditing, FramesAreRewrittenWholeAndCropsInPlace)
{
    // "note" stands before "assetId" and the old crop has only "x", so the test can tell a crop
    // replaced in its place from one merged or moved.
    const PictureBookPageElement image = element(1, "image", 0, QStringLiteral(R"({"note":"n","assetId":"a","crop":{"x":0}})"));
    // Width 0.5 is valid, so x 0.9 is pulled back to 1 - 0.5 = 0.5; height 2 is cut to 1, which
    // leaves y at 0.
    const PictureBookPageElement framed = PictureBookEditing::setFrame(image, NormalizedRect(0.9, 0, 0.5, 2), std::nan(""));
    EXPECT_EQ(framed.geometryJson, QStringLiteral(R"({"x":0.5,"y":0.0,"width":0.5,"height":1.0,"rotationDegrees":0.0})"))
        << "clamped, the unknown key gone, a rotation that is no number 0";
    EXPECT_EQ(framed.payloadJson, image.payloadJson);
    // Only x has to move: 0.8 + 0.5 passes the right edge and gives 0.5, while 0.1 + 0.5 fits and
    // y stays.
    const PictureBookPageElement cropped = PictureBookEditing::setCrop(image, NormalizedCrop(0.8, 0.1, 0.5, 0.5));
    EXPECT_EQ(cropped.payloadJson, QStringLiteral(R"({"note":"n","assetId":"a","crop":{"x":0.5,"y":0.1,"width":0.5,"height":0.5}})"));
    EXPECT_EQ(cropped.geometryJson, image.geometryJson);
    const std::optional<PictureBookPageElement> typed =
        PictureBookEditing::setPlainText(element(2, "text", 0, QStringLiteral(R"({"delta":"[]","x":1})")), QStringLiteral("Hi"));
    ASSERT_TRUE(typed);
    // The delta is JSON text held in a JSON string, hence the doubled escaping. The words gain a
    // closing newline, and "delta" keeps its place ahead of "x".
    EXPECT_EQ(typed->payloadJson, QStringLiteral(R"({"delta":"[{\"insert\":\"Hi\\n\"}]","x":1})"));
    // Unlike setCrop, which throws on a payload that is a list, setPlainText answers with an empty
    // optional.
    EXPECT_FALSE(PictureBookEditing::setPlainText(element(3, "text", 0, QStringLiteral("[]")), QStringLiteral("Hi")));
}

PictureBookSpread spread(int id, qint64 order, const char *layout, std::vector<int> pages)
{
    PictureBookSpread made;
    made.id = fixedId(id);
    made.sortOrder = order;
    made.layout = QString::fromLatin1(layout);
    // Makes an empty page list rather than leaving the list absent, so callers can dereference
    // pages even for a spread built with none.
    made.pages.emplace();
    // Page orders start at 10, so a spread that was renumbered from 0 is easy to tell from one
    // left alone.
    for (size_t n = 0; n < pages.size(); ++n) {
        PictureBookPage page;
        page.id = fixedId(pages[n]);
        page.spreadId = made.id;
        page.sortOrder = qint64(n) + 10;   // numbered as another client left them
        made.pages->push_back(page);
    }
    return made;
}

// Spread by spread: "id@sortOrder:layout:page/sortOrder,...".
QStringList shapeOf(const Spreads &spreads)
{
    // A spread whose page list is absent prints like one with an empty list. Spread 2 with order 3
    // and no pages becomes "2@3:single:".
    QStringList shape;
    for (const PictureBookSpread &s : spreads) {
        QStringList pages;
        for (const PictureBookPage &p : s.pages.value_or(Pages()))
            pages << QStringLiteral("%1/%2").arg(p.id.toString().right(3).toInt()).arg(p.sortOrder);
        shape << QStringLiteral("%1@%2:%3:%4").arg(s.id.toString().right(3).toInt()).arg(s.sortOrder).arg(s.layout, pages.join(u','));
    }
    return shape;
}

// The page to remove from the fixed book below, and the whole book expected afterwards in the form
// shapeOf prints.
struct RemoveCase
{
    const char *name;
    int page;
    QStringList shape;
};

class PageRemovals : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(PageRemovals, ChangeOnlyThePagesSpread)
{
    // An empty spread and a gap in the numbering, as other devices may leave them.
    const Spreads spreads{spread(1, 0, "facing", {101, 102}), spread(2, 3, "single", {}), spread(3, 5, "single", {103}),
                          spread(4, 6, "custom", {104, 105, 106})};
    // The full shape is compared, so a change to a spread that does not hold the page fails the
    // case too.
    EXPECT_EQ(shapeOf(PictureBookEditing::removePage(spreads, fixedId(GetParam().page))), GetParam().shape);
}

// Removing 103 empties spread 3 and drops it, yet the other spreads keep orders 0, 3 and 6.
// Removing 101 leaves one page, renumbered to 0, and turns "facing" into "single"; removing 105
// leaves two and turns "custom" into "facing". Spread 2, empty from the start, survives each case,
// and an unknown page changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageRemovals,
    ::testing::Values(RemoveCase{"only_page_drops_its_spread", 103, {"1@0:facing:101/10,102/11", "2@3:single:", "4@6:custom:104/10,105/11,106/12"}},
                      RemoveCase{"one_of_two", 101, {"1@0:single:102/0", "2@3:single:", "3@5:single:103/10", "4@6:custom:104/10,105/11,106/12"}},
                      RemoveCase{"one_of_three", 105, {"1@0:facing:101/10,102/11", "2@3:single:", "3@5:single:103/10", "4@6:facing:104/0,106/1"}},
                      RemoveCase{"on_no_page", 199,
                                 {"1@0:facing:101/10,102/11", "2@3:single:", "3@5:single:103/10", "4@6:custom:104/10,105/11,106/12"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureBookEditing, AnIllustrationGoesOnTopOfRenumberedLayers)
{
    // Orders 9, 5 and 5 with a tie between ids 7 and 3. The list is out of order too, so the
    // result cannot come from its position alone.
    const Elements page{element(9, "text", 9), element(7, "text", 5), element(3, "image", 5, QStringLiteral(R"({"assetId":"x"})"))};
    const Elements after = PictureBookEditing::insertIllustration(page, fixedId(50), fixedId(60), fixedId(70), protocol::Timestamp::now());
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].id, fixedId(3)) << "the two 5s by id text";
    EXPECT_EQ(after[1].id, fixedId(7));
    EXPECT_EQ(after[2].id, fixedId(9));
    // The old layers 5, 5 and 9 become 0, 1 and 2, and the new illustration takes 3, the top.
    for (size_t n = 0; n < after.size(); ++n)
        EXPECT_EQ(after[n].sortOrder, qint64(n));
    EXPECT_EQ(after[3].id, fixedId(70));
    EXPECT_EQ(after[3].pageId, fixedId(50));
    EXPECT_EQ(decoded(after[3]).assetId, fixedId(60).toString());
}

TEST(PictureBookEditing, AssetReferencesAreCountedAndReplacedOrRemoved)
{
    const QString asset = QStringLiteral("asset-1");
    const auto image = [&](int id, qint64 order, const QString &payload) { return element(id, "image", order, payload); };
    PictureBookSpread book = spread(1, 0, "single", {101});
    (*book.pages)[0].elements = Elements{image(1, 0, QStringLiteral(R"({"assetId":"asset-1","crop":{"x":0.25,"y":0,"width":0.5,"height":1},"note":"n"})")),
                                         element(2, "text", 1, QStringLiteral(R"({"assetId":"asset-1"})")),
                                         image(3, 2, QStringLiteral(R"({"assetId":""})")), image(4, 3, QStringLiteral("{broken"))};
    PictureBookSpread other = spread(2, 1, "single", {102});
    (*other.pages)[0].elements = Elements{image(5, 0, QStringLiteral(R"({"assetId":"asset-1"})"))};
    // The asset is used in both spreads, so counting and replacing must go through the whole book
    // and not stop at the first match.
    const Spreads spreads{book, other};
    EXPECT_EQ(PictureBookEditing::countAssetReferences(spreads, asset), 2) << "texts, empty ids and unreadable payloads are not counted";

    // No replacement means the elements that show the asset are taken out, not left with an empty
    // id.
    const Spreads removed = PictureBookEditing::replaceAssetReferences(spreads, asset, std::nullopt);
    const Elements left = *(*removed[0].pages)[0].elements;
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].id, fixedId(2));
    // The text block was on layer 1; with the image below it gone, the remaining three are
    // renumbered 0 to 2.
    EXPECT_EQ(left[0].sortOrder, 0);
    EXPECT_EQ(left[2].sortOrder, 2);
    // The page and its spread stay even though their only element is gone.
    EXPECT_TRUE((*removed[1].pages)[0].elements->empty());

    const Spreads replaced = PictureBookEditing::replaceAssetReferences(spreads, asset, QStringLiteral("asset-2"));
    // "y":0 stays 0 and does not become 0.0, which shows that the crop is not decoded and written
    // again.
    EXPECT_EQ((*(*replaced[0].pages)[0].elements)[0].payloadJson,
              QStringLiteral(R"({"assetId":"asset-2","crop":{"x":0.25,"y":0,"width":0.5,"height":1},"note":"n"})"))
        << "the crop as it was, the id in its place";
    EXPECT_EQ(PictureBookEditing::countAssetReferences(replaced, QStringLiteral("asset-2")), 2);
    EXPECT_EQ(replaced[1].sortOrder, 1);
}

} // namespace
} // namespace brevadine::picture_books
