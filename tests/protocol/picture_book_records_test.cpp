// tests/protocol/picture_book_records_test.cpp: the picture-book layout records and their JSON form.
#include "tests/protocol/record_registry_cases.h"

#include <any>
#include <string>

namespace brevadine::protocol::testing::picture_book_records {
namespace {

using namespace registry_cases;

// Checks how picture-book documents, spreads, pages and elements are read, written, copied and
// found by class name. The JSON texts are built from the inside out: small written forms are
// joined into an element, a page, a spread and finally a whole document. The tests decode these
// texts and compare the output as exact strings, so key order and number format matter throughout.
// Since the texts are built at start-up in the order of their definition, each one must stay below
// those it uses.
const std::string kAsset = R"({"__className__":"IllustrationAsset","id":"00000000-0000-4000-8000-0000000000a1",)"
                           R"("projectId":"00000000-0000-4000-8000-0000000000f0","storagePath":"https://files.example/m.png",)"
                           R"("originalFileName":"m.png","mimeType":"image/png","byteSize":4096,"pixelWidth":2550,)"
                           R"("pixelHeight":2550,"altText":"Milo waves","createdAt":"2024-03-01T10:00:00.000Z"})";

// The expected output for a document that was given only its required keys. It spells out the
// defaults: language en, bleed and safe margin 0.0, and a white background. Lengths are written
// with a decimal point even when they are whole.
const std::string kMinimalDocument = R"({"__className__":"PictureBookDocument","id":"00000000-0000-4000-8000-000000000011",)"
                                     R"("projectId":"00000000-0000-4000-8000-0000000000f0","title":"Milo Finds a Hat",)"
                                     R"("language":"en","trimWidthPt":612.0,"trimHeightPt":612.0,"bleedPt":0.0,)"
                                     R"("safeMarginPt":0.0,"defaultBackground":"#FFFFFF","createdAt":"2024-03-01T10:00:00.000Z"})";
// Contains the default layout, "single", which is what a spread without a layout must write.
const std::string kMinimalSpread = R"({"__className__":"PictureBookSpread","id":"00000000-0000-4000-8000-000000000012",)"
                                   R"("documentId":"00000000-0000-4000-8000-000000000011","sortOrder":0,"layout":"single",)"
                                   R"("createdAt":"2024-03-01T10:00:00.000Z"})";
const std::string kMinimalPage = R"({"__className__":"PictureBookPage","id":"00000000-0000-4000-8000-000000000013",)"
                                 R"("spreadId":"00000000-0000-4000-8000-000000000012","sortOrder":0,)"
                                 R"("backgroundColor":"#FFFFFF","createdAt":"2024-03-01T10:00:00.000Z"})";
// geometryJson and payloadJson are strings that happen to contain JSON. Here each is the
// two-character text {} and not an empty object.
const std::string kMinimalElement = R"({"__className__":"PictureBookPageElement","id":"00000000-0000-4000-8000-000000000014",)"
                                    R"("pageId":"00000000-0000-4000-8000-000000000013","type":"text","sortOrder":0,)"
                                    R"("geometryJson":"{}","payloadJson":"{}","createdAt":"2024-03-01T10:00:00.000Z"})";

// The parent copy under page is the minimal page, which has no elements, so the nesting ends
// there. The numbers inside the geometry text stay as typed, such as "x":0 without a decimal
// point, because the record carries that text as a string.
const std::string kFullElement = R"({"__className__":"PictureBookPageElement","id":"00000000-0000-4000-8000-000000000015",)"
                                 R"("pageId":"00000000-0000-4000-8000-000000000013","page":)" + kMinimalPage +
                                 R"(,"type":"image","sortOrder":2,)"
                                 R"("geometryJson":"{\"x\":0,\"y\":0,\"width\":1,\"height\":1,\"rotationDegrees\":0}",)"
                                 R"("payloadJson":"{\"assetId\":\"00000000-0000-4000-8000-0000000000a1\",\"crop\":{\"x\":0.1}}",)"
                                 R"("createdAt":"2024-03-01T10:00:00.000Z","updatedAt":"2024-03-02T11:30:00.000Z"})";
// The element with sortOrder 2 deliberately stands before the one with sortOrder 0. As the full
// text must come back unchanged, this shows that a list keeps its given order and is not sorted on
// reading or writing. Tests that take element 0 rely on the full one being first.
const std::string kFullPage = R"({"__className__":"PictureBookPage","id":"00000000-0000-4000-8000-000000000013",)"
                              R"("spreadId":"00000000-0000-4000-8000-000000000012","spread":)" + kMinimalSpread +
                              R"(,"sortOrder":1,"backgroundColor":"#F4E9D8","createdAt":"2024-03-01T10:00:00.000Z",)"
                              R"("updatedAt":"2024-03-02T11:30:00.000Z","elements":[)" + kFullElement + "," + kMinimalElement + "]}";
// Uses "facing", so a reader that fell back to the default layout would be noticed.
const std::string kFullSpread = R"({"__className__":"PictureBookSpread","id":"00000000-0000-4000-8000-000000000012",)"
                                R"("documentId":"00000000-0000-4000-8000-000000000011","document":)" + kMinimalDocument +
                                R"(,"sortOrder":0,"layout":"facing","createdAt":"2024-03-01T10:00:00.000Z",)"
                                R"("updatedAt":"2024-03-02T11:30:00.000Z","pages":[)" + kFullPage + "]}";
// The top of the nesting: document, spreads, pages, elements, each with a copy of its parent where
// the record has one. Values such as en-GB, 9.0 and 36.0 differ from the defaults, so a field that
// is dropped and then refilled cannot pass unnoticed.
const std::string kFullDocument = R"({"__className__":"PictureBookDocument","id":"00000000-0000-4000-8000-000000000011",)"
                                  R"("projectId":"00000000-0000-4000-8000-0000000000f0","project":)" + kMiloProject +
                                  R"(,"title":"Milo Finds a Hat","creator":"Jo Park","language":"en-GB","publisher":"Acorn",)"
                                  R"("isbn":"978-0-00-000000-2","publicationDate":"2024-09-01T00:00:00.000Z",)"
                                  R"("coverAssetId":"00000000-0000-4000-8000-0000000000a1","coverAsset":)" + kAsset +
                                  R"(,"printCoverJson":"{\"back\":{\"blurb\":\"A hat!\"}}","trimWidthPt":612.0,)"
                                  R"("trimHeightPt":612.0,"bleedPt":9.0,"safeMarginPt":36.0,"defaultBackground":"#FFFDF5",)"
                                  R"("createdAt":"2024-03-01T10:00:00.000Z","updatedAt":"2024-03-02T11:30:00.000Z",)"
                                  R"("spreads":[)" + kFullSpread + "]}";

TEST(PictureBookDocument, MinimalObjectWritesEveryDefault)
{
    // The widths arrive as the integer 612 and are written as 612.0. The bleed is null and not
    // absent, which shows that both ways of leaving out a value lead to the default.
    const char *input = R"({"id":"00000000-0000-4000-8000-000000000011","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                        R"("title":"Milo Finds a Hat","trimWidthPt":612,"trimHeightPt":612,"bleedPt":null,)"
                        R"("createdAt":"2024-03-01T10:00:00.000Z"})";
    EXPECT_EQ(roundTrip<PictureBookDocument>(input), kMinimalDocument);
}

TEST(PictureBookDocument, FullDocumentWithItsLayoutWritesBackByteForByte)
{
    // A single comparison covers all four levels, including the parent copies and the escaped JSON
    // texts.
    EXPECT_EQ(roundTrip<PictureBookDocument>(kFullDocument), kFullDocument);
}

TEST(PictureBookDocument, IgnoresTheComicBookOnlyKeys)
{
    // A picture book has no reading direction or revision: reading them must not make them appear.
    const char *input = R"({"id":"00000000-0000-4000-8000-000000000011","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                        R"("title":"Milo Finds a Hat","trimWidthPt":612,"trimHeightPt":612,"readingDirection":"rightToLeft",)"
                        R"("revision":4,"createdAt":"2024-03-01T10:00:00.000Z"})";
    // Same expectation as for the minimal document: a direction or revision that was kept would
    // add a key and break the match.
    EXPECT_EQ(roundTrip<PictureBookDocument>(input), kMinimalDocument);
}

TEST(PictureBookDocument, EmptySpreadsStayEmptyAndAbsentSpreadsStayAbsent)
{
    // Cuts off the closing brace and appends one more key with a new brace. This works because the
    // minimal text ends in exactly one brace that belongs to the document, and spreads is the last
    // key written.
    const auto withEmpty = decode<PictureBookDocument>(
        kMinimalDocument.substr(0, kMinimalDocument.size() - 1) + R"(,"spreads":[]})");
    // An ASSERT and not an EXPECT, because the next line dereferences the optional and must not
    // run when it is empty.
    ASSERT_TRUE(withEmpty.spreads.has_value());
    EXPECT_TRUE(withEmpty.spreads->empty());
    EXPECT_EQ(text(withEmpty.toJson()), kMinimalDocument.substr(0, kMinimalDocument.size() - 1) + R"(,"spreads":[]})");

    // Without the key the list is unset, so a caller can tell a layout that was not sent from a
    // layout with no spreads.
    EXPECT_FALSE(decode<PictureBookDocument>(kMinimalDocument).spreads.has_value());
}

// The first two rows supply no layout or background and expect the default in the output. The two
// element rows pass the same text twice, so nothing may change, not even the embedded parent page.
// The type of an element is plain text to the record: "shape" is written back as it came.
INSTANTIATE_TEST_SUITE_P(PictureBookMinimal, RecordWritesBack, ::testing::Values(
    RoundTripCase{"SpreadWithoutLayout", &roundTrip<PictureBookSpread>,
                R"({"id":"00000000-0000-4000-8000-000000000012","documentId":"00000000-0000-4000-8000-000000000011",)"
                R"("sortOrder":0,"createdAt":"2024-03-01T10:00:00.000Z"})",
                kMinimalSpread},
    RoundTripCase{"PageWithoutBackground", &roundTrip<PictureBookPage>,
                R"({"id":"00000000-0000-4000-8000-000000000013","spreadId":"00000000-0000-4000-8000-000000000012",)"
                R"("sortOrder":0,"createdAt":"2024-03-01T10:00:00.000Z"})",
                kMinimalPage},
    RoundTripCase{"Element", &roundTrip<PictureBookPageElement>, kMinimalElement, kMinimalElement},
    RoundTripCase{"ElementWithParentCopy", &roundTrip<PictureBookPageElement>, kFullElement, kFullElement},
    // Unknown element types are the studio's business; the record keeps them.
    RoundTripCase{"UnknownElementType", &roundTrip<PictureBookPageElement>,
                R"({"id":"00000000-0000-4000-8000-000000000014","pageId":"00000000-0000-4000-8000-000000000013",)"
                R"("type":"shape","sortOrder":0,"geometryJson":"{}","payloadJson":"{}","createdAt":"2024-03-01T10:00:00.000Z"})",
                R"({"__className__":"PictureBookPageElement","id":"00000000-0000-4000-8000-000000000014",)"
                R"("pageId":"00000000-0000-4000-8000-000000000013","type":"shape","sortOrder":0,)"
                R"("geometryJson":"{}","payloadJson":"{}","createdAt":"2024-03-01T10:00:00.000Z"})"}),
    [](const auto &info) { return std::string(info.param.name); });

// Integers and lengths follow different rules: a sortOrder of 0.0 is refused although it equals 0,
// while a trim width may arrive as 612. Text is not converted either way, so "0" is no number and
// 7 is no title. The trim height has no default, unlike the bleed, and neither has an element's
// type. A payload must be the JSON text itself; the same content as an object is refused.
INSTANTIATE_TEST_SUITE_P(PictureBookRejects, RecordRefuses, ::testing::Values(
    RefusalCase{"SortOrderWithDecimalPoint", &decodeOnly<PictureBookPage>,
                R"({"spreadId":"00000000-0000-4000-8000-000000000012","sortOrder":0.0,"createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"SortOrderText", &decodeOnly<PictureBookSpread>,
                R"({"documentId":"00000000-0000-4000-8000-000000000011","sortOrder":"0","createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"TitleAsNumber", &decodeOnly<PictureBookDocument>,
                R"({"projectId":"00000000-0000-4000-8000-0000000000f0","title":7,"trimWidthPt":1,"trimHeightPt":1,)"
                R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"TypeMissing", &decodeOnly<PictureBookPageElement>,
                R"({"pageId":"00000000-0000-4000-8000-000000000013","sortOrder":0,"geometryJson":"{}","payloadJson":"{}",)"
                R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"PayloadAsObject", &decodeOnly<PictureBookPageElement>,
                R"({"pageId":"00000000-0000-4000-8000-000000000013","type":"text","sortOrder":0,"geometryJson":"{}",)"
                R"("payloadJson":{"delta":[]},"createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"TrimHeightMissing", &decodeOnly<PictureBookDocument>,
                R"({"projectId":"00000000-0000-4000-8000-0000000000f0","title":"T","trimWidthPt":1,)"
                R"("createdAt":"2024-03-01T10:00:00Z"})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureBookCopy, ExplicitNullClearsOptionalFieldsAndKeepsRequiredOnes)
{
    const auto document = decode<PictureBookDocument>(kFullDocument);
    // A field named with std::nullopt is a request to clear it, and a field not named at all is
    // left as it was. Designated initialisers must follow the order in which the fields are
    // declared.
    const auto cleared = document.copyWith({.title = std::nullopt, .publicationDate = std::nullopt,
                                            .coverAssetId = std::nullopt, .coverAsset = std::nullopt});
    // A required field cannot be cleared, so the null for the title leaves the old title in place.
    EXPECT_EQ(cleared.title, u"Milo Finds a Hat");
    EXPECT_FALSE(cleared.publicationDate.has_value());
    EXPECT_FALSE(cleared.coverAssetId.has_value());
    EXPECT_FALSE(cleared.coverAsset);
    // The creator was not named in the call, unlike the fields cleared above, and so it is carried
    // over.
    EXPECT_EQ(cleared.creator, document.creator);
    // The source document must not change when a copy is made from it.
    EXPECT_TRUE(document.coverAssetId.has_value());
}

TEST(PictureBookCopy, CopyWithoutArgumentsIsDeep)
{
    const auto document = decode<PictureBookDocument>(kFullDocument);
    const auto copy = document.copyWith();
    // Equal text proves that nothing was lost in the copy, but it could not reveal data shared
    // between the two, hence the address check below.
    EXPECT_EQ(text(copy.toJson()), kFullDocument);
    // Element 0 is the one with a parent page. The minimal element after it has none, so
    // dereferencing its page would not be valid.
    const auto &element = copy.spreads->at(0).pages->at(0).elements->at(0);
    // Compares the addresses of the two innermost parent copies, four levels down. Different
    // addresses mean that the copy owns its own page there instead of pointing to that of the
    // source.
    EXPECT_NE(&*element.page, &*document.spreads->at(0).pages->at(0).elements->at(0).page);
}

// Each class is paired with its minimal written form, which holds no nested record, so a failure
// here points to one class alone.
INSTANTIATE_TEST_SUITE_P(PictureBook, RecordRegistry, ::testing::Values(
    registryCase<PictureBookDocument>("PictureBookDocument", kMinimalDocument),
    registryCase<PictureBookSpread>("PictureBookSpread", kMinimalSpread),
    registryCase<PictureBookPage>("PictureBookPage", kMinimalPage),
    registryCase<PictureBookPageElement>("PictureBookPageElement", kMinimalElement)),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing::picture_book_records
