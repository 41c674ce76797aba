// tests/protocol/timeline_records_test.cpp: timelines with their lanes, events and event links.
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

class TimelineRecordShape : public ::testing::TestWithParam<RecordCase> {};

TEST_P(TimelineRecordShape, MinimalObjectWritesRequiredAndDefaultedKeysInOrder)
{
    EXPECT_EQ(GetParam().roundTrip(GetParam().minimal), GetParam().minimalWritten);
}

TEST_P(TimelineRecordShape, FullObjectWritesBackByteForByte)
{
    EXPECT_EQ(GetParam().roundTrip(GetParam().full), GetParam().full);
}

TEST_P(TimelineRecordShape, AbsentOrNullIdIsMadeFreshOnEveryReadOrNeverMade)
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

TEST_P(TimelineRecordShape, RegistryKnowsTheClassNameBothWays)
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

class TimelineReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TimelineReading, WritesBackTheNormalForm)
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

class TimelineRefusal : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TimelineRefusal, FailsWithItsErrorKind)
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

class TimelineEnums : public ::testing::TestWithParam<EnumCase> {};

TEST_P(TimelineEnums, EveryNameReadsAsItsValueInOrderAndWritesBack)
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

TEST_P(TimelineEnums, NamesAreMatchedExactlyAndWithCase)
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

TEST_P(TimelineEnums, RegistryKnowsTheClassNameBothWays)
{
    EXPECT_EQ(GetParam().classNameForType(), QString::fromStdString(GetParam().name));
    Json envelope = Json::object();
    envelope["className"] = GetParam().name;
    envelope["data"] = GetParam().values.front();
    EXPECT_TRUE(GetParam().holds(Protocol::instance().deserializeByClassName(envelope)));
}

const std::string kTimelineMinimal = R"({"__className__":"Timeline","id":"%1","projectId":"%2","name":"Years","coordinateMode":"timestamp","delineationsCount":0,"createdAt":"%T"})";
const std::string kEventMinimal = R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","title":"Flood","description":"","createdAt":"%T"})";
const std::string kWorldNodeMinimal = R"({"__className__":"WorldNode","id":"%9","projectId":"%2","name":"Mara","type":"character","sortOrder":0,"createdAt":"%T"})";
const std::string kSceneLinkFull = R"({"__className__":"TimelineEventSceneLink","id":"%5","eventId":"%4","event":)" + kEventMinimal
    + R"(,"sceneId":"%c","scene":%S,"createdAt":"%T"})";
const std::string kWorldNodeLinkFull = R"({"__className__":"TimelineEventWorldNodeLink","id":"%6","eventId":"%4","event":)" + kEventMinimal
    + R"(,"worldNodeId":"%9","worldNode":)" + kWorldNodeMinimal + R"(,"createdAt":"%T"})";
const std::string kLaneFull = R"({"__className__":"TimelineLane","id":"%3","timelineId":"%1","timeline":)" + kTimelineMinimal
    + R"(,"name":"Court","color":"#7C9C74","sortOrder":2,"createdAt":"%T","updatedAt":"%U"})";
const std::string kEventFull = R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","timeline":)" + kTimelineMinimal
    + R"(,"laneId":"%3","title":"Flood","description":"The river rises.","startTimestamp":"%T","endTimestamp":"%U","startValue":-3.0,"endValue":0.25,"date":"%T","sceneId":"%c","scene":%S,"sceneLinks":[)"
    + kSceneLinkFull + "],\"worldNodeLinks\":[" + kWorldNodeLinkFull + R"(],"createdAt":"%T","updatedAt":"%U"})";

INSTANTIATE_TEST_SUITE_P(Timelines, TimelineRecordShape, ::testing::Values(
    recordCase<Timeline>(
        R"({"id":"%1","projectId":"%2","name":"Years","delineationsCount":0,"createdAt":"%T"})", kTimelineMinimal,
        R"({"__className__":"Timeline","id":"%1","projectId":"%2","project":%P,"folderId":"%8","name":"Years","thumbnailPath":"thumbs/t.png","coordinateMode":"numeric","startTimestamp":"%T","endTimestamp":"%U","startValue":0.5,"endValue":1200.0,"valuePrefix":"Year ","valueSuffix":" AE","startDate":"%T","endDate":"%U","delineationsCount":12,"eraLabel":"AE","events":[)"
            + kEventFull + "],\"lanes\":[" + kLaneFull + R"(],"createdAt":"%T","updatedAt":"%U"})"),
    recordCase<TimelineLane>(
        R"({"id":"%3","timelineId":"%1","name":"Court","color":"#7C9C74","sortOrder":0,"createdAt":"%T"})",
        R"({"__className__":"TimelineLane","id":"%3","timelineId":"%1","name":"Court","color":"#7C9C74","sortOrder":0,"createdAt":"%T"})",
        kLaneFull),
    recordCase<TimelineEvent>(
        R"({"id":"%4","timelineId":"%1","title":"Flood","description":"","createdAt":"%T"})", kEventMinimal, kEventFull),
    recordCase<TimelineEventSceneLink>(
        R"({"id":"%5","eventId":"%4","sceneId":"%c","createdAt":"%T"})",
        R"({"__className__":"TimelineEventSceneLink","id":"%5","eventId":"%4","sceneId":"%c","createdAt":"%T"})",
        kSceneLinkFull),
    recordCase<TimelineEventWorldNodeLink>(
        R"({"id":"%6","eventId":"%4","worldNodeId":"%9","createdAt":"%T"})",
        R"({"__className__":"TimelineEventWorldNodeLink","id":"%6","eventId":"%4","worldNodeId":"%9","createdAt":"%T"})",
        kWorldNodeLinkFull)),
    rowName<RecordCase>);

INSTANTIATE_TEST_SUITE_P(Timelines, TimelineReading, ::testing::Values(
    ReadCase{"NullModeReadsAsTimestamp", &roundTrip<Timeline>,
             R"({"id":"%1","projectId":"%2","name":"Years","coordinateMode":null,"delineationsCount":0,"createdAt":"%T"})",
             kTimelineMinimal},
    ReadCase{"IntegerValuesAreWrittenAsReals", &roundTrip<Timeline>,
             R"({"id":"%1","projectId":"%2","name":"Years","coordinateMode":"numeric","startValue":7,"endValue":1e3,"delineationsCount":0,"createdAt":"%T"})",
             R"({"__className__":"Timeline","id":"%1","projectId":"%2","name":"Years","coordinateMode":"numeric","startValue":7.0,"endValue":1000.0,"delineationsCount":0,"createdAt":"%T"})"},
    ReadCase{"TinyAndHugeValuesKeepTheirDigits", &roundTrip<TimelineEvent>,
             R"({"id":"%4","timelineId":"%1","title":"Flood","description":"","startValue":1.25e-7,"endValue":12345678901234567890123.0,"createdAt":"%T"})",
             R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","title":"Flood","description":"","startValue":1.25e-7,"endValue":1.2345678901234568e+22,"createdAt":"%T"})"},
    ReadCase{"PointEventWithStartOnly", &roundTrip<TimelineEvent>,
             R"({"id":"%4","timelineId":"%1","title":"Flood","description":"","startTimestamp":"2024-01-02T03:04:05.123456Z","endTimestamp":null,"createdAt":"%T"})",
             R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","title":"Flood","description":"","startTimestamp":"2024-01-02T03:04:05.123456Z","createdAt":"%T"})"},
    ReadCase{"OlderFormIsKeptAsItCame", &roundTrip<TimelineEvent>,
             R"({"id":"%4","timelineId":"%1","title":"Flood","description":"","date":1704164645000,"sceneId":"%c","createdAt":"%T"})",
             R"({"__className__":"TimelineEvent","id":"%4","timelineId":"%1","title":"Flood","description":"","date":"%T","sceneId":"%c","createdAt":"%T"})"},
    ReadCase{"EmptyListsAreWritten", &roundTrip<Timeline>,
             R"({"id":"%1","projectId":"%2","name":"Years","delineationsCount":0,"events":[],"lanes":[],"createdAt":"%T"})",
             R"({"__className__":"Timeline","id":"%1","projectId":"%2","name":"Years","coordinateMode":"timestamp","delineationsCount":0,"events":[],"lanes":[],"createdAt":"%T"})"}),
    rowName<ReadCase>);

INSTANTIATE_TEST_SUITE_P(Timelines, TimelineRefusal, ::testing::Values(
    FailureCase{"TimelineWithoutDelineationsCount", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","createdAt":"%T"})", Fails::Type},
    FailureCase{"TimelineWithCapitalisedMode", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","coordinateMode":"Numeric","delineationsCount":0,"createdAt":"%T"})",
                Fails::Argument},
    FailureCase{"TimelineWithValueText", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","startValue":"7","delineationsCount":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"TimelineWithStartBeyondTheRange", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","startTimestamp":9000000000000000,"delineationsCount":0,"createdAt":"%T"})",
                Fails::Range},
    FailureCase{"TimelineWhoseEventLinkFails", &decodeOnly<Timeline>,
                R"({"projectId":"%2","name":"Years","delineationsCount":0,"createdAt":"%T","events":[{"timelineId":"%1","title":"F","description":"","createdAt":"%T","sceneLinks":[{"eventId":"%4","createdAt":"%T"}]}]})",
                Fails::Type},
    FailureCase{"LaneWithoutColor", &decodeOnly<TimelineLane>,
                R"({"timelineId":"%1","name":"Court","sortOrder":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"LaneWithoutSortOrder", &decodeOnly<TimelineLane>,
                R"({"timelineId":"%1","name":"Court","color":"#7C9C74","createdAt":"%T"})", Fails::Type},
    FailureCase{"EventWithoutDescription", &decodeOnly<TimelineEvent>,
                R"({"timelineId":"%1","title":"Flood","createdAt":"%T"})", Fails::Type},
    FailureCase{"EventWithMalformedLaneId", &decodeOnly<TimelineEvent>,
                R"({"timelineId":"%1","laneId":"lane","title":"Flood","description":"","createdAt":"%T"})", Fails::Format},
    FailureCase{"WorldNodeLinkWithoutWorldNodeId", &decodeOnly<TimelineEventWorldNodeLink>,
                R"({"eventId":"%4","createdAt":"%T"})", Fails::Type}),
    rowName<FailureCase>);

INSTANTIATE_TEST_SUITE_P(Timelines, TimelineEnums, ::testing::Values(
    enumCase<TimelineCoordinateMode>({"timestamp", "numeric"})),
    rowName<EnumCase>);

Timestamp created()
{
    return Timestamp::parse(u"2024-01-02T03:04:05Z");
}

Uuid id(char digit)
{
    return Uuid::parse(QString::fromStdString(expand(std::string("%") + digit)));
}

TEST(TimelineBuilding, NewTimelineIsOnATimestampAxisWithNoDelineations)
{
    const Timeline timeline{.projectId = id('2'), .name = "Years", .createdAt = created()};
    EXPECT_EQ(timeline.coordinateMode, TimelineCoordinateMode::timestamp);
    const Json json = timeline.toJson();
    EXPECT_EQ(json.at("coordinateMode"), "timestamp");
    EXPECT_EQ(json.at("delineationsCount"), 0);
}

TEST(TimelineCopy, DeepCopySharesNoLaneEventOrLink)
{
    const Timeline timeline{
        .projectId = id('2'), .name = "Years",
        .events = std::vector<TimelineEvent>{TimelineEvent{
            .timelineId = id('1'), .title = "Flood", .description = "",
            .sceneLinks = std::vector<TimelineEventSceneLink>{
                TimelineEventSceneLink{.eventId = id('4'), .sceneId = id('c'), .createdAt = created()}},
            .createdAt = created()}},
        .lanes = std::vector<TimelineLane>{
            TimelineLane{.timelineId = id('1'), .name = "Court", .color = "#7C9C74", .createdAt = created()}},
        .createdAt = created(),
    };
    Timeline copy = timeline.copyWith();
    EXPECT_EQ(copy.id, timeline.id);
    EXPECT_EQ(copy.events->front().sceneLinks->front().id, timeline.events->front().sceneLinks->front().id);
    copy.lanes->push_back(copy.lanes->front().copyWith({.name = "Harbour", .sortOrder = 1}));
    copy.events->front().sceneLinks->clear();
    copy.events->front().title = "Drought";
    EXPECT_EQ(timeline.lanes->size(), 1u);
    EXPECT_EQ(timeline.events->front().sceneLinks->size(), 1u);
    EXPECT_EQ(timeline.events->front().title, "Flood");
}

TEST(TimelineCopy, NullClearsTheOlderFieldsAndKeepsTheMode)
{
    const TimelineEvent event{.timelineId = id('1'), .title = "Flood", .description = "", .date = created(),
                              .sceneId = id('c'), .createdAt = created()};
    const TimelineEvent normalised = event.copyWith({.startTimestamp = *event.date, .date = std::nullopt,
                                                     .sceneId = std::nullopt});
    EXPECT_EQ(normalised.startTimestamp, created());
    EXPECT_FALSE(normalised.date.has_value());
    EXPECT_FALSE(normalised.toJson().contains("sceneId"));

    const Timeline numeric{.projectId = id('2'), .name = "Years", .coordinateMode = TimelineCoordinateMode::numeric,
                           .createdAt = created()};
    EXPECT_EQ(numeric.copyWith({.coordinateMode = std::nullopt}).coordinateMode, TimelineCoordinateMode::numeric);
}

} // namespace
} // namespace brevadine::protocol::testing
