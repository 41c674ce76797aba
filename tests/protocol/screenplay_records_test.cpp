// tests/protocol/screenplay_records_test.cpp: scripts, blocks, seasons, episodes and the series bible.
#include "tests/protocol/planning_record_cases.h"

#include <any>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace brevadine::protocol::testing::screenplay_records {
namespace {

using namespace planning_cases;

// A minimal text is what must be written when the input gives little more than the required keys.
// For a script the input row holds id, projectId and createdAt, and the result gains profile
// "screen", title "", status "draft" and pageCount 0. Optional keys without a value, such as
// updatedAt and blocks, are left out and not written as null. The same text is nested in the block
// and episode texts below, so a changed default here changes those expectations too.
const std::string kDocumentMinimal = R"({"__className__":"ScreenplayDocument","id":"%1","projectId":"%2","profile":"screen","title":"","status":"draft","pageCount":0,"createdAt":"%T"})";
// The name and sortOrder come from the input row and are not defaults; a season without sortOrder
// is refused further down. No episodes key appears, because a list that was not given stays
// absent, which is a different result from an empty list.
const std::string kSeasonMinimal = R"({"__className__":"ScreenplaySeason","id":"%4","projectId":"%2","name":"Season 1","sortOrder":0,"createdAt":"%T"})";
// The title "" and status "draft" are filled in by the record, since the input row for this text
// gives neither. The code has no such default and must be given.
const std::string kEpisodeMinimal = R"({"__className__":"ScreenplayEpisode","id":"%5","seasonId":"%4","code":"S01E01","title":"","status":"draft","sortOrder":0,"createdAt":"%T"})";
// The metadata is a JSON string that itself holds JSON, so its inner quotes stay escaped; the raw
// literal passes those backslashes on untouched. The nested script is the minimal one, without
// blocks, which ends the nesting here.
const std::string kBlockFull = R"({"__className__":"ScreenplayBlock","id":"%3","documentId":"%1","document":)" + kDocumentMinimal
    + R"(,"sortOrder":0,"elementType":"sceneHeading","text":"INT. HARBOUR - NIGHT","metadataJson":"{\"sceneNumber\":\"1A\",\"dual\":true}","createdAt":"%T","updatedAt":"%U"})";
// Season and script are both nested in their minimal form, so neither leads back to an episode.
// The document key comes last, after updatedAt, and the text has to keep that order of keys.
const std::string kEpisodeFull = R"({"__className__":"ScreenplayEpisode","id":"%5","seasonId":"%4","season":)" + kSeasonMinimal
    + R"(,"code":"S01E01","title":"Pilot","logline":"A storm.","status":"locked","storyNotes":"Cold open","productionNotes":"Night shoot","sortOrder":0,"createdAt":"%T","updatedAt":"%U","document":)"
    + kDocumentMinimal + "}";

// Every row gives three texts: an input with few keys and no class name, the minimal text expected
// for it, and a text with the optional keys filled in. The full texts are built from one another,
// so a full script holds a full block, which holds a minimal script. For a bible entry the second
// text shows the default body "", while episodeOriginId and updatedAt appear in the third alone.
INSTANTIATE_TEST_SUITE_P(Screenplays, PlanningRecordShape, ::testing::Values(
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

// These rows separate null, empty and unlisted values. Null for a key with a default counts as a
// missing key, so "pageCount":null is written as 0. An empty string is a value of its own: an
// episode with status "" keeps it and does not become "draft". A list follows the same split, as
// [] is written back as [] while null leaves the key out. The profile "radio" passes through, so
// the record must not check profiles against a fixed set.
INSTANTIATE_TEST_SUITE_P(Screenplays, PlanningReading, ::testing::Values(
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

// Each input has one fault, so the kind of failure belongs to that key. A missing required key or
// a value of the wrong JSON type is a type failure, and numbers are not converted: 3.0 is refused
// for pageCount although it is whole. Metadata must be a string, so {} fails here where "{}" was
// accepted above. A fault in a nested block, here its missing text, fails the whole script. The
// origin "S01E01" has the right type but is no id, hence the format failure.
INSTANTIATE_TEST_SUITE_P(Screenplays, PlanningRefusal, ::testing::Values(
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

TEST(ScreenplayBuilding, DefaultsApplyWhenBuiltAndAreNotRestoredByCopying)
{
    // Built in code, without any JSON, so the values checked below must come from the type itself
    // and not from the reader. Designated initialisers have to follow the order in which the
    // members are declared.
    const ScreenplayDocument script{.projectId = id('2'), .createdAt = created()};
    EXPECT_EQ(script.profile, "screen");
    EXPECT_EQ(script.title, "");
    EXPECT_EQ(script.status, "draft");
    EXPECT_EQ(script.pageCount, 0);

    // The status differs from the default on purpose: with "draft" here, a copy that kept the
    // value and one that reset it would look the same.
    const ScreenplayEpisode locked{.seasonId = id('4'), .code = "S01E02", .status = "locked", .sortOrder = 1,
                                   .createdAt = created()};
    // For title and status, which have defaults, nullopt means that no new value is given, so the
    // copy keeps what the source holds.
    const ScreenplayEpisode copy = locked.copyWith({.title = std::nullopt, .logline = std::nullopt,
                                                    .status = std::nullopt});
    EXPECT_EQ(copy.status, "locked");
    EXPECT_EQ(copy.title, "");
    // A real value does replace the old one, which rules out a copy that ignores its arguments.
    EXPECT_EQ(copy.copyWith({.title = "Storm"}).title, "Storm");
}

TEST(ScreenplayCopy, ScriptAndEpisodeCarryingEachOtherAreCopiedApart)
{
    // No id is given, yet episode.id is read just below, so the type has to supply one when it is
    // built.
    ScreenplayEpisode episode{.seasonId = id('4'), .code = "S01E01", .sortOrder = 0, .createdAt = created()};
    // This inner script names its episode by episodeId alone and carries no episode value. That
    // ends the chain, which would otherwise run from episode to script and back.
    episode.document = ScreenplayDocument{
        .projectId = id('2'), .episodeId = episode.id, .createdAt = created(),
        .blocks = std::vector<ScreenplayBlock>{ScreenplayBlock{.documentId = id('1'), .sortOrder = 0,
                                                               .elementType = "action", .text = "Rain.",
                                                               .createdAt = created()}}};
    // The outer script takes its own copy of the episode, giving the path script, episode, script,
    // block. The change made below is at the far end of that path.
    const ScreenplayDocument script{.projectId = id('2'), .episodeId = episode.id, .episode = episode,
                                    .createdAt = created()};
    ScreenplayDocument copy = script.copyWith();
    // The deepest text is changed because a copy that shared a nested record at any level would
    // let "Snow." show up in the source. Each step of the path was filled in above, so nothing is
    // checked before it is followed.
    copy.episode->document->blocks->front().text = "Snow.";
    EXPECT_EQ(script.episode->document->blocks->front().text, "Rain.");
    const Json json = script.toJson();
    // Nested records must name their class as well, at each level down to the blocks, and not just
    // the outermost one.
    EXPECT_EQ(json.at("episode").at("__className__"), "ScreenplayEpisode");
    EXPECT_EQ(json.at("episode").at("document").at("blocks").at(0).at("__className__"), "ScreenplayBlock");
    // An episode that is not carried leaves its key out altogether. The inner script still has its
    // episodeId, so the link is not lost.
    EXPECT_FALSE(json.at("episode").at("document").contains("episode"));
}

} // namespace
} // namespace brevadine::protocol::testing::screenplay_records
