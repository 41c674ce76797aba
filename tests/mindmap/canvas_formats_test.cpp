// tests/mindmap/canvas_formats_test.cpp: the stored mind-map and research-board texts: what the
// readers accept and refuse, what the writers write (golden files), that a written text reads
// back to itself, that the project export's reader accepts exactly the same texts, and the
// group frames and nesting check of boards.
#include "app/mind_map/mind_map_content.h"
#include "app/mind_map/mind_map_patterns.h"
#include "app/research_board/research_board_content.h"
#include "app/research_board/research_board_groups.h"
#include "app/research_board/research_board_templates.h"
#include "common/json_fields.h"
#include "export/project/planning_graph.h"
#include "tests/support/qt_printers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;

// Reads a golden text as UTF-8 from the folder named by BREVADINE_GOLDEN_DIR, which has to be a
// string literal because it is joined to the slash at compile time. A file that does not open is a
// soft failure here: readAll then gives nothing, so the caller's comparison fails as well.
// Trimming lets the golden file end with a line break that the written text does not have.
QString golden(const char *name)
{
    QFile file(QStringLiteral(BREVADINE_GOLDEN_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll()).trimmed();
}

// The two nodes cover the places where the written form can vary: quotes, a line break and
// accented letters, an empty text, a fractional and a negative position, and entity fields set on
// the child but not on the root. The second link ends at an id no node has, so a reader that
// dropped or refused loose links would break the round trip. A change here needs the same change
// in mind_map.json.
MindMapContent sampleMap()
{
    MindMapContent map;
    MindMapNode root{u"n1"_s, u"Winter \"Book\"\n\u00e9t\u00e9"_s, 2500, 2500, MindMapNodeColor::teal};
    MindMapNode child{u"n2"_s, QString(), 2720.25, -13.5, MindMapNodeColor::grey, true};
    child.entityKind = u"scene"_s;
    child.entityId = u"0b6f6d7e-0000-4000-8000-000000000001"_s;
    child.worldNodeType = u"character"_s;
    map.nodes = {root, child};
    map.links = {{u"l1"_s, u"n1"_s, u"n2"_s}, {u"l2"_s, u"n2"_s, u"missing"_s}};
    return map;
}

// The group's rectangle equals what computeGroupBounds gives for a group holding just this note:
// 100 - 32 = 68, 100 - 72 = 28, 250 + 64 = 314 and 100 + 72 + 32 = 204.
ResearchBoardContent sampleBoard()
{
    ResearchBoardContent board;
    CanvasElement group{u"g"_s, ElementType::group, 68, 28, 314, 204, u"Clues"_s};
    CanvasElement note{u"e1"_s, ElementType::text, 100, 100, 250, 100, u"A note"_s, u"g"_s, 0xFFFF0000u};
    // The keys are not in alphabetical order, so a JSON type that sorted its keys would fail
    // against the golden text. The null inside the list has to survive too.
    note.properties = common::parseJson(R"({"zeta":1,"link_url":"https://example.org","alpha":[true,null]})");
    CanvasElement link{u"e2"_s, ElementType::entityLink, 400.5, 80, 200, 100};
    link.properties = common::parseJson(R"({"entityKind":"scene","entityId":"x","entityTitle":"The Thaw"})");
    board.elements = {group, note, link};
    // The first colour is half transparent, so its alpha must be kept. The second connection
    // leaves label and colour at their defaults and ends at an id that no element has.
    board.connections = {{u"c1"_s, u"e1"_s, u"e2"_s, u"lead"_s, 0x80112233u}, {u"c2"_s, u"e2"_s, u"nowhere"_s}};
    return board;
}

// The two checks need each other: the golden text pins the exact form, and reading then writing
// again shows that reader and writer agree. The round trip compares texts and not objects, so a
// field the writer left out would go unseen by it alone.
TEST(CanvasFormatWriters, MatchTheGoldenTextsAndReadBackToThemselves)
{
    const QString mapText = sampleMap().serialize();
    EXPECT_EQ(mapText, golden("mind_map.json"));
    EXPECT_EQ(MindMapContent::deserialize(mapText).serialize(), mapText);
    const QString boardText = sampleBoard().serialize();
    EXPECT_EQ(boardText, golden("research_board.json"));
    EXPECT_EQ(ResearchBoardContent::deserialize(boardText).serialize(), boardText);

    // Both lists are written even when empty, because the readers refuse a text that lacks the
    // second one, as the rows links_missing and connections_missing show.
    EXPECT_EQ(MindMapContent().serialize(), u"{\"nodes\":[],\"links\":[]}"_s);
    EXPECT_EQ(ResearchBoardContent::empty().serialize(), u"{\"elements\":[],\"connections\":[]}"_s);
    // The patterns have no golden text; they only have to come through reading and writing
    // unchanged. The loop goes on after a failure, so the id in the message tells which pattern it
    // was.
    for (const MindMapPatternTemplate &pattern : MindMapPatternTemplate::all) {
        const QString text = pattern.build(u"Centre"_s).serialize();
        EXPECT_EQ(MindMapContent::deserialize(text).serialize(), text) << pattern.id;
    }
    for (const ResearchBoardTemplate &pattern : ResearchBoardTemplate::all) {
        const QString text = pattern.build().serialize();
        EXPECT_EQ(ResearchBoardContent::deserialize(text).serialize(), text) << pattern.id;
    }
}

// One row: a stored text, and what reading then writing it gives (empty: refused).
struct StoredCase
{
    // Also becomes the last part of the test's name, so it must be unique within its suite and
    // hold only letters, digits and underscores.
    const char *name;
    const char *stored;
    const char *written;
};

// Reads the row's text as the editor does, checks what writing it back gives, and returns the
// content read, or nothing where the editor refused the text.
template <typename Content>
std::optional<Content> readAsTheEditorDoes(const StoredCase &row)
{
    // Stays empty when deserialize throws, which is how the editor's reader refuses a text. Only
    // the two JSON errors count as a refusal; any other exception leaves this function and fails
    // the test.
    std::optional<Content> read;
    try {
        read = Content::deserialize(QString::fromUtf8(row.stored));
    } catch (const common::JsonTextError &) {
    } catch (const common::JsonFieldError &) {
    }
    // An empty string can stand for a refusal because no accepted row needs it: even an empty map
    // or board is written as an object with two empty lists.
    if (*row.written == 0) {
        // The message dereferences read, which works because GoogleTest evaluates the streamed
        // part only after the check has failed, that is, when read does hold a value.
        EXPECT_FALSE(read) << read->serialize().toStdString();
    } else {
        // This check does not stop the function, so the comparison below needs its own test for a
        // value.
        EXPECT_TRUE(read);
        if (read)
            EXPECT_EQ(read->serialize(), QString::fromUtf8(row.written));
    }
    return read;
}

class MindMapReading : public ::testing::TestWithParam<StoredCase> {};

TEST_P(MindMapReading, AcceptsOrRefusesTheWholeText)
{
    const std::optional<MindMapContent> read = readAsTheEditorDoes<MindMapContent>(GetParam());
    // The project export reads exactly the texts the editor reads, with the same nodes.
    const auto exported = exporter::MindMapContent::deserialize(QString::fromUtf8(GetParam().stored));
    // The export's reader reports a refusal by its result and not by an exception: one bad node or
    // link must leave both of its lists empty, never a half-read map.
    if (!read) {
        EXPECT_TRUE(exported.nodes.empty() && exported.links.empty());
        return;
    }
    // The sizes are asserted and not just expected, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(exported.nodes.size(), read->nodes.size());
    ASSERT_EQ(exported.links.size(), read->links.size());
    for (size_t i = 0; i < read->nodes.size(); ++i)
        EXPECT_EQ(exported.nodes[i].text, read->nodes[i].text);
}

// The compiler joins neighbouring string literals, so the argument must itself be a literal. It
// lands right after y inside the only node and therefore has to begin with a comma.
#define NODE(extra) R"({"nodes":[{"id":"a","text":"A","x":1.0,"y":2.0)" extra R"(}],"links":[]})"
// The colour is set between quotes, while collapsed goes in bare as a JSON true or false.
// Positions are written as reals, so a stored 1 comes back as 1.0.
#define WRITTEN(colour, collapsed) R"({"nodes":[{"id":"a","text":"A","x":1.0,"y":2.0,"colorKey":")" colour R"(","collapsed":)" collapsed R"(}],"links":[]})"

// The rows draw the line between mending and refusing. A missing required key or a value of the
// wrong kind refuses the whole text; null in an optional key counts as absent, and an unknown
// colour name becomes primary. Legacy colours end up as 32 bits: 4287253066 is 0xFF8A4A4A, a
// fraction of .9 is cut off, and -7714230 + 4294967296 gives the same number, so all three read as
// red. 1e400 is beyond the range of a double and is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, MindMapReading,
    ::testing::Values(
        StoredCase{"empty_text", "", R"({"nodes":[],"links":[]})"},
        StoredCase{"empty_object", "{}", ""},
        StoredCase{"not_json", "{nodes", ""},
        StoredCase{"top_level_array", "[]", ""},
        StoredCase{"links_missing", R"({"nodes":[]})", ""},
        StoredCase{"nodes_not_array", R"({"nodes":{},"links":[]})", ""},
        StoredCase{"node_not_object", R"({"nodes":[1],"links":[]})", ""},
        StoredCase{"id_number", R"({"nodes":[{"id":1,"text":"A","x":1,"y":2}],"links":[]})", ""},
        StoredCase{"x_text", R"({"nodes":[{"id":"a","text":"A","x":"1","y":2}],"links":[]})", ""},
        StoredCase{"x_missing", R"({"nodes":[{"id":"a","text":"A","y":2}],"links":[]})", ""},
        StoredCase{"integer_position", R"({"nodes":[{"id":"a","text":"A","x":1,"y":2}],"links":[]})", WRITTEN("primary", "false")},
        StoredCase{"unknown_colour_name", NODE(R"(,"colorKey":"purple")"), WRITTEN("primary", "false")},
        StoredCase{"colour_key_number", NODE(R"(,"colorKey":3)"), ""},
        StoredCase{"legacy_red", NODE(R"(,"color":4287253066)"), WRITTEN("red", "false")},
        StoredCase{"legacy_fraction_truncated", NODE(R"(,"color":4287253066.9)"), WRITTEN("red", "false")},
        StoredCase{"legacy_negative_wraps", NODE(R"(,"color":-7714230)"), WRITTEN("red", "false")},
        StoredCase{"legacy_text", NODE(R"(,"color":"red")"), ""},
        StoredCase{"name_wins_over_legacy", NODE(R"(,"colorKey":"gold","color":4287253066)"), WRITTEN("gold", "false")},
        StoredCase{"null_name_falls_to_legacy", NODE(R"(,"colorKey":null,"color":4287253066)"), WRITTEN("red", "false")},
        StoredCase{"collapsed_null", NODE(R"(,"collapsed":null)"), WRITTEN("primary", "false")},
        StoredCase{"collapsed_text", NODE(R"(,"collapsed":"yes")"), ""},
        StoredCase{"entity_title_null_dropped", NODE(R"(,"entityKind":"note","entityTitle":null)"),
                R"({"nodes":[{"id":"a","text":"A","x":1.0,"y":2.0,"colorKey":"primary","collapsed":false,"entityKind":"note"}],"links":[]})"},
        StoredCase{"entity_id_number", NODE(R"(,"entityId":5)"), ""},
        StoredCase{"unknown_keys_dropped", R"({"v":2,"nodes":[],"links":[{"id":"l","fromNodeId":"x","toNodeId":"y","w":1}]})",
                R"({"nodes":[],"links":[{"id":"l","fromNodeId":"x","toNodeId":"y"}]})"},
        StoredCase{"link_end_missing", R"({"nodes":[],"links":[{"id":"l","fromNodeId":"x"}]})", ""},
        StoredCase{"overflowing_number", R"({"nodes":[{"id":"a","text":"A","x":1e400,"y":2}],"links":[]})", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MindMapColors, LegacyValuesTakeTheNearestColourAndTiesTheEarlier)
{
    const BrevadineColors colors;
    EXPECT_EQ(mindMapNodeColorFromLegacyArgb(0xFF8A4A4A, colors), MindMapNodeColor::red);
    EXPECT_EQ(mindMapNodeColorFromLegacyArgb(0x006F8A7A, colors), MindMapNodeColor::sage);   // alpha ignored
    // Exactly between sage (6F8A7A) and gold (C89D4A) on every channel's squared distance is hard
    // to hit; the same colour twice in the palette is not: a palette whose info slot is the blue
    // slot makes primary and teal equal, and primary, the earlier, wins.
    BrevadineColors twins;
    twins.info = twins.interfaceBlue;
    // The value is at distance zero from both colours, so only their order decides.
    EXPECT_EQ(mindMapNodeColorFromLegacyArgb(twins.interfaceBlue, twins), MindMapNodeColor::primary);
    EXPECT_EQ(mindMapNodeColorFromName(u"teal"_s), MindMapNodeColor::teal);
    // Names are matched with their case, and an unknown one gives primary instead of an error.
    EXPECT_EQ(mindMapNodeColorFromName(u"Teal"_s), MindMapNodeColor::primary);
}

class ResearchBoardReading : public ::testing::TestWithParam<StoredCase> {};

// Takes the same steps as the mind-map test but compares the labels of connections: a stored label
// may be absent, and both readers must then fill in the same one.
TEST_P(ResearchBoardReading, AcceptsOrRefusesTheWholeText)
{
    const std::optional<ResearchBoardContent> read = readAsTheEditorDoes<ResearchBoardContent>(GetParam());
    const auto exported = exporter::ResearchBoardContent::deserialize(QString::fromUtf8(GetParam().stored));
    if (!read) {
        EXPECT_TRUE(exported.elements.empty() && exported.connections.empty());
        return;
    }
    ASSERT_EQ(exported.elements.size(), read->elements.size());
    ASSERT_EQ(exported.connections.size(), read->connections.size());
    for (size_t i = 0; i < read->connections.size(); ++i)
        EXPECT_EQ(exported.connections[i].label, read->connections[i].label);
}

// The argument supplies every field after type, so it starts without a comma, unlike the one of
// NODE.
#define ELEMENT(fields) R"({"elements":[{"id":"e","type":0,)" fields R"(}],"connections":[]})"
// Numbers are passed as text in their written form, such as 40000.0, and the last argument begins
// with a comma because it follows the content.
#define ELEMENT_OUT(x, w, h, rest)                                                                                                    \
    R"({"elements":[{"id":"e","type":0,"x":)" x R"(,"y":0.0,"width":)" w R"(,"height":)" h R"(,"content":"")" rest R"(}],"connections":[]})"

// Unlike the optional entity fields of a map node, groupId, color and properties are written even
// when the stored text has none. Type and colour must be whole numbers, so 1.0 and 1.5 are
// refused, while a position may be stored as 0 or 5. Sides are clamped and not refused: 0 becomes
// 1 and 50000 becomes 40000. Unknown keys of an element are dropped, but whatever lies inside
// properties is kept in order. Missing content is refused; a missing label becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, ResearchBoardReading,
    ::testing::Values(
        StoredCase{"empty_text", "", R"({"elements":[],"connections":[]})"},
        StoredCase{"empty_object", "{}", ""},
        StoredCase{"connections_missing", R"({"elements":[]})", ""},
        StoredCase{"element_not_object", R"({"elements":["e"],"connections":[]})", ""},
        StoredCase{"type_five", R"({"elements":[{"id":"e","type":5,"x":0,"y":0,"width":1,"height":1,"content":""}],"connections":[]})", ""},
        StoredCase{"type_real", R"({"elements":[{"id":"e","type":1.0,"x":0,"y":0,"width":1,"height":1,"content":""}],"connections":[]})", ""},
        StoredCase{"clamped_sides", ELEMENT(R"("x":0,"y":0,"width":0,"height":50000,"content":"")"),
                  ELEMENT_OUT("0.0", "1.0", "40000.0", R"(,"groupId":null,"color":null,"properties":{})")},
        StoredCase{"content_missing", ELEMENT(R"("x":0,"y":0,"width":1,"height":1)"), ""},
        StoredCase{"colour_real", ELEMENT(R"("x":0,"y":0,"width":1,"height":1,"content":"","color":1.5)"), ""},
        StoredCase{"colour_bytes_kept", ELEMENT(R"("x":0,"y":0,"width":1,"height":1,"content":"","color":4294901760)"),
                  ELEMENT_OUT("0.0", "1.0", "1.0", R"(,"groupId":null,"color":4294901760,"properties":{})")},
        StoredCase{"properties_kept_in_order", ELEMENT(R"("x":5,"y":0,"width":1,"height":1,"content":"","properties":{"z":{"k":[1]},"a":"b"},"extra":1)"),
                  ELEMENT_OUT("5.0", "1.0", "1.0", R"(,"groupId":null,"color":null,"properties":{"z":{"k":[1]},"a":"b"})")},
        StoredCase{"properties_array", ELEMENT(R"("x":0,"y":0,"width":1,"height":1,"content":"","properties":[])"), ""},
        StoredCase{"group_number", ELEMENT(R"("x":0,"y":0,"width":1,"height":1,"content":"","groupId":7)"), ""},
        StoredCase{"label_absent", R"({"elements":[],"connections":[{"id":"c","fromId":"a","toId":"b"}]})",
                  R"({"elements":[],"connections":[{"id":"c","fromId":"a","toId":"b","label":"","color":null}]})"},
        StoredCase{"connection_to_missing", R"({"elements":[],"connections":[{"id":"c","fromId":"a"}]})", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ResearchBoardNumbers, NonFiniteValuesTakeTheirFallbacks)
{
    common::Json element = common::parseJson(R"({"id":"e","type":1,"x":0,"y":0,"width":0,"height":0,"content":""})");
    // JSON text cannot express NaN or infinity, so a valid text is parsed first and its fields are
    // overwritten afterwards.
    element["x"] = std::numeric_limits<double>::quiet_NaN();
    element["width"] = std::numeric_limits<double>::infinity();
    element["height"] = -std::numeric_limits<double>::infinity();
    const CanvasElement read = CanvasElement::fromJson(element);
    EXPECT_EQ(read.x, 0);
    // Infinity is replaced before any clamping could act on it: the width becomes 200 and not
    // 40000, and the height below becomes 100 and not 1.
    EXPECT_EQ(read.width, 200);
    EXPECT_EQ(read.height, 100);
    ResearchBoardContent board;
    board.elements.push_back(read);
    EXPECT_NO_THROW((void)board.serialize());
}

CanvasElement element(const char *id, ElementType type, double x, double y, double w, double h, std::optional<QString> group = {})
{
    CanvasElement e{QString::fromLatin1(id), type, x, y, w, h};
    e.groupId = group;
    return e;
}

TEST(ResearchBoardGroups, FramesFollowTheLeavesOfNestedGroupsAndLoopsEnd)
{
    // The nesting checks at the end pick elements by position (0 outer, 1 inner, 3 empty, 6 loopA,
    // 7 loopB), so a new element belongs after the last one. The groups' stored rectangles differ
    // from the expected frames, which shows that the frames do not come from them.
    const std::vector<CanvasElement> board{
        element("outer", ElementType::group, 0, 0, 10, 10),
        element("inner", ElementType::group, 0, 0, 10, 10, u"outer"_s),
        element("note", ElementType::text, 100, 100, 250, 100, u"inner"_s),
        element("empty", ElementType::group, 5, 5, 50, 50),
        element("onlyEmpty", ElementType::group, 7, 7, 60, 60),
        element("emptyChild", ElementType::group, 0, 0, 1, 1, u"onlyEmpty"_s),
        element("loopA", ElementType::group, 0, 0, 1, 1, u"loopB"_s),
        element("loopB", ElementType::group, 0, 0, 1, 1, u"loopA"_s),
        element("tiny", ElementType::text, 0, 0, 1, 1, u"loopA"_s),
    };
    const QHash<QString, QRectF> frames = computeGroupBounds(board);
    // The note at (100, 100), 250 by 100, gets 32 added at the left, right and bottom and 72 at
    // the top. With the padding applied a second time, the outer frame would be (36, -44, 378,
    // 308).
    EXPECT_EQ(frames.value(u"inner"_s), QRectF(68, 28, 314, 204));
    EXPECT_EQ(frames.value(u"outer"_s), QRectF(68, 28, 314, 204));   // the inner group's note, not its frame
    // A group with no note at any depth has no entry at all. A caller has to ask contains first,
    // since value would return an empty rectangle for it.
    EXPECT_FALSE(frames.contains(u"empty"_s));
    EXPECT_FALSE(frames.contains(u"onlyEmpty"_s));
    // Padding alone makes the 1 by 1 note 65 by 105; the width is then raised to 100 and the left
    // edge stays at -32. The two groups hold each other, so both enclose the same note.
    EXPECT_EQ(frames.value(u"loopA"_s), QRectF(-32, -72, 100, 105));   // at least 100 wide
    EXPECT_EQ(frames.value(u"loopB"_s), QRectF(-32, -72, 100, 105));

    // The second argument is the element to move and the third the group it would enter. The
    // answer is true when they are the same, or when that group already lies inside the element,
    // as loopA lies inside loopB in the last check.
    EXPECT_TRUE(boardWouldCreateGroupCycle(board, board[0], board[0]));
    EXPECT_TRUE(boardWouldCreateGroupCycle(board, board[0], board[1]));    // outer into its own inner group
    EXPECT_FALSE(boardWouldCreateGroupCycle(board, board[1], board[3]));   // into an unrelated group
    EXPECT_FALSE(boardWouldCreateGroupCycle(board, board[3], board[6]));   // the stored loop does not hang
    EXPECT_TRUE(boardWouldCreateGroupCycle(board, board[7], board[6]));
}

} // namespace
} // namespace brevadine::app
