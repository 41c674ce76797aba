// tests/protocol/screenplay_records_test.cpp: scripts, blocks, seasons, episodes and the series bible.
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
            out += expand(R"({"__className__":"Book","id":"%b"})");
        else if (token == 'S')
            out += expand(R"({"__className__":"Scene","id":"%c"})");
        else if (token == 'A')
            out += expand(R"({"__className__":"AuthorProfile","id":"%a"})");
        else if (token == 'M')
            out += expand(R"({"__className__":"Team","id":"%d"})");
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

class ScreenplayRecordShape : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ScreenplayRecordShape, MinimalObjectWritesRequiredAndDefaultedKeysInOrder)
{
    EXPECT_EQ(GetParam().roundTrip(GetParam().minimal), GetParam().minimalWritten);
}

TEST_P(ScreenplayRecordShape, FullObjectWritesBackByteForByte)
{
    EXPECT_EQ(GetParam().roundTrip(GetParam().full), GetParam().full);
}

TEST_P(ScreenplayRecordShape, AbsentOrNullIdIsMadeFreshOnEveryReadOrNeverMade)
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

TEST_P(ScreenplayRecordShape, RegistryKnowsTheClassNameBothWays)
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

class ScreenplayReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScreenplayReading, WritesBackTheNormalForm)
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

class ScreenplayRefusal : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScreenplayRefusal, FailsWithItsErrorKind)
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

const std::string kDocumentMinimal = R"({"__className__":"ScreenplayDocument","id":"%1","projectId":"%2","profile":"screen","title":"","status":"draft","pageCount":0,"createdAt":"%T"})";
const std::string kSeasonMinimal = R"({"__className__":"ScreenplaySeason","id":"%4","projectId":"%2","name":"Season 1","sortOrder":0,"createdAt":"%T"})";
const std::string kEpisodeMinimal = R"({"__className__":"ScreenplayEpisode","id":"%5","seasonId":"%4","code":"S01E01","title":"","status":"draft","sortOrder":0,"createdAt":"%T"})";
const std::string kBlockFull = R"({"__className__":"ScreenplayBlock","id":"%3","documentId":"%1","document":)" + kDocumentMinimal
    + R"(,"sortOrder":0,"elementType":"sceneHeading","text":"INT. HARBOUR - NIGHT","metadataJson":"{\"sceneNumber\":\"1A\",\"dual\":true}","createdAt":"%T","updatedAt":"%U"})";
const std::string kEpisodeFull = R"({"__className__":"ScreenplayEpisode","id":"%5","seasonId":"%4","season":)" + kSeasonMinimal
    + R"(,"code":"S01E01","title":"Pilot","logline":"A storm.","status":"locked","storyNotes":"Cold open","productionNotes":"Night shoot","sortOrder":0,"createdAt":"%T","updatedAt":"%U","document":)"
    + kDocumentMinimal + "}";

INSTANTIATE_TEST_SUITE_P(Screenplays, ScreenplayRecordShape, ::testing::Values(
    recordCase<ScreenplayDocument>(
        R"({"id":"%1","projectId":"%2","createdAt":"%T"})", kDocumentMinimal,
        R"({"__className__":"ScreenplayDocument","id":"%1","projectId":"%2","project":%P,"episodeId":"%5","episode":)" + kEpisodeMinimal
            + R"(,"profile":"stage","title":"The Harbour","titlePageJson":"{\"credit\":\"Written by\",\"authors\":[\"A. Author\"]}","status":"revised","pageCount":112,"createdAt":"%T","updatedAt":"%U","blocks":[)"
            + kBlockFull + "]}"),
    recordCase<ScreenplayBlock>(
        R"({"id":"%3","documentId":"%1","sortOrder":0,"elementType":"action","text":"","createdAt":"%T"})",
        R"({"__className__":"ScreenplayBlock","id":"%3","documentId":"%1","sortOrder":0,"elementType":"action","text":"","createdAt":"%T"})",
        kBlockFull),
    recordCase<ScreenplaySeason>(
        R"({"id":"%4","projectId":"%2","name":"Season 1","sortOrder":0,"createdAt":"%T"})", kSeasonMinimal,
        R"({"__className__":"ScreenplaySeason","id":"%4","projectId":"%2","project":%P,"name":"Season 1","sortOrder":0,"createdAt":"%T","updatedAt":"%U","episodes":[)"
            + kEpisodeFull + "]}"),
    recordCase<ScreenplayEpisode>(
        R"({"id":"%5","seasonId":"%4","code":"S01E01","sortOrder":0,"createdAt":"%T"})", kEpisodeMinimal, kEpisodeFull),
    recordCase<ScreenplayBibleEntry>(
        R"({"id":"%6","projectId":"%2","kind":"rule","name":"No phones","createdAt":"%T"})",
        R"({"__className__":"ScreenplayBibleEntry","id":"%6","projectId":"%2","kind":"rule","name":"No phones","body":"","createdAt":"%T"})",
        R"({"__className__":"ScreenplayBibleEntry","id":"%6","projectId":"%2","project":%P,"kind":"rule","name":"No phones","body":"The island has no signal.","episodeOriginId":"%5","createdAt":"%T","updatedAt":"%U"})")),
    rowName<RecordCase>);

INSTANTIATE_TEST_SUITE_P(Screenplays, ScreenplayReading, ::testing::Values(
    ReadCase{"NullDefaultsReadAsTheirDefaults", &roundTrip<ScreenplayDocument>,
             R"({"id":"%1","projectId":"%2","profile":null,"title":null,"status":null,"pageCount":null,"createdAt":"%T"})",
             kDocumentMinimal},
    ReadCase{"AnyProfileTextIsKept", &roundTrip<ScreenplayDocument>,
             R"({"id":"%1","projectId":"%2","profile":"radio","createdAt":"%T"})",
             R"({"__className__":"ScreenplayDocument","id":"%1","projectId":"%2","profile":"radio","title":"","status":"draft","pageCount":0,"createdAt":"%T"})"},
    ReadCase{"EmptyTextsAreNotDefaulted", &roundTrip<ScreenplayEpisode>,
             R"({"id":"%5","seasonId":"%4","code":"","title":"","status":"","sortOrder":0,"createdAt":"%T"})",
             R"({"__className__":"ScreenplayEpisode","id":"%5","seasonId":"%4","code":"","title":"","status":"","sortOrder":0,"createdAt":"%T"})"},
    ReadCase{"EmptyMetadataObjectIsKept", &roundTrip<ScreenplayBlock>,
             R"({"id":"%3","documentId":"%1","sortOrder":0,"elementType":"action","text":"Rain.","metadataJson":"{}","createdAt":"%T"})",
             R"({"__className__":"ScreenplayBlock","id":"%3","documentId":"%1","sortOrder":0,"elementType":"action","text":"Rain.","metadataJson":"{}","createdAt":"%T"})"},
    ReadCase{"EmptyEpisodeListIsWritten", &roundTrip<ScreenplaySeason>,
             R"({"id":"%4","projectId":"%2","name":"Season 1","sortOrder":0,"createdAt":"%T","episodes":[]})",
             R"({"__className__":"ScreenplaySeason","id":"%4","projectId":"%2","name":"Season 1","sortOrder":0,"createdAt":"%T","episodes":[]})"},
    ReadCase{"NullEpisodeListIsLeftOut", &roundTrip<ScreenplaySeason>,
             R"({"id":"%4","projectId":"%2","name":"Season 1","sortOrder":0,"createdAt":"%T","episodes":null})",
             kSeasonMinimal}),
    rowName<ReadCase>);

INSTANTIATE_TEST_SUITE_P(Screenplays, ScreenplayRefusal, ::testing::Values(
    FailureCase{"DocumentWithoutCreatedAt", &decodeOnly<ScreenplayDocument>, R"({"projectId":"%2"})", Fails::Type},
    FailureCase{"DocumentWithPageCountText", &decodeOnly<ScreenplayDocument>,
                R"({"projectId":"%2","pageCount":"3","createdAt":"%T"})", Fails::Type},
    FailureCase{"DocumentWithWholeDoublePageCount", &decodeOnly<ScreenplayDocument>,
                R"({"projectId":"%2","pageCount":3.0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"DocumentWithTitleNumber", &decodeOnly<ScreenplayDocument>,
                R"({"projectId":"%2","title":5,"createdAt":"%T"})", Fails::Type},
    FailureCase{"DocumentWhoseBlockFails", &decodeOnly<ScreenplayDocument>,
                R"({"projectId":"%2","createdAt":"%T","blocks":[{"documentId":"%1","sortOrder":0,"elementType":"action","createdAt":"%T"}]})",
                Fails::Type},
    FailureCase{"BlockWithoutElementType", &decodeOnly<ScreenplayBlock>,
                R"({"documentId":"%1","sortOrder":0,"text":"Rain.","createdAt":"%T"})", Fails::Type},
    FailureCase{"BlockWithMetadataObject", &decodeOnly<ScreenplayBlock>,
                R"({"documentId":"%1","sortOrder":0,"elementType":"action","text":"Rain.","metadataJson":{},"createdAt":"%T"})",
                Fails::Type},
    FailureCase{"SeasonWithoutSortOrder", &decodeOnly<ScreenplaySeason>,
                R"({"projectId":"%2","name":"Season 1","createdAt":"%T"})", Fails::Type},
    FailureCase{"EpisodeWithoutCode", &decodeOnly<ScreenplayEpisode>,
                R"({"seasonId":"%4","sortOrder":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"BibleEntryWithoutKind", &decodeOnly<ScreenplayBibleEntry>,
                R"({"projectId":"%2","name":"No phones","createdAt":"%T"})", Fails::Type},
    FailureCase{"BibleEntryWithMalformedOrigin", &decodeOnly<ScreenplayBibleEntry>,
                R"({"projectId":"%2","kind":"rule","name":"No phones","episodeOriginId":"S01E01","createdAt":"%T"})",
                Fails::Format}),
    rowName<FailureCase>);

Timestamp created()
{
    return Timestamp::parse(u"2024-01-02T03:04:05Z");
}

Uuid id(char digit)
{
    return Uuid::parse(QString::fromStdString(expand(std::string("%") + digit)));
}

TEST(ScreenplayBuilding, DefaultsApplyWhenBuiltAndAreNotRestoredByCopying)
{
    const ScreenplayDocument script{.projectId = id('2'), .createdAt = created()};
    EXPECT_EQ(script.profile, "screen");
    EXPECT_EQ(script.title, "");
    EXPECT_EQ(script.status, "draft");
    EXPECT_EQ(script.pageCount, 0);

    const ScreenplayEpisode locked{.seasonId = id('4'), .code = "S01E02", .status = "locked", .sortOrder = 1,
                                   .createdAt = created()};
    const ScreenplayEpisode copy = locked.copyWith({.title = std::nullopt, .logline = std::nullopt,
                                                    .status = std::nullopt});
    EXPECT_EQ(copy.status, "locked");
    EXPECT_EQ(copy.title, "");
    EXPECT_EQ(copy.copyWith({.title = "Storm"}).title, "Storm");
}

TEST(ScreenplayCopy, ScriptAndEpisodeCarryingEachOtherAreCopiedApart)
{
    ScreenplayEpisode episode{.seasonId = id('4'), .code = "S01E01", .sortOrder = 0, .createdAt = created()};
    episode.document = ScreenplayDocument{
        .projectId = id('2'), .episodeId = episode.id, .createdAt = created(),
        .blocks = std::vector<ScreenplayBlock>{ScreenplayBlock{.documentId = id('1'), .sortOrder = 0,
                                                               .elementType = "action", .text = "Rain.",
                                                               .createdAt = created()}}};
    const ScreenplayDocument script{.projectId = id('2'), .episodeId = episode.id, .episode = episode,
                                    .createdAt = created()};
    ScreenplayDocument copy = script.copyWith();
    copy.episode->document->blocks->front().text = "Snow.";
    EXPECT_EQ(script.episode->document->blocks->front().text, "Rain.");
    const Json json = script.toJson();
    EXPECT_EQ(json.at("episode").at("__className__"), "ScreenplayEpisode");
    EXPECT_EQ(json.at("episode").at("document").at("blocks").at(0).at("__className__"), "ScreenplayBlock");
    EXPECT_FALSE(json.at("episode").at("document").contains("episode"));
}

} // namespace
} // namespace brevadine::protocol::testing
