// tests/protocol/plot_records_test.cpp: plot outlines, plot threads and the plot create requests.
#include "tests/protocol/planning_record_cases.h"

#include <optional>
#include <string>
#include <vector>

namespace brevadine::protocol::testing::plot_records {
namespace {

using namespace planning_cases;

// Puts plot outline records through reading, writing and copying, both as JSON text and as values
// built in code. The minimal texts here are spliced into the full ones, and both feed three
// parameterised tables, whose rows pair a text with a record type or with a roundTrip or
// decodeOnly function. The tests after the tables build records directly and check copyWith and
// toJson. The % marks are placeholders inside the texts. A constant has to stay above those that
// splice it in, because strings at namespace scope in one file are initialised from top to bottom.
const std::string kPlotMinimal = R"({"__className__":"Plot","id":"%1","projectId":"%2","name":"Outline","isArchived":false,"createdAt":"%T"})";
const std::string kChapterMinimal = R"({"__className__":"PlotChapter","id":"%5","plotId":"%1","title":"Arrival","chapterNumber":1,"sortOrder":0,"createdAt":"%T"})";
const std::string kBookMinimal = R"({"__className__":"PlotBook","id":"%3","plotId":"%1","title":"Book One","bookNumber":1,"sortOrder":0,"createdAt":"%T"})";
// The parent chapter is embedded in its minimal form, which has no scenes list, so the nesting
// ends there. The raw string stops right after "plotChapter": and the next piece opens with a
// comma, so a key added at the seam must keep that comma outside the nested object.
const std::string kSceneFull = R"({"__className__":"PlotScene","id":"%6","plotChapterId":"%5","plotChapter":)" + kChapterMinimal
    + R"(,"title":"The vault","summary":"They get in.","sceneNumber":2,"sortOrder":1,"povCharacter":"Mara","location":"Bank","status":"drafted","sceneType":"action","beatTag":"midpoint","goal":"Open it","conflict":"Guards","outcome":"Trapped","targetWordCount":1800,"notes":"Tense","linkedSceneId":"%c","createdAt":"%T","updatedAt":"%U"})";
// This is the deepest text: a chapter holding its plot, its book and a full scene, which in turn
// holds the minimal chapter. The closing "]}" ends the scenes list and then the chapter. Because
// the Plot row puts this text inside its own chapters list, a change here alters the expected text
// of two rows.
const std::string kChapterFull = R"({"__className__":"PlotChapter","id":"%5","plotId":"%1","plot":)" + kPlotMinimal
    + R"(,"plotBookId":"%3","plotBook":)" + kBookMinimal
    + R"(,"plotPartId":"%4","title":"Arrival","summary":"They land.","chapterNumber":1,"sortOrder":0,"actLabel":"Act I","targetWordCount":4000,"notes":"Short","linkedChapterId":"%d","createdAt":"%T","updatedAt":"%U","scenes":[)"
    + kSceneFull + "]}";
// The chapters list takes the minimal chapter and not the full one, since the full chapter already
// embeds a book and the two constants would need each other.
const std::string kBookFull = R"({"__className__":"PlotBook","id":"%3","plotId":"%1","plot":)" + kPlotMinimal
    + R"(,"title":"Book One","bookNumber":1,"sortOrder":0,"notes":"Opening","linkedBookId":"%b","createdAt":"%T","updatedAt":"%U","chapters":[)"
    + kChapterMinimal + "]}";
// A part names its book by plotBookId alone, while its plot is given both as an id and as a nested
// record.
const std::string kPartFull = R"({"__className__":"PlotPart","id":"%4","plotId":"%1","plot":)" + kPlotMinimal
    + R"(,"plotBookId":"%3","title":"Part One","subtitle":"Before","sortOrder":0,"createdAt":"%T","updatedAt":"%U"})";

// A row gives three texts: the required keys without a class name, the same record with its class
// name and defaults filled in, and a record with its optional keys set. For Plot the first text
// lacks isArchived and the second has it as false, while the full one uses true so that a lost
// value cannot pass as the default. PlotScene has no such default for status, so even its shortest
// text carries "idea". The trailing false marks the request rows, whose texts have no id.
INSTANTIATE_TEST_SUITE_P(Plots, PlanningRecordShape, ::testing::Values(
    recordCase<Plot>(
        R"({"id":"%1","projectId":"%2","name":"Outline","createdAt":"%T"})", kPlotMinimal,
        R"({"__className__":"Plot","id":"%1","projectId":"%2","project":%P,"bookId":"%b","book":%B,"folderId":"%9","name":"Outline","description":"A heist","thumbnailPath":"thumbs/plot.png","structureTemplate":"saveTheCat","color":"#8E6DAD","isArchived":true,"createdAt":"%T","updatedAt":"%U","chapters":[)"
            + kChapterFull + "],\"books\":[" + kBookFull + "],\"parts\":[" + kPartFull + "]}"),
    recordCase<PlotBook>(
        R"({"id":"%3","plotId":"%1","title":"Book One","bookNumber":1,"sortOrder":0,"createdAt":"%T"})", kBookMinimal,
        kBookFull),
    recordCase<PlotPart>(
        R"({"id":"%4","plotId":"%1","title":"Part One","sortOrder":0,"createdAt":"%T"})",
        R"({"__className__":"PlotPart","id":"%4","plotId":"%1","title":"Part One","sortOrder":0,"createdAt":"%T"})",
        kPartFull),
    recordCase<PlotChapter>(
        R"({"id":"%5","plotId":"%1","title":"Arrival","chapterNumber":1,"sortOrder":0,"createdAt":"%T"})",
        kChapterMinimal, kChapterFull),
    recordCase<PlotScene>(
        R"({"id":"%6","plotChapterId":"%5","title":"The vault","sceneNumber":2,"sortOrder":1,"status":"idea","createdAt":"%T"})",
        R"({"__className__":"PlotScene","id":"%6","plotChapterId":"%5","title":"The vault","sceneNumber":2,"sortOrder":1,"status":"idea","createdAt":"%T"})",
        kSceneFull),
    recordCase<PlotThread>(
        R"({"id":"%7","projectId":"%2","name":"Revenge","sortOrder":3,"createdAt":"%T"})",
        R"({"__className__":"PlotThread","id":"%7","projectId":"%2","name":"Revenge","sortOrder":3,"isArchived":false,"createdAt":"%T"})",
        R"({"__className__":"PlotThread","id":"%7","projectId":"%2","bookId":"%b","name":"Revenge","color":"#8E6DAD","description":"Her plan","sortOrder":3,"isArchived":true,"createdAt":"%T","updatedAt":"%U"})"),
    recordCase<PlotThreadCell>(
        R"({"id":"%8","threadId":"%7","sceneId":"%c","note":"","createdAt":"%T"})",
        R"({"__className__":"PlotThreadCell","id":"%8","threadId":"%7","sceneId":"%c","note":"","createdAt":"%T"})",
        R"({"__className__":"PlotThreadCell","id":"%8","threadId":"%7","sceneId":"%c","note":"She hesitates","createdAt":"%T","updatedAt":"%U"})"),
    // The create requests have no id: the server makes it.
    recordCase<NewPlotRequest>(
        R"({"projectId":"%2","name":"Outline"})",
        R"({"__className__":"NewPlotRequest","projectId":"%2","name":"Outline"})",
        R"({"__className__":"NewPlotRequest","projectId":"%2","name":"Outline","bookId":"%b","description":"A heist","structureTemplate":"threeAct","color":"#8E6DAD"})",
        false),
    recordCase<NewPlotBookRequest>(
        R"({"plotId":"%1","title":"Book Two"})",
        R"({"__className__":"NewPlotBookRequest","plotId":"%1","title":"Book Two"})",
        R"({"__className__":"NewPlotBookRequest","plotId":"%1","title":"Book Two","bookNumber":2,"notes":"Sequel"})",
        false),
    recordCase<NewPlotPartRequest>(
        R"({"plotId":"%1","title":"Part Two"})",
        R"({"__className__":"NewPlotPartRequest","plotId":"%1","title":"Part Two"})",
        R"({"__className__":"NewPlotPartRequest","plotId":"%1","plotBookId":"%3","title":"Part Two","subtitle":"After"})",
        false),
    recordCase<NewPlotChapterRequest>(
        R"({"plotId":"%1","title":"Escape"})",
        R"({"__className__":"NewPlotChapterRequest","plotId":"%1","title":"Escape"})",
        R"({"__className__":"NewPlotChapterRequest","plotId":"%1","plotBookId":"%3","plotPartId":"%4","title":"Escape","summary":"They run.","actLabel":"Act III","targetWordCount":3000})",
        false),
    recordCase<NewPlotSceneRequest>(
        R"({"plotChapterId":"%5","title":"Rooftops"})",
        R"({"__className__":"NewPlotSceneRequest","plotChapterId":"%5","title":"Rooftops"})",
        R"({"__className__":"NewPlotSceneRequest","plotChapterId":"%5","title":"Rooftops","summary":"A chase","povCharacter":"Mara","location":"Old town","sceneType":"chase","beatTag":"climax","targetWordCount":1200})",
        false)),
    rowName<RecordCase>);

// A row gives an input and the text it must be written back as. Null and missing are alike for
// optional keys, and a null isArchived becomes false, but an empty chapters list stays as [].
// Times are normalised to UTC: 1704164645000 ms is 2024-01-02 03:04:05 UTC, and 05:04:05+02:00
// less two hours is the same instant, so both give %T. Keys the record does not have are dropped,
// which is also why a create request loses an id sent to it.
INSTANTIATE_TEST_SUITE_P(Plots, PlanningReading, ::testing::Values(
    ReadCase{"NullOptionalsReadAsAbsent", &roundTrip<Plot>,
             R"({"id":"%1","projectId":"%2","project":null,"bookId":null,"name":"Outline","description":null,"isArchived":null,"createdAt":"%T","updatedAt":null,"chapters":null})",
             kPlotMinimal},
    ReadCase{"KeysInAnyOrderAndUnknownKeysIgnored", &roundTrip<Plot>,
             R"({"createdAt":"%T","extra":[1,2],"name":"Outline","projectId":"%2","__className__":"Plot","id":"%1"})",
             kPlotMinimal},
    ReadCase{"UpperCaseUuidIsWrittenInLowerCase", &roundTrip<PlotThreadCell>,
             R"({"id":"ABCDEF01-2345-4678-9ABC-DEF012345678","threadId":"%7","sceneId":"%c","note":"x","createdAt":"%T"})",
             R"({"__className__":"PlotThreadCell","id":"abcdef01-2345-4678-9abc-def012345678","threadId":"%7","sceneId":"%c","note":"x","createdAt":"%T"})"},
    ReadCase{"MillisecondsSinceEpochAreWrittenAsUtcText", &roundTrip<PlotThreadCell>,
             R"({"id":"%8","threadId":"%7","sceneId":"%c","note":"x","createdAt":1704164645000})",
             R"({"__className__":"PlotThreadCell","id":"%8","threadId":"%7","sceneId":"%c","note":"x","createdAt":"%T"})"},
    ReadCase{"ZoneOffsetIsConvertedToUtc", &roundTrip<PlotThreadCell>,
             R"({"id":"%8","threadId":"%7","sceneId":"%c","note":"x","createdAt":"2024-01-02T05:04:05+02:00"})",
             R"({"__className__":"PlotThreadCell","id":"%8","threadId":"%7","sceneId":"%c","note":"x","createdAt":"%T"})"},
    ReadCase{"IntegerOneIsTrue", &roundTrip<PlotThread>,
             R"({"id":"%7","projectId":"%2","name":"Revenge","sortOrder":0,"isArchived":1,"createdAt":"%T"})",
             R"({"__className__":"PlotThread","id":"%7","projectId":"%2","name":"Revenge","sortOrder":0,"isArchived":true,"createdAt":"%T"})"},
    ReadCase{"UnknownStructureTemplateIsKept", &roundTrip<Plot>,
             R"({"id":"%1","projectId":"%2","name":"Outline","structureTemplate":"snowflake","createdAt":"%T"})",
             R"({"__className__":"Plot","id":"%1","projectId":"%2","name":"Outline","structureTemplate":"snowflake","isArchived":false,"createdAt":"%T"})"},
    ReadCase{"EmptyChapterListIsWritten", &roundTrip<Plot>,
             R"({"id":"%1","projectId":"%2","name":"Outline","createdAt":"%T","chapters":[]})",
             R"({"__className__":"Plot","id":"%1","projectId":"%2","name":"Outline","isArchived":false,"createdAt":"%T","chapters":[]})"},
    ReadCase{"RequestBookNumberNullIsLeftOut", &roundTrip<NewPlotBookRequest>,
             R"({"plotId":"%1","title":"Book Two","bookNumber":null})",
             R"({"__className__":"NewPlotBookRequest","plotId":"%1","title":"Book Two"})"},
    ReadCase{"RequestIgnoresAnId", &roundTrip<NewPlotRequest>,
             R"({"id":"%1","projectId":"%2","name":"Outline"})",
             R"({"__className__":"NewPlotRequest","projectId":"%2","name":"Outline"})"}),
    rowName<ReadCase>);

// The last column is the kind of error expected. A required key that is missing or null, or a
// value of the wrong JSON kind, gives Type; text of the right kind that cannot be parsed as an id
// or date gives Format. A number for isArchived is looked up as a flag: 1 reads as true in the
// table above, while 2 gives TypeNotFound. Integer fields refuse 1.0 as well as 1.5, so a whole
// value written with a decimal point is not rounded or accepted. An error in a scene nested two
// lists down refuses the whole plot.
INSTANTIATE_TEST_SUITE_P(Plots, PlanningRefusal, ::testing::Values(
    FailureCase{"PlotWithoutName", &decodeOnly<Plot>, R"({"projectId":"%2","createdAt":"%T"})", Fails::Type},
    FailureCase{"PlotWithNullProjectId", &decodeOnly<Plot>, R"({"projectId":null,"name":"A","createdAt":"%T"})", Fails::Type},
    FailureCase{"PlotWithMalformedId", &decodeOnly<Plot>, R"({"id":"1234","projectId":"%2","name":"A","createdAt":"%T"})", Fails::Format},
    FailureCase{"PlotWithUnreadableDate", &decodeOnly<Plot>, R"({"projectId":"%2","name":"A","createdAt":"yesterday"})", Fails::Format},
    FailureCase{"PlotWithArchivedTwo", &decodeOnly<Plot>, R"({"projectId":"%2","name":"A","isArchived":2,"createdAt":"%T"})", Fails::TypeNotFound},
    FailureCase{"PlotWithNameNumber", &decodeOnly<Plot>, R"({"projectId":"%2","name":7,"createdAt":"%T"})", Fails::Type},
    FailureCase{"PlotWithChaptersObject", &decodeOnly<Plot>, R"({"projectId":"%2","name":"A","createdAt":"%T","chapters":{}})", Fails::Type},
    FailureCase{"PlotWithProjectText", &decodeOnly<Plot>, R"({"projectId":"%2","name":"A","createdAt":"%T","project":"Saga"})", Fails::Type},
    FailureCase{"PlotWhoseSceneCardLacksStatus", &decodeOnly<Plot>,
                R"({"projectId":"%2","name":"A","createdAt":"%T","chapters":[{"plotId":"%1","title":"C","chapterNumber":1,"sortOrder":0,"createdAt":"%T","scenes":[{"plotChapterId":"%5","title":"S","sceneNumber":1,"sortOrder":0,"createdAt":"%T"}]}]})",
                Fails::Type},
    FailureCase{"SceneCardWithoutStatus", &decodeOnly<PlotScene>,
                R"({"plotChapterId":"%5","title":"S","sceneNumber":1,"sortOrder":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"ChapterWithFractionalNumber", &decodeOnly<PlotChapter>,
                R"({"plotId":"%1","title":"C","chapterNumber":1.5,"sortOrder":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"ChapterWithWholeDoubleNumber", &decodeOnly<PlotChapter>,
                R"({"plotId":"%1","title":"C","chapterNumber":1.0,"sortOrder":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"ChapterWithNumberText", &decodeOnly<PlotChapter>,
                R"({"plotId":"%1","title":"C","chapterNumber":"1","sortOrder":0,"createdAt":"%T"})", Fails::Type},
    FailureCase{"CellWithoutNote", &decodeOnly<PlotThreadCell>,
                R"({"threadId":"%7","sceneId":"%c","createdAt":"%T"})", Fails::Type},
    FailureCase{"NotAnObject", &decodeOnly<PlotThread>, R"(["Revenge"])", Fails::Type},
    FailureCase{"ChapterRequestWithFractionalWordCount", &decodeOnly<NewPlotChapterRequest>,
                R"({"plotId":"%1","title":"C","targetWordCount":250.5})", Fails::Type},
    FailureCase{"PlotRequestWithoutProject", &decodeOnly<NewPlotRequest>, R"({"name":"A"})", Fails::Type},
    FailureCase{"PartRequestWithoutTitle", &decodeOnly<NewPlotPartRequest>, R"({"plotId":"%1"})", Fails::Type},
    FailureCase{"SceneRequestWithNullTitle", &decodeOnly<NewPlotSceneRequest>,
                R"({"plotChapterId":"%5","title":null})", Fails::Type}),
    rowName<FailureCase>);

// keysOf of the shared helpers iterates a temporary's items() and so reads freed memory.
std::vector<std::string> keysOfJson(const Json &json)
{
    std::vector<std::string> keys;
    // The loop walks a view into json, so json must outlive it. Here json is a reference
    // parameter, and a temporary passed by the caller lives until the end of the calling
    // expression. The keys are copied into the vector, so the result does not depend on json
    // afterwards.
    for (const auto &[key, value] : json.items())
        keys.push_back(key);
    return keys;
}

// A chapter of a part with one scene card and its nested plot.
PlotChapter chapterInPart()
{
    // Designated initialisers must follow the order in which the fields are declared, so a new
    // field has to go in at its place. No record here sets its own id, which is why the tests
    // compare a copy's id with its source's and not with a fixed value. The plot and the scenes
    // list are both filled so that the deep copy test has a nested record and a list to look at.
    return PlotChapter{
        .plotId = id('1'),
        .plot = Plot{.projectId = id('2'), .name = "Outline", .createdAt = created()},
        .plotPartId = id('4'),
        .title = "Arrival",
        .chapterNumber = 1,
        .sortOrder = 0,
        .actLabel = "Act I",
        .createdAt = created(),
        .scenes = std::vector<PlotScene>{
            PlotScene{.plotChapterId = id('5'), .title = "Vault", .sceneNumber = 1, .sortOrder = 0,
                      .status = "idea", .createdAt = created()}},
    };
}

TEST(PlotCopy, NullClearsAnOptionalFieldAndLeavingItOutKeepsIt)
{
    const PlotChapter chapter = chapterInPart();
    // The argument has to tell three states apart for an optional field: not named, named with
    // nullopt, and named with a value. Here nullopt is an explicit request to clear, so both
    // fields end up empty.
    const PlotChapter outOfPart = chapter.copyWith({.plotPartId = std::nullopt, .actLabel = std::nullopt});
    EXPECT_FALSE(outOfPart.plotPartId.has_value());
    EXPECT_FALSE(outOfPart.actLabel.has_value());
    // A cleared field leaves no key at all in the JSON, not a key with null.
    EXPECT_FALSE(outOfPart.toJson().contains("plotPartId"));
    EXPECT_EQ(chapter.plotPartId, id('4')) << "the source is unchanged";

    // Only title is named, so the part and act label cleared in the first copy must survive in
    // this one.
    const PlotChapter kept = chapter.copyWith({.title = "Landing"});
    EXPECT_EQ(kept.plotPartId, id('4'));
    EXPECT_EQ(kept.actLabel, QString("Act I"));
    EXPECT_EQ(kept.title, "Landing");
    EXPECT_EQ(kept.id, chapter.id);
}

TEST(PlotCopy, NullForARequiredOrDefaultedFieldKeepsTheValue)
{
    // The flag is set to true because a plot built without it is not archived; with false, a copy
    // that fell back to the default would go unnoticed.
    const Plot plot{.projectId = id('2'), .name = "Outline", .isArchived = true, .createdAt = created()};
    // These fields cannot be empty, so nullopt has nothing to clear and counts as not given,
    // unlike for plotPartId in the test above.
    const Plot copy = plot.copyWith({.id = std::nullopt, .name = std::nullopt, .isArchived = std::nullopt});
    EXPECT_EQ(copy.id, plot.id);
    EXPECT_EQ(copy.name, "Outline");
    EXPECT_TRUE(copy.isArchived);
}

TEST(PlotCopy, DeepCopySharesNoNestedRecordOrList)
{
    const PlotChapter chapter = chapterInPart();
    // With no changes named, the copy must equal its source in content, including ids, and yet own
    // its nested storage. Equal ids with different addresses show both halves of that.
    PlotChapter copy = chapter.copyWith();
    EXPECT_EQ(copy.id, chapter.id);
    ASSERT_EQ(copy.scenes->size(), 1u);
    EXPECT_EQ(copy.scenes->front().id, chapter.scenes->front().id);
    EXPECT_NE(&copy.scenes->front(), &chapter.scenes->front());
    // Taking the address of the dereferenced plot compares the nested records themselves, so two
    // holders pointing at one shared plot would fail here.
    EXPECT_NE(&*copy.plot, &*chapter.plot);

    // The scene is copied into a new value before push_back runs, so growth of the vector cannot
    // disturb the argument. The copy now has two scenes, and the source must still have one.
    copy.scenes->push_back(copy.scenes->front().copyWith({.title = "Second"}));
    copy.plot->name = "Renamed";
    EXPECT_EQ(chapter.scenes->size(), 1u);
    EXPECT_EQ(chapter.plot->name, "Outline");
}

TEST(PlotWriting, NestedOutlineRecordsCarryTheirOwnClassNames)
{
    // The chapter brings its own nested plot and a scene, so one written text covers a record in a
    // list, a record in a field and a list inside a list.
    const Plot plot{.projectId = id('2'), .name = "Outline", .createdAt = created(),
                    .chapters = std::vector<PlotChapter>{chapterInPart()}};
    // The tree is kept in a named variable because chapter below is a reference into it.
    const Json json = plot.toJson();
    const Json &chapter = json.at("chapters").at(0);
    EXPECT_EQ(chapter.at("__className__"), "PlotChapter");
    EXPECT_EQ(chapter.at("plot").at("__className__"), "Plot");
    EXPECT_EQ(chapter.at("scenes").at(0).at("__className__"), "PlotScene");
    // Unlike an unset optional field, a defaulted flag is written out; at would throw if the key
    // were missing.
    EXPECT_EQ(json.at("isArchived"), false) << "a plot built without the flag is not archived";
}

TEST(PlotRequestWriting, SceneRequestWithTitleOnlyWritesThreeKeys)
{
    const NewPlotSceneRequest request{.plotChapterId = id('5'), .title = "Rooftops"};
    // The three keys are the class name and the two required fields; unset ones such as summary or
    // targetWordCount must leave no key. The parentheses around the expected vector keep the
    // preprocessor from splitting its list at the commas.
    EXPECT_EQ(keysOfJson(request.toJson()), (std::vector<std::string>{"__className__", "plotChapterId", "title"}));
}

} // namespace
} // namespace brevadine::protocol::testing::plot_records
