// tests/app/planning_starters_test.cpp: the starter documents of new mind maps and research
// boards, held against golden files with their ids numbered in order of appearance, so that a
// moved node, a changed key or a link to the wrong node shows as a difference.
#include "app/mind_map/mind_map_patterns.h"
#include "app/research_board/research_board_templates.h"
#include "common/json_text.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace brevadine::app {
namespace {

using common::Json;

// Accepts only the lowercase form without braces, with the version digit 4 and a variant digit of
// 8, 9, a or b. An id in any other form stays as raw text in the normalised document, and a random
// one then differs from the golden file.
const QRegularExpression kUuidV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

// Every UUID text becomes "<id N>", N counted from 1 in document order; the same id, the same N.
class IdNumbering
{
public:
    // Returns a copy built by walking the value depth first. One instance has to see a whole
    // document, because the numbers are kept between calls: with nodes A and B followed by a link
    // L from A to B, the ids read 1, 2 and 3, and the link's ends read 1 and 2.
    Json normalise(const Json &value)
    {
        if (value.is_string()) {
            const QString text = QString::fromStdString(value.get<std::string>());
            if (!kUuidV4.match(text).hasMatch())
                return value;
            // The size is read before the insertion, so the first id finds 0 and gets 1. Without
            // the check, a repeated id would have its number replaced by a later one.
            if (!m_numbers.contains(text))
                m_numbers.insert(text, static_cast<int>(m_numbers.size()) + 1);
            return QStringLiteral("<id %1>").arg(m_numbers.value(text)).toStdString();
        }
        if (value.is_array()) {
            Json list = Json::array();
            for (const Json &item : value)
                list.push_back(normalise(item));
            return list;
        }
        if (value.is_object()) {
            // Only values are normalised; an id used as a key would stay as it is.
            Json object = Json::object();
            for (auto it = value.begin(); it != value.end(); ++it)
                object[it.key()] = normalise(it.value());
            return object;
        }
        return value;
    }
    [[nodiscard]] qsizetype idCount() const { return m_numbers.size(); }

private:
    // The number given to each UUID text. The size serves as the counter, so removing an entry
    // would hand out a number twice.
    QHash<QString, int> m_numbers;
};

// Equal in shape, keys in the same order, numbers within a rounding of the trigonometry.
::testing::AssertionResult sameJson(const Json &actual, const Json &expected, const std::string &path = "$")
{
    // Numbers come before the type check because the library gives integers and floating-point
    // values different types: 2500 in a golden file must equal 2500.0 in the document made.
    if (actual.is_number() && expected.is_number()) {
        // The tolerance is absolute. A cosine that should be 0 comes out near 6e-17, which a
        // radius of 270 raises to about 2e-14, far below the limit.
        if (std::abs(actual.get<double>() - expected.get<double>()) < 1e-9)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << ": " << actual.dump() << " != " << expected.dump();
    }
    // Past this point both values have the same type, so the branches below need to ask only about
    // the actual one.
    if (actual.type() != expected.type())
        return ::testing::AssertionFailure() << path << ": " << actual.dump() << " != " << expected.dump();
    if (actual.is_array()) {
        // Checked before the loop, which indexes both arrays with the same i.
        if (actual.size() != expected.size())
            return ::testing::AssertionFailure() << path << ": " << actual.size() << " items, expected " << expected.size();
        // The path grows with each level, so item 2 of the root is reported as "$[2]". The first
        // difference ends the comparison, and later ones show only once it is gone.
        for (size_t i = 0; i < actual.size(); ++i)
            if (auto each = sameJson(actual[i], expected[i], path + "[" + std::to_string(i) + "]"); !each)
                return each;
        return ::testing::AssertionSuccess();
    }
    if (actual.is_object()) {
        auto a = actual.begin();
        auto e = expected.begin();
        // Keys are paired by position and not looked up by name, so the same keys in another order
        // fail at the first pair that differs.
        for (; a != actual.end() && e != expected.end(); ++a, ++e) {
            if (a.key() != e.key())
                return ::testing::AssertionFailure() << path << ": key " << a.key() << " where " << e.key() << " was expected";
            if (auto each = sameJson(a.value(), e.value(), path + "." + a.key()); !each)
                return each;
        }
        // The loop stops at the shorter object. A key left over on either side means that one
        // object has more keys than the other.
        if (a != actual.end() || e != expected.end())
            return ::testing::AssertionFailure() << path << ": the keys differ in number";
        return ::testing::AssertionSuccess();
    }
    // Strings, booleans and null arrive here and must be exactly equal.
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": " << actual.dump() << " != " << expected.dump();
}

Json golden(const char *name)
{
    QFile file(QStringLiteral(BREVADINE_SOURCE_DIR "/tests/app/golden/") + QString::fromLatin1(name));
    // EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion needs a function that returns
    // void. After a failed open the function goes on and parses an empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return common::parseJson(file.readAll());
}

// A failed comparison leaves the document made beside the test binary, to read or to adopt.
void keepActual(const char *name, const Json &actual)
{
    // The path is relative to the working directory of the run. Opening for writing empties the
    // result of an earlier run.
    QFile file(QStringLiteral("%1.actual.json").arg(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(actual.dump(2)));
}

// What each pattern builds around the title "Central Idea", ids numbered per pattern.
Json allPatterns()
{
    Json all = Json::object();
    for (const MindMapPatternTemplate &pattern : MindMapPatternTemplate::all) {
        // A new numbering for each pattern keeps the entries independent: a node added to one
        // pattern does not shift the numbers in the next.
        IdNumbering ids;
        Json entry = Json::object();
        entry["name"] = pattern.name;
        entry["description"] = pattern.description;
        // The content is serialised and parsed again, so the comparison covers the text that
        // serialize() writes and not only the fields in memory.
        entry["content"] = ids.normalise(common::parseJson(pattern.build(QStringLiteral("Central Idea")).serialize().toStdString()));
        all[pattern.id] = std::move(entry);
    }
    return all;
}

Json allTemplates()
{
    Json all = Json::object();
    for (const ResearchBoardTemplate &boardTemplate : ResearchBoardTemplate::all) {
        IdNumbering ids;
        Json entry = Json::object();
        entry["name"] = boardTemplate.name;
        entry["description"] = boardTemplate.description;
        entry["content"] = ids.normalise(common::parseJson(boardTemplate.build().serialize().toStdString()));
        all[boardTemplate.id] = std::move(entry);
    }
    return all;
}

TEST(PlanningStarters, MindMapPatternsMatchTheirGoldenDocuments)
{
    const Json actual = allPatterns();
    const auto same = sameJson(actual, golden("mind_map_patterns.json"));
    // The result is kept in a variable so that the document is written before the expectation
    // reports the path of the difference.
    if (!same)
        keepActual("mind_map_patterns", actual);
    EXPECT_TRUE(same);
}

TEST(PlanningStarters, ResearchBoardTemplatesMatchTheirGoldenDocuments)
{
    const Json actual = allTemplates();
    const auto same = sameJson(actual, golden("research_board_templates.json"));
    if (!same)
        keepActual("research_board_templates", actual);
    EXPECT_TRUE(same);
}

// The golden files fix the numbers; these say what the numbers mean.
TEST(PlanningStarters, ARingStartsStraightAboveTheCentreAndGoesClockwise)
{
    // Patterns are picked by their position in the list, so one inserted before this place would
    // make the test build another pattern.
    const MindMapContent map = MindMapPatternTemplate::all[1].build(QStringLiteral("Hub"));   // Classic Radial
    ASSERT_EQ(map.nodes.size(), 7u);
    EXPECT_EQ(map.nodes[0].text, QStringLiteral("Hub"));
    EXPECT_DOUBLE_EQ(map.nodes[0].x, 2500);
    EXPECT_NEAR(map.nodes[1].x, 2500, 1e-9);
    // The first ring node sits at -90 degrees. With y downwards that is above the centre: 2500 -
    // 270 = 2230.
    EXPECT_NEAR(map.nodes[1].y, 2500 - 270, 1e-9);
    EXPECT_GT(map.nodes[2].x, 2500);   // the next one to the right: clockwise with y downwards
    EXPECT_LT(map.nodes[2].y, 2500);
    // Only the distance is checked here, which fixes the radius whatever the angle.
    EXPECT_NEAR(std::hypot(map.nodes[4].x - 2500, map.nodes[4].y - 2500), 270, 1e-9);
    EXPECT_EQ(map.nodes[6].colorKey, MindMapNodeColor::grey);
    // Five ring nodes sit 72 degrees apart.
    const MindMapContent theme = MindMapPatternTemplate::all[7].build(QStringLiteral("Hub"));
    ASSERT_EQ(theme.nodes.size(), 6u);
    // Ring node n sits at (n - 1) * 72 - 90 degrees, so node 2 is at -18 degrees and x is about
    // 2500 + 266.3.
    EXPECT_NEAR(theme.nodes[2].x, 2500 + 280 * std::cos((72.0 - 90.0) * M_PI / 180), 1e-9);
    EXPECT_EQ(theme.nodes[5].colorKey, MindMapNodeColor::primary);
}

TEST(PlanningStarters, EveryBuildGivesFreshVersionFourIdsThatTheLinksName)
{
    for (const MindMapPatternTemplate &pattern : MindMapPatternTemplate::all) {
        const MindMapContent first = pattern.build(QStringLiteral("A"));
        const MindMapContent second = pattern.build(QStringLiteral("A"));
        // Equal ids collapse in the set, so a size equal to the number of nodes proves that they
        // all differ. The same set then shows that both ends of each link name a node of this
        // build.
        std::set<QString> ids;
        for (const MindMapNode &node : first.nodes) {
            EXPECT_TRUE(kUuidV4.match(node.id).hasMatch()) << pattern.id;
            ids.insert(node.id);
        }
        EXPECT_EQ(ids.size(), first.nodes.size()) << pattern.id;
        for (const MindMapLink &link : first.links) {
            EXPECT_TRUE(kUuidV4.match(link.id).hasMatch()) << pattern.id;
            EXPECT_TRUE(ids.contains(link.fromNodeId) && ids.contains(link.toNodeId)) << pattern.id;
        }
        EXPECT_NE(first.nodes.front().id, second.nodes.front().id) << pattern.id;
    }
    // This template must keep at least one element and one connection, as front() is called below
    // without a size check.
    const ResearchBoardContent first = ResearchBoardTemplate::all[5].build();
    const ResearchBoardContent second = ResearchBoardTemplate::all[5].build();
    EXPECT_NE(first.elements.front().id, second.elements.front().id);
    EXPECT_TRUE(kUuidV4.match(first.connections.front().id).hasMatch());
}

TEST(PlanningStarters, BlankStartsAreTheCentralNodeAloneAndAnEmptyBoard)
{
    const MindMapContent map = MindMapPatternTemplate::all.front().build(QStringLiteral("Only"));
    ASSERT_EQ(map.nodes.size(), 1u);
    EXPECT_TRUE(map.links.empty());
    EXPECT_EQ(map.nodes.front().colorKey, MindMapNodeColor::teal);
    EXPECT_EQ(ResearchBoardTemplate::all.front().build().serialize(), QStringLiteral(R"({"elements":[],"connections":[]})"));
}

// The optional keys of a node appear only when set; an element writes every key, absent as null.
TEST(PlanningStarters, OptionalKeysFollowTheEditorsFormat)
{
    MindMapNode node;
    node.id = QStringLiteral("n");
    node.entityKind = QStringLiteral("scene");
    // A new node already has the colour key "primary", and its zero coordinates are written as
    // 0.0. The entity kind is the one optional key set, so it is the one that appears.
    EXPECT_EQ(common::writeJson(node.toJson()),
              R"({"id":"n","text":"","x":0.0,"y":0.0,"colorKey":"primary","collapsed":false,"entityKind":"scene"})");
    CanvasElement element;
    element.id = QStringLiteral("e");
    element.type = ElementType::entityLink;
    // The colour is written as an unsigned decimal number. Its top bit is set, so 0xFF112233 gives
    // 4279312947, where a signed 32-bit value would give -15654349.
    element.color = 0xFF112233u;
    EXPECT_EQ(common::writeJson(element.toJson()),
              R"({"id":"e","type":4,"x":0.0,"y":0.0,"width":0.0,"height":0.0,"content":"","groupId":null,"color":4279312947,"properties":{}})");
}

} // namespace
} // namespace brevadine::app
