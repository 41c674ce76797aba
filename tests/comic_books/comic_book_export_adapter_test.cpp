// tests/comic_books/comic_book_export_adapter_test.cpp: a comic's records as the writers'
// export document: page order, type mapping, Delta text with embeds, defaults, missing bytes,
// failures, and a golden dump of a fixture comic.
#include "comic_books/comic_book_export_adapter.h"

#include "comic_books/comic_json.h"
#include "protocol/errors.h"
#include "tests/comic_books/comic_records.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace brevadine::comic_books {
namespace {

using namespace fixtures;
using exporter::ComicBookExportDocument;
using exporter::ComicBookExportElement;
using exporter::ComicBookExportElementType;
using exporter::ComicBookExportPanel;

// Takes the adapter's arguments in another order, spreads first, so a test about pages can leave
// out assets and bytes. Both then default to empty, and the document comes from documentRecord()
// unchanged.
ComicBookExportDocument build(const std::vector<protocol::ComicBookSpread> &spreads,
                              const std::vector<protocol::IllustrationAsset> &assets = {},
                              const QHash<QString, QByteArray> &bytes = {})
{
    return buildComicBookExportDocument(bytes, assets, documentRecord(), spreads);
}

// Sends one element through the whole adapter, wrapped in a page and a spread, and returns a copy
// of what came out. The build runs inside this call, so a bad geometry or payload throws from
// here, which is what the EXPECT_THROW checks below rely on.
ComicBookExportElement exportElement(const QString &type, const QString &geometry, const QString &payload)
{
    const ComicBookExportDocument document = build({spreadRecord(800, 0, {pageRecord(900, 0, {}, {elementRecord(10, type, geometry, payload)})})});
    return document.pages.at(0).elements.at(0);
}

// The panel counterpart of exportElement: the page holds one panel and no elements. The result
// must stay a return by value, because the document it is read from is a temporary that is gone
// once the return statement ends.
ComicBookExportPanel exportPanel(const QString &geometry, const QString &style)
{
    return build({spreadRecord(800, 0, {pageRecord(900, 0, {panelRecord(1, geometry, style)}, {})})}).pages.at(0).panels.at(0);
}

// The records it makes differ in id and alt text alone; the pixel size of 1600 by 2400 is the same
// for all and is checked again in the asset test.
protocol::IllustrationAsset assetRecord(int id, std::optional<QString> altText)
{
    protocol::IllustrationAsset asset;
    asset.id = testId(id);
    asset.projectId = testId(600);
    asset.storagePath = "https://files.example/a.png";
    asset.originalFileName = "a.png";
    asset.mimeType = "image/png";
    asset.pixelWidth = 1600;
    asset.pixelHeight = 2400;
    asset.altText = std::move(altText);
    asset.createdAt = testTime();
    return asset;
}

TEST(ComicExportAdapter, SpreadsThenTheirPagesBySortOrder)
{
    // This spread has no page list at all, which is not the same as an empty list. It must add no
    // page and must not stop the build, so it leaves no trace in the expected order.
    protocol::ComicBookSpread empty = spreadRecord(803, 3, {});
    empty.pages.reset();
    // Spreads arrive with sort orders 2, 0, 3, 1 and the pages inside them are shuffled too. Page
    // sort orders count within their own spread: page 921 has order 0 but belongs to spread 802
    // (order 2), so it comes after page 912, whose order is 3 in spread 801 (order 1).
    const ComicBookExportDocument document = build({
        spreadRecord(802, 2, {pageRecord(920, 1, {}, {}), pageRecord(921, 0, {}, {})}),
        spreadRecord(800, 0, {pageRecord(900, 0, {}, {})}),
        empty,
        spreadRecord(801, 1, {pageRecord(911, 2, {}, {}), pageRecord(910, 1, {}, {}), pageRecord(912, 3, {}, {})}),
    });
    QStringList pages;
    // Three characters are enough to tell the pages apart, as the expected list relies on ids that
    // end in the record's number.
    for (const exporter::ComicBookExportPage &page : document.pages)
        pages.append(page.id.right(3));
    EXPECT_EQ(pages, QStringList({"900", "910", "911", "912", "921", "920"}));
}

// One row of the table below. The name becomes part of the test's name, so GoogleTest needs it to
// be unique and made of letters, digits or underscores, without spaces or hyphens.
struct TypeCase
{
    const char *name;
    QString type;
    QString payload;
    ComicBookExportElementType expected;
    // Nullopt means the element carries no text, which is not the same as an empty string: artwork
    // expects nullopt, while a text element without a delta expects "".
    std::optional<QString> text;
};

class ComicExportElementText : public ::testing::TestWithParam<TypeCase>
{
};

// Geometry is a plain {} throughout, so a failing row points at the type or the payload. The
// comparison of optionals also catches an empty text where none was expected.
TEST_P(ComicExportElementText, MapsTheTypeAndItsText)
{
    const ComicBookExportElement element = exportElement(GetParam().type, "{}", GetParam().payload);
    EXPECT_EQ(element.type, GetParam().expected);
    EXPECT_EQ(element.text, GetParam().text);
}

// A text element reads "delta", the other lettering types and "image" read "text". String inserts
// are joined, other entries are skipped, and white space is trimmed at the end: "a " and " b \n\t"
// join to "a  b \n\t" and come out as "a  b", with both inner spaces kept. A delta that is not a
// JSON list is taken as the text itself. A payload that is no object, or no JSON at all, gives no
// text and does not throw.
INSTANTIATE_TEST_SUITE_P(
    Types, ComicExportElementText,
    ::testing::Values(
        TypeCase{"artwork", "artwork", R"({"assetId":"a"})", ComicBookExportElementType::artwork, std::nullopt},
        TypeCase{"balloon", "balloon", R"({"text":"Hi"})", ComicBookExportElementType::balloon, QString("Hi")},
        TypeCase{"caption", "caption", R"({"text":"Later"})", ComicBookExportElementType::caption, QString("Later")},
        TypeCase{"soundEffect", "sfx", R"({"text":"BLAM"})", ComicBookExportElementType::soundEffect, QString("BLAM")},
        TypeCase{"pictureBookImageAsText", "image", R"({"text":"from a picture book"})", ComicBookExportElementType::text,
                 QString("from a picture book")},
        TypeCase{"deltaWithEmbed", "text", R"({"delta":"[{\"insert\":\"Title\\n\"},{\"insert\":{\"image\":\"a\"}},{\"insert\":\"Dialogue\\n\"}]"})",
                 ComicBookExportElementType::text, QString("Title\nDialogue")},
        TypeCase{"deltaNotJson", "text", R"({"delta":"Meanwhile…"})", ComicBookExportElementType::text, QString("Meanwhile…")},
        TypeCase{"deltaNotAList", "text", R"({"delta":"{\"insert\":\"x\"}"})", ComicBookExportElementType::text, QString(R"({"insert":"x"})")},
        TypeCase{"deltaMissing", "text", R"({"text":"ignored"})", ComicBookExportElementType::text, QString("")},
        TypeCase{"deltaOddEntries", "text", R"({"delta":"[1,{\"insert\":\"a \"},{\"insert\":5},{\"insert\":\" b \\n\\t\"}]"})",
                 ComicBookExportElementType::text, QString("a  b")},
        // The canvas shows this text; an overflowing size must not make the file lose it.
        TypeCase{"overflowInTheStyle", "caption", R"({"text":"Boom","style":{"fontSize":1e999}})",
                 ComicBookExportElementType::caption, QString("Boom")},
        TypeCase{"payloadNotAnObject", "caption", "[1]", ComicBookExportElementType::caption, std::nullopt},
        TypeCase{"payloadNotJson", "caption", "{", ComicBookExportElementType::caption, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ComicExportAdapter, ShapesTailsCropsAndFramesAsStored)
{
    // A null shape counts as absent, so the value falls back to "kind"; with neither key the shape
    // is "speech", even for a caption.
    const ComicBookExportElement kind = exportElement("balloon", "{}", R"({"shape":null,"kind":"shout"})");
    EXPECT_EQ(kind.shape, "shout");
    EXPECT_EQ(exportElement("caption", "{}", "{}").shape, "speech");
    EXPECT_EQ(exportElement("balloon", "{}", R"({"shape":"cloud"})").shape, "cloud");   // passed on unchecked

    EXPECT_EQ(kind.tailX, std::nullopt);
    EXPECT_EQ(kind.tailY, std::nullopt);
    // 1e999 is beyond the range of a double. The two coordinates are judged separately, so y is
    // dropped while x keeps its 0.25.
    const ComicBookExportElement tail = exportElement("balloon", "{}", R"({"tail":{"x":0.25,"y":1e999}})");
    EXPECT_EQ(tail.tailX, 0.25);
    EXPECT_EQ(tail.tailY, std::nullopt);

    // Defaults fill in per key, not per crop: x stays 0.2 while width becomes 1.0. The right edge
    // then lies at 1.2, so the adapter does not clamp a crop to the image.
    const ComicBookExportElement cropped = exportElement("artwork", "{}", R"({"crop":{"x":0.2}})");
    EXPECT_EQ(std::tuple(cropped.cropX, cropped.cropY, cropped.cropWidth, cropped.cropHeight), std::tuple(0.2, 0.0, 1.0, 1.0));
    const ComicBookExportElement whole = exportElement("artwork", "{}", "{}");
    EXPECT_EQ(std::tuple(whole.cropX, whole.cropY, whole.cropWidth, whole.cropHeight), std::tuple(0.0, 0.0, 1.0, 1.0));
    EXPECT_EQ(whole.assetId, std::nullopt);

    // An absent frame is all zeros, unlike an absent crop, which covers the whole image.
    const ComicBookExportElement empty = exportElement("caption", "{}", "{}");
    EXPECT_EQ(std::tuple(empty.x, empty.y, empty.width, empty.height), std::tuple(0.0, 0.0, 0.0, 0.0));
    // Values outside 0 to 1 and negative ones pass through as stored, since an element may reach
    // over the edge of its page.
    const ComicBookExportElement wide = exportElement("caption", R"({"width":1.5,"x":-0.25,"rotationDegrees":12})", "{}");
    EXPECT_EQ(wide.width, 1.5);
    EXPECT_EQ(wide.x, -0.25);
    EXPECT_EQ(wide.rotationDegrees, 12);
    EXPECT_EQ(exportElement("caption", "[0.5]", "{}").x, 0);   // not an object: defaults
}

// The one table of lettering defaults: what the canvas draws for a key that is not there.
TEST(ComicExportAdapter, LetteringDefaultsAgreeWithTheCanvas)
{
    // Sound effects have their own size and weight, 36 and bold, where a balloon gets 18 and
    // regular. The fallback is used per key, so a style that sets both replaces both.
    const ComicBookExportElement sound = exportElement("sfx", "{}", R"({"text":"POW"})");
    EXPECT_EQ(sound.fontSize, 36);
    EXPECT_TRUE(sound.bold);
    EXPECT_EQ(sound.alignment, "center");
    const ComicBookExportElement soundOwn = exportElement("sfx", "{}", R"({"style":{"fontSize":20,"bold":false}})");
    EXPECT_EQ(soundOwn.fontSize, 20);
    EXPECT_FALSE(soundOwn.bold);
    // The string "true" is not the boolean true, yet the key is present, so the bold default of a
    // sound effect no longer applies and the result is false. It does not throw either, unlike a
    // panel's clipContent of the wrong kind.
    EXPECT_FALSE(exportElement("sfx", "{}", R"({"style":{"bold":"true"}})").bold);

    const ComicBookExportElement balloon = exportElement("balloon", "{}", R"({"alignment":"right","color":"#FF0000"})");
    EXPECT_EQ(balloon.fontSize, 18);
    EXPECT_FALSE(balloon.bold);
    EXPECT_FALSE(balloon.italic);
    EXPECT_EQ(balloon.alignment, "center");   // a balloon's own top-level keys are not its style
    EXPECT_EQ(balloon.color, "#000000");
    EXPECT_EQ(balloon.fill, "#FFFFFF");
    EXPECT_EQ(balloon.outline, "#000000");
    EXPECT_EQ(balloon.outlineWidth, 2);
    // The style keys at once, each with a value other than its default, so a key that is read from
    // the wrong place shows up as a default here.
    const ComicBookExportElement styled = exportElement(
        "caption", "{}", R"({"style":{"alignment":"justify","color":"#112233","fill":"#445566","outline":"#778899","outlineWidth":3,"italic":true,"bold":true}})");
    EXPECT_EQ(std::tuple(styled.alignment, styled.color, styled.fill, styled.outline), std::tuple("justify", "#112233", "#445566", "#778899"));
    EXPECT_EQ(styled.outlineWidth, 3);
    EXPECT_TRUE(styled.italic);
    EXPECT_TRUE(styled.bold);

    // A text element keeps its alignment and colour in the payload, left and black when missing,
    // whatever its style says.
    const ComicBookExportElement text = exportElement("text", "{}", R"({"style":{"alignment":"right","color":"#FF0000"}})");
    EXPECT_EQ(text.alignment, "left");
    EXPECT_EQ(text.color, "#000000");
    const ComicBookExportElement textOwn = exportElement("text", "{}", R"({"alignment":"center","color":"#00FF00"})");
    EXPECT_EQ(textOwn.alignment, "center");
    EXPECT_EQ(textOwn.color, "#00FF00");
}

TEST(ComicExportAdapter, PanelsWithTheirStyleDefaults)
{
    // The style is valid JSON but not an object, and gives the same defaults as an empty one. An
    // empty string would throw instead, as the test for bad texts shows.
    const ComicBookExportPanel plain = exportPanel("{}", "[]");
    EXPECT_EQ(std::tuple(plain.x, plain.y, plain.width, plain.height, plain.rotationDegrees), std::tuple(0.0, 0.0, 0.0, 0.0, 0.0));
    EXPECT_EQ(plain.borderWidth, 2);
    EXPECT_EQ(plain.gutter, 8);
    EXPECT_EQ(plain.borderColor, "#000000");
    EXPECT_EQ(plain.cornerRadius, 0);
    EXPECT_TRUE(plain.clipContent);
    EXPECT_EQ(plain.backgroundColor, std::nullopt);
    // Zero, negative and false values must survive. A border width of 0 or clipContent false would
    // turn back into 2 or true if the adapter took a falsy value for a missing one, and the gutter
    // of -3 shows that no lower limit is applied.
    const ComicBookExportPanel styled = exportPanel(
        R"({"x":0.1,"y":0.2,"width":0.3,"height":0.4,"rotationDegrees":-5})",
        R"({"borderWidth":0,"gutter":-3,"borderColor":"#FF0000","cornerRadius":12,"clipContent":false,"backgroundColor":"#FFEEDD"})");
    EXPECT_EQ(std::tuple(styled.x, styled.y, styled.width, styled.height, styled.rotationDegrees), std::tuple(0.1, 0.2, 0.3, 0.4, -5.0));
    EXPECT_EQ(std::tuple(styled.borderWidth, styled.gutter, styled.cornerRadius), std::tuple(0.0, -3.0, 12.0));
    EXPECT_EQ(styled.borderColor, "#FF0000");
    EXPECT_FALSE(styled.clipContent);
    EXPECT_EQ(styled.backgroundColor, "#FFEEDD");
}

// Two failures are kept apart: text that does not parse gives JsonTextError, a key holding the
// wrong kind gives TypeError. This covers panel geometry, panel style and element geometry. An
// element's payload that does not parse is let through, as the payloadNotJson row above expects.
TEST(ComicExportAdapter, TextsThatAreNotJsonOrHoldWrongKindsEndTheBuild)
{
    EXPECT_THROW((void)exportPanel("{", "{}"), common::JsonTextError);
    EXPECT_THROW((void)exportPanel("{}", ""), common::JsonTextError);
    EXPECT_THROW((void)exportElement("caption", "x", "{}"), common::JsonTextError);
    EXPECT_THROW((void)exportPanel("{}", R"({"clipContent":"yes"})"), protocol::TypeError);
    EXPECT_THROW((void)exportPanel("{}", R"({"borderColor":1})"), protocol::TypeError);
    // All of these go in as a balloon, though a balloon takes no text from "delta" and ignores its
    // top-level "alignment" and "color". The kinds are therefore checked whatever the element's
    // type, and a check made only for the types that use a key would fail here.
    for (const char *payload : {R"({"assetId":1})", R"({"text":[]})", R"({"delta":{}})", R"({"shape":2})", R"({"kind":true})",
                                R"({"alignment":1})", R"({"color":1})", R"({"style":{"fill":1}})", R"({"style":{"outline":{}}})",
                                R"({"style":{"alignment":0}})", R"({"style":{"color":false}})"}) {
        // The payload is added to the message because the loop shares one line number among all
        // its cases.
        EXPECT_THROW((void)exportElement("balloon", "{}", payload), protocol::TypeError) << payload;
    }
}

TEST(ComicExportAdapter, DocumentFieldsAndEveryAssetWithItsBytes)
{
    protocol::ComicBookDocument record = documentRecord();
    record.readingDirection = "rightToLeft";
    record.creator = "Ana";
    record.isbn = "978-3-16-148410-0";
    // The byte table is keyed by the asset id as text and has an entry for the second asset alone,
    // so the first one must still be listed, without bytes.
    const std::vector<protocol::IllustrationAsset> assets{assetRecord(0xa1, "A harbour"), assetRecord(0xa2, std::nullopt)};
    const QHash<QString, QByteArray> bytes{{testId(0xa2).toString(), QByteArray("png bytes")}};
    // No spreads are passed, so nothing refers to either asset. Both must be exported all the
    // same, in the order given, and the page list stays empty.
    const ComicBookExportDocument document = buildComicBookExportDocument(bytes, assets, record, {});
    EXPECT_EQ(document.id, testId(700).toString());
    EXPECT_EQ(document.title, "Night Shift");
    EXPECT_EQ(document.language, "en");
    EXPECT_EQ(document.creator, "Ana");
    EXPECT_EQ(document.publisher, std::nullopt);
    EXPECT_EQ(document.isbn, "978-3-16-148410-0");
    EXPECT_EQ(document.coverAssetId, std::nullopt);
    EXPECT_EQ(document.accessibilitySummary, std::nullopt);
    EXPECT_EQ(document.readingDirection, "rightToLeft");
    EXPECT_EQ(std::tuple(document.trimWidthPt, document.trimHeightPt, document.bleedPt, document.safeMarginPt),
              std::tuple(477.0, 738.0, 9.0, 18.0));
    EXPECT_TRUE(document.pages.isEmpty());
    // An assertion rather than an expectation, because the lines after it index into the list.
    ASSERT_EQ(document.assets.size(), 2);
    EXPECT_EQ(document.assets[0].id, testId(0xa1).toString());
    EXPECT_EQ(document.assets[0].bytes, std::nullopt);   // its download failed
    EXPECT_EQ(document.assets[0].altText, "A harbour");
    EXPECT_EQ(document.assets[1].bytes, QByteArray("png bytes"));
    EXPECT_EQ(document.assets[1].pixelWidth, 1600);
    EXPECT_EQ(document.assets[1].pixelHeight, 2400);
}

// --- golden dump ---

Json optionalJson(const std::optional<QString> &text) { return text ? comicJson(*text) : Json(); }
// Both overloads write null for a missing value, so the key stays in the dump and a balloon
// without a tail differs from one whose tail is at 0.
Json optionalJson(const std::optional<double> &number) { return number ? Json(*number) : Json(); }

// Turns the document into JSON for the golden file. Lists keep the document's own order, so a
// change in sorting shows up as a difference just as a changed value does. A field added to the
// export types is not compared until it is also written here.
Json dump(const ComicBookExportDocument &document)
{
    // Starting from an explicit array makes an empty list appear as [] and not as null.
    Json pages = Json::array();
    for (const exporter::ComicBookExportPage &page : document.pages) {
        Json panels = Json::array();
        for (const ComicBookExportPanel &p : page.panels) {
            panels.push_back(Json::object({{"id", comicJson(p.id)}, {"sortOrder", p.sortOrder}, {"readingOrder", p.readingOrder},
                                           {"frame", Json::array({p.x, p.y, p.width, p.height})}, {"rotationDegrees", p.rotationDegrees},
                                           {"borderWidth", p.borderWidth}, {"gutter", p.gutter}, {"borderColor", comicJson(p.borderColor)},
                                           {"cornerRadius", p.cornerRadius}, {"clipContent", p.clipContent},
                                           {"backgroundColor", optionalJson(p.backgroundColor)}}));
        }
        Json elements = Json::array();
        for (const ComicBookExportElement &e : page.elements) {
            // The type is written by name, so reordering the enum does not disturb the golden
            // file.
            elements.push_back(Json::object(
                {{"id", comicJson(e.id)}, {"panelId", optionalJson(e.panelId)}, {"type", comicJson(exporter::toString(e.type))},
                 {"sortOrder", e.sortOrder}, {"readingOrder", e.readingOrder}, {"frame", Json::array({e.x, e.y, e.width, e.height})},
                 {"assetId", optionalJson(e.assetId)}, {"text", optionalJson(e.text)}, {"tailX", optionalJson(e.tailX)},
                 {"tailY", optionalJson(e.tailY)}, {"fontSize", e.fontSize}, {"shape", comicJson(e.shape)},
                 {"rotationDegrees", e.rotationDegrees}, {"bold", e.bold}, {"italic", e.italic}, {"alignment", comicJson(e.alignment)},
                 {"fill", comicJson(e.fill)}, {"outline", comicJson(e.outline)}, {"outlineWidth", e.outlineWidth},
                 {"color", comicJson(e.color)}, {"crop", Json::array({e.cropX, e.cropY, e.cropWidth, e.cropHeight})}}));
        }
        // The two arrays are declared anew for each page, so they can be moved out here.
        pages.push_back(Json::object({{"id", comicJson(page.id)}, {"backgroundColor", comicJson(page.backgroundColor)},
                                      {"panels", std::move(panels)}, {"elements", std::move(elements)}}));
    }
    Json assets = Json::array();
    for (const exporter::ComicBookExportAsset &a : document.assets) {
        // Image bytes are written as hex because JSON strings must be UTF-8 and a byte such as
        // 0x89 on its own is not. The fixture's four bytes become "89504e47"; a missing download
        // becomes null.
        assets.push_back(Json::object({{"id", comicJson(a.id)}, {"pixelWidth", a.pixelWidth}, {"pixelHeight", a.pixelHeight},
                                       {"altText", optionalJson(a.altText)},
                                       {"bytes", a.bytes ? comicJson(QString::fromLatin1(a.bytes->toHex())) : Json()}}));
    }
    return Json::object(
        {{"id", comicJson(document.id)}, {"title", comicJson(document.title)}, {"language", comicJson(document.language)},
         {"creator", optionalJson(document.creator)}, {"publisher", optionalJson(document.publisher)},
         {"isbn", optionalJson(document.isbn)},
         {"publicationDate", document.publicationDate ? comicJson(document.publicationDate->toString(Qt::ISODateWithMs)) : Json()},
         {"coverAssetId", optionalJson(document.coverAssetId)}, {"accessibilitySummary", optionalJson(document.accessibilitySummary)},
         {"trim", Json::array({document.trimWidthPt, document.trimHeightPt, document.bleedPt, document.safeMarginPt})},
         {"readingDirection", comicJson(document.readingDirection)}, {"pages", std::move(pages)}, {"assets", std::move(assets)}});
}

// Two spreads stored out of order, every element type, panel and page elements, an element of
// a picture book, a missing download.
ComicBookExportDocument fixtureComic()
{
    protocol::ComicBookDocument document = documentRecord();
    document.creator = "Ana Ruiz";
    document.publisher = "Small Press";
    document.language = "es";
    document.publicationDate = protocol::Timestamp::parse(u"2024-06-01T00:00:00.000Z");
    document.coverAssetId = testId(0xa1);
    const QString geometry = R"({"x":0.1,"y":0.1,"width":0.8,"height":0.3,"rotationDegrees":0})";
    // Despite its name this page comes second in the document: its spread 801 has sort order 1 and
    // the story's spread 800 has 0. Its payload also has a "sourceRef", a key the dump has no
    // field for.
    const protocol::ComicBookPage cover = pageRecord(
        910, 0, {}, {elementRecord(30, "artwork", R"({"x":0,"y":0,"width":1,"height":1,"rotationDegrees":0})",
                                   R"({"assetId":")" + testId(0xa1).toString() + R"(","crop":{"x":0.1,"y":0.05,"width":0.8,"height":0.9},"sourceRef":{"start":0}})",
                                   std::nullopt, 0, 0, 910)},
        801);
    // The elements repeat rules tested singly above: 12 names its shape through "kind", 14 has no
    // style and takes the sound effect defaults, 15 joins to "Chapter one\nThe harbour" around an
    // embed, and 16 is an image that becomes text. Balloon 11 has a tail at y 1.15, beyond its
    // frame. Elements 13, 15 and 16 belong to the page and not to a panel.
    protocol::ComicBookPage story = pageRecord(
        900, 0,
        {panelRecord(1, R"({"x":0.03,"y":0.03,"width":0.94,"height":0.455,"rotationDegrees":0})",
                     R"({"borderColor":"#000000","borderWidth":2.0,"cornerRadius":0.0,"gutter":8.0,"clipContent":true})", 0, 0),
         panelRecord(2, R"({"x":0.03,"y":0.515,"width":0.94,"height":0.455,"rotationDegrees":1.5})",
                     R"({"borderColor":"#223344","borderWidth":4,"cornerRadius":6,"gutter":12,"clipContent":false,"backgroundColor":"#FFF8E7"})", 1, 1)},
        {elementRecord(10, "artwork", R"({"x":0,"y":0,"width":1,"height":1,"rotationDegrees":0})",
                       R"({"assetId":")" + testId(0xa2).toString() + R"(","crop":{"x":0.25,"y":0.25,"width":0.5,"height":0.5}})", 1, 0, 0),
         elementRecord(11, "balloon", geometry,
                       R"({"speaker":"Ana","shape":"speech","text":"Where were you?","tail":{"x":0.7,"y":1.15},"style":{"fontSize":16}})", 1, 1, 1),
         elementRecord(12, "balloon", geometry, R"({"kind":"thought","text":"Don't ask.","style":{"italic":true}})", 2, 2, 2),
         elementRecord(13, "caption", R"({"x":0.05,"y":0.05,"width":0.5,"height":0.12,"rotationDegrees":0})",
                       R"({"scriptLineId":"l1","text":"Meanwhile…","style":{"fontWeight":"bold","fill":"#FFF3B0"}})", std::nullopt, 3, 3),
         elementRecord(14, "sfx", R"({"x":0.6,"y":0.6,"width":0.3,"height":0.2,"rotationDegrees":-12})", R"({"text":"KRAK"})", 2, 4, 4),
         elementRecord(15, "text", geometry, R"({"delta":"[{\"insert\":\"Chapter one\\n\"},{\"insert\":{\"image\":\"x\"}},{\"insert\":\"The harbour\\n\"}]","color":"#333333"})",
                       std::nullopt, 5, 5),
         elementRecord(16, "image", geometry, R"({"text":"left from a picture book"})", std::nullopt, 6, 6)},
        800);
    // Set on the finished record, which is why story is not const as cover is. The cover keeps the
    // colour pageRecord gave it, so the two pages can be told apart by background.
    story.backgroundColor = "#FDFDFD";
    // Bytes are given for the first asset only. The spreads are passed with 801 before 800, so the
    // golden file also depends on the sorting.
    return buildComicBookExportDocument({{testId(0xa1).toString(), QByteArray("\x89PNG", 4)}},
                                        {assetRecord(0xa1, "The harbour at night"), assetRecord(0xa2, std::nullopt)}, document,
                                        {spreadRecord(801, 1, {cover}), spreadRecord(800, 0, {story})});
}

// Compares the whole fixture at once and so catches changes that the tests of single fields do not
// look for. After an intended change, run it with BREVADINE_WRITE_GOLDEN set, read the difference
// in the golden file, then run it again without the variable.
TEST(ComicExportAdapter, FixtureComicMatchesItsGoldenDump)
{
    // The path is built from the source directory, so the test does not depend on the working
    // directory, and a rewritten file lands in the source tree. The macro must expand to a string
    // literal to be joined with the rest.
    const QString path = QStringLiteral(BREVADINE_SOURCE_DIR "/tests/comic_books/golden/comic_export_document.json");
    const std::string actual = dump(fixtureComic()).dump(2) + "\n";
    // It is enough that the variable exists; its value is not read, so even "0" rewrites the file.
    // The test then reports itself as skipped and not as passed, since nothing was compared.
    if (qEnvironmentVariableIsSet("BREVADINE_WRITE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual.data(), qint64(actual.size()));
        GTEST_SKIP() << "wrote " << path.toStdString();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // The comparison is byte for byte, including indentation and the final newline. The file is
    // opened without text mode, so a copy with other line endings fails too.
    EXPECT_EQ(file.readAll().toStdString(), actual);
}

} // namespace
} // namespace brevadine::comic_books
