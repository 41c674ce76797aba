// tests/mindmap/mind_map_layout_test.cpp: the tree a map's links make (children, descendants,
// hidden nodes, the root), the radial layout and the separation of overlapping boxes, the
// Mermaid text and the branch outline, including loops, diamonds and chains too long for a
// recursive walk.
#include "app/mind_map/mind_map_layout.h"
#include "app/mind_map/mind_map_mermaid.h"
#include "app/mind_map/mind_map_widget.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;

// "a>b a>c" style: nodes in the order first named, links in the order given.
MindMapContent mapOf(std::initializer_list<const char *> links, std::initializer_list<const char *> extraNodes = {})
{
    MindMapContent map;
    // Keeps the first node of an id and skips repeats, so a node's index follows from where its
    // name first appears. The text is the id in capitals.
    const auto add = [&map](const QString &id) {
        for (const MindMapNode &node : map.nodes)
            if (node.id == id)
                return;
        map.nodes.push_back({id, id.toUpper(), 0, 0});
    };
    for (const char *link : links) {
        // Each link needs a '>' with an id on both sides; without it ends[1] would be out of
        // range.
        const QStringList ends = QString::fromLatin1(link).split(u'>');
        add(ends[0]);
        add(ends[1]);
        // The link's id comes from its ends, so "a>b" given twice makes two links that share the
        // id a-b.
        map.links.push_back({ends.join(u'-'), ends[0], ends[1]});
    }
    for (const char *node : extraNodes)
        add(QString::fromLatin1(node));
    return map;
}

QStringList ids(const MindMapIdSet &set)
{
    // Keeps the set's own order, so the comparisons below check the order of the walk as well as
    // its members.
    QStringList out;
    for (const QString &id : set.ids())
        out << id;
    return out;
}

TEST(MindMapTree, WalksInPreOrderThroughLoopsSharedChildrenAndDanglingLinks)
{
    MindMapContent map = mapOf({"a>b", "b>d", "a>c", "c>d", "d>a"});
    map.links.push_back({u"x"_s, u"ghost"_s, u"b"_s});   // from no node: ignored
    map.links.push_back({u"y"_s, u"c"_s, u"ghost"_s});   // to no node: a child entry nobody places
    // From a the walk goes to b, on to d and back to a, then to c, whose child d is already seen.
    // The start is listed because the loop reaches it, and ghost because a link names it.
    EXPECT_EQ(ids(mindMapDescendants(map, u"a"_s)), (QStringList{u"b"_s, u"d"_s, u"a"_s, u"c"_s, u"ghost"_s}));
    // The subtree puts its start first, so the return to c through the loop adds nothing.
    EXPECT_EQ(ids(mindMapSubtree(map, u"c"_s)), (QStringList{u"c"_s, u"d"_s, u"a"_s, u"b"_s, u"ghost"_s}));
    EXPECT_FALSE(mindMapChildIds(map).hasEntry(u"ghost"_s));
    EXPECT_EQ(mindMapRootId(map), u"a"_s);   // every node is a target: the first

    MindMapContent mutual = mapOf({"a>b", "b>a"});
    EXPECT_EQ(ids(mindMapDescendants(mutual, u"a"_s)), (QStringList{u"b"_s, u"a"_s}));
    EXPECT_EQ(mindMapRootId(MindMapContent()), std::nullopt);
    // Both b and a are the target of no link; b wins because it comes first among the nodes.
    EXPECT_EQ(mindMapRootId(mapOf({"b>c"}, {"a"})), u"b"_s);
}

TEST(MindMapTree, CollapsedNodesHideTheirBranchesButNotThemselves)
{
    MindMapContent map = mapOf({"r>a", "a>b", "b>c", "r>d"});
    // Indices follow the order of first mention: r, a, b, c, d.
    map.nodes[1].collapsed = true;   // a
    map.nodes[3].collapsed = true;   // c, inside a's branch
    EXPECT_EQ(ids(mindMapHiddenNodeIds(map)), (QStringList{u"b"_s, u"c"_s}));
    map.nodes[1].collapsed = false;
    EXPECT_TRUE(mindMapHiddenNodeIds(map).isEmpty());   // c has no children to hide
}

TEST(MindMapTree, ALongChainIsWalkedWithoutRecursion)
{
    MindMapContent map;
    // Long enough that a walk with one call per level would be likely to exhaust the stack.
    constexpr int kLength = 200'000;
    for (int i = 0; i < kLength; ++i) {
        map.nodes.push_back({QString::number(i), QString(), 0, 0});
        if (i > 0)
            map.links.push_back({u"l"_s + QString::number(i), QString::number(i - 1), QString::number(i)});
    }
    map.nodes.front().collapsed = true;
    // The collapsed first node hides the whole chain but itself: 199,999 nodes.
    EXPECT_EQ(mindMapHiddenNodeIds(map).size(), kLength - 1);
    const QHash<QString, QPointF> placed = mindMapAutoLayout(map);
    // The layout places hidden nodes too: the first node is still collapsed here.
    EXPECT_EQ(placed.size(), kLength);
    EXPECT_EQ(placed.value(u"2"_s), QPointF(2500, 2500 + 2 * 220));   // one child each: straight down
    // Indentation grows with depth, so the text grows with the square of the length. At 3000 nodes
    // it holds about nine million spaces; the full chain would need tens of billions. Nodes 0 to
    // 2999 keep exactly the 2999 links between them.
    map.nodes.resize(3000);
    map.links.resize(2999);
    // The root is indented by 3 and each level by 2 more, so the last node, at depth 2999, gets 3
    // + 5998 = 6001 spaces. Its empty title leaves nothing after them.
    EXPECT_TRUE(mindMapMermaid(map, u"Chain"_s).endsWith(u"\n"_s + QString(2 * 3000 + 1, u' ') + u"\n"_s));
}

TEST(MindMapTree, DiamondsDoNotMultiplyTheWork)
{
    // Forty layers of two nodes, each joined to both of the next: 2^40 paths to the bottom.
    MindMapContent map;
    // Makes 81 nodes and 158 links: two from the top, then four between each pair of neighbouring
    // layers. A walk that follows each path anew would not end in any useful time.
    map.nodes.push_back({u"top"_s, QString(), 0, 0});
    QStringList previous{u"top"_s};
    for (int layer = 0; layer < 40; ++layer) {
        QStringList current;
        for (int k = 0; k < 2; ++k) {
            const QString id = QStringLiteral("%1.%2").arg(layer).arg(k);
            map.nodes.push_back({id, QString(), 0, 0});
            for (const QString &above : previous)
                map.links.push_back({above + id, above, id});
            current << id;
        }
        previous = current;
    }
    const QHash<QString, QPointF> placed = mindMapAutoLayout(map);
    EXPECT_EQ(placed.size(), qsizetype(map.nodes.size()));
    for (const QPointF &point : placed)
        EXPECT_TRUE(std::isfinite(point.x()) && std::isfinite(point.y()));
}

void expectNear(QPointF actual, QPointF expected)
{
    // The expected points come from sines and cosines, so they are compared with a small
    // tolerance.
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << actual.x() << "," << actual.y();
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << actual.x() << "," << actual.y();
}

TEST(MindMapAutoLayout, SectorsFollowTheLeavesAndTheUnreachedGoInARow)
{
    // An only child has the whole turn, which starts at the top, so its middle points straight
    // down: y = 2500 + 220.
    expectNear(mindMapAutoLayout(mapOf({"r>a"})).value(u"a"_s), {2500, 2720});
    const QHash<QString, QPointF> two = mindMapAutoLayout(mapOf({"r>a", "r>b"}));
    expectNear(two.value(u"r"_s), {2500, 2500});
    // Two equal halves: the middle of a's lies at 0 degrees, to the right, and that of b's at 180,
    // to the left.
    expectNear(two.value(u"a"_s), {2720, 2500});
    expectNear(two.value(u"b"_s), {2280, 2500});
    // a has two leaves, b one: a takes two thirds of the turn, from the top, clockwise.
    const QHash<QString, QPointF> weighted = mindMapAutoLayout(mapOf({"r>a", "r>b", "a>c", "a>d"}));
    // Two thirds of the turn are 240 degrees; from -90 the middle is at 30, which puts a near
    // (2690.5, 2610).
    const double aMiddle = -M_PI / 2 + (2 * M_PI * 2 / 3) / 2;
    expectNear(weighted.value(u"a"_s), {2500 + std::cos(aMiddle) * 220, 2500 + std::sin(aMiddle) * 220});
    // As the first of a's two leaves, c has the first 120 of those degrees. Its middle is at -30
    // on the second ring, radius 440, near (2881, 2280).
    const double cMiddle = -M_PI / 2 + (2 * M_PI * 2 / 3) / 4;
    expectNear(weighted.value(u"c"_s), {2500 + std::cos(cMiddle) * 440, 2500 + std::sin(cMiddle) * 440});
    // A node with two parents is placed once, under the first that reaches it.
    const QHash<QString, QPointF> shared = mindMapAutoLayout(mapOf({"r>a", "r>b", "a>s", "b>s"}));
    // With s placed under a, b counts as a leaf itself, so a and b get half a turn each. The
    // middle of a's half is 0 degrees, which puts s at (2940, 2500).
    const double sMiddle = -M_PI / 2 + M_PI / 2;
    expectNear(shared.value(u"s"_s), {2500 + std::cos(sMiddle) * 440, 2500 + std::sin(sMiddle) * 440});

    // Without links the first node is the root in the centre, and the others stand in a row below,
    // 160 apart.
    const QHash<QString, QPointF> loose = mindMapAutoLayout(mapOf({}, {"a", "b", "c"}));
    expectNear(loose.value(u"a"_s), {2500, 2500});
    expectNear(loose.value(u"b"_s), {2350, 3160});
    expectNear(loose.value(u"c"_s), {2510, 3160});
    EXPECT_TRUE(mindMapAutoLayout(MindMapContent()).isEmpty());
}

struct SeparationCase
{
    const char *name;
    MindMapPositions positions;
    QSet<QString> fixed;
    // Lists the movable boxes in the order given, moved or not; fixed ones are left out.
    MindMapPositions expected;
};

class MindMapSeparation : public ::testing::TestWithParam<SeparationCase> {};

TEST_P(MindMapSeparation, PushesMovableBoxesOffTheOthers)
{
    const SeparationCase &row = GetParam();
    EXPECT_EQ(mindMapSeparateOverlaps(row.fixed, row.positions), row.expected);
}

// Boxes are 184 wide and 74 high. In same_place a overlaps b by 184 across and 74 down, so it
// takes the shorter way, 74 + 1 down, and b then has nothing to avoid. In sideways_from_fixed the
// overlap is 10 across and 50 down, so m moves 11 to the right, from 174 to 185. Edges that just
// touch are no overlap.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MindMapSeparation,
    ::testing::Values(
        SeparationCase{"same_place", {{u"a"_s, {0, 0}}, {u"b"_s, {0, 0}}}, {}, {{u"a"_s, {0, 75}}, {u"b"_s, {0, 0}}}},
        SeparationCase{"sideways_from_fixed", {{u"f"_s, {0, 0}}, {u"m"_s, {174, 24}}}, {u"f"_s}, {{u"m"_s, {185, 24}}}},
        SeparationCase{"touching_only", {{u"a"_s, {0, 0}}, {u"b"_s, {184, 0}}}, {}, {{u"a"_s, {0, 0}}, {u"b"_s, {184, 0}}}},
        SeparationCase{"fixed_never_move", {{u"f"_s, {0, 0}}, {u"g"_s, {0, 0}}}, {u"f"_s, u"g"_s}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MindMapSeparation, StopsAfterTwentyFourPassesWhenBoxesCannotPart)
{
    // Two movable boxes pinned between fixed ones keep pushing; the limit ends it.
    MindMapPositions positions{{u"f1"_s, {0, -40}}, {u"f2"_s, {0, 40}}, {u"a"_s, {0, 0}}, {u"b"_s, {0, 0}}};
    const MindMapPositions moved = mindMapSeparateOverlaps({u"f1"_s, u"f2"_s}, positions);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].first, u"a"_s);
}

// Every pair tested, as the separation is defined; the layout's own looks only at near boxes.
MindMapPositions separatedPairwise(const QSet<QString> &fixed, MindMapPositions current)
{
    // Moves are written back at once, so a later box in the same pass already meets the new places
    // of the earlier ones. The order of the boxes is therefore part of the result.
    for (int pass = 0; pass < 24; ++pass) {
        bool moved = false;
        for (size_t i = 0; i < current.size(); ++i) {
            // A fixed box is not moved, but the inner loop still lets it push others.
            if (fixed.contains(current[i].first))
                continue;
            const QPointF p = current[i].second;
            QPointF push;
            for (size_t o = 0; o < current.size(); ++o) {
                const QPointF q = current[o].second;
                // The same as 184 less the distance between the two x values: at 0 and 174 it
                // gives 10. Zero or less means the boxes are apart or just touch.
                const double ox = std::min(p.x(), q.x()) + 184 - std::max(p.x(), q.x());
                const double oy = std::min(p.y(), q.y()) + 74 - std::max(p.y(), q.y());
                // Without the test for o == i a box would overlap itself completely and push
                // itself away.
                if (o == i || ox <= 0 || oy <= 0)
                    continue;
                // The push goes along the axis with the smaller overlap, down or up on a tie, and
                // one unit further than needed. Equal coordinates push towards the positive side.
                // Pushes from several boxes add up before the box moves.
                if (ox >= oy)
                    push.ry() += p.y() >= q.y() ? oy + 1 : -(oy + 1);
                else
                    push.rx() += p.x() >= q.x() ? ox + 1 : -(ox + 1);
            }
            // Opposite pushes can cancel out; the box then stays and does not count as moved.
            if (!push.isNull()) {
                current[i].second = p + push;
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    // Fixed boxes are dropped at the end to match what mindMapSeparateOverlaps() returns.
    std::erase_if(current, [&](const auto &entry) { return fixed.contains(entry.first); });
    return current;
}

TEST(MindMapSeparation, ACrowdEndsWhereEveryPairTestedWouldLeaveIt)
{
    // The constant seed gives the same crowd on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-600, 600);
    MindMapPositions crowd;
    QSet<QString> fixed;
    for (int i = 0; i < 300; ++i) {
        const QString id = QString::number(i);
        // Whole numbers here and halves below keep the sums exact in a double, so the two results
        // can be compared without a tolerance. A third of the spread in height crowds the boxes
        // together.
        crowd.emplace_back(id, QPointF(std::round(spread(random)), std::round(spread(random) / 3)));
        if (i % 10 == 0)
            fixed.insert(id);
    }
    crowd.emplace_back(u"edge"_s, QPointF(-184, -74));   // on the cells' borders
    // Just below zero: a cell index cut off towards zero, not rounded down, would put this point
    // in the same cell as 0.5.
    crowd.emplace_back(u"edge2"_s, QPointF(-0.5, -0.5));
    EXPECT_EQ(mindMapSeparateOverlaps(fixed, crowd), separatedPairwise(fixed, crowd));
}

TEST(MindMapMeasure, AnEmptyTitleMeasuresAsOneBlankAndTheCacheAgrees)
{
    const QSizeF blank = measureMindMapNode(u" "_s);
    EXPECT_EQ(measureMindMapNode(QString()), blank);
    EXPECT_GT(blank.width(), 32);
    EXPECT_GT(blank.height(), 16);
    const MindMapNodeMeasure cached;
    EXPECT_EQ(cached(u"Winter Book"_s), measureMindMapNode(u"Winter Book"_s));
    // The same title again, so that an answer kept from the first call is compared as well.
    EXPECT_EQ(cached(u"Winter Book"_s), measureMindMapNode(u"Winter Book"_s));
    EXPECT_GT(measureMindMapNode(u"Winter Book"_s).width(), measureMindMapNode(u"W"_s).width());
}

TEST(MindMapMermaid, WritesEachNodeOnceWithItsDepthAndEscapes)
{
    MindMapContent map = mapOf({"a>b", "a>c", "c>b", "a>b"}, {"d"});
    // Quotes become apostrophes, a backslash is doubled and a line break turns into a space, so
    // the title stays on one line.
    map.nodes[2].text = u"Say \"hi\"\\now\nthen"_s;   // c
    // B is written once, although a links to it twice and c once more. D has no link and goes
    // directly under the root.
    EXPECT_EQ(mindMapMermaid(map, u"Map"_s),
              u"mindmap\n   root((A))\n     B\n     Say 'hi'\\\\now then\n     D\n"_s);
    // Without nodes the map's own name becomes the root; above, the name Map does not appear at
    // all.
    EXPECT_EQ(mindMapMermaid(MindMapContent(), u"My \"Map\"\nTwo"_s), u"mindmap\n  root((My 'Map' Two))\n"_s);
}

TEST(MindMapMermaid, FileNamesLoseForbiddenCharactersAndNeverVanish)
{
    EXPECT_EQ(mindMapExportBaseName(u"a/b:c?"_s), u"abc"_s);
    // Trimming has to come after the removal: the star stands between the tab and the last space.
    EXPECT_EQ(mindMapExportBaseName(u"  <Plot>\t* "_s), u"Plot"_s);
    // Nothing is left of this name, so the fallback is used.
    EXPECT_EQ(mindMapExportBaseName(u"/:?*"_s), u"Mind map"_s);
}

TEST(MindMapOutline, ABranchBecomesBulletLinesIndentedByDepth)
{
    // The link from b back to r closes a loop and must not write R a second time.
    MindMapContent map = mapOf({"r>a", "a>b", "r>c", "b>r"});
    map.nodes[1].text = QString();   // a
    // In this format the line break carries the attributes of the line before it. R has no indent,
    // its children have 1 and b has 2; C follows B because a's branch is finished first. The empty
    // title of a is written as one blank.
    EXPECT_EQ(MindMapWidget::branchOutline(map, u"r"_s),
              uR"([{"insert":"R"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":" "},)"
              uR"({"insert":"\n","attributes":{"list":"bullet","indent":1}},{"insert":"B"},)"
              uR"({"insert":"\n","attributes":{"list":"bullet","indent":2}},{"insert":"C"},)"
              uR"({"insert":"\n","attributes":{"list":"bullet","indent":1}}])"_s);
}

} // namespace
} // namespace brevadine::app
