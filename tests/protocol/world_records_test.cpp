// tests/protocol/world_records_test.cpp: world-building entries, templates, scene links and mentions.
#include "tests/protocol/planning_record_cases.h"

#include <any>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace brevadine::protocol::testing::world_records {
namespace {

using namespace planning_cases;

const std::string kNodeMinimal = R"({"__className__":"WorldNode","id":"%1","projectId":"%2","name":"Mara","type":"character","sortOrder":0,"createdAt":"%T"})";
const std::string kFolderMinimal = R"({"__className__":"WorldNode","id":"%3","projectId":"%2","name":"People","type":"folder","sortOrder":0,"createdAt":"%T"})";
const std::string kFieldMinimal = R"({"__className__":"WorldNodeTemplateField","name":"brave","label":"Brave","fieldType":"checkbox"})";
const std::string kFieldFull = R"({"__className__":"WorldNodeTemplateField","name":"eye_color","label":"Eye colour","fieldType":"text","options":["green","grey"]})";
const std::string kTemplateMinimal = R"({"__className__":"WorldNodeTemplate","name":"Hero sheet","type":"character","fields":[]})";
const std::string kTemplateFull = R"({"__className__":"WorldNodeTemplate","id":"%8","projectId":"%2","project":%P,"name":"Hero sheet","type":"character","fields":[)"
    + kFieldFull + "," + kFieldMinimal + "]}";
const std::string kSceneLinkFull = R"({"__className__":"WorldNodeSceneLink","id":"%5","worldNodeId":"%1","worldNode":)" + kNodeMinimal
    + R"(,"sceneId":"%c","scene":%S,"createdAt":"%T"})";
const std::string kEventLink = R"({"__className__":"TimelineEventWorldNodeLink","id":"%6","eventId":"%4","worldNodeId":"%1","createdAt":"%T"})";

INSTANTIATE_TEST_SUITE_P(World, PlanningRecordShape, ::testing::Values(
    recordCase<WorldNode>(
        R"({"id":"%1","projectId":"%2","name":"Mara","type":"character","sortOrder":0,"createdAt":"%T"})", kNodeMinimal,
        R"({"__className__":"WorldNode","id":"%1","projectId":"%2","project":%P,"parentId":"%3","parent":)" + kFolderMinimal
            + R"(,"name":"Mara","notes":"[{\"insert\":\"Tall.\\n\"}]","type":"character","templateId":"%8","template":)" + kTemplateFull
            + R"(,"extraFields":{"eye_color":"green","brave":"true","age":""},"sortOrder":4,"tags":["lead","pov"],"createdAt":"%T","updatedAt":"%U","children":[{"__className__":"WorldNode","id":"%7","projectId":"%2","parentId":"%1","name":"Mara's sword","type":"weapon","sortOrder":0,"createdAt":"%T"}],"sceneLinks":[)"
            + kSceneLinkFull + "],\"timelineEventLinks\":[" + kEventLink + "]}"),
    recordCase<WorldNodeTemplate>(
        R"({"name":"Hero sheet","type":"character","fields":[]})", kTemplateMinimal, kTemplateFull, false),
    recordCase<WorldNodeTemplateField>(
        R"({"name":"brave","label":"Brave","fieldType":"checkbox"})", kFieldMinimal, kFieldFull, false),
    recordCase<WorldNodeSceneLink>(
        R"({"id":"%5","worldNodeId":"%1","sceneId":"%c","createdAt":"%T"})",
        R"({"__className__":"WorldNodeSceneLink","id":"%5","worldNodeId":"%1","sceneId":"%c","createdAt":"%T"})",
        kSceneLinkFull),
    recordCase<WorldNodeMention>(
        R"({"id":"%6","worldNodeId":"%1","sceneId":"%c","projectId":"%2","charOffset":17,"charLength":4,"matchedText":"Mara","updatedAt":"%U"})",
        R"({"__className__":"WorldNodeMention","id":"%6","worldNodeId":"%1","sceneId":"%c","projectId":"%2","charOffset":17,"charLength":4,"matchedText":"Mara","updatedAt":"%U"})",
        R"({"__className__":"WorldNodeMention","id":"%6","worldNodeId":"%1","worldNode":)" + kNodeMinimal
            + R"(,"sceneId":"%c","scene":%S,"projectId":"%2","charOffset":17,"charLength":4,"matchedText":"MARA","updatedAt":"%U"})")),
    rowName<RecordCase>);

INSTANTIATE_TEST_SUITE_P(World, PlanningReading, ::testing::Values(
    ReadCase{"TemplateWithNullIdStaysWithout", &roundTrip<WorldNodeTemplate>,
             R"({"id":null,"projectId":null,"name":"Hero sheet","type":"character","fields":[]})", kTemplateMinimal},
    ReadCase{"TemplateIdIsKeptWhenGiven", &roundTrip<WorldNodeTemplate>,
             R"({"id":"%8","name":"Hero sheet","type":"character","fields":[]})",
             R"({"__className__":"WorldNodeTemplate","id":"%8","name":"Hero sheet","type":"character","fields":[]})"},
    ReadCase{"FieldWithNullOptionsWritesNone", &roundTrip<WorldNodeTemplateField>,
             R"({"name":"brave","label":"Brave","fieldType":"checkbox","options":null})", kFieldMinimal},
    ReadCase{"UnknownFieldTypeIsKept", &roundTrip<WorldNodeTemplateField>,
             R"({"name":"when","label":"When","fieldType":"date","options":[]})",
             R"({"__className__":"WorldNodeTemplateField","name":"when","label":"When","fieldType":"date","options":[]})"},
    ReadCase{"FolderSavedWithoutNotesTagsOrTemplate", &roundTrip<WorldNode>,
             R"({"id":"%3","projectId":"%2","name":"People","notes":null,"type":"folder","templateId":null,"extraFields":null,"sortOrder":0,"tags":null,"createdAt":"%T"})",
             kFolderMinimal},
    ReadCase{"ExtraFieldsKeepTheirOrderAndEmptyMapIsWritten", &roundTrip<WorldNode>,
             R"({"id":"%1","projectId":"%2","name":"Mara","type":"character","extraFields":{},"sortOrder":0,"tags":[],"createdAt":"%T"})",
             R"({"__className__":"WorldNode","id":"%1","projectId":"%2","name":"Mara","type":"character","extraFields":{},"sortOrder":0,"tags":[],"createdAt":"%T"})"},
    ReadCase{"MentionIgnoresACreatedAt", &roundTrip<WorldNodeMention>,
             R"({"id":"%6","worldNodeId":"%1","sceneId":"%c","projectId":"%2","charOffset":0,"charLength":1,"matchedText":"M","createdAt":"%T","updatedAt":"%U"})",
             R"({"__className__":"WorldNodeMention","id":"%6","worldNodeId":"%1","sceneId":"%c","projectId":"%2","charOffset":0,"charLength":1,"matchedText":"M","updatedAt":"%U"})"}),
    rowName<ReadCase>);

INSTANTIATE_TEST_SUITE_P(World, PlanningRefusal, ::testing::Values(
    FailureCase{"NodeWithoutType", &decodeOnly<WorldNode>,
                R"({"projectId":"%2","name":"Mara","sortOrder":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"NodeWithCapitalisedType", &decodeOnly<WorldNode>,
                R"({"projectId":"%2","name":"Mara","type":"Character","sortOrder":0,"createdAt":"%T"})", Fails::Argument},
    FailureCase{"NodeWithoutSortOrder", &decodeOnly<WorldNode>,
                R"({"projectId":"%2","name":"Mara","type":"character","createdAt":"%T"})", Fails::Type},
    FailureCase{"NodeWithANumberAmongExtraFields", &decodeOnly<WorldNode>,
                R"({"projectId":"%2","name":"Mara","type":"character","extraFields":{"age":30},"sortOrder":0,"createdAt":"%T"})",
                Fails::Type},
    FailureCase{"NodeWithANumberAmongTags", &decodeOnly<WorldNode>,
                R"({"projectId":"%2","name":"Mara","type":"character","sortOrder":0,"tags":["lead",1],"createdAt":"%T"})",
                Fails::Type},
    FailureCase{"NodeWhoseChildFails", &decodeOnly<WorldNode>,
                R"({"projectId":"%2","name":"Mara","type":"character","sortOrder":0,"createdAt":"%T","children":[{"projectId":"%2","name":"Sword","type":"sword","sortOrder":0,"createdAt":"%T"}]})",
                Fails::Argument},
    FailureCase{"TemplateWithoutFields", &decodeOnly<WorldNodeTemplate>, R"({"name":"Hero sheet","type":"character"})",
                Fails::Type},
    FailureCase{"TemplateWithNullFields", &decodeOnly<WorldNodeTemplate>,
                R"({"name":"Hero sheet","type":"character","fields":null})", Fails::Type},
    FailureCase{"TemplateWithoutType", &decodeOnly<WorldNodeTemplate>, R"({"name":"Hero sheet","fields":[]})", Fails::Type},
    FailureCase{"TemplateFieldWithoutLabel", &decodeOnly<WorldNodeTemplateField>,
                R"({"name":"brave","fieldType":"checkbox"})", Fails::Type},
    FailureCase{"MentionWithCreatedAtInsteadOfUpdatedAt", &decodeOnly<WorldNodeMention>,
                R"({"worldNodeId":"%1","sceneId":"%c","projectId":"%2","charOffset":0,"charLength":1,"matchedText":"M","createdAt":"%T"})",
                Fails::Type},
    FailureCase{"MentionWithoutOffset", &decodeOnly<WorldNodeMention>,
                R"({"worldNodeId":"%1","sceneId":"%c","projectId":"%2","charLength":1,"matchedText":"M","updatedAt":"%U"})",
                Fails::Type},
    FailureCase{"MentionWithoutLength", &decodeOnly<WorldNodeMention>,
                R"({"worldNodeId":"%1","sceneId":"%c","projectId":"%2","charOffset":0,"matchedText":"M","updatedAt":"%U"})",
                Fails::Type},
    FailureCase{"MentionWithoutMatchedText", &decodeOnly<WorldNodeMention>,
                R"({"worldNodeId":"%1","sceneId":"%c","projectId":"%2","charOffset":0,"charLength":1,"updatedAt":"%U"})",
                Fails::Type},
    FailureCase{"SceneLinkWithoutScene", &decodeOnly<WorldNodeSceneLink>,
                R"({"worldNodeId":"%1","createdAt":"%T"})", Fails::Type}),
    rowName<FailureCase>);

INSTANTIATE_TEST_SUITE_P(World, PlanningEnums, ::testing::Values(
    enumCase<WorldNodeType>({"folder", "character", "location", "language", "religion", "education", "food", "species",
                             "time", "historicalEvent", "magic", "weapon", "armor", "business", "transportation",
                             "commerce", "war", "government", "flora", "fauna", "culture", "sport"})),
    rowName<EnumCase>);

TEST(WorldTemplates, NewTemplateHasNoIdAndCopyingNeverMakesOne)
{
    const WorldNodeTemplate blank{.name = "Hero sheet", .type = WorldNodeType::character,
                                  .fields = {WorldNodeTemplateField{.name = "eye_color", .label = "Eye colour",
                                                                    .fieldType = "text"}}};
    EXPECT_FALSE(blank.id.has_value());
    EXPECT_FALSE(blank.copyWith().id.has_value());
    EXPECT_FALSE(blank.toJson().contains("id"));
    EXPECT_FALSE(decode<WorldNodeTemplate>(text(blank.toJson())).id.has_value());

    const WorldNodeTemplate saved = blank.copyWith({.id = id('8')});
    EXPECT_EQ(saved.id, id('8'));
    EXPECT_FALSE(saved.copyWith({.id = std::nullopt}).id.has_value());
}

TEST(WorldTemplates, CopyHoldsItsOwnFields)
{
    const WorldNodeTemplate original{.id = id('8'), .name = "Hero sheet", .type = WorldNodeType::character,
                                     .fields = {WorldNodeTemplateField{.name = "eye_color", .label = "Eye colour",
                                                                       .fieldType = "text"}}};
    WorldNodeTemplate copy = original.copyWith({.id = std::nullopt, .name = "Copy of " + original.name});
    copy.fields.front().label = "Eyes";
    copy.fields.push_back(WorldNodeTemplateField{.name = "brave", .label = "Brave", .fieldType = "checkbox"});
    EXPECT_EQ(original.fields.size(), 1u);
    EXPECT_EQ(original.fields.front().label, "Eye colour");
    EXPECT_EQ(copy.toJson().at("fields").size(), 2u);
}

TEST(WorldNodes, CopyGetsItsOwnExtraFieldsAndTags)
{
    const WorldNode node{.projectId = id('2'), .name = "Mara", .type = WorldNodeType::character,
                         .extraFields = StringMap{{"eye_color", "green"}}, .sortOrder = 0,
                         .tags = std::vector<QString>{"lead"}, .createdAt = created()};
    WorldNode copy = node.copyWith();
    copy.extraFields->insert("eye_color", "grey");
    copy.tags->push_back("pov");
    EXPECT_EQ(node.extraFields->value("eye_color"), "green");
    EXPECT_EQ(node.tags->size(), 1u);
    EXPECT_EQ(text(node.toJson().at("extraFields")), R"({"eye_color":"green"})");
    EXPECT_EQ(decode<WorldNode>(text(node.toJson())).extraFields->value("eye_color"), "green");
}

TEST(WorldNodes, CopyClearsOptionalFieldsOnlyWhenAskedTo)
{
    const WorldNode node{.projectId = id('2'), .parentId = id('3'), .name = "Mara", .notes = "[]",
                         .type = WorldNodeType::character, .templateId = id('8'), .sortOrder = 2,
                         .createdAt = created()};
    const WorldNode moved = node.copyWith({.parentId = std::nullopt, .type = std::nullopt});
    EXPECT_FALSE(moved.parentId.has_value());
    EXPECT_EQ(moved.templateId, id('8'));
    EXPECT_EQ(moved.notes, QString("[]"));
    EXPECT_EQ(moved.type, WorldNodeType::character);
}

} // namespace
} // namespace brevadine::protocol::testing::world_records
