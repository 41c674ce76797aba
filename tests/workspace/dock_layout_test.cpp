// tests/workspace/dock_layout_test.cpp: the docking arrangement: opening beside the active tab,
// splitting, closing, and the text form, which refuses every text that is not a sound tree.
#include "app/workspace/dock_layout.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using testing_support::PrintTo;   // case rows print as their names

// Each id is added with the one before it as anchor, so two or more ids end up as tabs of a single
// group, in the order given; one id stays a lone item.
DockLayout opened(std::initializer_list<const char *> ids)
{
    DockLayout layout;
    QString last;
    for (const char *id : ids) {
        layout.add(DockArea::item(QString::fromLatin1(id)), last);
        last = QString::fromLatin1(id);
    }
    return layout;
}

TEST(DockLayout, OpensIntoTheAnchorsGroupOrMakesOneOfALoneAnchor)
{
    DockLayout layout = opened({"a:1", "a:2"});
    // After the version comes the number of areas, then each area with its own number. An item
    // gives the length of its id, the id, its weight and its maximised flag; a parent has length 0
    // and ends with the numbers of its children. Here area 1 is a group of areas 2 and 3. The tab
    // in front is not part of the text.
    EXPECT_EQ(layout.toText(), QStringLiteral("V1:3:1(T;0;;;F;2,3),2(I;3;a:1;;F),3(I;3;a:2;;F)"));
    layout.add(DockArea::item(QStringLiteral("a:3")), QStringLiteral("a:1"));   // the end of the group, after a:2
    EXPECT_EQ(layout.itemIds(), QStringList({QStringLiteral("a:1"), QStringLiteral("a:2"), QStringLiteral("a:3")}));

    // A lone item in a row beside a group becomes a group of it and the new one.
    ASSERT_TRUE(layout.splitOff(QStringLiteral("a:3"), DockSide::right));
    layout.add(DockArea::item(QStringLiteral("a:4")), QStringLiteral("a:3"));
    // Areas are numbered parent first, then each child with all below it: the row is 1, its first
    // group 2 with items 3 and 4, its second group 5 with 6 and 7. The new group takes over the
    // weight 0.5 that a:3 had in the row, and the items inside start without one.
    EXPECT_EQ(layout.toText(), QStringLiteral("V1:7:1(R;0;;;2,5),2(T;0;;0.5;F;3,4),3(I;3;a:1;;F),4(I;3;a:2;;F),"
                                              "5(T;0;;0.5;F;6,7),6(I;3;a:3;;F),7(I;3;a:4;;F)"));
}

TEST(DockLayout, SplitsJoinALineThatRunsTheSameWayAndWrapOtherwise)
{
    DockLayout layout = opened({"a:1", "a:2", "a:3"});
    ASSERT_TRUE(layout.splitOff(QStringLiteral("a:3"), DockSide::right));
    ASSERT_TRUE(layout.split(DockArea::item(QStringLiteral("a:4")), QStringLiteral("a:3"), DockSide::right));
    EXPECT_EQ(layout.root()->kind, DockAreaKind::row);
    EXPECT_EQ(layout.root()->children.size(), 3U);   // joined the row
    // A bottom split runs across the row, so a:4 gives its place, index 2, to a column holding a:4
    // and a:5.
    ASSERT_TRUE(layout.split(DockArea::item(QStringLiteral("a:5")), QStringLiteral("a:4"), DockSide::bottom));
    const DockArea &wrapped = layout.root()->children[2];
    EXPECT_EQ(wrapped.kind, DockAreaKind::column);
    EXPECT_EQ(wrapped.children[1].id, QStringLiteral("a:5"));
    // An unknown anchor is refused by the return value.
    EXPECT_FALSE(layout.split(DockArea::item(QStringLiteral("a:6")), QStringLiteral("missing"), DockSide::left));
    EXPECT_FALSE(layout.splitOff(QStringLiteral("a:5"), DockSide::left));   // alone already
}

TEST(DockLayout, ClosingGivesAParentOfOneToItsChildAndTheLastClosesAll)
{
    DockLayout layout = opened({"a:1", "a:2", "a:3"});
    ASSERT_TRUE(layout.splitOff(QStringLiteral("a:3"), DockSide::right));
    // With a:2 in front the selected index is 1, which must survive when the group moves up to
    // become the root.
    ASSERT_TRUE(layout.focus(QStringLiteral("a:2")));
    ASSERT_TRUE(layout.remove(QStringLiteral("a:3")));   // the row of one gives way to the group
    EXPECT_EQ(layout.root()->kind, DockAreaKind::tabGroup);
    EXPECT_EQ(layout.root()->selected, 1);
    ASSERT_TRUE(layout.remove(QStringLiteral("a:1")));
    EXPECT_EQ(layout.root()->kind, DockAreaKind::item);
    // Removing an id that is already gone reports false.
    EXPECT_FALSE(layout.remove(QStringLiteral("a:1")));
    ASSERT_TRUE(layout.remove(QStringLiteral("a:2")));
    EXPECT_TRUE(layout.isEmpty());
    // An empty layout writes an empty text, which fromText refuses, so this one state does not
    // read back as a layout.
    EXPECT_EQ(layout.toText(), QString());
}

// The arrangement in short: an item by its id, a group in parentheses, a row R[...], a column
// C[...]; a group's tab in front is starred.
QString shape(const DockArea &area)
{
    QStringList parts;
    // `selected` is an index into the children and counts only for a group, so rows and columns
    // get no star. A group of a and c with index 0 becomes "(a* c)".
    for (size_t i = 0; i < area.children.size(); ++i)
        parts << shape(area.children[i]) + (area.kind == DockAreaKind::tabGroup && int(i) == area.selected ? QStringLiteral("*") : QString());
    switch (area.kind) {
    case DockAreaKind::item: return area.id;
    case DockAreaKind::tabGroup: return u'(' + parts.join(u' ') + u')';
    case DockAreaKind::row: return QStringLiteral("R[") + parts.join(u' ') + u']';
    case DockAreaKind::column: return QStringLiteral("C[") + parts.join(u' ') + u']';
    }
    // Every kind returns inside the switch; this line only gives the function a value on all
    // paths.
    return QString();
}

// a and b in a group, c split off to its right.
DockLayout groupBesideLone()
{
    // The result is R[(a* b) c], with a in front of the group that is left.
    DockLayout layout = opened({"a", "b", "c"});
    layout.splitOff(QStringLiteral("c"), DockSide::right);
    return layout;
}

// One drop: `id` is dragged to where `anchor` is. Without a side it joins the anchor's group; with
// a side it splits off at that edge. `after` is in the notation of shape(), and `name` becomes
// part of the test's name, so it must be unique and hold only letters, digits and underscores.
struct MoveCase
{
    const char *name;
    DockLayout start;
    const char *id;
    const char *anchor;
    std::optional<DockSide> side;
    bool moved;
    const char *after;
};

class DockLayoutMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(DockLayoutMove, TakesTheTabWhereItWasDropped)
{
    // A copy, because move() changes the layout and the parameter is const.
    DockLayout layout = GetParam().start;
    EXPECT_EQ(layout.move(QString::fromLatin1(GetParam().id), QString::fromLatin1(GetParam().anchor), GetParam().side), GetParam().moved);
    // Checked for refused moves too, where `after` equals the start: a false result must leave the
    // arrangement alone.
    EXPECT_EQ(shape(*layout.root()), QString::fromLatin1(GetParam().after));
    EXPECT_TRUE(DockLayout::fromText(layout.toText()).has_value());   // still a sound tree
}

// In the first case a leaves (a* b), b alone takes the group's place, and lone c becomes a group
// with a in front: R[b (c a*)]. In the second the row loses c, so the remaining group becomes the
// root. A side next to a lone item wraps it, as in C[c a]. A tab may split off its own group, but
// dropping it onto that group, or a lone tab onto its own edge, changes nothing.
INSTANTIATE_TEST_SUITE_P(Drops, DockLayoutMove, ::testing::Values(
    MoveCase{"into_another_group", groupBesideLone(), "a", "c", std::nullopt, true, "R[b (c a*)]"},
    MoveCase{"the_last_of_a_group_into_another", groupBesideLone(), "c", "a", std::nullopt, true, "(a b c*)"},
    MoveCase{"to_the_edge_of_another_group", groupBesideLone(), "a", "c", DockSide::bottom, true, "R[b C[c a]]"},
    MoveCase{"to_the_left_edge_of_the_group_it_left", groupBesideLone(), "c", "a", DockSide::left, true, "R[c (a* b)]"},
    MoveCase{"to_an_edge_of_its_own_group", opened({"a", "b", "c"}), "b", "a", DockSide::right, true, "R[(a* c) b]"},
    MoveCase{"onto_its_own_group", opened({"a", "b", "c"}), "b", "a", std::nullopt, false, "(a* b c)"},
    MoveCase{"alone_onto_its_own_edge", groupBesideLone(), "c", "c", DockSide::top, false, "R[(a* b) c]"},
    MoveCase{"an_unknown_tab", groupBesideLone(), "x", "a", std::nullopt, false, "R[(a* b) c]"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DockLayoutText, ReadsBackWeightsFlagsAndIdsOfAnyCharacter)
{
    // The first id holds the separators themselves; its announced length of 6 characters tells the
    // reader where it ends, not the next semicolon or bracket.
    const QString text = QStringLiteral("V1:5:1(R;0;;;2,5),2(T;0;;0.25;F;3,4),3(I;6;a:(;)\u00e9;;F),4(I;3;b:,;1.0;F),5(I;3;c:1;0.75;T)");
    const std::optional<DockLayout> layout = DockLayout::fromText(text);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->toText(), text);
    EXPECT_EQ(layout->root()->children[0].weight, 0.25);
    EXPECT_TRUE(layout->root()->children[1].maximised);
    EXPECT_EQ(layout->itemIds().front(), QStringLiteral("a:(;)\u00e9"));
    // A weight is written with a decimal, so 2 comes back as 2.0: an accepted text need not be
    // reproduced letter for letter.
    EXPECT_EQ(DockLayout::fromText(QStringLiteral("V1:1:1(I;3;a:1;2;F)"))->toText(), QStringLiteral("V1:1:1(I;3;a:1;2.0;F)"));
}

struct RefusedCase
{
    const char *name;
    QString text;
};

class DockLayoutTextRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DockLayoutTextRefused, AsAWhole)
{
    // One unsound part refuses the entire text; no partial layout is returned.
    EXPECT_FALSE(DockLayout::fromText(GetParam().text).has_value());
}

// Most texts are a small valid tree with something broken. Some break two rules at once: in
// child_named_twice area 1 names 2 twice, which also leaves area 3 without a parent. In
// numbers_out_of_order the tree itself is sound and only the order of writing is wrong. The
// announced count is compared with what follows, so 999999999 with a single area is refused as
// well.
INSTANTIATE_TEST_SUITE_P(Texts, DockLayoutTextRefused, ::testing::Values(
    RefusedCase{"child_named_twice", QStringLiteral("V1:3:1(T;0;;;F;2,2),2(I;3;a:1;;F),3(I;3;a:2;;F)")},
    RefusedCase{"announces_more_than_it_holds", QStringLiteral("V1:3:1(T;0;;;F;2,3),2(I;3;a:1;;F)")},
    RefusedCase{"announces_fewer_than_it_holds", QStringLiteral("V1:2:1(T;0;;;F;2,3),2(I;3;a:1;;F),3(I;3;a:2;;F)")},
    RefusedCase{"cycle", QStringLiteral("V1:3:1(R;0;;;2,3),2(C;0;;;1),3(I;3;a:1;;F)")},
    RefusedCase{"cycle_through_itself", QStringLiteral("V1:2:1(R;0;;;1,2),2(I;3;a:1;;F)")},
    RefusedCase{"area_nobody_names", QStringLiteral("V1:3:1(T;0;;;F;2),2(I;3;a:1;;F),3(I;3;a:2;;F)")},
    RefusedCase{"numbers_out_of_order", QStringLiteral("V1:3:1(T;0;;;F;2,3),3(I;3;a:2;;F),2(I;3;a:1;;F)")},
    RefusedCase{"child_out_of_range", QStringLiteral("V1:2:1(T;0;;;F;2,9),2(I;3;a:1;;F)")},
    RefusedCase{"child_not_a_number", QStringLiteral("V1:2:1(R;0;;;2,x),2(I;3;a:1;;F)")},
    RefusedCase{"parent_without_children", QStringLiteral("V1:1:1(R;0;;;)")},
    RefusedCase{"group_holding_a_row", QStringLiteral("V1:4:1(T;0;;;F;2),2(R;0;;;3,4),3(I;3;a:1;;F),4(I;3;a:2;;F)")},
    RefusedCase{"two_maximised", QStringLiteral("V1:3:1(R;0;;;2,3),2(I;3;a:1;;T),3(I;3;a:2;;T)")},
    RefusedCase{"item_without_id", QStringLiteral("V1:1:1(I;0;;;F)")},
    RefusedCase{"id_longer_than_the_text", QStringLiteral("V1:1:1(I;99;a:1;;F)")},
    RefusedCase{"bad_weight", QStringLiteral("V1:1:1(I;3;a:1;half;F)")},
    RefusedCase{"left_over", QStringLiteral("V1:1:1(I;3;a:1;;F)x")},
    RefusedCase{"other_version", QStringLiteral("V2:1:1(I;3;a:1;;F)")},
    RefusedCase{"huge_count", QStringLiteral("V1:999999999:1(I;3;a:1;;F)")},
    RefusedCase{"empty", QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DockLayoutText, RefusesNestingDeeperThanAnyArrangement)
{
    const int depth = 200;
    QString text = QStringLiteral("V1:%1:").arg(depth + 1);
    // Builds a chain of rows, 1(R;0;;;2) to 200(R;0;;;201), closed by item 201. The count of 201,
    // the order of numbers and the child references all agree, so the refusal does not come from
    // those checks.
    for (int n = 1; n <= depth; ++n)
        text += QStringLiteral("%1(R;0;;;%2),").arg(n).arg(n + 1);
    text += QStringLiteral("%1(I;3;a:1;;F)").arg(depth + 1);
    EXPECT_FALSE(DockLayout::fromText(text).has_value());
}

} // namespace
} // namespace brevadine::app
