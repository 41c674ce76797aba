// tests/protocol/world_records_test.cpp: world-building entries, templates, scene links and mentions.
#include "tests/protocol/record_test_support.h"

#include <any>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace brevadine::protocol::testing {
namespace {

// Fixture texts use short tokens: %1..%9 and %a..%f are ids, %T and %U the creation and change
// times, %P, %B, %S, %A and %M a nested project, book, scene, author profile and team.
const std::string kProjectText =
    R"({"__className__":"Project","id":"%e","name":"Saga","type":"fiction","isPinned":false,"createdAt":"%T","authorId":"%f"})";

std::string expand(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char token = text[++i];
        if (std::isxdigit(static_cast<unsigned char>(token)) && !std::isupper(static_cast<unsigned char>(token)))
            out += std::string("00000000-0000-4000-8000-00000000000") + token;
        else if (token == 'T')
            out += "2024-01-02T03:04:05.000Z";
        else if (token == 'U')
            out += "2024-02-03T04:05:06.000Z";
        else if (token == 'P')
            out += expand(kProjectText);
        else if (token == 'B')
            out += common::writeJson(Book{.id = Uuid::parse(QString::fromStdString(expand("%b")))}.toJson());
        else if (token == 'S')
            out += common::writeJson(Scene{.id = Uuid::parse(QString::fromStdString(expand("%c")))}.toJson());
        else if (token == 'A')
            out += common::writeJson(AuthorProfile{.id = Uuid::parse(QString::fromStdString(expand("%a")))}.toJson());
        else if (token == 'M')
            out += common::writeJson(Team{.id = Uuid::parse(QString::fromStdString(expand("%d")))}.toJson());
        else
            ADD_FAILURE() << "unknown fixture token %" << token;
    }
    return out;
}

template<typename Case>
std::string rowName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

template<typename T>
bool holds(const std::any &value)
{
    return std::any_cast<T>(&value) != nullptr;
}

// One record type: its smallest JSON (with an id where it has one, so the output is fixed), what
// that writes back, and a JSON with every field set that must come back byte for byte.
struct RecordCase
{
    std::string name;
    std::string minimal;
    std::string minimalWritten;
    std::string full;
    bool makesId;
    std::string (*roundTrip)(std::string_view);
    std::optional<QString> (*classNameForType)();
    bool (*holds)(const std::any &);
};

void PrintTo(const RecordCase &row, std::ostream *out)
{
    *out << row.name;
}

template<typename T>
RecordCase recordCase(std::string_view minimal, std::string_view minimalWritten, std::string_view full,
                      bool makesId = true)
{
    return {std::string(T::kClassName), expand(minimal), expand(minimalWritten), expand(full), makesId,
            &roundTrip<T>, &Protocol::getClassNameForType<T>, &holds<T>};
}

class WorldRecordShape : public ::testing::TestWithParam<RecordCase> {};

TEST_P(WorldRecordShape, MinimalObjectWritesRequiredAndDefaultedKeysInOrder)
{
    EXPECT_EQ(GetParam().roundTrip(GetParam().minimal), GetParam().minimalWritten);
}

TEST_P(WorldRecordShape, FullObjectWritesBackByteForByte)
{
    EXPECT_EQ(GetParam().roundTrip(GetParam().full), GetParam().full);
}

TEST_P(WorldRecordShape, AbsentOrNullIdIsMadeFreshOnEveryReadOrNeverMade)
{
    Json absent = parse(GetParam().minimal);
    absent.erase("id");
    Json null = parse(GetParam().minimal);
    null["id"] = nullptr;
    for (const Json &input : {absent, null}) {
        const Json first = parse(GetParam().roundTrip(text(input)));
        const Json second = parse(GetParam().roundTrip(text(input)));
        if (!GetParam().makesId) {
            EXPECT_FALSE(first.contains("id"));
            continue;
        }
        const std::string id = first.at("id").get<std::string>();
        EXPECT_NE(id, second.at("id").get<std::string>());
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id[14], '4') << "version 4";
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << "RFC 4122 variant: " << id;
    }
}

TEST_P(WorldRecordShape, RegistryKnowsTheClassNameBothWays)
{
    EXPECT_EQ(GetParam().classNameForType(), QString::fromStdString(GetParam().name));
    Json envelope = Json::object();
    envelope["className"] = GetParam().name;
    envelope["data"] = parse(GetParam().minimal);
    EXPECT_TRUE(GetParam().holds(Protocol::instance().deserializeByClassName(envelope)));
}

// Inputs that decode, and exactly what they write back.
struct ReadCase
{
    const char *name;
    std::string (*roundTrip)(std::string_view);
    std::string input;
    std::string written;
};

void PrintTo(const ReadCase &row, std::ostream *out)
{
    *out << row.name;
}

class WorldReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WorldReading, WritesBackTheNormalForm)
{
    EXPECT_EQ(GetParam().roundTrip(expand(GetParam().input)), expand(GetParam().written));
}

enum class Fails { Type, Format, Argument, Range, TypeNotFound };

struct FailureCase
{
    const char *name;
    void (*decode)(std::string_view);
    std::string json;
    Fails error;
};

void PrintTo(const FailureCase &row, std::ostream *out)
{
    *out << row.name;
}

template<typename T>
void decodeOnly(std::string_view json)
{
    (void)decode<T>(json);
}

class WorldRefusal : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WorldRefusal, FailsWithItsErrorKind)
{
    const std::string json = expand(GetParam().json);
    const auto run = GetParam().decode;
    switch (GetParam().error) {
    case Fails::Type: EXPECT_THROW(run(json), TypeError); break;
    case Fails::Format: EXPECT_THROW(run(json), FormatError); break;
    case Fails::Argument: EXPECT_THROW(run(json), ArgumentError); break;
    case Fails::Range: EXPECT_THROW(run(json), RangeError); break;
    case Fails::TypeNotFound: EXPECT_THROW(run(json), TypeNotFoundError); break;
    }
}

// An enumeration: its value names in order, read and written as they are, text form
// "Name.value", and known to the registry.
struct EnumCase
{
    std::string name;
    std::vector<std::string> values;
    int (*ordinalOf)(std::string_view);
    std::string (*roundTrip)(std::string_view);
    QString (*textOf)(std::string_view);
    std::optional<QString> (*classNameForType)();
    bool (*holds)(const std::any &);
};

void PrintTo(const EnumCase &row, std::ostream *out)
{
    *out << row.name;
}

template<typename E>
EnumCase enumCase(std::vector<std::string> values)
{
    return {Codec<E>::typeName().toStdString(), std::move(values),
            [](std::string_view json) { return int(decode<E>(json)); }, &roundTrip<E>,
            [](std::string_view json) { return toString(decode<E>(json)); }, &Protocol::getClassNameForType<E>,
            &holds<E>};
}

std::string jsonName(const std::string &name)
{
    return "\"" + name + "\"";
}

class WorldEnums : public ::testing::TestWithParam<EnumCase> {};

TEST_P(WorldEnums, EveryNameReadsAsItsValueInOrderAndWritesBack)
{
    const std::vector<std::string> &values = GetParam().values;
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(GetParam().ordinalOf(jsonName(values[i])), int(i)) << values[i];
        EXPECT_EQ(GetParam().roundTrip(jsonName(values[i])), jsonName(values[i]));
        EXPECT_EQ(GetParam().textOf(jsonName(values[i])), QString::fromStdString(GetParam().name + "." + values[i]));
    }
}

std::string lowerCase(std::string name)
{
    for (char &c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

TEST_P(WorldEnums, NamesAreMatchedExactlyAndWithCase)
{
    for (const std::string &value : GetParam().values) {
        std::string capitalised = value;
        capitalised[0] = char(std::toupper(static_cast<unsigned char>(capitalised[0])));
        try {
            GetParam().ordinalOf(jsonName(capitalised));
            ADD_FAILURE() << capitalised << " was read";
        } catch (const ArgumentError &error) {
            EXPECT_EQ(error.message(), QString::fromStdString("Value \"" + capitalised + "\" cannot be converted to \""
                                                                  + GetParam().name + "\""));
        }
        if (const std::string lowered = lowerCase(value); lowered != value) {
            EXPECT_THROW(GetParam().ordinalOf(jsonName(lowered)), ArgumentError) << lowered;
        }
        EXPECT_THROW(GetParam().ordinalOf(jsonName(" " + value)), ArgumentError);
    }
    EXPECT_THROW(GetParam().ordinalOf(jsonName("")), ArgumentError);
    EXPECT_THROW(GetParam().ordinalOf("0"), TypeError);
}

TEST_P(WorldEnums, RegistryKnowsTheClassNameBothWays)
{
    EXPECT_EQ(GetParam().classNameForType(), QString::fromStdString(GetParam().name));
    Json envelope = Json::object();
    envelope["className"] = GetParam().name;
    envelope["data"] = GetParam().values.front();
    EXPECT_TRUE(GetParam().holds(Protocol::instance().deserializeByClassName(envelope)));
}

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

INSTANTIATE_TEST_SUITE_P(World, WorldRecordShape, ::testing::Values(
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

INSTANTIATE_TEST_SUITE_P(World, WorldReading, ::testing::Values(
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

INSTANTIATE_TEST_SUITE_P(World, WorldRefusal, ::testing::Values(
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

INSTANTIATE_TEST_SUITE_P(World, WorldEnums, ::testing::Values(
    enumCase<WorldNodeType>({"folder", "character", "location", "language", "religion", "education", "food", "species",
                             "time", "historicalEvent", "magic", "weapon", "armor", "business", "transportation",
                             "commerce", "war", "government", "flora", "fauna", "culture", "sport"})),
    rowName<EnumCase>);

Timestamp created()
{
    return Timestamp::parse(u"2024-01-02T03:04:05Z");
}

Uuid id(char digit)
{
    return Uuid::parse(QString::fromStdString(expand(std::string("%") + digit)));
}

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
} // namespace brevadine::protocol::testing
