// tests/protocol/planning_records_test.cpp: mind maps, research boards, notes, tasks, planning
// folders, story sources, link previews, name-generator runs and the event component; and the
// carrying of the JSON texts that every planning, world and screenplay record holds.
#include "tests/protocol/planning_record_cases.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace brevadine::protocol::testing::planning_records {
namespace {

using namespace planning_cases;

// Feeds rows to the shared record, reading, refusal and enumeration checks, then adds tests of its
// own for text fields, copying and nesting. The fixture texts are templates whose tokens stay in
// place until recordCase, jsonTextField or a test body expands them. Longer templates are built
// from shorter ones, so a change to the minimal folder or source also changes the full rows that
// contain it. The text-field test pairs every field with every sample text, and the last tests
// check that changing a copy leaves its source alone and that nested lists keep their order.
const std::string kFolderMinimal = R"({"__className__":"PlanningFolder","id":"%4","projectId":"%2","category":"plot","name":"Drafts","createdAt":"%T"})";
// The written form of a source with nothing optional set. sourceRefJson is a JSON document held as
// text, hence the escaped quotes: the field's value is {"file":"a.txt"}.
const std::string kSourceMinimal = R"({"__className__":"StorySource","id":"%5","projectId":"%2","kind":"transcript","title":"Interview","sourceRefJson":"{\"file\":\"a.txt\"}","contentDigest":"sha256:ab12","createdAt":"%T"})";
// Must stay below kSourceMinimal, which it splices in, because objects at namespace scope in one
// file are initialised in order of definition. The nested source has no beats, which ends the
// nesting when this beat is itself put into the full source row. The weight 1.0 sits inside a
// text, so it must not come back as 1.
const std::string kBeatFull = R"({"__className__":"StoryBeat","id":"%6","storySourceId":"%5","storySource":)" + kSourceMinimal
    + R"(,"sortOrder":2,"kind":"line","actor":"Narrator","bodyJson":"{\"text\":\"Once\",\"weight\":1.0}","sourceSpanJson":"[0,42]","contentDigest":"sha256:cd34","createdAt":"%T","updatedAt":"%U"})";

// Each row gives the smallest input, what it writes, and a full record. The class tag is left out
// of the smallest input but expected first in the output, and optional keys that were not given
// must not appear there. Keys must stand in the order the type writes them, because the comparison
// is on text. LinkMetadata passes false as it has no id. The full folder has a parent and two
// levels of children, so recursion is covered beyond its first step.
INSTANTIATE_TEST_SUITE_P(Planning, PlanningRecordShape, ::testing::Values(
    recordCase<MindMap>(
        R"({"id":"%1","projectId":"%2","name":"Cast","createdAt":"%T"})",
        R"({"__className__":"MindMap","id":"%1","projectId":"%2","name":"Cast","createdAt":"%T"})",
        R"({"__className__":"MindMap","id":"%1","projectId":"%2","project":%P,"folderId":"%4","name":"Cast","content":"{\"nodes\":[{\"id\":\"n1\",\"x\":1.0}],\"edges\":[]}","thumbnailPath":"thumbs/map.png","nodeCount":1,"createdAt":"%T","updatedAt":"%U"})"),
    recordCase<ResearchBoard>(
        R"({"id":"%1","projectId":"%2","name":"Clippings","createdAt":"%T"})",
        R"({"__className__":"ResearchBoard","id":"%1","projectId":"%2","name":"Clippings","createdAt":"%T"})",
        R"({"__className__":"ResearchBoard","id":"%1","projectId":"%2","project":%P,"folderId":"%4","name":"Clippings","content":"{\"cards\":[]}","thumbnailPath":"thumbs/board.png","createdAt":"%T","updatedAt":"%U"})"),
    recordCase<Note>(
        R"({"id":"%1","projectId":"%2","name":"Ideas","createdAt":"%T"})",
        R"({"__className__":"Note","id":"%1","projectId":"%2","name":"Ideas","createdAt":"%T"})",
        R"({"__className__":"Note","id":"%1","projectId":"%2","project":%P,"folderId":"%4","name":"Ideas","content":"[{\"insert\":\"Rain.\\n\"}]","thumbnailPath":"thumbs/note.png","createdAt":"%T","updatedAt":"%U"})"),
    recordCase<Task>(
        R"({"id":"%3","title":"Revise","description":"","status":"todo","priority":"medium","authorProfileId":"%a","createdAt":"%T"})",
        R"({"__className__":"Task","id":"%3","title":"Revise","description":"","status":"todo","priority":"medium","authorProfileId":"%a","createdAt":"%T"})",
        R"({"__className__":"Task","id":"%3","title":"Revise","description":"[{\"insert\":\"Chapter 3\\n\"}]","status":"in_progress","priority":"high","startTime":"%T","endTime":"%U","dueDate":"%U","linkedEntityId":"%1","linkedEntityType":"mindMap","authorProfileId":"%a","authorProfile":%A,"teamId":"%d","team":%M,"assignedToProfileId":"%a","assignedToProfile":%A,"createdAt":"%T","updatedAt":"%U"})"),
    recordCase<PlanningFolder>(
        R"({"id":"%4","projectId":"%2","category":"plot","name":"Drafts","createdAt":"%T"})", kFolderMinimal,
        R"({"__className__":"PlanningFolder","id":"%7","projectId":"%2","category":"plot","parentId":"%4","parent":)" + kFolderMinimal
            + R"(,"name":"Act one","createdAt":"%T","updatedAt":"%U","children":[{"__className__":"PlanningFolder","id":"%8","projectId":"%2","category":"plot","parentId":"%7","name":"Scenes","createdAt":"%T","children":[{"__className__":"PlanningFolder","id":"%9","projectId":"%2","category":"plot","parentId":"%8","name":"Openings","createdAt":"%T"}]}]})"),
    recordCase<StorySource>(
        R"({"id":"%5","projectId":"%2","kind":"transcript","title":"Interview","sourceRefJson":"{\"file\":\"a.txt\"}","contentDigest":"sha256:ab12","createdAt":"%T"})",
        kSourceMinimal,
        R"({"__className__":"StorySource","id":"%5","projectId":"%2","project":%P,"kind":"transcript","title":"Interview","sourceRefJson":"{\"file\":\"a.txt\"}","contentDigest":"sha256:ab12","createdAt":"%T","updatedAt":"%U","beats":[)"
            + kBeatFull + "]}"),
    recordCase<StoryBeat>(
        R"({"id":"%6","storySourceId":"%5","sortOrder":0,"kind":"line","contentDigest":"sha256:cd34","createdAt":"%T"})",
        R"({"__className__":"StoryBeat","id":"%6","storySourceId":"%5","sortOrder":0,"kind":"line","contentDigest":"sha256:cd34","createdAt":"%T"})",
        kBeatFull),
    recordCase<LinkMetadata>(
        R"({"url":"https://example.org/a"})",
        R"({"__className__":"LinkMetadata","url":"https://example.org/a"})",
        R"({"__className__":"LinkMetadata","url":"https://example.org/a","title":"A page","description":"About it","image":"https://example.org/a.png"})",
        false),
    recordCase<NameGeneratorHistory>(
        R"({"id":"%7","authorId":"%a","nameType":"Character","genre":"Fantasy","gender":"Any","numRequested":2,"results":"[\"Ada\",\"Brin\"]"})",
        R"({"__className__":"NameGeneratorHistory","id":"%7","authorId":"%a","nameType":"Character","genre":"Fantasy","gender":"Any","numRequested":2,"results":"[\"Ada\",\"Brin\"]"})",
        R"({"__className__":"NameGeneratorHistory","id":"%7","authorId":"%a","nameType":"Character","genre":"Fantasy","gender":"Female","setting":"A port city","numRequested":2,"results":"[\"Ada\",\"Brin\"]","createdAt":"%T"})")),
    rowName<RecordCase>);

// Nulls in optional fields are read as absent and so vanish from the output. The node count
// 9007199254740993 is 2^53 + 1, which a double cannot hold: passing through one would give
// 9007199254740992. The unary plus turns a captureless lambda into a plain function pointer, the
// same kind of value as &roundTrip<MindMap> in other rows.
INSTANTIATE_TEST_SUITE_P(Planning, PlanningReading, ::testing::Values(
    ReadCase{"NullContentReadsAsABlankMap", &roundTrip<MindMap>,
             R"({"id":"%1","projectId":"%2","folderId":null,"name":"Cast","content":null,"nodeCount":null,"createdAt":"%T"})",
             R"({"__className__":"MindMap","id":"%1","projectId":"%2","name":"Cast","createdAt":"%T"})"},
    ReadCase{"IntegerBeyondDoublePrecisionIsKept", &roundTrip<MindMap>,
             R"({"id":"%1","projectId":"%2","name":"Cast","nodeCount":9007199254740993,"createdAt":"%T"})",
             R"({"__className__":"MindMap","id":"%1","projectId":"%2","name":"Cast","nodeCount":9007199254740993,"createdAt":"%T"})"},
    ReadCase{"NoteReadAsResearchBoardKeepsEveryField", +[](std::string_view json) {
                 // Calls the reader of the other type directly, so the Note tag in the input does
                 // not choose the type, and the output carries the ResearchBoard tag.
                 return text(ResearchBoard::fromJson(parse(json)).toJson());
             },
             R"({"__className__":"Note","id":"%1","projectId":"%2","folderId":"%4","name":"Ideas","content":"x","thumbnailPath":"t.png","createdAt":"%T","updatedAt":"%U"})",
             R"({"__className__":"ResearchBoard","id":"%1","projectId":"%2","folderId":"%4","name":"Ideas","content":"x","thumbnailPath":"t.png","createdAt":"%T","updatedAt":"%U"})"},
    ReadCase{"ResearchBoardReadAsNoteKeepsEveryField", +[](std::string_view json) {
                 return text(Note::fromJson(parse(json)).toJson());
             },
             R"({"__className__":"ResearchBoard","id":"%1","projectId":"%2","name":"Clippings","content":"{}","createdAt":"%T"})",
             R"({"__className__":"Note","id":"%1","projectId":"%2","name":"Clippings","content":"{}","createdAt":"%T"})"},
    ReadCase{"FolderCategoryNameReads", &roundTrip<PlanningFolder>,
             R"({"id":"%4","projectId":"%2","category":"mindMap","name":"Maps","createdAt":"%T"})",
             R"({"__className__":"PlanningFolder","id":"%4","projectId":"%2","category":"mindMap","name":"Maps","createdAt":"%T"})"},
    ReadCase{"HistoryWithNullSettingAndDate", &roundTrip<NameGeneratorHistory>,
             R"({"id":"%7","authorId":"%a","nameType":"Place","genre":"Noir","gender":"Any","setting":null,"numRequested":1,"results":"[]","createdAt":null})",
             R"({"__className__":"NameGeneratorHistory","id":"%7","authorId":"%a","nameType":"Place","genre":"Noir","gender":"Any","numRequested":1,"results":"[]"})"}),
    rowName<ReadCase>);

// Of the required keys only sourceRefJson is missing; the absent id is no fault, since one is made
// on reading. The text is used alone and inside a project's storySources, and both must fail with
// the same kind, so a bad nested source is neither dropped nor filled in.
const std::string kSourceWithoutRef = R"({"projectId":"%2","kind":"k","title":"t","contentDigest":"d","createdAt":"%T"})";

// Each row breaks one thing, so the error kind points to that one cause. A missing required key or
// a value of the wrong JSON type gives Type, as with a nodeCount of 2.5 or results sent as a list.
// Text that cannot be read as a date or an id gives Format, as with "soon" and "team-1". An
// unknown enumeration name gives Argument: Plot for plot, or notes for note in a subfolder, where
// the child's error must fail the whole folder.
INSTANTIATE_TEST_SUITE_P(Planning, PlanningRefusal, ::testing::Values(
    FailureCase{"MindMapWithoutCreatedAt", &decodeOnly<MindMap>, R"({"projectId":"%2","name":"Cast"})", Fails::Type},
    FailureCase{"MindMapWithFractionalNodeCount", &decodeOnly<MindMap>,
                R"({"projectId":"%2","name":"Cast","nodeCount":2.5,"createdAt":"%T"})", Fails::Type},
    FailureCase{"MindMapWithContentObject", &decodeOnly<MindMap>,
                R"({"projectId":"%2","name":"Cast","content":{"nodes":[]},"createdAt":"%T"})", Fails::Type},
    FailureCase{"TaskWithoutDescription", &decodeOnly<Task>,
                R"({"title":"Revise","status":"todo","priority":"low","authorProfileId":"%a","createdAt":"%T"})", Fails::Type},
    FailureCase{"TaskWithMalformedDueDate", &decodeOnly<Task>,
                R"({"title":"Revise","description":"","status":"todo","priority":"low","dueDate":"soon","authorProfileId":"%a","createdAt":"%T"})",
                Fails::Format},
    FailureCase{"TaskWithMalformedTeamId", &decodeOnly<Task>,
                R"({"title":"Revise","description":"","status":"todo","priority":"low","authorProfileId":"%a","teamId":"team-1","createdAt":"%T"})",
                Fails::Format},
    FailureCase{"FolderWithCapitalisedCategory", &decodeOnly<PlanningFolder>,
                R"({"projectId":"%2","category":"Plot","name":"Drafts","createdAt":"%T"})", Fails::Argument},
    FailureCase{"FolderWithoutCategory", &decodeOnly<PlanningFolder>,
                R"({"projectId":"%2","name":"Drafts","createdAt":"%T"})", Fails::Type},
    FailureCase{"FolderWhoseSubfolderFails", &decodeOnly<PlanningFolder>,
                R"({"projectId":"%2","category":"note","name":"Drafts","createdAt":"%T","children":[{"projectId":"%2","category":"notes","name":"Sub","createdAt":"%T"}]})",
                Fails::Argument},
    FailureCase{"SourceWithoutSourceRef", &decodeOnly<StorySource>, kSourceWithoutRef, Fails::Type},
    FailureCase{"SourceWithoutDigest", &decodeOnly<StorySource>,
                R"({"projectId":"%2","kind":"k","title":"t","sourceRefJson":"{}","createdAt":"%T"})", Fails::Type},
    FailureCase{"ProjectHoldingASourceWithoutSourceRef", &decodeOnly<Project>,
                R"({"name":"Saga","createdAt":"%T","authorId":"%f","storySources":[)" + kSourceWithoutRef + "]}", Fails::Type},
    FailureCase{"BeatWithoutDigest", &decodeOnly<StoryBeat>,
                R"({"storySourceId":"%5","sortOrder":0,"kind":"line","createdAt":"%T"})", Fails::Type},
    FailureCase{"LinkPreviewWithoutUrl", &decodeOnly<LinkMetadata>, R"({"title":"A page"})", Fails::Type},
    FailureCase{"HistoryWithoutResults", &decodeOnly<NameGeneratorHistory>,
                R"({"authorId":"%a","nameType":"Title","genre":"Noir","gender":"Any","numRequested":1})", Fails::Type},
    FailureCase{"HistoryWithResultsAsList", &decodeOnly<NameGeneratorHistory>,
                R"({"authorId":"%a","nameType":"Title","genre":"Noir","gender":"Any","numRequested":1,"results":["Ada"]})",
                Fails::Type}),
    rowName<FailureCase>);

// Position is the expected ordinal: plot is 3 among the categories and 11 among the event
// components. A name inserted in the middle shifts those after it, so a row must change together
// with its enumeration. Only listed names are checked, so a value added at the end has to be added
// here too.
INSTANTIATE_TEST_SUITE_P(Planning, PlanningEnums, ::testing::Values(
    enumCase<PlanningCategory>({"mindMap", "researchBoard", "timeline", "plot", "note"}),
    enumCase<EventComponent>({"project", "book", "draft", "chapter", "scene", "mindMap", "worldNode", "collaboration",
                              "timelineEvent", "researchBoard", "task", "plot", "backup", "server"})),
    rowName<EnumCase>);

// The texts that hold JSON documents (and rich text) belong to editors elsewhere: whatever they
// hold must come back byte for byte, never parsed, reformatted or renumbered.
struct JsonTextField
{
    // Becomes the first half of the test name, so it may hold only letters, digits and underscores
    // and must differ from the other rows.
    const char *name;
    std::string written;   // the record as written, with @@ where the text goes
    // Returns an optional so that a text that must be present and one that may be absent fit the
    // same function type.
    std::optional<QString> (*read)(std::string_view);
    std::string (*roundTrip)(std::string_view);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. Without it, a failing test would show the row as raw bytes.
void PrintTo(const JsonTextField &row, std::ostream *out)
{
    *out << row.name;
}

struct JsonTextValue
{
    const char *name;
    // The field's real value, before any JSON escaping. It is a std::string and not a C string
    // because one sample holds a zero byte in the middle.
    std::string value;
};

void PrintTo(const JsonTextValue &row, std::ostream *out)
{
    *out << row.name;
}

// Taking the member pointer as a template argument gives each field a plain function of its own,
// whose address fits JsonTextField::read. A lambda that captured the member would not convert to a
// function pointer.
template<typename T, auto Member>
std::optional<QString> fieldOf(std::string_view json)
{
    return decode<T>(json).*Member;
}

// Expands the tokens while the row is built and leaves @@ alone, as it holds no percent sign. The
// sample goes in later, in the test, so a percent sign inside a sample would not be taken for a
// token.
template<typename T, auto Member>
JsonTextField jsonTextField(const char *name, std::string_view written)
{
    return {name, expand(written), &fieldOf<T, Member>, &roundTrip<T>};
}

// The parameter is a pair, one field and one sample, so a new row on either side is crossed with
// the whole of the other: 11 fields and 7 samples give 77 tests.
class PlanningJsonText : public ::testing::TestWithParam<std::tuple<JsonTextField, JsonTextValue>> {};

TEST_P(PlanningJsonText, IsCarriedByteForByte)
{
    const auto &[field, value] = GetParam();
    std::string input = field.written;
    // Json(value.value) is a JSON string, and writing it out adds the quotes and escapes, so @@
    // stands in the row without quotes: {"z":1.0} goes in as "{\"z\":1.0}". A row without the
    // placeholder makes replace throw std::out_of_range, since find then returns npos.
    input.replace(input.find("@@"), 2, text(Json(value.value)));
    // Checks the text that code using the record would see; the next line checks that the same
    // escapes and surrounding keys are written back.
    EXPECT_EQ(field.read(input), QString::fromStdString(value.value));
    EXPECT_EQ(field.roundTrip(input), input);
}

INSTANTIATE_TEST_SUITE_P(Planning, PlanningJsonText, ::testing::Combine(
    ::testing::Values(
        jsonTextField<MindMap, &MindMap::content>("MindMapContent",
            R"({"__className__":"MindMap","id":"%1","projectId":"%2","name":"Cast","content":@@,"createdAt":"%T"})"),
        jsonTextField<ResearchBoard, &ResearchBoard::content>("ResearchBoardContent",
            R"({"__className__":"ResearchBoard","id":"%1","projectId":"%2","name":"B","content":@@,"createdAt":"%T"})"),
        jsonTextField<Note, &Note::content>("NoteContent",
            R"({"__className__":"Note","id":"%1","projectId":"%2","name":"N","content":@@,"createdAt":"%T"})"),
        jsonTextField<Task, &Task::description>("TaskDescription",
            R"({"__className__":"Task","id":"%3","title":"T","description":@@,"status":"todo","priority":"low","authorProfileId":"%a","createdAt":"%T"})"),
        jsonTextField<StorySource, &StorySource::sourceRefJson>("SourceRef",
            R"({"__className__":"StorySource","id":"%5","projectId":"%2","kind":"k","title":"t","sourceRefJson":@@,"contentDigest":"d","createdAt":"%T"})"),
        jsonTextField<StoryBeat, &StoryBeat::bodyJson>("BeatBody",
            R"({"__className__":"StoryBeat","id":"%6","storySourceId":"%5","sortOrder":0,"kind":"k","bodyJson":@@,"contentDigest":"d","createdAt":"%T"})"),
        jsonTextField<StoryBeat, &StoryBeat::sourceSpanJson>("BeatSourceSpan",
            R"({"__className__":"StoryBeat","id":"%6","storySourceId":"%5","sortOrder":0,"kind":"k","sourceSpanJson":@@,"contentDigest":"d","createdAt":"%T"})"),
        jsonTextField<NameGeneratorHistory, &NameGeneratorHistory::results>("HistoryResults",
            R"({"__className__":"NameGeneratorHistory","id":"%7","authorId":"%a","nameType":"Title","genre":"g","gender":"Any","numRequested":1,"results":@@})"),
        jsonTextField<WorldNode, &WorldNode::notes>("WorldNodeNotes",
            R"({"__className__":"WorldNode","id":"%1","projectId":"%2","name":"Mara","notes":@@,"type":"character","sortOrder":0,"createdAt":"%T"})"),
        jsonTextField<ScreenplayDocument, &ScreenplayDocument::titlePageJson>("ScriptTitlePage",
            R"({"__className__":"ScreenplayDocument","id":"%1","projectId":"%2","profile":"screen","title":"","titlePageJson":@@,"status":"draft","pageCount":0,"createdAt":"%T"})"),
        jsonTextField<ScreenplayBlock, &ScreenplayBlock::metadataJson>("BlockMetadata",
            R"({"__className__":"ScreenplayBlock","id":"%3","documentId":"%1","sortOrder":0,"elementType":"action","text":"Rain.","metadataJson":@@,"createdAt":"%T"})")),
    ::testing::Values(
        JsonTextValue{"Empty", ""},
        JsonTextValue{"FractionsExponentsAndKeyOrder", R"({"z":1.0,"a":[1e3,2.50,-0.0,1E-7],"m":null})"},
        JsonTextValue{"Whitespace", "{ \"nodes\" : [ ] }\n\t"},
        JsonTextValue{"EscapesInsideTheDocument", R"({"t":"say \"hi\"\n","p":"C:\\dir","u":"\u00e9\ud83d\ude00"})"},
        JsonTextValue{"RawNonAscii", "{\"t\":\"Caf\xC3\xA9 \xE2\x80\x94 \xE6\x9D\xB1 \xF0\x9F\x98\x80\"}"},
        JsonTextValue{"ControlCharacters", std::string("a\x01" "b\x00" "c", 5)},
        JsonTextValue{"NotJson", "not json {"})),
    [](const ::testing::TestParamInfo<std::tuple<JsonTextField, JsonTextValue>> &info) {
        // Joins the two names, as in MindMapContent_NotJson; each pair must give a different name,
        // because GoogleTest refuses duplicates within a suite.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The names are a JSON list inside a text field, so reading them takes two steps: decoding the
// record gives the text, and parsing that text gives the list.
TEST(PlanningHistory, ResultsTextHoldsTheNamesInOrder)
{
    const auto history = decode<NameGeneratorHistory>(expand(
        R"({"authorId":"%a","nameType":"Character","genre":"g","gender":"Any","numRequested":2,"results":"[\"Ada\",\"Brin\"]"})"));
    EXPECT_EQ(history.results, R"(["Ada","Brin"])");
    // Array equality depends on order, so Brin before Ada would fail.
    EXPECT_EQ(parse(history.results.toStdString()), Json::array({"Ada", "Brin"}));
}

// In the changes given to copyWith, a field left out and a field set to std::nullopt mean
// different things: the first keeps the value, the second clears it. A plain optional could not
// tell the two apart.
TEST(PlanningCopy, NullClearsAnOptionalFieldAndLeavingItOutKeepsIt)
{
    // Sets two optional fields, so that one can be cleared while the other shows that unnamed
    // fields are kept. Designated initialisers must follow the order in which the struct declares
    // its members.
    const Task task{.title = "Revise", .description = "", .status = "todo", .priority = "medium",
                    .dueDate = created(), .authorProfileId = id('a'), .teamId = id('d'), .createdAt = created()};
    const Task cleared = task.copyWith({.dueDate = std::nullopt});
    EXPECT_FALSE(cleared.dueDate.has_value());
    EXPECT_EQ(cleared.teamId, id('d'));
    EXPECT_EQ(task.dueDate, created()) << "the source is unchanged";

    const MindMap map{.projectId = id('2'), .folderId = id('4'), .name = "Cast", .createdAt = created()};
    EXPECT_FALSE(map.copyWith({.folderId = std::nullopt}).folderId.has_value());
    EXPECT_EQ(map.copyWith({.name = "Cast 2"}).folderId, id('4'));
}

// Changes the copy's parent and its innermost list, then checks that the source still has its old
// values. Nested records held through a shared pointer would let the changes show in both.
TEST(PlanningCopy, FolderDeepCopySharesNoParentOrSubfolder)
{
    const PlanningFolder leaf{.projectId = id('2'), .category = PlanningCategory::note, .name = "Leaf",
                              .createdAt = created()};
    const PlanningFolder middle{.projectId = id('2'), .category = PlanningCategory::note, .name = "Middle",
                                .createdAt = created(), .children = std::vector<PlanningFolder>{leaf}};
    const PlanningFolder folder{.projectId = id('2'), .category = PlanningCategory::note,
                                .parent = PlanningFolder{.projectId = id('2'), .category = PlanningCategory::note,
                                                         .name = "Top", .createdAt = created()},
                                .name = "Folder", .createdAt = created(),
                                .children = std::vector<PlanningFolder>{middle}};
    // With no changes given, the copy keeps the id too: it stands for the same record, not a new
    // one.
    PlanningFolder copy = folder.copyWith();
    EXPECT_EQ(copy.id, folder.id);
    copy.parent->name = "Renamed";
    // Goes two levels down, because a copy that duplicated only the outer list could still share
    // the inner one.
    copy.children->front().children->front().name = "Renamed";
    copy.children->front().children->push_back(leaf);
    EXPECT_EQ(folder.parent->name, "Top");
    EXPECT_EQ(folder.children->front().children->front().name, "Leaf");
    EXPECT_EQ(folder.children->front().children->size(), 1u);
    EXPECT_EQ(copy.children->front().children->front().id, leaf.id);
}

TEST(PlanningFolders, TwoLevelsOfSubfoldersNestInTheJson)
{
    const PlanningFolder leaf{.projectId = id('2'), .category = PlanningCategory::plot, .name = "Leaf",
                              .createdAt = created()};
    const PlanningFolder folder{.projectId = id('2'), .category = PlanningCategory::plot, .name = "Top",
                                .createdAt = created(),
                                .children = std::vector<PlanningFolder>{PlanningFolder{
                                    .projectId = id('2'), .category = PlanningCategory::plot, .name = "Middle",
                                    .createdAt = created(), .children = std::vector<PlanningFolder>{leaf}}}};
    // Goes straight to the JSON object without making text, so the checks can look into each level
    // by key.
    const Json json = folder.toJson();
    EXPECT_EQ(json.at("category"), "plot");
    const Json &middle = json.at("children").at(0);
    // Each nested folder carries its own class tag, like a record written by itself.
    EXPECT_EQ(middle.at("__className__"), "PlanningFolder");
    EXPECT_EQ(middle.at("children").at(0).at("__className__"), "PlanningFolder");
    EXPECT_EQ(middle.at("children").at(0).at("name"), "Leaf");
}

// Checks order at both levels, sources in the project and beats in each source, first as text and
// then in the decoded lists.
TEST(PlanningStorySources, ProjectCarriesItsSourcesAndBeatsInOrder)
{
    // Adjacent raw literals are joined into one text before expand sees it. Each storySourceId
    // repeats the id of its source: beats %3 and %4 belong to %1, and %5 to %2.
    const std::string project = expand(
        R"({"__className__":"Project","id":"%e","name":"Saga","type":"fiction","isPinned":false,"createdAt":"%T","authorId":"%f","storySources":[)"
        R"({"__className__":"StorySource","id":"%1","projectId":"%e","kind":"k","title":"First","sourceRefJson":"{}","contentDigest":"d1","createdAt":"%T","beats":[)"
        R"({"__className__":"StoryBeat","id":"%3","storySourceId":"%1","sortOrder":0,"kind":"line","contentDigest":"b1","createdAt":"%T"},)"
        R"({"__className__":"StoryBeat","id":"%4","storySourceId":"%1","sortOrder":1,"kind":"line","contentDigest":"b2","createdAt":"%T"}]},)"
        R"({"__className__":"StorySource","id":"%2","projectId":"%e","kind":"k","title":"Second","sourceRefJson":"{}","contentDigest":"d2","createdAt":"%T","beats":[)"
        R"({"__className__":"StoryBeat","id":"%5","storySourceId":"%2","sortOrder":0,"kind":"line","contentDigest":"b3","createdAt":"%T"}]}]})");
    EXPECT_EQ(roundTrip<Project>(project), project);
    const Project decoded = decode<Project>(project);
    // Stops the test on a wrong count, since at(1) below would throw for a shorter list.
    ASSERT_EQ(decoded.storySources->size(), 2u);
    EXPECT_EQ(decoded.storySources->at(1).title, "Second");
    EXPECT_EQ(decoded.storySources->at(0).beats->at(1).contentDigest, "b2");

    Project copy = decoded.copyWith();
    // Empties a list two levels down in the copy; if the copy shared it with the original, the
    // original would lose its two beats as well.
    copy.storySources->front().beats->clear();
    EXPECT_EQ(decoded.storySources->front().beats->size(), 2u);
}

} // namespace
} // namespace brevadine::protocol::testing::planning_records
