// tests/protocol/visual_reference_records_test.cpp: character sheets, their visual traits and style bibles.
#include "tests/protocol/record_registry_cases.h"

#include <any>
#include <string>

namespace brevadine::protocol::testing::visual_reference_records {
namespace {

using namespace registry_cases;

const std::string kMinimalSheet = R"({"__className__":"CharacterSheet","id":"00000000-0000-4000-8000-000000000031",)"
                                  R"("projectId":"00000000-0000-4000-8000-0000000000f0","name":"Milo",)"
                                  R"("createdAt":"2024-03-01T10:00:00.000Z"})";
const std::string kMinimalTrait = R"({"__className__":"VisualTrait","id":"00000000-0000-4000-8000-000000000032",)"
                                  R"("characterSheetId":"00000000-0000-4000-8000-000000000031","kind":"hair","key":"",)"
                                  R"("value":"auburn-orange fur","createdAt":"2024-03-01T10:00:00.000Z"})";
const std::string kFullTrait = R"({"__className__":"VisualTrait","id":"00000000-0000-4000-8000-000000000033",)"
                               R"("characterSheetId":"00000000-0000-4000-8000-000000000031","characterSheet":)" + kMinimalSheet +
                               R"(,"kind":"clothing","key":"scarf","value":"mustard, knitted","createdAt":"2024-03-01T10:00:00.000Z",)"
                               R"("updatedAt":"2024-03-02T11:30:00.000Z"})";
// The array texts keep their spaces: the record must not re-encode them.
const std::string kFullSheet = R"({"__className__":"CharacterSheet","id":"00000000-0000-4000-8000-000000000031",)"
                               R"("projectId":"00000000-0000-4000-8000-0000000000f0","project":)" + kMiloProject +
                               R"(,"name":"Milo","notes":"A curious fox cub","traits":[)" + kMinimalTrait + "," + kFullTrait +
                               R"(],"paletteColors":"[ \"#7FB6C4\", \"#E0A030\" ]","referenceAssetIds":"a1,a2",)"
                               R"("promptFragments":"[\"wears a mustard scarf\",\"bushy tail\"]",)"
                               R"("createdAt":"2024-03-01T10:00:00.000Z","updatedAt":"2024-03-02T11:30:00.000Z"})";
const std::string kMinimalBible = R"({"__className__":"StyleBible","id":"00000000-0000-4000-8000-000000000034",)"
                                  R"("projectId":"00000000-0000-4000-8000-0000000000f0","name":"Watercolor Storybook",)"
                                  R"("createdAt":"2024-03-01T10:00:00.000Z"})";
const std::string kFullBible = R"({"__className__":"StyleBible","id":"00000000-0000-4000-8000-000000000034",)"
                               R"("projectId":"00000000-0000-4000-8000-0000000000f0","project":)" + kMiloProject +
                               R"(,"name":"Watercolor Storybook","notes":"Keep edges soft","artStyle":"soft watercolor storybook",)"
                               R"("mood":"warm and gentle","paletteColors":"[\"#F4E9D8\"]","referenceAssetIds":"[]",)"
                               R"("promptFragments":"[\"thick textured brushwork\"]","createdAt":"2024-03-01T10:00:00.000Z",)"
                               R"("updatedAt":"2024-03-02T11:30:00.000Z"})";

INSTANTIATE_TEST_SUITE_P(VisualReferenceRoundTrip, RecordWritesBack, ::testing::Values(
    RoundTripCase{"MinimalSheet", &roundTrip<CharacterSheet>,
                  R"({"id":"00000000-0000-4000-8000-000000000031","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                  R"("name":"Milo","traits":null,"paletteColors":null,"createdAt":"2024-03-01T10:00:00.000Z"})",
                  kMinimalSheet},
    RoundTripCase{"FullSheetWithTraits", &roundTrip<CharacterSheet>, kFullSheet, kFullSheet},
    RoundTripCase{"SheetWithNoTraits", &roundTrip<CharacterSheet>,
                  kMinimalSheet.substr(0, kMinimalSheet.size() - 1) + R"(,"traits":[]})",
                  R"({"__className__":"CharacterSheet","id":"00000000-0000-4000-8000-000000000031",)"
                  R"("projectId":"00000000-0000-4000-8000-0000000000f0","name":"Milo","traits":[],)"
                  R"("createdAt":"2024-03-01T10:00:00.000Z"})"},
    RoundTripCase{"TraitWithEmptyKey", &roundTrip<VisualTrait>, kMinimalTrait, kMinimalTrait},
    RoundTripCase{"FullTrait", &roundTrip<VisualTrait>, kFullTrait, kFullTrait},
    RoundTripCase{"MinimalBible", &roundTrip<StyleBible>, kMinimalBible, kMinimalBible},
    RoundTripCase{"FullBible", &roundTrip<StyleBible>, kFullBible, kFullBible}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CharacterSheet, PaletteTextIsKeptAsWritten)
{
    const auto sheet = decode<CharacterSheet>(kFullSheet);
    EXPECT_EQ(sheet.paletteColors, uR"([ "#7FB6C4", "#E0A030" ])");
}

INSTANTIATE_TEST_SUITE_P(VisualReferenceRejects, RecordRefuses, ::testing::Values(
    RefusalCase{"SheetWithoutName", &decodeOnly<CharacterSheet>,
                 R"({"projectId":"00000000-0000-4000-8000-0000000000f0","createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"SheetWithoutCreatedAt", &decodeOnly<CharacterSheet>,
                 R"({"projectId":"00000000-0000-4000-8000-0000000000f0","name":"Milo"})"},
    RefusalCase{"PaletteAsArray", &decodeOnly<CharacterSheet>,
                 R"({"projectId":"00000000-0000-4000-8000-0000000000f0","name":"Milo","paletteColors":["#7FB6C4"],)"
                 R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"SheetWithBrokenTrait", &decodeOnly<CharacterSheet>,
                 R"({"projectId":"00000000-0000-4000-8000-0000000000f0","name":"Milo","traits":[{"kind":"hair"}],)"
                 R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"TraitWithoutKey", &decodeOnly<VisualTrait>,
                 R"({"characterSheetId":"00000000-0000-4000-8000-000000000031","kind":"hair","value":"red",)"
                 R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"TraitValueAsNumber", &decodeOnly<VisualTrait>,
                 R"({"characterSheetId":"00000000-0000-4000-8000-000000000031","kind":"height","key":"","value":3,)"
                 R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"BibleFragmentsAsArray", &decodeOnly<StyleBible>,
                 R"({"projectId":"00000000-0000-4000-8000-0000000000f0","name":"W","promptFragments":["x"],)"
                 R"("createdAt":"2024-03-01T10:00:00Z"})"},
    RefusalCase{"BibleWithoutProjectId", &decodeOnly<StyleBible>,
                 R"({"name":"W","createdAt":"2024-03-01T10:00:00Z"})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CharacterSheetCopy, CopyWithoutArgumentsCopiesEveryTrait)
{
    const auto sheet = decode<CharacterSheet>(kFullSheet);
    const auto copy = sheet.copyWith();
    EXPECT_EQ(text(copy.toJson()), kFullSheet);
    ASSERT_EQ(copy.traits->size(), 2u);
    EXPECT_NE(&*copy.traits->at(1).characterSheet, &*sheet.traits->at(1).characterSheet);
}

TEST(CharacterSheetCopy, TraitsCanBeDroppedForASave)
{
    // A sheet is saved with its traits passed beside it, so the sent sheet carries none.
    const auto sheet = decode<CharacterSheet>(kFullSheet).copyWith({.traits = std::nullopt});
    EXPECT_FALSE(sheet.toJson().contains("traits"));
    EXPECT_EQ(sheet.name, u"Milo");
}

INSTANTIATE_TEST_SUITE_P(VisualReference, RecordRegistry, ::testing::Values(
    registryCase<CharacterSheet>("CharacterSheet", kMinimalSheet),
    registryCase<VisualTrait>("VisualTrait", kMinimalTrait),
    registryCase<StyleBible>("StyleBible", kMinimalBible)),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing::visual_reference_records
