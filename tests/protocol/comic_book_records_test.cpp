// tests/protocol/comic_book_records_test.cpp: the comic-book layout records and their JSON form.
#include "tests/protocol/record_registry_cases.h"

#include <any>
#include <string>

namespace brevadine::protocol::testing::comic_book_records {
namespace {

using namespace registry_cases;

// The layout's JSON texts must reach the studio exactly as stored, escapes and all.
const std::string kGeometry = R"("{\"x\":0.05,\"y\":0.1,\"width\":0.9,\"height\":0.4,\"rotationDegrees\":0}")";
// The value is a JSON string literal, outer quotes included, so it is joined straight after a key
// with no quoting of its own. The raw literal keeps each backslash as a character. The 2.5 inside
// is part of a text and is not read as a number here.
const std::string kStyle = R"("{\"borderColor\":\"#000000\",\"borderWidth\":2.5,\"clipContent\":true}")";
const std::string kPayload = R"("{\"text\":\"Où est-il ?\\n\",\"shape\":\"oval\",\"tail\":{\"x\":0.5}}")";

// Nested under "project" in kFullDocument. The keys stand in the order the record writes them,
// with the class name first, because the round-trip tests compare text and not parsed values.
const std::string kProject = R"({"__className__":"Project","id":"00000000-0000-4000-8000-0000000000f0","name":"Strips",)"
                             R"("type":"fiction","isPinned":false,"createdAt":"2024-03-01T10:00:00.000Z",)"
                             R"("authorId":"00000000-0000-4000-8000-0000000000f1"})";
// Its id is the coverAssetId of kFullDocument and its projectId is the id of kProject, so the
// nested copies agree with the ids written beside them.
const std::string kAsset = R"({"__className__":"IllustrationAsset","id":"00000000-0000-4000-8000-0000000000a1",)"
                           R"("projectId":"00000000-0000-4000-8000-0000000000f0","storagePath":"https://files.example/c.png",)"
                           R"("originalFileName":"c.png","mimeType":"image/png","byteSize":2048,"pixelWidth":1600,)"
                           R"("pixelHeight":2400,"createdAt":"2024-03-01T10:00:00.000Z"})";

// This is the written form, not the input: fields with a default appear even when the input left
// them out, such as "language":"en" and "revision":0. Lengths carry a decimal point (477.0) while
// the revision does not. It also serves as the parent document nested in kFullSpread.
const std::string kMinimalDocument = R"({"__className__":"ComicBookDocument","id":"00000000-0000-4000-8000-000000000001",)"
                                     R"("projectId":"00000000-0000-4000-8000-0000000000f0","title":"Night Shift",)"
                                     R"("language":"en","trimWidthPt":477.0,"trimHeightPt":738.0,"bleedPt":0.0,)"
                                     R"("safeMarginPt":0.0,"defaultBackground":"#FFFFFF","readingDirection":"leftToRight",)"
                                     R"("revision":0,"createdAt":"2024-03-01T10:00:00.000Z"})";
// The "single" layout is the default: the Spread case below gives no layout and expects this text.
// kFullSpread uses "facing", so a value lost on reading would show up there.
const std::string kMinimalSpread = R"({"__className__":"ComicBookSpread","id":"00000000-0000-4000-8000-000000000002",)"
                                   R"("documentId":"00000000-0000-4000-8000-000000000001","sortOrder":0,"layout":"single",)"
                                   R"("createdAt":"2024-03-01T10:00:00.000Z"})";
// White is the default background. The Page case below passes null for it and expects this text,
// while kFullPage uses #FAFAFA to show that a given colour is kept.
const std::string kMinimalPage = R"({"__className__":"ComicBookPage","id":"00000000-0000-4000-8000-000000000003",)"
                                 R"("spreadId":"00000000-0000-4000-8000-000000000002","sortOrder":0,)"
                                 R"("backgroundColor":"#FFFFFF","createdAt":"2024-03-01T10:00:00.000Z"})";
// Serves as both input and expected output. Geometry has no default, so "{}" must be given; the
// PanelWithoutGeometry case shows the refusal.
const std::string kMinimalPanel = R"({"__className__":"ComicPanel","id":"00000000-0000-4000-8000-000000000004",)"
                                  R"("pageId":"00000000-0000-4000-8000-000000000003","sortOrder":0,"readingOrder":0,)"
                                  R"("geometryJson":"{}","styleJson":"{}","createdAt":"2024-03-01T10:00:00.000Z"})";
// An element straight on the page, outside every panel.
const std::string kLooseElement = R"({"__className__":"ComicElement","id":"00000000-0000-4000-8000-000000000006",)"
                                  R"("pageId":"00000000-0000-4000-8000-000000000003","type":"sfx","sortOrder":4,)"
                                  R"("readingOrder":2,"geometryJson":"{}","payloadJson":"{\"text\":\"BLAM\"}",)"
                                  R"("createdAt":"2024-03-01T10:00:00.000Z"})";

// Adjacent literals merge before any + is applied, so each + has a std::string on one side. The
// parts must be defined above this line: constants in one source file are initialised in order,
// and a later one would be read before it is constructed. The nested page and panel repeat the ids
// in pageId and panelId.
const std::string kPanelledElement = R"({"__className__":"ComicElement","id":"00000000-0000-4000-8000-000000000005",)"
                                     R"("pageId":"00000000-0000-4000-8000-000000000003","page":)" + kMinimalPage +
                                     R"(,"panelId":"00000000-0000-4000-8000-000000000004","panel":)" + kMinimalPanel +
                                     R"(,"type":"balloon","sortOrder":3,"readingOrder":1,"geometryJson":)" + kGeometry +
                                     R"(,"payloadJson":)" + kPayload +
                                     R"(,"createdAt":"2024-03-01T10:00:00.000Z","updatedAt":"2024-03-02T11:30:00.000Z"})";
// The element listed here names no panelId although it sits inside a panel. The round trip expects
// it back as it was given, so reading must not fill in or check the link to the parent.
const std::string kFullPanel = R"({"__className__":"ComicPanel","id":"00000000-0000-4000-8000-000000000004",)"
                               R"("pageId":"00000000-0000-4000-8000-000000000003","page":)" + kMinimalPage +
                               R"(,"sortOrder":2,"readingOrder":0,"geometryJson":)" + kGeometry + R"(,"styleJson":)" + kStyle +
                               R"(,"createdAt":"2024-03-01T10:00:00.000Z","updatedAt":"2024-03-02T11:30:00.000Z",)"
                               R"("elements":[)" + kLooseElement + "]}";
// Holds panels and elements side by side, and kLooseElement occurs twice: once inside kFullPanel
// and once directly in the page. Neither may be merged away, and the order of the two page
// elements must survive.
const std::string kFullPage = R"({"__className__":"ComicBookPage","id":"00000000-0000-4000-8000-000000000003",)"
                              R"("spreadId":"00000000-0000-4000-8000-000000000002","spread":)" + kMinimalSpread +
                              R"(,"sortOrder":1,"backgroundColor":"#FAFAFA","createdAt":"2024-03-01T10:00:00.000Z",)"
                              R"("updatedAt":"2024-03-02T11:30:00.000Z","panels":[)" + kFullPanel +
                              R"(],"elements":[)" + kPanelledElement + "," + kLooseElement + "]}";
// The parent document nested here is the minimal one. Nesting the full document would need this
// very constant, as kFullDocument contains the spread.
const std::string kFullSpread = R"({"__className__":"ComicBookSpread","id":"00000000-0000-4000-8000-000000000002",)"
                                R"("documentId":"00000000-0000-4000-8000-000000000001","document":)" + kMinimalDocument +
                                R"(,"sortOrder":0,"layout":"facing","createdAt":"2024-03-01T10:00:00.000Z",)"
                                R"("updatedAt":"2024-03-02T11:30:00.000Z","pages":[)" + kFullPage + "]}";
const std::string kFullDocument = R"({"__className__":"ComicBookDocument","id":"00000000-0000-4000-8000-000000000001",)"
                                  R"("projectId":"00000000-0000-4000-8000-0000000000f0","project":)" + kProject +
                                  R"(,"title":"Night Shift","creator":"Ana Ruiz","language":"es","publisher":"Small Press",)"
                                  R"("isbn":"978-3-16-148410-0","publicationDate":"2024-06-01T00:00:00.000Z",)"
                                  R"("coverAssetId":"00000000-0000-4000-8000-0000000000a1","coverAsset":)" + kAsset +
                                  R"(,"printCoverJson":"{\"spineWidthPt\":18.0}","trimWidthPt":477.5,"trimHeightPt":738.0,)"
                                  R"("bleedPt":9.0,"safeMarginPt":18.5,"defaultBackground":"#101010",)"
                                  R"("readingDirection":"rightToLeft","revision":7,"createdAt":"2024-03-01T10:00:00.000Z",)"
                                  R"("updatedAt":"2024-03-02T11:30:00.000Z","spreads":[)" + kFullSpread + "]}";

// The input carries no "__className__", yet the expected text starts with it: reading does not
// need the name, and writing adds it.
TEST(ComicBookDocument, MinimalObjectWritesEveryDefault)
{
    // Lengths given as integers come back as doubles; absent metadata, cover and spreads stay out.
    const char *input = R"({"id":"00000000-0000-4000-8000-000000000001","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                        R"("title":"Night Shift","trimWidthPt":477,"trimHeightPt":738,"createdAt":"2024-03-01T10:00:00.000Z"})";
    EXPECT_EQ(roundTrip<ComicBookDocument>(input), kMinimalDocument);
}

// For a field with a default, null means the same as leaving it out. All six such fields are null
// here, and the expected text is the one used for the absent case.
TEST(ComicBookDocument, NullDefaultedFieldsTakeTheirDefaults)
{
    const char *input = R"({"id":"00000000-0000-4000-8000-000000000001","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                        R"("title":"Night Shift","language":null,"trimWidthPt":477,"trimHeightPt":738,"bleedPt":null,)"
                        R"("safeMarginPt":null,"defaultBackground":null,"readingDirection":null,"revision":null,)"
                        R"("createdAt":"2024-03-01T10:00:00.000Z"})";
    EXPECT_EQ(roundTrip<ComicBookDocument>(input), kMinimalDocument);
}

// The input is already in the writer's own form, so the text must come back unchanged. A moved
// key, a reformatted number or a dropped nested list at any depth fails the test.
TEST(ComicBookDocument, FullDocumentWithItsLayoutWritesBackByteForByte)
{
    EXPECT_EQ(roundTrip<ComicBookDocument>(kFullDocument), kFullDocument);
}

// A random id cannot be compared with a fixed text, so this test looks at the decoded records
// instead of using roundTrip.
TEST(ComicBookDocument, MissingIdIsDrawnAnewOnEachRead)
{
    const char *input = R"({"projectId":"00000000-0000-4000-8000-0000000000f0","title":"T","trimWidthPt":1,)"
                        R"("trimHeightPt":1,"createdAt":"2024-03-01T10:00:00.000Z"})";
    const auto first = decode<ComicBookDocument>(input);
    const auto second = decode<ComicBookDocument>(input);
    // Two checks are needed: the first rules out an id left nil, the second rules out one fixed
    // value given to every record read.
    EXPECT_FALSE(first.id.isNil());
    EXPECT_NE(first.id, second.id);
}

// Each row holds the address of one roundTrip instance, so a single parameterised test covers
// several record types. Spread and Page start from shorter input and expect defaults filled in;
// the other three rows expect their input back. The lambda turns the row's name into the test's
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ComicBookMinimal, RecordWritesBack, ::testing::Values(
    RoundTripCase{"Spread", &roundTrip<ComicBookSpread>,
                R"({"id":"00000000-0000-4000-8000-000000000002","documentId":"00000000-0000-4000-8000-000000000001",)"
                R"("sortOrder":0,"createdAt":"2024-03-01T10:00:00.000Z"})",
                kMinimalSpread},
    RoundTripCase{"Page", &roundTrip<ComicBookPage>,
                R"({"id":"00000000-0000-4000-8000-000000000003","spreadId":"00000000-0000-4000-8000-000000000002",)"
                R"("sortOrder":0,"backgroundColor":null,"createdAt":"2024-03-01T10:00:00.000Z"})",
                kMinimalPage},
    RoundTripCase{"Panel", &roundTrip<ComicPanel>, kMinimalPanel, kMinimalPanel},
    RoundTripCase{"ElementOutsidePanels", &roundTrip<ComicElement>, kLooseElement, kLooseElement},
    RoundTripCase{"ElementInPanelWithParentCopies", &roundTrip<ComicElement>, kPanelledElement, kPanelledElement}),
    [](const auto &info) { return std::string(info.param.name); });

// Keep one fault in each row, or a refusal could come from something else. Integer fields go by
// the form of the number: 1.0 is refused just as 1.5 is, though its value is whole, whereas
// lengths accept a plain 1. The geometry must be a string holding JSON, not an object. The broken
// page in the last row lacks both spreadId and createdAt.
INSTANTIATE_TEST_SUITE_P(ComicBookRejects, RecordRefuses, ::testing::Values(
    RefusalCase{"SortOrderWithDecimalPoint", &decodeOnly<ComicBookSpread>,
                R"({"documentId":"00000000-0000-4000-8000-000000000001","sortOrder":1.0,"createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"SortOrderFraction", &decodeOnly<ComicBookSpread>,
                R"({"documentId":"00000000-0000-4000-8000-000000000001","sortOrder":1.5,"createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"SortOrderText", &decodeOnly<ComicBookPage>,
                R"({"spreadId":"00000000-0000-4000-8000-000000000002","sortOrder":"1","createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"PanelWithoutGeometry", &decodeOnly<ComicPanel>,
                R"({"pageId":"00000000-0000-4000-8000-000000000003","sortOrder":0,"readingOrder":0,"styleJson":"{}",)"
                R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"GeometryAsObject", &decodeOnly<ComicElement>,
                R"({"pageId":"00000000-0000-4000-8000-000000000003","type":"text","sortOrder":0,"readingOrder":0,)"
                R"("geometryJson":{"x":0},"payloadJson":"{}","createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"DocumentWithoutTitle", &decodeOnly<ComicBookDocument>,
                R"({"projectId":"00000000-0000-4000-8000-0000000000f0","trimWidthPt":1,"trimHeightPt":1,)"
                R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"TrimWidthAsText", &decodeOnly<ComicBookDocument>,
                R"({"projectId":"00000000-0000-4000-8000-0000000000f0","title":"T","trimWidthPt":"612","trimHeightPt":1,)"
                R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"RevisionWithDecimalPoint", &decodeOnly<ComicBookDocument>,
                R"({"projectId":"00000000-0000-4000-8000-0000000000f0","title":"T","trimWidthPt":1,"trimHeightPt":1,)"
                R"("revision":2.0,"createdAt":"2024-03-01T10:00:00Z"})"},
    // A spread's broken page fails the whole document, not just the page.
    RefusalCase{"BrokenNestedPage", &decodeOnly<ComicBookDocument>,
                R"({"projectId":"00000000-0000-4000-8000-0000000000f0","title":"T","trimWidthPt":1,"trimHeightPt":1,)"
                R"("createdAt":"2024-03-01T10:00:00Z","spreads":[{"documentId":"00000000-0000-4000-8000-000000000001",)"
                R"("sortOrder":0,"createdAt":"2024-03-01T10:00:00Z","pages":[{"sortOrder":0}]}]})"}),
    [](const auto &info) { return std::string(info.param.name); });

// Leaving an element's panel has to clear the id and the nested copy together; clearing one would
// leave the record contradicting itself.
TEST(ComicBookCopy, ExplicitNullMovesAnElementOutOfItsPanel)
{
    const auto element = decode<ComicElement>(kPanelledElement);
    // A member left out of the argument keeps its value, while one set to nullopt clears it. The
    // argument type must therefore tell these two apart.
    const auto moved = element.copyWith({.panelId = std::nullopt, .panel = std::nullopt});
    EXPECT_FALSE(moved.panelId.has_value());
    EXPECT_FALSE(moved.panel);
    // A field that was not named in the call is carried over unchanged.
    EXPECT_EQ(moved.geometryJson, element.geometryJson);
    // The source still has its panel, so copyWith works on a new record and does not alter the one
    // it is called on.
    EXPECT_EQ(*element.panelId, Uuid::parse(u"00000000-0000-4000-8000-000000000004"));
}

// The title cannot be absent, so nullopt has nothing to clear and means "keep". This differs from
// panelId above, where the same argument empties the field.
TEST(ComicBookCopy, NullForARequiredFieldKeepsIt)
{
    const auto document = decode<ComicBookDocument>(kMinimalDocument);
    EXPECT_EQ(document.copyWith({.title = std::nullopt}).title, u"Night Shift");
    EXPECT_EQ(document.copyWith({.title = QStringLiteral("Day Shift")}).title, u"Day Shift");
}

// Equal text alone would not show a deep copy, since two records sharing one nested object also
// write the same. The test therefore compares the addresses of the nested objects as well.
TEST(ComicBookCopy, CopyWithoutArgumentsIsDeep)
{
    const auto document = decode<ComicBookDocument>(kFullDocument);
    const auto copy = document.copyWith();
    EXPECT_EQ(text(copy.toJson()), kFullDocument);
    // Stops the test here if either nested record is missing, because the next lines dereference
    // both.
    ASSERT_TRUE(copy.coverAsset && copy.project);
    EXPECT_NE(&*copy.coverAsset, &*document.coverAsset);
    EXPECT_NE(&*copy.project, &*document.project);
    // Looks two lists down, where a copy that duplicates just the top level would still point at
    // the original page's parent spread.
    const auto &page = copy.spreads->at(0).pages->at(0);
    EXPECT_NE(&*page.spread, &*document.spreads->at(0).pages->at(0).spread);
}

// One row for each of the five layout records, pairing the type with its class name and a sample
// text. A sample must decode as that type; the minimal forms are enough for it.
INSTANTIATE_TEST_SUITE_P(ComicBook, RecordRegistry, ::testing::Values(
    registryCase<ComicBookDocument>("ComicBookDocument", kMinimalDocument),
    registryCase<ComicBookSpread>("ComicBookSpread", kMinimalSpread),
    registryCase<ComicBookPage>("ComicBookPage", kMinimalPage),
    registryCase<ComicPanel>("ComicPanel", kMinimalPanel),
    registryCase<ComicElement>("ComicElement", kLooseElement)),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing::comic_book_records
